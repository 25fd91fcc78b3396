/*
 * Lays out the writings viewer in its horizontal and vertical forms. WritingsArrangements picks a
 * form from the state, AsSettings translates that state, and WritingsYokoInit or WritingsTateInit
 * works on a copy of the current boxes. Since the input is the current arrangement and not the
 * design, each form also sets the visibility of the fold and swap buttons the other may have left
 * showing. In both, pane sizes come first, then the containers, tabs, scope buttons and paging box
 * that depend on them.
 */
#include "viewer/PaneGeometry.h"

namespace tavelor {

// The layouts below do not read this value; they take the fold from their settings. A change shows
// once a caller passes it in as the state's fold and arranges again.
int& YokoFold() {
    static int fold = 0;
    return fold;
}

// Many hidden rows are guides whose rectangles the layouts measure: Pix16 is 240 twips high, which
// is 16 pixels at 15 twips each. A guide renamed here but not in the layouts is read as an empty
// box, so the sizes derived from it shrink to 0 with no error.
LayoutBoxes WritingsDesignBoxes() {
    return DesignBoxes({
        {"Pic2", "", 0, 0, 11715, 690, true, u""},
        {"Pic1", "", -120, 480, 11205, 3135, true, u""},
        {"Pic4", "", 0, 3600, 11055, 5205, true, u""},
        {"Pic5", "", 0, 7950, 11055, 2415, true, u""},
        {"Web_1", "Pic4", 480, 0, 10455, 1590, true, u""},
        {"Web_2", "Pic4", 480, 1680, 10455, 2550, true, u""},
        {"Web_3", "Pic1", 600, 1680, 10455, 1350, true, u""},
        {"Web_4", "Pic1", 600, 720, 9135, 870, true, u""},
        {"Web_5", "Pic5", 480, 0, 10455, 990, true, u""},
        {"Web_6", "Pic5", 480, 1080, 4815, 1215, true, u""},
        {"Web_7", "Pic5", 5760, 1080, 5175, 1215, true, u""},
        {"Web9", "", 11400, 11940, 555, 675, false, u""},
        {"Pic6", "Pic4", 480, 0, 285, 1575, false, u""},
        {"Pic7", "Pic4", 1530, 1680, 285, 2535, false, u""},
        {"Pic10", "Pic4", 5970, 0, 285, 4455, false, u""},
        {"Pic11", "Pic4", 5970, 4560, 285, 5055, false, u""},
        {"Pic9", "Pic4", 5610, 0, 285, 9735, false, u""},
        {"PicSp", "Pic4", 6120, 4440, 375, 90, false, u""},
        {"Pix16", "", 6720, 8040, 375, 240, false, u""},
        {"Pix24", "", 7200, 8040, 375, 360, false, u""},
        {"Pix32", "", 7680, 8040, 375, 480, false, u""},
        {"Pic13", "", 2580, 1200, 315, 6645, false, u""},
        {"Pic12", "", 2220, 1200, 300, 6750, false, u""},
        {"Command9", "", 120, 6810, 295, 225, false, u"▽"},
        {"Command10", "", 90, 7590, 295, 225, false, u"▽"},
        {"Command13", "Pic4", 10680, 2280, 255, 495, false, u"△"},
        {"Command16", "Pic4", 10680, 4830, 255, 495, false, u"切替"},
        {"TagT_0", "Pic4", 120, 120, 255, 1215, true, u""},
        {"TagT_1", "Pic4", 120, 1920, 255, 1215, true, u""},
        {"TagT_8", "Pic5", 120, 120, 255, 795, true, u""},
        {"TagB_0", "Pic4", 120, 120, 190, 173, true, u""},
        {"TagB_1", "Pic4", 120, 1920, 190, 173, true, u""},
        {"UD", "", 9600, 7440, 1335, 555, true, u""},
        {"BTdown", "UD", 0, 0, 435, 435, true, u"▼"},
        {"BTup", "UD", 720, 0, 435, 435, true, u"▲"},
        {"Okuri", "UD", 480, 0, 180, 180, true, u""},
    });
}

namespace {

const QString kPix24 = QStringLiteral("Pix24");
const QString kPix32 = QStringLiteral("Pix32");

// Carries just the column lengths and pixel sizes, which is what the shared steps read. Vertical,
// compact, fold and front keep their defaults, so the result is not fit for choosing a row.
ViewerLayoutState AsState(const WritingsLayoutSettings& s) {
    ViewerLayoutState state;
    state.twipsPerPixelX = s.twipsPerPixelX;
    state.twipsPerPixelY = s.twipsPerPixelY;
    state.lines1 = s.GmL1;
    state.lines2 = s.GmL2;
    return state;
}

// The single fold of the state goes to the field of its own direction, and the other direction's
// fold stays 0.
WritingsLayoutSettings AsSettings(const ViewerLayoutState& state) {
    WritingsLayoutSettings s;
    s.compact = state.compact;
    s.GmL1 = state.lines1;
    s.GmL2 = state.lines2;
    (state.vertical ? s.TateFold : s.YokoFold) = state.fold;
    s.FrontPane = state.front;
    s.twipsPerPixelX = state.twipsPerPixelX;
    s.twipsPerPixelY = state.twipsPerPixelY;
    return s;
}

} // namespace

// The pane heights come from the hidden guides Pic6 and Pic7, so the column lengths in the
// settings have no effect here.
Arrangement WritingsYokoInit(const LayoutBoxes& current, const WritingsLayoutSettings& s) {
    Arrangement a;
    a.boxes = current;
    a.TateFold = s.TateFold;
    LayoutBoxes& b = a.boxes;
    Box& web1 = b[PaneName(1)];
    Box& web2 = b[PaneName(2)];
    Box& pic1 = b[QStringLiteral("Pic1")];
    Box& pic4 = b[QStringLiteral("Pic4")];
    Box& pic5 = b[QStringLiteral("Pic5")];
    const Box& pic6 = b.at(QStringLiteral("Pic6"));
    const Box& pic7 = b.at(QStringLiteral("Pic7"));

    // Panes 1 and 2 from their placeholders.
    web1.height = pic6.height;
    web2.height = pic7.height;
    web2.top = pic7.top;
    ShowTab(b, 1, true);
    // Pane 2 has to be placed first. With Pic7 at 1680 and 2535 high, pane 2 ends at 4215 and Pic4
    // becomes 4305 high.
    pic4.height = web2.bottom() + 90;

    // The stack: the pane block under the header, or (compact display with
    // the fold) over the header from the top of pane 4 down.
    if (!s.compact || s.YokoFold == 0)
        pic4.top = pic1.bottom();
    else
        pic4.top = b.at(PaneName(4)).top + pic1.top;
    // Needs Pic4's final top and height. Unfolded design values give Pic4 a top of 480 + 3135 =
    // 3615, Pic5 a top of 7920 and the window a height of 10335. Folded, Pic4 starts at 720 + 480
    // = 1200, since pane 4's top counts from Pic1.
    pic5.top = pic4.bottom();
    ClientHeightTo(a, QStringLiteral("Pic5"));

    // The panes at their placeholders' left, the tabs at the memo tab's.
    ToColumns(b, {1, 2}, pic6.left, {0, 1}, b.at(TabName(8)).left);
    // Tab 1 follows pane 2, whose top was set above, and the scope buttons then follow both tabs.
    // Reversing these two calls would leave button 1 at the tab's old place.
    TabKeepsOffset(b, 1, 2, 0, 1);
    ScopeButtonsOnTabs(b, {0, 1});

    // The paging box at the bottom right of pane 2: ▼ left, ▲ right.
    PagingBoxAcross(b, AsState(s), PaneName(2), QStringLiteral("Pic4"));

    Box& fold = b[QStringLiteral("Command10")];
    fold.visible = s.compact;
    if (s.compact)
        fold.caption = s.YokoFold == 1 ? QStringLiteral("△") : QStringLiteral("▽");
    // These two buttons belong to the vertical layout and may still be visible in the boxes passed
    // in.
    b[QStringLiteral("Command13")].visible = false;
    b[QStringLiteral("Command16")].visible = false;
    return a;
}

Arrangement WritingsTateInit(const LayoutBoxes& current, const WritingsLayoutSettings& s) {
    Arrangement a;
    a.boxes = current;
    LayoutBoxes& b = a.boxes;
    Box& web1 = b[PaneName(1)];
    Box& web2 = b[PaneName(2)];
    Box& pic4 = b[QStringLiteral("Pic4")];
    const ViewerLayoutState state = AsState(s);

    // Pane 1 GmL1 characters and 24 pixels, pane 2 GmL2 characters and 32
    // pixels, 6-pixel gaps.
    VerticalPanePlaceholders(b, state, kPix24, kPix32);
    const Box& pic11 = b.at(QStringLiteral("Pic11"));

    Box& fold = b[QStringLiteral("Command13")];
    Box& swap = b[QStringLiteral("Command16")];
    // Pane 4's top is relative to Pic1, so Pic1's own top is added: 720 + 480 = 1200 by the
    // design. The block thus covers the header from pane 4 down.
    pic4.top = b.at(PaneName(4)).top + b.at(QStringLiteral("Pic1")).top;
    if (!s.compact) {
        a.TateFold = s.TateFold;
        swap.visible = false;
        if (s.TateFold == 0) {
            fold.caption = QStringLiteral("▽");
            web1.height = b.at(QStringLiteral("Pic10")).height;
        } else {
            fold.caption = QStringLiteral("△");
            // Pane 1 reaches down to the end of pane 2's place, 4290 + 4800 = 9090 for 16 and 18
            // characters. Pane 2 is still sized and placed below, and stays hidden because Web_1
            // is brought to the front.
            web1.height = pic11.bottom();
            a.pane1ScrollBarsOff = true;
        }
        ShowTab(b, 1, s.TateFold == 0);
        BringToFront(a, {"Web_1"});
        web2.height = pic11.height;
        web2.top = pic11.top;
        pic4.height = b.at(QStringLiteral("Pic9")).height;
    } else {
        // Both panes of 26 characters on top of each other; 切替 chooses the
        // one in front.
        a.TateFold = 0;
        swap.visible = true;
        // Both heights come from the fixed guide Pic13, so GmL1, GmL2 and the fold do not change
        // this display.
        web1.height = b.at(QStringLiteral("Pic13")).height;
        web2.height = web1.height;
        web2.top = web1.top;
        pic4.height = b.at(QStringLiteral("Pic12")).height;
        // Tabs are numbered from 0 and panes from 1, so pane 1 goes with tab 0 and pane 2 with tab
        // 1.
        BringPaneToFront(a, s.FrontPane == 0 ? 1 : 2, s.FrontPane == 0 ? 0 : 1);
    }
    ClientHeightTo(a, QStringLiteral("Pic4"));

    // Panes at the vertical left mark, tabs at the right edge.
    ToColumns(b, {1, 2}, b.at(QStringLiteral("Command9")).left, {0, 1}, fold.left);
    // In the compact display both panes have the same top, so tab 1 lands at tab 0's height and
    // the front order decides which one is seen.
    TabKeepsOffset(b, 1, 2, 0, 1);
    ScopeButtonsOnTabs(b, {0, 1});

    // The paging box right of pane 2, two of its heights below pane 2's tab:
    // ▲ at the top, the single-step box in the middle, ▼ at the bottom.
    Box& ud = PagingBoxStacked(b, state);
    // Reads the box's new height and pane 2's new left, so it follows the stacking step and
    // ToColumns. By the design, left is 120 + 10455 = 10575.
    ud.left = web2.left + web2.width;
    ud.top = web2.top + b.at(TabName(1)).height + 2 * ud.height;

    b[QStringLiteral("Command9")].visible = false;
    b[QStringLiteral("Command10")].visible = false;
    // The compact display has the swap button in place of the fold.
    fold.visible = !s.compact;
    return a;
}

// Each condition names only the direction, and the other parts stay Any, so every state fits
// exactly one row and the row order does not matter. The table is built once, on the first call.
const ArrangementTable& WritingsArrangements() {
    static const ArrangementTable table{WritingsDesignBoxes(),
                                        {
                                            {QStringLiteral("horizontal"),
                                             {When::No},
                                             [](const LayoutBoxes& b, const ViewerLayoutState& s) {
                                                 return WritingsYokoInit(b, AsSettings(s));
                                             }},
                                            {QStringLiteral("vertical"),
                                             {When::Yes},
                                             [](const LayoutBoxes& b, const ViewerLayoutState& s) {
                                                 return WritingsTateInit(b, AsSettings(s));
                                             }},
                                        }};
    return table;
}

} // namespace tavelor

// The arrangement engine: each step the layouts share on the designs
// of the sutra and documents viewers (96 DPI, no resize since the load, 16
// and 18 characters a column), their rows chosen by the layout state, and
// every arrangement of both viewers against their client heights,
// pane spans and paging boxes.

#include "viewer/PaneArrangement.h"
#include "viewer/PaneGeometry.h"
#include "viewer/ViewerArrangements.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

using namespace tavelor;

namespace tavelor {
// A box as the failures show it.
void PrintTo(const Box& b, std::ostream* os) {
    *os << "(" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << ")"
        << (b.visible ? " shown" : " hidden") << " in '" << b.container.toStdString() << "' '"
        << b.caption.toStdString() << "'";
}
} // namespace tavelor

namespace {

// Expected geometry in twips, relative to the box's container, as in Box. At 96 DPI a pixel is 15
// twips, which is where halves such as 652.5 come from when a button width of 435 is multiplied by
// 1.5.
struct Rect {
    double left, top, width, height;
};

// Compares the geometry only. Visibility, container and caption are not looked at, so a test that
// cares about them checks them separately.
void ExpectBox(const LayoutBoxes& b, const QString& name, Rect r) {
    const Box& x = b.at(name);
    EXPECT_DOUBLE_EQ(x.left, r.left) << name.toStdString();
    EXPECT_DOUBLE_EQ(x.top, r.top) << name.toStdString();
    EXPECT_DOUBLE_EQ(x.width, r.width) << name.toStdString();
    EXPECT_DOUBLE_EQ(x.height, r.height) << name.toStdString();
}

// Sets only the choices that select a row. The column lengths and the twips per pixel keep the
// defaults of ViewerLayoutState, and the tests that need other values change them on the returned
// state.
ViewerLayoutState State(bool vertical, bool compact = false, int pair = 0, int fold = 0,
                        int front = 0) {
    ViewerLayoutState s;
    s.vertical = vertical;
    s.compact = compact;
    s.pair = pair;
    s.fold = fold;
    s.front = front;
    return s;
}

} // namespace

// A placeholder is 240 twips for each character of the column plus a margin, and the gaps between
// and below the two are 90. The margin comes to 360 with Pix24 and 480 with Pix32.
TEST(PaneArrangement, VerticalPanePlaceholdersFromTheColumnLengths) {
    struct Case {
        const char* what;
        const ArrangementTable* table;
        int lines1, lines2;
        const char* margin2;
        double pic10, pic11, pic11Top, pic9;
    };
    // The first row in numbers: Pic10 is 16 * 240 + 360 = 4200, Pic11 starts at 4200 + 90 = 4290
    // and is 18 * 240 + 360 = 4680 high, and Pic9 encloses both with 4290 + 4680 + 90 = 9060. For
    // the writings the wider margin makes Pic11 18 * 240 + 480 = 4800, and Pic9 grows by the same
    // 120.
    const Case cases[] = {
        {"sutra 16/18", &SutraArrangements(), 16, 18, "Pix24", 4200, 4680, 4290, 9060},
        {"documents 16/18", &DocumentsArrangements(), 16, 18, "Pix24", 4200, 4680, 4290, 9060},
        {"documents 5/5", &DocumentsArrangements(), 5, 5, "Pix24", 1560, 1560, 1650, 3300},
        {"writings 16/18", &WritingsArrangements(), 16, 18, "Pix32", 4200, 4800, 4290, 9180},
    };
    for (const Case& c : cases) {
        // Each case changes its own boxes, and the design in the table stays as it is.
        LayoutBoxes b = c.table->design;
        ViewerLayoutState s;
        s.lines1 = c.lines1;
        s.lines2 = c.lines2;
        VerticalPanePlaceholders(b, s, QStringLiteral("Pix24"), QString::fromLatin1(c.margin2));
        EXPECT_DOUBLE_EQ(b.at(QStringLiteral("Pic10")).height, c.pic10) << c.what;
        EXPECT_DOUBLE_EQ(b.at(QStringLiteral("Pic11")).height, c.pic11) << c.what;
        EXPECT_DOUBLE_EQ(b.at(QStringLiteral("Pic11")).top, c.pic11Top) << c.what;
        EXPECT_DOUBLE_EQ(b.at(QStringLiteral("Pic9")).height, c.pic9) << c.what;
    }
}

TEST(PaneArrangement, ThePagingBoxAcrossAndStacked) {
    // Across the bottom right corner of the sutra's pane block (2535, 4215
    // high): ▼ left, ▲ right, the single-step box hidden.
    LayoutBoxes b = SutraArrangements().design;
    b[QStringLiteral("Pic4")].top = 2535;
    PagingBoxAcross(b, {}, QStringLiteral("Web_2"), QStringLiteral("Pic4"));
    // The bottom of the block is 2535 + 4215 = 6750, and the box ends there: 6750 - 465 = 6285.
    // Its height is one button and two pixels of border, 435 + 30, and its width two and a half
    // buttons and the border, 1087.5 + 30. The half button is the gap, so ▲ starts at 1.5 * 435 =
    // 652.5.
    ExpectBox(b, QStringLiteral("UD"), {9817.5, 6285, 1117.5, 465});
    ExpectBox(b, QStringLiteral("BTdown"), {0, 0, 435, 435});
    ExpectBox(b, QStringLiteral("BTup"), {652.5, 0, 435, 435});
    EXPECT_FALSE(b.at(QStringLiteral("Okuri")).visible);

    // Stacked with the documents' buttons (435 wide, 465 high): ▲ top, ▼
    // bottom, the single-step box centred and shown.
    LayoutBoxes d = DocumentsArrangements().design;
    // Both are hidden beforehand so that the checks below show that stacking turns them on,
    // whatever the design says.
    d[QStringLiteral("UD")].visible = false;
    d[QStringLiteral("Okuri")].visible = false;
    const Box& ud = PagingBoxStacked(d, {});
    // One button wide and three button heights tall, plus 30 of border each way: 435 + 30 = 465
    // and 3 * 465 + 30 = 1425.
    EXPECT_DOUBLE_EQ(ud.width, 465);
    EXPECT_DOUBLE_EQ(ud.height, 1425);
    EXPECT_TRUE(ud.visible);
    ExpectBox(d, QStringLiteral("BTup"), {0, 0, 435, 465});
    ExpectBox(d, QStringLiteral("BTdown"), {0, 930, 435, 465});
    // Centred in the whole box, border included: (465 - 180) / 2 = 142.5 and (1425 - 180) / 2 =
    // 622.5.
    ExpectBox(d, QStringLiteral("Okuri"), {142.5, 622.5, 180, 180});
    EXPECT_TRUE(d.at(QStringLiteral("Okuri")).visible);

    // A pixel of 12 twips (120 DPI) makes the borders thinner.
    ViewerLayoutState dpi;
    dpi.twipsPerPixelX = 12;
    dpi.twipsPerPixelY = 12;
    LayoutBoxes e = DocumentsArrangements().design;
    // The border is two pixels, so it takes 24 twips here where it takes 30 at 15 twips a pixel.
    // The buttons keep their size in twips.
    EXPECT_DOUBLE_EQ(PagingBoxStacked(e, dpi).height, 3 * 465 + 24);
}

TEST(PaneArrangement, TabsButtonsFrontAndClientHeight) {
    // An arrangement carries the boxes together with the client height and the list of controls to
    // bring to the front. Steps that only move boxes take the boxes, and the others take the whole
    // arrangement.
    Arrangement a;
    a.boxes = SutraArrangements().design;
    LayoutBoxes& b = a.boxes;
    b[QStringLiteral("Web_2")].top = 4290;
    // A tab keeps its pane's offset: 4290 + 240 - 0.
    TabKeepsOffset(b, 1, 2, 0, 1);
    EXPECT_DOUBLE_EQ(b.at(QStringLiteral("TagT_1")).top, 4530);
    // The scope buttons on their tabs.
    ToColumns(b, {1, 2}, 120, {0, 1}, 10680);
    ScopeButtonsOnTabs(b, {0, 1});
    // A scope button sits 15 to the right of its tab's left edge and 20 below its top: 10680 + 15
    // = 10695 and 240 + 20 = 260. For the moved tab the top is 4530 + 20 = 4550.
    ExpectBox(b, QStringLiteral("TagB_0"), {10695, 260, 190, 173});
    ExpectBox(b, QStringLiteral("TagB_1"), {10695, 4550, 190, 173});
    EXPECT_DOUBLE_EQ(b.at(QStringLiteral("Web_2")).left, 120);
    // The scope button goes with its tab, since it would otherwise be left alone beside the pane.
    ShowTab(b, 1, false);
    EXPECT_FALSE(b.at(QStringLiteral("TagT_1")).visible);
    EXPECT_FALSE(b.at(QStringLiteral("TagB_1")).visible);
    // The client area ends with a box.
    ClientHeightTo(a, QStringLiteral("Picture5"));
    EXPECT_DOUBLE_EQ(a.clientHeight, 6855 + 1095);
    BringToFront(a, {"Pic1", "Pic4"});
    BringPaneToFront(a, 2, 1);
    // Names are added in the order of the calls, and a pane is followed by its tab and its scope
    // button. The comparison covers the order as well as the names.
    EXPECT_EQ(a.toFront, (std::vector<QString>{"Pic1", "Pic4", "Web_2", "TagT_1", "TagB_1"}));
}

TEST(PaneArrangement, TheRowsAreChosenByTheLayoutState) {
    // Vertical is decided first: in the horizontal layout compact, pair and fold have no effect.
    // For the sutra, compact then chooses between N and C and pair gives the digit. For the
    // documents, fold counts only in the normal vertical layout with pair 0, where it separates V2
    // from V3. The writings have one vertical row for all the vertical states tried here.
    struct Case {
        const ArrangementTable* table;
        ViewerLayoutState state;
        const char* row;
    };
    const ArrangementTable* sutra = &SutraArrangements();
    const ArrangementTable* documents = &DocumentsArrangements();
    const ArrangementTable* writings = &WritingsArrangements();
    const Case cases[] = {
        {sutra, State(false, true, 1, 1), "horizontal"},
        {sutra, State(true), "N0"},
        {sutra, State(true, false, 1), "N1"},
        {sutra, State(true, true), "C0"},
        {sutra, State(true, true, 1, 0, 1), "C1"},
        {documents, State(false, true, 1, 1), "horizontal"},
        {documents, State(true, false, 1, 1), "V1"},
        {documents, State(true), "V2"},
        {documents, State(true, false, 0, 1), "V3"},
        {documents, State(true, true, 1, 1), "C1"},
        {documents, State(true, true, 0, 1), "C2"},
        {writings, State(false, true), "horizontal"},
        {writings, State(true, true, 0, 1), "vertical"},
    };
    for (const Case& c : cases) {
        const ArrangementRow* row = c.table->rowFor(c.state);
        // The row is dereferenced next, so a state without one must end the test here.
        ASSERT_NE(row, nullptr) << c.row;
        EXPECT_EQ(row->name, QString::fromLatin1(c.row));
    }
    // A table without a row for the state leaves the boxes as they are.
    const ArrangementTable none{SutraArrangements().design, {}};
    // The empty row list means that nothing matches, even for a state that the sutra's own table
    // would arrange.
    const Arrangement kept = none.arrange(none.design, State(true));
    EXPECT_EQ(kept.boxes.all(), none.design.all());
}

namespace {

// What an arrangement gives at the design scale: the client height, the
// span (window coordinates, cut at the container's bottom) of the panes that
// show, the paging box, and the top of the pane switch button (0: not
// given).
struct Example {
    const char* name;
    ViewerLayoutState state;
    // Taken as the bottom of the lowest box plus a margin, for example 10170 + 90 = 10260 in the
    // sutra's N0.
    double client;
    // Pane number, then top and bottom. Panes that a layout hides or covers are left out of the
    // list.
    std::vector<std::pair<int, std::pair<double, double>>> panes;
    Rect ud;
    double switchTop;
};

// A pane's top is relative to its container, so the container's own top is added. The bottom is
// cut because a pane may be taller than the container that shows it: with Pic4 at 2535 and 4215
// high, no pane in it is reported as reaching below 6750.
std::pair<double, double> Span(const LayoutBoxes& b, int pane) {
    const Box& p = b.at(PaneName(pane));
    const Box& c = b.at(p.container);
    const double top = c.top + p.top;
    return {top, std::min(top + p.height, c.bottom())};
}

void CheckExamples(const ArrangementTable& table, const std::vector<Example>& examples,
                   const char* switchButton) {
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        // Makes sure that the numbers are compared with the row they were written for. A mismatch
        // leaves the helper, and the remaining examples are not run.
        ASSERT_EQ(table.rowFor(e.state)->name, QString::fromLatin1(e.name));
        // Each example starts from the design, so the order of the examples does not matter. Going
        // from one layout to another is tested separately below.
        const Arrangement a = table.arrange(table.design, e.state);
        EXPECT_DOUBLE_EQ(a.clientHeight, e.client);
        for (const auto& [pane, span] : e.panes) {
            EXPECT_EQ(Span(a.boxes, pane), span) << "pane " << pane;
        }
        ExpectBox(a.boxes, QStringLiteral("UD"), e.ud);
        if (e.switchTop != 0) {
            EXPECT_DOUBLE_EQ(a.boxes.at(QString::fromLatin1(switchButton)).top, e.switchTop);
        }
    }
}

} // namespace

TEST(PaneArrangement, TheSutraLayoutsAtTheDesignScale) {
    // Three buttons of 435 and the border make the height: 3 * 435 + 30 = 1335. The box keeps its
    // distance from the bottom of the client area, 10260 - 7590 = 2670 and 7950 - 5280 = 2670. In
    // the compact layouts the switch button is 990 above it, at 4290.
    const Rect stacked{10575, 7590, 465, 1335};
    const Rect compact{10575, 5280, 465, 1335};
    CheckExamples(
        SutraArrangements(),
        {
            {"horizontal",
             State(false),
             7950,
             {{3, {1200, 2415}}, {1, {2535, 4110}}, {2, {4215, 6750}}, {4, {6855, 7845}}},
             {9817.5, 6285, 1117.5, 465},
             0},
            {"N0", State(true), 10260, {{1, {1200, 5400}}, {2, {5490, 10170}}}, stacked, 0},
            {"N1",
             State(true, false, 1),
             10260,
             {{3, {1200, 5400}}, {1, {5490, 10170}}},
             stacked,
             0},
            {"C0", State(true, true), 7950, {{1, {1200, 7845}}, {2, {1200, 7845}}}, compact, 4290},
            {"C0", State(true, true, 0, 0, 1), 7950, {{2, {1200, 7845}}}, compact, 4290},
            {"C1", State(true, true, 1), 7950, {{3, {1200, 7845}}}, compact, 4290},
            {"C1", State(true, true, 1, 0, 1), 7950, {{1, {1200, 7845}}}, compact, 4290},
        },
        "Command13");

    // 切替 brings the chosen pane, its tab and its scope button to the front,
    // the button itself last.
    const ArrangementTable& t = SutraArrangements();
    // Looks at the end of the list only, as the controls named before it do not matter here. The
    // list must hold at least four names.
    const auto lastFour = [&](const ViewerLayoutState& s) {
        const std::vector<QString> f = t.arrange(t.design, s).toFront;
        return std::vector<QString>(f.end() - 4, f.end());
    };
    EXPECT_EQ(lastFour(State(true, true, 0, 0, 0)),
              (std::vector<QString>{"Web_1", "TagT_0", "TagB_0", "Command13"}));
    EXPECT_EQ(lastFour(State(true, true, 0, 0, 1)),
              (std::vector<QString>{"Web_2", "TagT_1", "TagB_1", "Command13"}));
    // The column lengths change the normal vertical height only.
    ViewerLayoutState longer = State(true);
    longer.lines1 = 20;
    // Four characters more than the default 16 add 4 * 240 = 960 to the upper pane, and everything
    // below moves down with it, giving 11220.
    EXPECT_DOUBLE_EQ(t.arrange(t.design, longer).clientHeight, 10260 + 4 * 240);
    longer.compact = true;
    EXPECT_DOUBLE_EQ(t.arrange(t.design, longer).clientHeight, 7950);
    // Compact is still set here, so this also shows that the horizontal layout ignores it.
    longer.vertical = false;
    EXPECT_DOUBLE_EQ(t.arrange(t.design, longer).clientHeight, 7950);

    // Five characters a column in both panes: N0 and N1 change, the others
    // do not (but for the vertical panes' placeholders, which every vertical
    // layout computes).
    const auto shown = [](const Arrangement& a) {
        // Compares whole boxes, with visibility and captions, on a copy from which the three
        // placeholders are removed. If they stayed in, the compact layouts would always seem to
        // differ.
        std::map<QString, Box> boxes = a.boxes.all();
        for (const char* guide : {"Pic9", "Pic10", "Pic11"})
            boxes.erase(QString::fromLatin1(guide));
        return boxes;
    };
    for (const ViewerLayoutState& s :
         {State(false), State(true), State(true, false, 1), State(true, true), State(true, true, 1)}) {
        ViewerLayoutState five = s;
        five.lines1 = 5;
        five.lines2 = 5;
        const Arrangement a = t.arrange(t.design, s);
        const Arrangement b = t.arrange(t.design, five);
        // Only here do the panes take their heights from the placeholders. Both checks compare
        // "something changed" with this flag, so they fail on an unexpected change as well as on a
        // missing one.
        const bool normalVertical = s.vertical && !s.compact;
        EXPECT_EQ(shown(a) != shown(b), normalVertical) << t.rowFor(s)->name.toStdString();
        EXPECT_EQ(a.clientHeight != b.clientHeight, normalVertical);
    }
}

TEST(PaneArrangement, TheDocumentsLayoutsAtTheDesignScale) {
    // The documents' buttons are 465 high, so the box is 3 * 465 + 30 = 1425. Its distance from
    // the client bottom is 2850 in both places, and the compact switch button is again 990 above
    // it, at 4110.
    const Rect stacked{10575, 7410, 465, 1425};
    const Rect compact{10575, 5100, 465, 1425};
    CheckExamples(
        DocumentsArrangements(),
        {
            {"horizontal",
             State(false),
             7965,
             {{3, {1200, 2985}}, {1, {3075, 4860}}, {2, {4965, 6750}}, {4, {6870, 7860}}},
             {9817.5, 6255, 1117.5, 495},
             0},
            {"V1",
             State(true, false, 1),
             10260,
             {{1, {1200, 5400}}, {2, {5490, 10170}}},
             stacked,
             0},
            {"V2", State(true), 10260, {{3, {1200, 5880}}, {1, {5970, 10170}}}, stacked, 0},
            {"V3", State(true, false, 0, 1), 10260, {{3, {1200, 10170}}}, stacked, 0},
            {"C1", State(true, true, 1), 7950, {{1, {1200, 7845}}}, compact, 4110},
            {"C1", State(true, true, 1, 0, 1), 7950, {{2, {1200, 7845}}}, compact, 4110},
            {"C2", State(true, true), 7950, {{3, {1200, 7845}}}, compact, 4110},
            {"C2", State(true, true, 0, 0, 1), 7950, {{1, {1200, 7845}}}, compact, 4110},
        },
        "Command16");

    // Five characters a column: panes of 1560, a client height of 4500; the
    // compact layouts do not depend on the column lengths.
    const ArrangementTable& t = DocumentsArrangements();
    ViewerLayoutState five = State(true, false, 1);
    five.lines1 = 5;
    five.lines2 = 5;
    const Arrangement v1 = t.arrange(t.design, five);
    // 5 * 240 + 360 = 1560 for each pane. Starting at 1200, the client height is 1200 + 1560 + 90
    // + 1560 + 90 = 4500.
    EXPECT_DOUBLE_EQ(v1.boxes.at(QStringLiteral("Web_1")).height, 1560);
    EXPECT_DOUBLE_EQ(v1.boxes.at(QStringLiteral("Web_2")).height, 1560);
    EXPECT_DOUBLE_EQ(v1.clientHeight, 4500);
    for (int pair : {0, 1}) {
        // The column lengths stay at 5, so the fixed 7950 shows that the compact rows do not use
        // them.
        five.compact = true;
        five.pair = pair;
        EXPECT_DOUBLE_EQ(t.arrange(t.design, five).clientHeight, 7950);
    }
}

TEST(PaneArrangement, WhatEachLayoutShows) {
    // One control in one state for each case, which tests visibility that the geometry checks
    // leave out. The same control name can play a different part in each viewer: Command13 is the
    // switch button of the sutra but the fold button of the documents, whose switch button is
    // Command16.
    struct Case {
        const ArrangementTable* table;
        ViewerLayoutState state;
        const char* control;
        bool shown;
        const char16_t* caption; // nullptr: not looked at
    };
    const ArrangementTable* sutra = &SutraArrangements();
    const ArrangementTable* documents = &DocumentsArrangements();
    const Case cases[] = {
        // The sutra: 真訓 only vertical, 切替 only compact vertical, the
        // single-step box only vertical.
        {sutra, State(false), "Check1", false, nullptr},
        {sutra, State(true), "Check1", true, nullptr},
        {sutra, State(true, true), "Check1", true, nullptr},
        {sutra, State(false, true), "Command13", false, nullptr},
        {sutra, State(true), "Command13", false, nullptr},
        {sutra, State(true, true, 1), "Command13", true, nullptr},
        {sutra, State(false), "Okuri", false, nullptr},
        {sutra, State(true, false, 1), "Okuri", true, nullptr},
        // The documents: ▽ hidden in V1 and compact, "△" folded; 切替 only
        // compact; the 原型活用 tab hidden only in V3.
        {documents, State(true, false, 1), "Command13", false, nullptr},
        {documents, State(true), "Command13", true, u"▽"},
        {documents, State(true, false, 0, 1), "Command13", true, u"△"},
        {documents, State(true, true), "Command13", false, nullptr},
        {documents, State(false), "Command13", false, nullptr},
        {documents, State(true, true, 1), "Command16", true, nullptr},
        {documents, State(true), "Command16", false, nullptr},
        {documents, State(false, true), "Command16", false, nullptr},
        {documents, State(true, false, 0, 1), "TagT_0", false, nullptr},
        {documents, State(true, false, 0, 1), "TagB_0", false, nullptr},
        {documents, State(true), "TagT_0", true, nullptr},
        {documents, State(false), "Check1", false, nullptr},
        {documents, State(true), "Check1", true, nullptr},
    };
    for (const Case& c : cases) {
        const Arrangement a = c.table->arrange(c.table->design, c.state);
        const Box& b = a.boxes.at(QString::fromLatin1(c.control));
        const QString row = c.table->rowFor(c.state)->name;
        EXPECT_EQ(b.visible, c.shown) << row.toStdString() << " " << c.control;
        // The fold button's caption follows the state, ▽ while pair 0 shows two panes and △ once
        // pane 3 takes the whole height.
        if (c.caption) {
            EXPECT_EQ(b.caption, QString::fromUtf16(c.caption)) << row.toStdString();
        }
    }
}

// Layout changes start from the current boxes, so a vertical row may move a box only if the
// horizontal row puts it back. A property that the horizontal row does not set again would keep
// its vertical value and show up here.
TEST(PaneArrangement, VerticalAndBackGivesTheHorizontalGeometryAgain) {
    struct Case {
        const ArrangementTable* table;
        ViewerLayoutState vertical;
    };
    const Case cases[] = {
        {&SutraArrangements(), State(true)},
        {&SutraArrangements(), State(true, false, 1)},
        {&SutraArrangements(), State(true, true, 1)},
        {&DocumentsArrangements(), State(true, false, 0, 1)},
        {&DocumentsArrangements(), State(true, false, 1)},
        {&DocumentsArrangements(), State(true, true)},
    };
    for (const Case& c : cases) {
        const ArrangementTable& t = *c.table;
        const QString row = t.rowFor(c.vertical)->name;
        const Arrangement h1 = t.arrange(t.design, State(false));
        // Takes the boxes of the step before and not the design, which is the point of the test:
        // starting from the design each time would hide whatever a layout leaves behind.
        const Arrangement v = t.arrange(h1.boxes, c.vertical);
        const Arrangement h2 = t.arrange(v.boxes, State(false));
        for (const char* name :
             {"Pic1", "Pic4", "Picture5", "Web_1", "Web_2", "Web_3", "Web_4", "TagT_0", "TagT_1",
              "TagT_2", "TagB_0", "TagB_1", "TagB_2", "UD", "BTup", "BTdown", "Check1"}) {
            const QString n = QString::fromLatin1(name);
            // Compares the complete box, so a changed container, caption or visibility fails too,
            // not only a moved edge.
            EXPECT_EQ(h2.boxes.at(n), h1.boxes.at(n)) << row.toStdString() << " " << name;
        }
        // The single-step box keeps its vertical place, hidden.
        EXPECT_FALSE(h2.boxes.at(QStringLiteral("Okuri")).visible);
        EXPECT_DOUBLE_EQ(h2.clientHeight, h1.clientHeight) << row.toStdString();
    }
}

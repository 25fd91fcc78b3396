#include "viewer/PaneGeometry.h"

namespace tavelor {

const Box& LayoutBoxes::at(const QString& name) const {
    static const Box none;
    const auto it = m_boxes.find(name);
    return it == m_boxes.end() ? none : it->second;
}

int& YokoFold() {
    static int fold = 0;
    return fold;
}

LayoutBoxes WritingsDesignBoxes() {
    struct Row {
        const char* name;
        const char* container;
        double left, top, width, height;
        bool visible;
        const char16_t* caption;
    };
    static const Row rows[] = {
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
    };
    LayoutBoxes boxes;
    for (const Row& r : rows) {
        Box& b = boxes[QString::fromLatin1(r.name)];
        b = {r.left, r.top, r.width, r.height, r.visible, QString::fromLatin1(r.container),
             QString::fromUtf16(r.caption)};
    }
    return boxes;
}

namespace {

// The scope buttons sit on their tabs, 15 twips right and 20 down.
void placeScopeButtons(LayoutBoxes& b) {
    for (int i : {0, 1}) {
        const QString n = QString::number(i);
        b[QStringLiteral("TagB_") + n].left = b[QStringLiteral("TagT_") + n].left + 15;
        b[QStringLiteral("TagB_") + n].top = b[QStringLiteral("TagT_") + n].top + 20;
    }
}

void setTabOneVisible(LayoutBoxes& b, bool visible) {
    b[QStringLiteral("TagT_1")].visible = visible;
    b[QStringLiteral("TagB_1")].visible = visible;
}

} // namespace

Arrangement WritingsYokoInit(const LayoutBoxes& current, const WritingsLayoutSettings& s) {
    Arrangement a;
    a.boxes = current;
    a.TateFold = s.TateFold;
    LayoutBoxes& b = a.boxes;
    Box& web1 = b[QStringLiteral("Web_1")];
    Box& web2 = b[QStringLiteral("Web_2")];
    Box& pic1 = b[QStringLiteral("Pic1")];
    Box& pic4 = b[QStringLiteral("Pic4")];
    Box& pic5 = b[QStringLiteral("Pic5")];
    const Box& pic6 = b.at(QStringLiteral("Pic6"));
    const Box& pic7 = b.at(QStringLiteral("Pic7"));

    // Panes 1 and 2 from their placeholders.
    web1.height = pic6.height;
    web2.height = pic7.height;
    web2.top = pic7.top;
    web1.left = pic6.left;
    web2.left = pic6.left;
    setTabOneVisible(b, true);
    pic4.height = web2.top + web2.height + 90;

    // The stack: the pane block under the header, or (compact display with
    // the fold) over the header from the top of pane 4 down.
    if (!s.compact || s.YokoFold == 0)
        pic4.top = pic1.top + pic1.height;
    else
        pic4.top = b.at(QStringLiteral("Web_4")).top + pic1.top;
    pic5.top = pic4.top + pic4.height;
    a.clientHeight = pic5.top + pic5.height;

    // The tabs at the left.
    Box& tab0 = b[QStringLiteral("TagT_0")];
    Box& tab1 = b[QStringLiteral("TagT_1")];
    tab0.left = b.at(QStringLiteral("TagT_8")).left;
    tab1.left = tab0.left;
    tab1.top = web2.top + tab0.top - web1.top;
    placeScopeButtons(b);

    // The paging box at the bottom right of pane 2: ▼ left, ▲ right.
    Box& ud = b[QStringLiteral("UD")];
    Box& up = b[QStringLiteral("BTup")];
    Box& down = b[QStringLiteral("BTdown")];
    ud.height = up.height + 2 * s.twipsPerPixelY;
    ud.width = 2.5 * up.width + 2 * s.twipsPerPixelX;
    up.left = (ud.width - 2 * s.twipsPerPixelX) - up.width;
    down.left = 0;
    down.top = 0;
    ud.left = web2.left + web2.width - ud.width;
    ud.top = pic4.top + pic4.height - ud.height;
    b[QStringLiteral("Okuri")].visible = false;

    Box& fold = b[QStringLiteral("Command10")];
    if (s.compact) {
        fold.visible = true;
        fold.caption = s.YokoFold == 1 ? QStringLiteral("△") : QStringLiteral("▽");
    } else {
        fold.visible = false;
    }
    b[QStringLiteral("Command13")].visible = false;
    b[QStringLiteral("Command16")].visible = false;
    return a;
}

Arrangement WritingsTateInit(const LayoutBoxes& current, const WritingsLayoutSettings& s) {
    Arrangement a;
    a.boxes = current;
    LayoutBoxes& b = a.boxes;
    Box& web1 = b[QStringLiteral("Web_1")];
    Box& web2 = b[QStringLiteral("Web_2")];
    Box& pic1 = b[QStringLiteral("Pic1")];
    Box& pic4 = b[QStringLiteral("Pic4")];
    Box& pic9 = b[QStringLiteral("Pic9")];
    Box& pic10 = b[QStringLiteral("Pic10")];
    Box& pic11 = b[QStringLiteral("Pic11")];
    const double gap = b.at(QStringLiteral("PicSp")).height;
    const double cell = b.at(QStringLiteral("Pix16")).height;

    // The placeholders from the column lengths: pane 1 GmL1 characters and
    // 24 pixels, pane 2 GmL2 characters and 32 pixels, 6-pixel gaps.
    pic10.height = cell * s.GmL1 + b.at(QStringLiteral("Pix24")).height;
    pic11.height = cell * s.GmL2 + b.at(QStringLiteral("Pix32")).height;
    pic11.top = pic10.height + gap;
    pic9.height = pic10.height + gap + pic11.height + gap;

    Box& fold = b[QStringLiteral("Command13")];
    Box& swap = b[QStringLiteral("Command16")];
    const double panesTop = b.at(QStringLiteral("Web_4")).top + pic1.top;
    if (!s.compact) {
        a.TateFold = s.TateFold;
        swap.visible = false;
        if (s.TateFold == 0) {
            fold.caption = QStringLiteral("▽");
            web1.height = pic10.height;
            setTabOneVisible(b, true);
        } else {
            fold.caption = QStringLiteral("△");
            web1.height = pic11.top + pic11.height;
            a.pane1ScrollBarsOff = true;
            setTabOneVisible(b, false);
        }
        a.toFront.push_back(QStringLiteral("Web_1"));
        web2.height = pic11.height;
        web2.top = pic11.top;
        pic4.top = panesTop;
        pic4.height = pic9.height;
    } else {
        // Both panes of 26 characters on top of each other; 切替 chooses the
        // one in front.
        a.TateFold = 0;
        swap.visible = true;
        pic4.top = panesTop;
        web1.height = b.at(QStringLiteral("Pic13")).height;
        web2.height = web1.height;
        web2.top = web1.top;
        pic4.height = b.at(QStringLiteral("Pic12")).height;
        const QString front = QString::number(s.FrontPane == 0 ? 0 : 1);
        a.toFront = {QStringLiteral("Web_%1").arg(s.FrontPane == 0 ? 1 : 2),
                     QStringLiteral("TagT_") + front, QStringLiteral("TagB_") + front};
    }
    a.clientHeight = pic4.top + pic4.height;

    // Panes at the vertical left mark, tabs at the right edge.
    web1.left = b.at(QStringLiteral("Command9")).left;
    web2.left = web1.left;
    Box& tab0 = b[QStringLiteral("TagT_0")];
    Box& tab1 = b[QStringLiteral("TagT_1")];
    tab0.left = fold.left;
    tab1.left = fold.left;
    tab1.top = web2.top + tab0.top - web1.top;
    placeScopeButtons(b);

    // The paging box right of pane 2: ▲ at the top, the single-step box in
    // the middle, ▼ at the bottom.
    Box& ud = b[QStringLiteral("UD")];
    Box& up = b[QStringLiteral("BTup")];
    Box& down = b[QStringLiteral("BTdown")];
    Box& okuri = b[QStringLiteral("Okuri")];
    ud.visible = true;
    ud.width = 2 * s.twipsPerPixelX + up.width;
    ud.height = 3 * up.height + 2 * s.twipsPerPixelY;
    ud.left = web2.left + web2.width;
    up.left = 0;
    down.left = 0;
    down.top = (ud.height - 2 * s.twipsPerPixelY) - down.height;
    ud.top = web2.top + tab1.height + 2 * ud.height;
    okuri.left = (ud.width - okuri.width) / 2;
    okuri.top = (ud.height - okuri.height) / 2;
    okuri.visible = true;

    b[QStringLiteral("Command9")].visible = false;
    b[QStringLiteral("Command10")].visible = false;
    fold.visible = !s.compact;
    return a;
}

} // namespace tavelor

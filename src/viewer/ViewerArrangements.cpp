#include "viewer/ViewerArrangements.h"

namespace tavelor {

namespace {

const QString kPix24 = QStringLiteral("Pix24");

double Of(const LayoutBoxes& b, const char* name, double Box::*field) {
    return b.at(QString::fromLatin1(name)).*field;
}

Box& At(LayoutBoxes& b, const char* name) {
    return b[QString::fromLatin1(name)];
}

// The tail of both viewers' vertical arrangements: the paging box stacked
// right of pane 1, ending one box height above the bottom of the client
// area; the pane switch button two of its heights above the box.
void StackedPagingTail(Arrangement& a, const ViewerLayoutState& s, const char* switchButton) {
    LayoutBoxes& b = a.boxes;
    Box& ud = PagingBoxStacked(b, s);
    const Box& web1 = b.at(PaneName(1));
    ud.left = web1.left + web1.width;
    ud.top = a.clientHeight - 2 * ud.height;
    Box& button = At(b, switchButton);
    button.top = ud.top - 2 * button.height;
}

// The compact display with two panes of the pane block on top of each other
// (the sutra's C0, the documents' C1): both as tall as "Pic15", the one that
// front names in front with its tab and scope button.
void PanesOnEachOther(Arrangement& a, const ViewerLayoutState& s, double tabColumn) {
    LayoutBoxes& b = a.boxes;
    At(b, "Pic4").top = Of(b, "Pic1", &Box::top) + Of(b, "Pic13", &Box::top);
    At(b, "Web_2").top = 0;
    At(b, "Web_1").height = Of(b, "Pic15", &Box::height);
    At(b, "Web_2").height = Of(b, "Pic15", &Box::height);
    At(b, "Pic4").height = Of(b, "Pic14", &Box::height);
    BringToFront(a, {"TagT_0", "TagB_0"});
    ClientHeightTo(a, QStringLiteral("Pic4"));
    ToColumns(b, {1, 2}, Of(b, "Command9", &Box::left), {0, 1}, tabColumn);
    TabKeepsOffset(b, 1, 2, 0, 1);
    ScopeButtonsOnTabs(b, {0, 1, 2});
    if (s.front == 0)
        BringPaneToFront(a, 1, 0);
    else
        BringPaneToFront(a, 2, 1);
}

// The compact display with one pane at a time, pane 3 of the upper block
// (front 0) or pane 1 of the pane block (the sutra's C1, the documents' C2);
// the other block lies below the client area. Pane 2 is out of sight.
void UpperOrLowerPane(Arrangement& a, const ViewerLayoutState& s, double tabColumn) {
    LayoutBoxes& b = a.boxes;
    BringPaneToFront(a, 1, 0);
    At(b, "Web_2").top = Of(b, "Pic14", &Box::height);
    if (s.front == 0) {
        At(b, "Pic1").height = Of(b, "Pic13", &Box::top) + Of(b, "Pic14", &Box::height);
        At(b, "Web_3").height = Of(b, "Pic15", &Box::height);
        At(b, "Pic4").top =
            Of(b, "Pic1", &Box::top) + Of(b, "Web_3", &Box::top) + Of(b, "Pic14", &Box::height);
        ClientHeightTo(a, QStringLiteral("Pic1"));
    } else {
        At(b, "Pic4").top = Of(b, "Pic1", &Box::top) + Of(b, "Pic13", &Box::top);
        At(b, "Pic4").height = Of(b, "Pic14", &Box::height);
        At(b, "Web_1").height = Of(b, "Pic15", &Box::height);
        ClientHeightTo(a, QStringLiteral("Pic4"));
    }
    ToColumns(b, {3, 1, 2}, Of(b, "Command9", &Box::left), {0, 2}, tabColumn);
    ScopeButtonsOnTabs(b, {0, 1, 2});
}

// --- The sutra viewer -----------------------------------------------------------------

LayoutBoxes SutraDesign() {
    return DesignBoxes({
        {"Picture2", "", 0, 0, 11055, 690, true, u""},
        {"Pic1", "", 0, 480, 11175, 5235, true, u""},
        {"Pic4", "", 0, 2520, 11055, 4215, true, u""},
        {"Picture5", "", 0, 6855, 11055, 1095, true, u""},
        {"Web_1", "Pic4", 480, 0, 10455, 1590, true, u""},
        {"Web_2", "Pic4", 480, 1680, 10455, 2550, true, u""},
        {"Web_3", "Pic1", 480, 720, 10455, 1230, true, u""},
        {"Web_4", "Picture5", 480, 0, 10455, 990, true, u""},
        {"Web9", "", 11340, 7830, 555, 675, false, u""},
        {"TagT_0", "Pic4", 120, 240, 255, 735, true, u""},
        {"TagT_1", "Pic4", 120, 1920, 255, 1095, true, u""},
        {"TagT_2", "Pic1", 120, 960, 255, 735, true, u""},
        {"TagT_3", "Picture5", 120, 120, 255, 675, true, u""},
        {"TagB_0", "Pic4", 135, 260, 190, 173, true, u""},
        {"TagB_1", "Pic4", 135, 1940, 190, 173, true, u""},
        {"TagB_2", "Pic1", 135, 980, 190, 173, true, u""},
        {"TagB_3", "Picture5", 135, 140, 190, 173, true, u""},
        {"Check1", "Pic1", 10320, 345, 615, 340, false, u"真訓"},
        {"Command3", "Pic1", 10320, 15, 615, 315, true, u"縦横"},
        {"Command13", "", 10680, 5100, 255, 495, false, u"切替"},
        {"UD", "", 9600, 6480, 1335, 615, true, u""},
        {"BTdown", "UD", 0, 0, 435, 435, true, u"▼"},
        {"BTup", "UD", 720, 0, 435, 435, true, u"▲"},
        {"Okuri", "UD", 450, 0, 180, 180, true, u""},
        // Guide boxes, the hidden guide button and the unit boxes; a height
        // of 0 is computed by the vertical arrangements.
        {"Pic3", "Pic1", 2580, 0, 255, 2055, false, u""},
        {"Pic13", "Pic1", 3180, 720, 300, 1215, false, u""},
        {"Pic6", "Pic4", 480, 0, 255, 1575, false, u""},
        {"Pic7", "Pic4", 1020, 1680, 240, 2550, false, u""},
        {"Pic8", "Pic4", 1380, 0, 255, 4215, false, u""},
        {"Pic9", "Pic4", 5640, 0, 255, 0, false, u""},
        {"Pic10", "Pic4", 5940, 0, 315, 0, false, u""},
        {"Pic11", "Pic4", 5940, 0, 300, 0, false, u""},
        {"Pic14", "", 3780, 1200, 315, 6750, false, u""},
        {"Pic15", "", 4140, 1200, 315, 6645, false, u""},
        {"Command9", "Pic4", 120, 0, 255, 255, false, u""},
        {"PicSp", "", 6240, 7440, 375, 90, false, u""},
        {"Pix16", "", 6660, 7440, 375, 240, false, u""},
        {"Pix24", "", 7080, 7440, 375, 360, false, u""},
    });
}

// The horizontal arrangement of both viewers: the panes from their
// placeholders, the upper block and the pane block one under the other, the
// memo strip ending the client area, the tabs left of the panes, the paging
// box at the bottom right of the pane block.
Arrangement PagedYoko(const LayoutBoxes& current, const ViewerLayoutState& s) {
    Arrangement a;
    a.boxes = current;
    LayoutBoxes& b = a.boxes;
    At(b, "Check1").visible = false;
    At(b, "Web_1").height = Of(b, "Pic6", &Box::height);
    At(b, "Web_2").height = Of(b, "Pic7", &Box::height);
    At(b, "Web_3").height = Of(b, "Pic13", &Box::height);
    At(b, "Web_2").top = Of(b, "Pic7", &Box::top);
    At(b, "Pic1").height = Of(b, "Pic3", &Box::height);
    At(b, "Pic4").height = Of(b, "Pic8", &Box::height);
    At(b, "Pic4").top = b.at(QStringLiteral("Pic1")).bottom();
    ClientHeightTo(a, QStringLiteral("Picture5"));
    ToColumns(b, {1, 2, 3}, Of(b, "Pic6", &Box::left), {0, 1, 2}, Of(b, "Command9", &Box::left));
    TabKeepsOffset(b, 1, 2, 0, 1);
    ScopeButtonsOnTabs(b, {0, 1, 2});
    At(b, "Command13").visible = false;
    PagingBoxAcross(b, s, PaneName(2), QStringLiteral("Pic4"));
    return a;
}

// The translation's tab is half as tall again as the reading's.
Arrangement SutraYoko(const LayoutBoxes& current, const ViewerLayoutState& s) {
    Arrangement a = PagedYoko(current, s);
    At(a.boxes, "TagT_1").height = 1.5 * Of(a.boxes, "TagT_0", &Box::height);
    return a;
}

// What every vertical arrangement of the sutra does first.
Arrangement SutraTateHead(const LayoutBoxes& current, const ViewerLayoutState& s) {
    Arrangement a;
    a.boxes = current;
    LayoutBoxes& b = a.boxes;
    At(b, "Check1").visible = true;
    VerticalPanePlaceholders(b, s, kPix24, kPix24);
    BringToFront(a, {"Picture2", "Pic1", "Pic4", "UD"});
    At(b, "TagT_1").height = 1.5 * Of(b, "TagT_0", &Box::height);
    return a;
}

void SutraTateTail(Arrangement& a, const ViewerLayoutState& s) {
    Box& button = At(a.boxes, "Command13");
    button.visible = s.compact;
    if (s.compact)
        BringToFront(a, {"Command13"});
    StackedPagingTail(a, s, "Command13");
}

// 開結訓読 above 現代語訳.
Arrangement SutraN0(const LayoutBoxes& current, const ViewerLayoutState& s) {
    Arrangement a = SutraTateHead(current, s);
    LayoutBoxes& b = a.boxes;
    BringToFront(a, {"Picture2", "Pic1", "Pic4", "UD"});
    At(b, "Pic4").top = Of(b, "Pic1", &Box::top) + Of(b, "Web_3", &Box::top);
    At(b, "Web_1").height = Of(b, "Pic10", &Box::height);
    At(b, "Web_2").height = Of(b, "Pic11", &Box::height);
    At(b, "Web_2").top = Of(b, "Pic11", &Box::top);
    At(b, "Pic4").height = Of(b, "Pic9", &Box::height);
    ClientHeightTo(a, QStringLiteral("Pic4"));
    ToColumns(b, {1, 2, 3}, Of(b, "Command9", &Box::left), {0, 1, 2},
              Of(b, "Command13", &Box::left));
    TabKeepsOffset(b, 1, 2, 0, 1);
    ScopeButtonsOnTabs(b, {0, 1, 2});
    SutraTateTail(a, s);
    return a;
}

// 開結真読 above 開結訓読; 現代語訳 and its tab below the pane block.
Arrangement SutraN1(const LayoutBoxes& current, const ViewerLayoutState& s) {
    Arrangement a = SutraTateHead(current, s);
    LayoutBoxes& b = a.boxes;
    BringToFront(a, {"Picture2", "Pic4", "Pic1", "UD"});
    At(b, "Web_3").height = Of(b, "Pic10", &Box::height);
    At(b, "Web_1").height = Of(b, "Pic11", &Box::height);
    At(b, "Web_2").top = Of(b, "Pic9", &Box::height);
    At(b, "Pic4").height = Of(b, "Pic9", &Box::height) - Of(b, "Pic11", &Box::top);
    At(b, "Pic1").height = b.at(PaneName(3)).bottom() + Of(b, "PicSp", &Box::height);
    At(b, "Pic4").top = b.at(QStringLiteral("Pic1")).bottom();
    ClientHeightTo(a, QStringLiteral("Pic4"));
    ToColumns(b, {1, 2, 3}, Of(b, "Command9", &Box::left), {0, 1, 2},
              Of(b, "Command13", &Box::left));
    At(b, "TagT_1").top = Of(b, "Pic9", &Box::height);
    ScopeButtonsOnTabs(b, {0, 1, 2});
    SutraTateTail(a, s);
    return a;
}

// One pane: 開結訓読 or 現代語訳, on top of each other.
Arrangement SutraC0(const LayoutBoxes& current, const ViewerLayoutState& s) {
    Arrangement a = SutraTateHead(current, s);
    PanesOnEachOther(a, s, Of(a.boxes, "Command13", &Box::left));
    // The translation's tab is taller only while it is in front.
    const double tab = Of(a.boxes, "TagT_0", &Box::height);
    At(a.boxes, "TagT_1").height = s.front == 0 ? tab : 1.5 * tab;
    SutraTateTail(a, s);
    return a;
}

// One pane: 開結真読 (the upper block) or 開結訓読 (the pane block).
Arrangement SutraC1(const LayoutBoxes& current, const ViewerLayoutState& s) {
    Arrangement a = SutraTateHead(current, s);
    At(a.boxes, "TagT_1").height = Of(a.boxes, "TagT_0", &Box::height);
    UpperOrLowerPane(a, s, Of(a.boxes, "Command13", &Box::left));
    SutraTateTail(a, s);
    return a;
}

// --- The documents viewer ---------------------------------------------------------------

// The design of the documents viewer is the sutra viewer's on other data,
// with other heights and places; where the documents' layout reads only
// some values of a box, the others are the sutra viewer's. The paging
// buttons are as the window's load leaves them: as high as the box less its
// border.
LayoutBoxes DocumentsDesign() {
    LayoutBoxes b = SutraDesign();
    auto set = [&](const char* name,
                   std::initializer_list<std::pair<double Box::*, double>> values) {
        Box& box = At(b, name);
        for (const auto& [field, value] : values)
            box.*field = value;
    };
    const auto top = &Box::top;
    const auto height = &Box::height;
    set("Pic1", {{height, 2595}});
    set("Pic4", {{top, 3060}, {height, 3795}});
    set("Picture5", {{top, 6870}});
    set("Web_1", {{height, 1800}});
    set("Web_2", {{top, 1890}, {height, 1800}});
    set("Web_3", {{height, 1800}});
    set("Web_4", {{&Box::width, 7635}});
    set("Web9", {{&Box::left, 11280}, {top, 7260}});
    for (const char* tab : {"TagT_0", "TagT_1", "TagT_2"})
        set(tab, {{height, 1035}});
    set("Command13", {{top, 3780}});
    set("UD", {{top, 6300}, {height, 495}});
    set("BTdown", {{height, 465}});
    set("BTup", {{height, 465}});
    set("Okuri", {{top, 30}});
    set("Pic3", {{height, 2595}});
    set("Pic13", {{height, 1785}});
    set("Pic6", {{height, 1785}});
    set("Pic7", {{top, 1890}, {height, 1785}});
    set("Pic8", {{height, 3675}});
    At(b, "Check1").caption = QStringLiteral("漢文");
    At(b, "Command13").caption = QStringLiteral("▽");
    b[QStringLiteral("Command16")] = {
        10680, 6960, 255, 495, false, QString(), QStringLiteral("切替")};
    return b;
}

// The 原型活用 tab shows again (▽ hid it); 切替 hides.
Arrangement DocumentsYoko(const LayoutBoxes& current, const ViewerLayoutState& s) {
    Arrangement a = PagedYoko(current, s);
    ShowTab(a.boxes, 0, true);
    At(a.boxes, "Command16").visible = false;
    return a;
}

Arrangement DocumentsTateHead(const LayoutBoxes& current, const ViewerLayoutState& s) {
    Arrangement a;
    a.boxes = current;
    At(a.boxes, "Check1").visible = true;
    VerticalPanePlaceholders(a.boxes, s, kPix24, kPix24);
    BringToFront(a, {"Picture2", "Pic1", "Pic4", "UD"});
    return a;
}

// The buttons and the paging box; kanbun: V1 or C1, where ▽ stays hidden.
void DocumentsTateTail(Arrangement& a, const ViewerLayoutState& s, bool kanbun) {
    LayoutBoxes& b = a.boxes;
    if (s.compact) {
        At(b, "Command13").visible = false;
        At(b, "Command16").visible = true;
        BringToFront(a, {"Command16"});
    } else {
        At(b, "Command16").visible = false;
        BringToFront(a, {"Command13"});
        At(b, "Command13").visible = !kanbun;
    }
    StackedPagingTail(a, s, "Command16");
}

double PaneColumn(const LayoutBoxes& b) {
    return Of(b, "Command9", &Box::left);
}

double TabColumn(const LayoutBoxes& b) {
    return Of(b, "Command16", &Box::left);
}

// 原型活用 above 漢文成形.
Arrangement DocumentsV1(const LayoutBoxes& current, const ViewerLayoutState& s) {
    Arrangement a = DocumentsTateHead(current, s);
    LayoutBoxes& b = a.boxes;
    BringToFront(a, {"Picture2", "Pic1", "Pic4", "UD"});
    ShowTab(b, 0, true);
    At(b, "Web_1").height = Of(b, "Pic10", &Box::height);
    At(b, "Web_2").height = Of(b, "Pic11", &Box::height);
    At(b, "Web_2").top = Of(b, "Pic11", &Box::top);
    At(b, "Pic4").top = Of(b, "Pic1", &Box::top) + Of(b, "Web_3", &Box::top);
    At(b, "Pic4").height = Of(b, "Pic9", &Box::height);
    ClientHeightTo(a, QStringLiteral("Pic4"));
    ToColumns(b, {1, 2, 3}, PaneColumn(b), {0, 1, 2}, TabColumn(b));
    TabKeepsOffset(b, 1, 2, 0, 1);
    ScopeButtonsOnTabs(b, {0, 1, 2});
    DocumentsTateTail(a, s, true);
    return a;
}

// 読下本文 above 原型活用 (V2), or alone over both (V3, folded with ▽).
Arrangement DocumentsV23(const LayoutBoxes& current, const ViewerLayoutState& s) {
    Arrangement a = DocumentsTateHead(current, s);
    LayoutBoxes& b = a.boxes;
    BringToFront(a, {"Picture2", "Pic4", "Pic1", "UD"});
    Box& web3 = At(b, "Web_3");
    if (s.fold == 0) {
        At(b, "Command13").caption = QStringLiteral("▽");
        web3.height = Of(b, "Pic11", &Box::height);
        BringToFront(a, {"Web_3"});
        ShowTab(b, 0, true);
        At(b, "Pic1").height = web3.bottom() + Of(b, "PicSp", &Box::height);
        At(b, "Pic4").top = b.at(QStringLiteral("Pic1")).bottom();
        At(b, "Pic4").height = Of(b, "Pic11", &Box::top);
        ClientHeightTo(a, QStringLiteral("Pic4"));
    } else {
        At(b, "Command13").caption = QStringLiteral("△");
        web3.height = Of(b, "Pic11", &Box::top) + Of(b, "Pic11", &Box::height);
        BringToFront(a, {"Web_3"});
        ShowTab(b, 0, false);
        At(b, "Pic1").height = web3.top + Of(b, "Pic9", &Box::height);
        ClientHeightTo(a, QStringLiteral("Pic1"));
    }
    At(b, "Web_1").height = Of(b, "Pic10", &Box::height);
    At(b, "Web_2").top = Of(b, "Pic9", &Box::height);
    At(b, "TagT_1").top = Of(b, "Pic9", &Box::height);
    ToColumns(b, {1, 2, 3}, PaneColumn(b), {0, 1, 2}, TabColumn(b));
    ScopeButtonsOnTabs(b, {0, 1, 2});
    DocumentsTateTail(a, s, false);
    return a;
}

// One pane: 原型活用 or 漢文成形, on top of each other.
Arrangement DocumentsC1(const LayoutBoxes& current, const ViewerLayoutState& s) {
    Arrangement a = DocumentsTateHead(current, s);
    At(a.boxes, "Command13").visible = false;
    ShowTab(a.boxes, 0, true);
    PanesOnEachOther(a, s, TabColumn(a.boxes));
    DocumentsTateTail(a, s, true);
    return a;
}

// One pane: 読下本文 (the upper block) or 原型活用 (the pane block).
Arrangement DocumentsC2(const LayoutBoxes& current, const ViewerLayoutState& s) {
    Arrangement a = DocumentsTateHead(current, s);
    At(a.boxes, "Command13").visible = false;
    ShowTab(a.boxes, 0, true);
    UpperOrLowerPane(a, s, TabColumn(a.boxes));
    DocumentsTateTail(a, s, false);
    return a;
}

} // namespace

const ArrangementTable& SutraArrangements() {
    static const ArrangementTable table{
        SutraDesign(),
        {
            {QStringLiteral("horizontal"), {When::No}, &SutraYoko},
            {QStringLiteral("N0"), {When::Yes, When::No, When::No}, &SutraN0},
            {QStringLiteral("N1"), {When::Yes, When::No, When::Yes}, &SutraN1},
            {QStringLiteral("C0"), {When::Yes, When::Yes, When::No}, &SutraC0},
            {QStringLiteral("C1"), {When::Yes, When::Yes, When::Yes}, &SutraC1},
        }};
    return table;
}

const ArrangementTable& DocumentsArrangements() {
    static const ArrangementTable table{
        DocumentsDesign(),
        {
            {QStringLiteral("horizontal"), {When::No}, &DocumentsYoko},
            {QStringLiteral("V1"), {When::Yes, When::No, When::Yes}, &DocumentsV1},
            {QStringLiteral("V2"), {When::Yes, When::No, When::No, When::No}, &DocumentsV23},
            {QStringLiteral("V3"), {When::Yes, When::No, When::No, When::Yes}, &DocumentsV23},
            {QStringLiteral("C1"), {When::Yes, When::Yes, When::Yes}, &DocumentsC1},
            {QStringLiteral("C2"), {When::Yes, When::Yes, When::No}, &DocumentsC2},
        }};
    return table;
}

} // namespace tavelor

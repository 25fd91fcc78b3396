/*
 * Computes window layouts on a copy of named rectangles, without touching a widget. A table picks
 * its first row that fits the state, and that row's function returns an Arrangement built with the
 * shared steps below. The steps read boxes as they stand at the call, so sizes and positions have
 * to be settled before the steps that derive from them. References to boxes may be held across
 * steps because std::map does not move its elements on insertion.
 */
#include "viewer/PaneArrangement.h"

namespace tavelor {

namespace {

// No with false passes because both sides of the second comparison are false; Any passes before
// value is looked at.
bool Matches(When when, bool value) {
    return when == When::Any || (when == When::Yes) == value;
}

// The scope buttons' place on their tabs (twips, not scaled).
constexpr double kOptionRight = 15;
constexpr double kOptionDown = 20;

} // namespace

const Box& LayoutBoxes::at(const QString& name) const {
    // Static, so the reference returned for an unknown name stays valid. Unlike operator[], this
    // lookup adds no entry to the map.
    static const Box none;
    const auto it = m_boxes.find(name);
    return it == m_boxes.end() ? none : it->second;
}

bool LayoutCondition::holds(const ViewerLayoutState& s) const {
    // Pair and fold count as zero or not zero here, so a fold of 2 picks the same row as 1.
    return Matches(vertical, s.vertical) && Matches(compact, s.compact) &&
           Matches(pair, s.pair != 0) && Matches(fold, s.fold != 0);
}

const ArrangementRow* ArrangementTable::rowFor(const ViewerLayoutState& state) const {
    for (const ArrangementRow& row : rows) {
        if (row.when.holds(state))
            return &row;
    }
    return nullptr;
}

Arrangement ArrangementTable::arrange(const LayoutBoxes& current,
                                      const ViewerLayoutState& state) const {
    if (const ArrangementRow* row = rowFor(state))
        return row->arrange(current, state);
    // With no row, clientHeight stays 0 and toFront empty; only the boxes carry over.
    Arrangement a;
    a.boxes = current;
    return a;
}

LayoutBoxes DesignBoxes(std::initializer_list<DesignRow> rows) {
    LayoutBoxes boxes;
    for (const DesignRow& r : rows) {
        boxes[QString::fromLatin1(r.name)] = {r.left,
                                              r.top,
                                              r.width,
                                              r.height,
                                              r.visible,
                                              QString::fromLatin1(r.container),
                                              QString::fromUtf16(r.caption)};
    }
    return boxes;
}

// --- Steps ------------------------------------------------------------------------

QString PaneName(int pane) {
    return QStringLiteral("Web_%1").arg(pane);
}

QString TabName(int tab) {
    return QStringLiteral("TagT_%1").arg(tab);
}

QString OptionName(int tab) {
    return QStringLiteral("TagB_%1").arg(tab);
}

void VerticalPanePlaceholders(LayoutBoxes& b, const ViewerLayoutState& s, const QString& margin1,
                              const QString& margin2) {
    // With a 240 cell, 16 and 18 lines, margins of 360 and 480 and a gap of 90: Pic10 is 4200
    // high, Pic11 starts at 4290 and is 4800 high, and Pic9 is 9180.
    const double cell = b.at(QStringLiteral("Pix16")).height;
    const double gap = b.at(QStringLiteral("PicSp")).height;
    Box& pic10 = b[QStringLiteral("Pic10")];
    Box& pic11 = b[QStringLiteral("Pic11")];
    pic10.height = cell * s.lines1 + b.at(margin1).height;
    pic11.height = cell * s.lines2 + b.at(margin2).height;
    pic11.top = pic10.height + gap;
    b[QStringLiteral("Pic9")].height = pic10.height + gap + pic11.height + gap;
}

void PagingBoxAcross(LayoutBoxes& b, const ViewerLayoutState& s, const QString& pane,
                     const QString& container) {
    Box& ud = b[QStringLiteral("UD")];
    Box& up = b[QStringLiteral("BTup")];
    Box& down = b[QStringLiteral("BTdown")];
    // For a button 435 square at 15 twips a pixel the box is 1117.5 by 465, and BTup starts at
    // 652.5.
    ud.height = up.height + 2 * s.twipsPerPixelY;
    ud.width = 2.5 * up.width + 2 * s.twipsPerPixelX;
    up.left = (ud.width - 2 * s.twipsPerPixelX) - up.width;
    down.left = 0;
    down.top = 0;
    const Box& p = b.at(pane);
    // The pane's left is used without adding the container's, so the container has to start at the
    // left edge of the box's own parent.
    ud.left = p.left + p.width - ud.width;
    ud.top = b.at(container).bottom() - ud.height;
    b[QStringLiteral("Okuri")].visible = false;
}

Box& PagingBoxStacked(LayoutBoxes& b, const ViewerLayoutState& s) {
    Box& ud = b[QStringLiteral("UD")];
    Box& up = b[QStringLiteral("BTup")];
    Box& down = b[QStringLiteral("BTdown")];
    Box& okuri = b[QStringLiteral("Okuri")];
    ud.visible = true;
    ud.width = 2 * s.twipsPerPixelX + up.width;
    ud.height = 3 * up.height + 2 * s.twipsPerPixelY;
    up.left = 0;
    down.left = 0;
    // Buttons 435 high give a box of 1335 and put BTdown at 870, its lower edge on the inner
    // bottom of 1305.
    down.top = (ud.height - 2 * s.twipsPerPixelY) - down.height;
    okuri.left = (ud.width - okuri.width) / 2;
    okuri.top = (ud.height - okuri.height) / 2;
    okuri.visible = true;
    return ud;
}

// Copies the tabs' current corners, so it has to run after the tabs have been moved.
void ScopeButtonsOnTabs(LayoutBoxes& b, std::initializer_list<int> tabs) {
    for (int i : tabs) {
        const Box& tab = b.at(TabName(i));
        Box& option = b[OptionName(i)];
        option.left = tab.left + kOptionRight;
        option.top = tab.top + kOptionDown;
    }
}

// Both panes and the reference tab need their final tops first. With panes at 0 and 1680 and the
// reference tab at 120, the tab goes to 1800.
void TabKeepsOffset(LayoutBoxes& b, int tab, int pane, int refTab, int refPane) {
    b[TabName(tab)].top =
        b.at(PaneName(pane)).top + b.at(TabName(refTab)).top - b.at(PaneName(refPane)).top;
}

void ToColumns(LayoutBoxes& b, std::initializer_list<int> panes, double paneLeft,
               std::initializer_list<int> tabs, double tabLeft) {
    for (int p : panes)
        b[PaneName(p)].left = paneLeft;
    for (int t : tabs)
        b[TabName(t)].left = tabLeft;
}

void ShowTab(LayoutBoxes& b, int tab, bool shown) {
    b[TabName(tab)].visible = shown;
    b[OptionName(tab)].visible = shown;
}

// Takes the bottom within the box's own container, so the box should lie directly in the window
// and already have its final top and height.
void ClientHeightTo(Arrangement& a, const QString& box) {
    a.clientHeight = a.boxes.at(box).bottom();
}

void BringToFront(Arrangement& a, std::initializer_list<const char*> names) {
    for (const char* n : names)
        a.toFront.push_back(QString::fromLatin1(n));
}

void BringToFront(Arrangement& a, const std::vector<QString>& names) {
    a.toFront.insert(a.toFront.end(), names.begin(), names.end());
}

void BringPaneToFront(Arrangement& a, int pane, int tab) {
    // QString elements select the vector overload. The scope button comes last so that it ends
    // above the tab it sits on.
    BringToFront(a, {PaneName(pane), TabName(tab), OptionName(tab)});
}

} // namespace tavelor

#pragma once
// The arrangement of a text viewer's panes for a layout, as arithmetic over
// rectangles: the engine the three viewers' layouts run on.
//
// A design places invisible guide boxes (whose current rectangle is read as a
// size or a position) and unit boxes (whose height is a pixel unit: "Pix16"
// one character cell of a vertical column, "Pix24" and "Pix32" margins,
// "PicSp" the gap between vertical panes) among its controls. Every box is
// scaled with the window, so a layout always combines values scaled alike. A
// layout reads the current boxes, moves and sizes the containers, panes,
// tabs and the paging box, shows or hides what belongs to one layout, brings
// some controls to the front and sets the window's client height. The window
// applies the result to its widgets (viewer/widgets/ArrangementWidgets.h)
// and takes a new snapshot for its proportional layout.
//
// A viewer's layouts form an ArrangementTable: its design boxes and rows of
// (name, the ViewerLayoutState the row is for, the arrangement). The first row
// whose condition holds arranges the window:
//
//   const Arrangement a = table.arrange(currentBoxes, state);
//
// The steps the rows share are the functions below (placeholders of the
// vertical panes, the paging box across or stacked, the scope buttons on
// their tabs, a tab keeping its pane's offset, the client height from a box,
// the front order).
//
// Rectangles are in twips (15 a logical pixel), each relative to its
// container, as the designs give them. Names are the controls' names; an
// element of a control array is the array's name, "_" and its index
// ("Web_1", "TagT_0").

#include <QString>
#include <initializer_list>
#include <map>
#include <vector>

namespace tavelor {

// A control's rectangle within its container, whether it shows, and its
// caption where the layout sets one.
struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = true;
    QString container; // "" for the window itself
    QString caption;
    double bottom() const { return top + height; }
    friend bool operator==(const Box&, const Box&) = default;
};

// The boxes of a window's controls by name.
class LayoutBoxes {
public:
    // The box of a control; a name the design lacks gets an empty box.
    Box& operator[](const QString& name) { return m_boxes[name]; }
    // The box of a control; an empty box for a name the design lacks.
    const Box& at(const QString& name) const;
    bool has(const QString& name) const { return m_boxes.count(name) != 0; }
    const std::map<QString, Box>& all() const { return m_boxes; }

private:
    std::map<QString, Box> m_boxes;
};

// The result of a layout.
struct Arrangement {
    LayoutBoxes boxes;               // every control's new rectangle and visibility
    double clientHeight = 0;         // the window's client height (twips)
    std::vector<QString> toFront;    // controls brought to the front, in this order
    bool pane1ScrollBarsOff = false; // vertical: pane 1 covers pane 2
    int TateFold = 0;                // the writings' fold state after the layout
};

// What chooses a viewer's layout, and what its layouts read besides the
// boxes.
struct ViewerLayoutState {
    bool vertical = false; // Muki1 1
    bool compact = false;  // the compact display (Gcm1)
    int lines1 = 16;       // characters a column of the first vertical pane
    int lines2 = 18;       // and of the second
    int pair = 0;  // the texts a vertical page pairs (the sutra's 真訓, the documents' 漢文)
    int fold = 0;  // a pane covering its neighbour (the writings' folds, the documents' ▽)
    int front = 0; // of two panes on top of each other, 1 the second in front (切替)
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
};

// A condition on one part of the state.
enum class When { Any, No, Yes };

// The states a row is for: vertical, compact, pair (not 0) and fold (not 0).
struct LayoutCondition {
    When vertical = When::Any;
    When compact = When::Any;
    When pair = When::Any;
    When fold = When::Any;
    bool holds(const ViewerLayoutState& state) const;
};

struct ArrangementRow {
    QString name;
    LayoutCondition when;
    Arrangement (*arrange)(const LayoutBoxes& current, const ViewerLayoutState& state);
};

// A viewer's layouts: its designed boxes and its rows, in the order they are
// tried.
struct ArrangementTable {
    LayoutBoxes design;
    std::vector<ArrangementRow> rows;

    // The first row whose condition holds; nullptr when none does.
    const ArrangementRow* rowFor(const ViewerLayoutState& state) const;
    // That row's arrangement of the current boxes; the boxes unchanged when
    // no row holds.
    Arrangement arrange(const LayoutBoxes& current, const ViewerLayoutState& state) const;
};

// One designed box, as the design tables give them (twips).
struct DesignRow {
    const char* name;
    const char* container; // "" the window
    double left, top, width, height;
    bool visible;
    const char16_t* caption;
};
LayoutBoxes DesignBoxes(std::initializer_list<DesignRow> rows);

// --- The steps the layouts share ----------------------------------------------------

// "Web_" and "TagT_" with an index.
QString PaneName(int pane);
QString TabName(int tab);
QString OptionName(int tab);

// The placeholders of the vertical panes from the column lengths: "Pic10"
// lines1 cells and the first margin box high, "Pic11" lines2 cells and the
// second margin box high below it after the gap "PicSp", and "Pic9" both
// with a gap after each.
void VerticalPanePlaceholders(LayoutBoxes& b, const ViewerLayoutState& s, const QString& margin1,
                              const QString& margin2);

// The paging box "UD" across the bottom right corner of a container, flush
// with the right edge of a pane: one button high, two and a half buttons
// wide, "BTdown" at its left end, "BTup" at its right end, "Okuri" hidden.
// (Its inner width is its width less a pixel of border on each side.)
void PagingBoxAcross(LayoutBoxes& b, const ViewerLayoutState& s, const QString& pane,
                     const QString& container);

// The paging box stacked: one button wide, three high, "BTup" at the top,
// "BTdown" at the bottom, "Okuri" in the middle, all shown. The caller puts
// the box in its place.
Box& PagingBoxStacked(LayoutBoxes& b, const ViewerLayoutState& s);

// Each scope button sits on its tab, 15 twips right of and 20 below the
// tab's corner.
void ScopeButtonsOnTabs(LayoutBoxes& b, std::initializer_list<int> tabs);

// A tab keeps the offset from its pane that another tab has from its own:
// TagT(tab).Top := Web(pane).Top + TagT(refTab).Top - Web(refPane).Top.
void TabKeepsOffset(LayoutBoxes& b, int tab, int pane, int refTab, int refPane);

// Panes to one left, tabs to another.
void ToColumns(LayoutBoxes& b, std::initializer_list<int> panes, double paneLeft,
               std::initializer_list<int> tabs, double tabLeft);

// A tab and its scope button shown or hidden together.
void ShowTab(LayoutBoxes& b, int tab, bool shown);

// The window's client height ends with a box.
void ClientHeightTo(Arrangement& a, const QString& box);

// Controls brought to the front, in this order (the last ends on top).
void BringToFront(Arrangement& a, std::initializer_list<const char*> names);
void BringToFront(Arrangement& a, const std::vector<QString>& names);
// A pane, its tab and its scope button brought to the front.
void BringPaneToFront(Arrangement& a, int pane, int tab);

} // namespace tavelor

#pragma once
// The arrangement of a text viewer's panes for a layout, as arithmetic over
// rectangles. The designs place invisible placeholder controls whose current
// rectangles (scaled with every other control) give the sizes a layout
// needs; a layout reads them, moves and sizes the panes, the tabs and the
// paging box, shows or hides the controls that belong to one layout, brings
// some to the front, and sets the window's height. The window applies the
// result to its widgets and takes a new snapshot for its proportional layout.
//
// Rectangles are in twips (15 a logical pixel), each relative to its
// container, as the designs give them.

#include <QString>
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
    friend bool operator==(const Box&, const Box&) = default;
};

// The boxes of a window's controls by name ("Pic4", "Web_1", "TagT_0": a
// control array element is the array's name, "_" and its index).
class LayoutBoxes {
public:
    Box& operator[](const QString& name) { return m_boxes[name]; }
    const Box& at(const QString& name) const;
    bool has(const QString& name) const { return m_boxes.count(name) != 0; }
    const std::map<QString, Box>& all() const { return m_boxes; }

private:
    std::map<QString, Box> m_boxes;
};

// The result of a layout procedure.
struct Arrangement {
    LayoutBoxes boxes;                // every control's new rectangle and visibility
    double clientHeight = 0;          // the window's client height (twips)
    std::vector<QString> toFront;     // controls brought to the front, in this order
    bool pane1ScrollBarsOff = false;  // vertical: pane 1 covers pane 2
    int TateFold = 0;                 // the fold state after the layout
};

// The writings viewer's designed rectangles of the controls the layouts use.
LayoutBoxes WritingsDesignBoxes();

// What the writings layouts read besides the boxes.
struct WritingsLayoutSettings {
    bool compact = false; // the compact display (Gcm1)
    int GmL1 = 16;        // characters per column of pane 1 in the vertical layout
    int GmL2 = 18;        // and of pane 2
    int TateFold = 0;     // vertical: pane 1 also covers pane 2
    int YokoFold = 0;     // horizontal compact display: panes 3 and 4 covered
    int FrontPane = 0;    // compact vertical display: 0 pane 1 in front, 1 pane 2 (切替)
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
};

// YokoInit's arrangement: panes 1 and 2 under the header with panes 3 and 4,
// the memo panes below; the paging box at the bottom right of pane 2.
Arrangement WritingsYokoInit(const LayoutBoxes& current, const WritingsLayoutSettings& settings);

// TateInit's arrangement: panes 1 and 2 of GmL1 and GmL2 characters a column
// (pane 1 alone over both with the fold; both of 26 characters on top of
// each other in the compact display, the one FrontPane names in front with
// its tab and scope button), the tabs at the right edge, the paging box right
// of pane 2.
Arrangement WritingsTateInit(const LayoutBoxes& current, const WritingsLayoutSettings& settings);

// The process-wide horizontal fold of the writings viewers (shared by all of
// them: toggling it in one window changes the next compact horizontal layout
// of every other one).
int& YokoFold();

} // namespace tavelor

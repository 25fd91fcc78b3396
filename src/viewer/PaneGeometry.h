#pragma once
// The writings viewer's layouts on the arrangement engine
// (viewer/PaneArrangement.h): its designed boxes, YokoInit's and TateInit's
// arrangements and its ArrangementTable.
//
// Rectangles are in twips (15 a logical pixel), each relative to its
// container, as the designs give them.

#include "viewer/PaneArrangement.h"

namespace tavelor {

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

// The writings viewer's layouts as a table: "horizontal" and "vertical". The
// state's lines are GmL1 and GmL2, its fold TateFold in the vertical layout
// and YokoFold in the horizontal one, its front FrontPane.
const ArrangementTable& WritingsArrangements();

// The process-wide horizontal fold of the writings viewers (shared by all of
// them: toggling it in one window changes the next compact horizontal layout
// of every other one).
int& YokoFold();

} // namespace tavelor

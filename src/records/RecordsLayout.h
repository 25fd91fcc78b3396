#pragma once
// The vertical layout of a records window's panes (`YokoInit`'s geometry):
// two sets of templates, the normal one and the compact one, give the top
// and height of each pane and of the pane panel; the headings of panes 3..7
// follow their panes' tops, each option button sits 20 twips right of and
// below the top-left corner of its heading, and the window's client area
// ends at the panel's bottom. No width changes, and pane 1 and pane 2 keep
// their tops.
//
// The templates are design values in twips; they scale with the window like
// every other control: the window passes its current scale (logical pixels
// per design twip) and its controls' rectangles in logical pixels.

#include <QRectF>
#include <array>

namespace tavelor {

// One template: a top and a height in design twips.
struct PaneTemplate {
    double top;
    double height;
};

// The templates of a layout: panes 1..7 (element 0 unused) and the panel.
struct RecordsTemplates {
    std::array<PaneTemplate, 8> pane;
    PaneTemplate panel;
};
const RecordsTemplates& RecordsTemplatesOf(bool compact);

// What the layout moves, in logical pixels within their containers (the
// panes, headings and option buttons 2..7 in the panel; the panel in the
// window).
struct RecordsPaneRects {
    std::array<QRectF, 8> Web;    // [1..7]
    std::array<QRectF, 8> Label1; // [1..7]
    std::array<QRectF, 8> Sel;    // [1..7]
    QRectF Picture4;
    double clientHeight = 0;
};

// The rectangles of the layout chosen by compact, from the current ones at
// scale pixels per design twip.
RecordsPaneRects RecordsVerticalLayout(const RecordsPaneRects& current, bool compact,
                                       double scale);

} // namespace tavelor

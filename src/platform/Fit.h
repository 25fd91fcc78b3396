#pragma once
// The arithmetic that moves a window back into the screen's work area, as pure
// functions over rectangles in logical pixels. The window adapters (FitScreen,
// FitScreen2) read the rectangles from the window and its screen.

#include <QPoint>
#include <QRect>

namespace tavelor {

// window: the window's frame (left, top, width, height); workArea: the
// screen's available area; halfBorder: half the window's horizontal border,
// the tolerance on the right and bottom. Returns the new top-left.
//  1. sticking out on the right by more than halfBorder: the right edge lands
//     a third of the width inside the work area;
//  2. the same at the bottom, with the same tolerance;
//  3. above the work area: top := work-area top;
//  4. left of the work area by more than halfBorder: left := work-area left
//     minus halfBorder.
QPoint FitToWorkArea(const QRect& window, const QRect& workArea, int halfBorder);

// After a text viewer switched layout: sticking out at the bottom (no
// tolerance) moves the window up until its bottom is halfBorder below the
// work area's bottom; then the top and the left are clamped to the work area.
QPoint FitToWorkArea2(const QRect& window, const QRect& workArea, int halfBorder);

// Where a window of the given outer size opens beside another window (owner,
// its outer rectangle): right of it, level with its top; where the work area
// has no room there, left of it; where neither side has room, on the side
// with more, against the work area's edge. The top is kept inside the work
// area as far as the window's height allows.
QPoint BesideWindow(const QRect& owner, const QSize& outer, const QRect& workArea);

// The same for a window that belongs beside the other and should cover none
// of it: where neither side has room for its width, it narrows to the room on
// the side with more, as long as that room holds half its width (with less
// room it keeps its width, against the work area's edge, as BesideWindow
// places it). Its height is kept. Returns its outer rectangle.
QRect BesideWindowClear(const QRect& owner, const QSize& outer, const QRect& workArea);

// Integer division rounding halves to even, as the stored layout numbers
// are rounded.
int DivideRoundEven(int numerator, int denominator);

} // namespace tavelor

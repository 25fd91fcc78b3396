/*
 * Places windows by plain integer arithmetic on rectangles, without any state. Right and bottom
 * edges are taken as position plus size throughout. The corrections for the top and left come last
 * and win, so a window too large for the work area still shows its top-left part.
 */
#include "platform/Fit.h"

#include <algorithm>
#include <cmath>

namespace tavelor {

// nearbyint follows the current rounding mode, by default to nearest with halves to even: 5 / 2
// gives 2 and 7 / 2 gives 4. The denominator must not be 0.
int DivideRoundEven(int numerator, int denominator) {
    return static_cast<int>(std::nearbyint(static_cast<double>(numerator) / denominator));
}

QPoint FitToWorkArea(const QRect& window, const QRect& workArea, int halfBorder) {
    // QRect::right() is left + width - 1; the fitting rules work with left + width.
    const int workRight = workArea.x() + workArea.width();
    const int workBottom = workArea.y() + workArea.height();
    const int w = window.width();
    const int h = window.height();
    int left = window.x();
    int top = window.y();
    // With a work area from 0 to 1920, halfBorder 4 and a window 600 wide at 1500, 2100 > 1924
    // moves left to 1920 - 600 - 200 = 1120.
    if (left + w > workRight + halfBorder)
        left = workRight - w - DivideRoundEven(w, 3);
    if (top + h > workBottom + halfBorder)
        top = workBottom - h - DivideRoundEven(h, 3);
    if (top < workArea.y())
        top = workArea.y();
    if (left < workArea.x() - halfBorder)
        left = workArea.x() - halfBorder;
    return {left, top};
}

QPoint BesideWindow(const QRect& owner, const QSize& outer, const QRect& workArea) {
    const int workRight = workArea.x() + workArea.width();
    const int workBottom = workArea.y() + workArea.height();
    const int ownerRight = owner.x() + owner.width();
    const int roomRight = workRight - ownerRight;
    const int roomLeft = owner.x() - workArea.x();
    int left = 0;
    if (outer.width() <= roomRight)
        left = ownerRight;
    else if (outer.width() <= roomLeft)
        left = owner.x() - outer.width();
    else if (roomRight >= roomLeft)
        left = workRight - outer.width();
    else
        left = workArea.x();
    left = std::max(left, workArea.x());
    int top = std::min(owner.y(), workBottom - outer.height());
    top = std::max(top, workArea.y());
    return {left, top};
}

QRect BesideWindowClear(const QRect& owner, const QSize& outer, const QRect& workArea) {
    const int roomRight = workArea.x() + workArea.width() - (owner.x() + owner.width());
    const int roomLeft = owner.x() - workArea.x();
    QSize size = outer;
    if (outer.width() > roomRight && outer.width() > roomLeft) {
        const int room = std::max(roomRight, roomLeft);
        // For a width of 800, a room of 500 narrows the window to 500 (1000 >= 800); a room of 300
        // leaves it at 800. The narrowed width then passes BesideWindow's own test for that side.
        if (2 * room >= outer.width())
            size.setWidth(room);
    }
    return QRect(BesideWindow(owner, size, workArea), size);
}

QPoint FitToWorkArea2(const QRect& window, const QRect& workArea, int halfBorder) {
    const int workBottom = workArea.y() + workArea.height();
    int left = window.x();
    int top = window.y();
    if (top + window.height() > workBottom)
        top = workBottom - window.height() + halfBorder;
    if (top < workArea.y())
        top = workArea.y();
    if (left < workArea.x())
        left = workArea.x();
    return {left, top};
}

} // namespace tavelor

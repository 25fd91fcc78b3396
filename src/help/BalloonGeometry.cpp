/*
 * Places a balloon by arithmetic alone: it picks the side, clamps the window to the screen, then
 * derives body and stem tip relative to the clamped window.
 */
#include "help/BalloonGeometry.h"

#include <algorithm>

namespace tavelor {

BalloonPlacement PlaceBalloon(const QRect& toolRect, const QSize& body, const QRect& screen) {
    BalloonPlacement p;
    const int width = body.width();
    const int height = body.height() + kBalloonStemHeight;
    // The middle of the control's lower and upper edges.
    const int anchorX = toolRect.x() + toolRect.width() / 2;
    const int below = toolRect.y() + toolRect.height();
    const int above = toolRect.y();
    const int screenBottom = screen.y() + screen.height();

    p.above = below + height > screenBottom && above - height >= screen.y();
    int y = p.above ? above - height : below;
    // The outer max runs last, so a balloon taller than the screen keeps its top visible.
    y = std::max(screen.y(), std::min(y, screenBottom - height));

    int x = anchorX - width / 2;
    x = std::max(screen.x(), std::min(x, screen.x() + screen.width() - width));
    p.window = QRect(x, y, width, height);

    p.body = QRect(0, p.above ? 0 : kBalloonStemHeight, width, body.height());
    const int margin = kBalloonRadius + kBalloonStemHalfWidth;
    int tipX = anchorX - x;
    // std::clamp needs low <= high, hence the test. With margin 16, width 200 and tipX 5, the tip
    // lands at 16.
    if (width >= 2 * margin)
        tipX = std::clamp(tipX, margin, width - margin);
    else
        tipX = width / 2;
    p.tip = QPoint(tipX, p.above ? height : 0);
    return p;
}

} // namespace tavelor

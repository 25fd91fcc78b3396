/*
 * Rounds twips to whole pixels.
 */
#include "platform/Units.h"

#include <cmath>

namespace tavelor {

int TwipsToPx(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

QRect TwipsToPx(const QRect& twips) {
    const int left = TwipsToPx(twips.x());
    const int top = TwipsToPx(twips.y());
    // Sizes come from rounded edges: x 7 and width 16 give edges 0 and 2, so 2 pixels, where 16
    // alone rounds to 1.
    return QRect(left, top, TwipsToPx(twips.x() + twips.width()) - left,
                 TwipsToPx(twips.y() + twips.height()) - top);
}

QSize TwipsToPx(const QSize& twips) {
    return QSize(TwipsToPx(twips.width()), TwipsToPx(twips.height()));
}

} // namespace tavelor

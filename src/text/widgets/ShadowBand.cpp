/*
 * Draws the shadow as nested one-pixel outlines in twip coordinates, and builds the matching
 * window region in pixels.
 */
#include "text/widgets/ShadowBand.h"

#include "platform/Units.h"

#include <QPainter>

namespace tavelor {

void PaintShadowBand(QPainter& painter, const QSize& windowTwips, int first) {
    painter.save();
    painter.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    painter.setBrush(Qt::NoBrush);
    const int w = windowTwips.width();
    const int h = windowTwips.height();
    for (int i = first; i <= kShadowBandWidth; ++i) {
        const int grey = 200 - 2 * i;
        QPen pen(QColor(grey, grey, grey));
        // A cosmetic pen ignores the painter's scale, which would otherwise thin the line.
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawRect(QRect(QPoint(40 + i, 40 + i), QPoint(w - i, h - i)));
    }
    painter.restore();
}

QRegion ShadowedShape(const QRect& box, const QSize& window) {
    // 40 twips, the offset at which the outlines start, so region and drawing line up.
    const int inset = TwipsToPx(2 * kShadowBandWidth);
    return QRegion(box) + QRegion(inset, inset, window.width() - inset, window.height() - inset);
}

} // namespace tavelor

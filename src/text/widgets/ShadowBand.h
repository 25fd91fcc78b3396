#pragma once
// The grey band along the right and bottom edges of the context menu and the
// "not found" notice: outlines from light grey outside (200) to darker grey
// (160) inside, 20 twips wide, starting 40 twips from the top and the left.

#include <QRegion>
#include <QSize>

class QPainter;

namespace tavelor {

inline constexpr int kShadowBandWidth = 20; // twips

// Draws the outlines i = first .. 20 of a window of the given size in twips,
// before the box they lie under is painted over them.
void PaintShadowBand(QPainter& painter, const QSize& windowTwips, int first);

// The window's shape in pixels: the box and the band beside it; the corners
// next to the band are see-through.
QRegion ShadowedShape(const QRect& box, const QSize& window);

} // namespace tavelor

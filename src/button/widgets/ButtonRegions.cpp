/*
 * Turns a button's outline into QRegions by adding and subtracting pixel sets. Polygons and
 * ellipses are filled first and then lose their cuts. A picture's outline is what is left of its
 * rectangle once the key-coloured runs are removed, and its two insets come from growing those
 * runs before removing them. The functions keep no state, so the order of calls does not matter.
 */
#include "button/widgets/ButtonRegions.h"

#include <QPolygon>
#include <cstdint>

namespace tavelor::button {

namespace {

// The region grown by `by` pixels on every side (corners included).
QRegion Grown(const QRegion& region, int by) {
    // Grows along the rows first and then moves that result up and down, which fills the corners
    // too. One pixel at (5, 5) grown by 2 becomes x 3 to 7, then y 3 to 7: a 5 x 5 square.
    QRegion across = region;
    for (int d = 1; d <= by; ++d)
        across |= region.translated(d, 0) | region.translated(-d, 0);
    QRegion grown = across;
    for (int d = 1; d <= by; ++d)
        grown |= across.translated(0, d) | across.translated(0, -d);
    return grown;
}

} // namespace

QRegion PolygonRegion(const std::vector<ButtonPoint>& points) {
    QPolygon polygon;
    for (const ButtonPoint& p : points)
        polygon << QPoint(p.x, p.y);
    // With the winding rule, parts that a polygon covers twice in the same direction stay filled;
    // the odd-even rule would leave holes there.
    return QRegion(polygon, Qt::WindingFill);
}

QRegion EllipseRegion(const ButtonRect& box) {
    if (box.isEmpty())
        return {};
    return QRegion(QRect(box.left, box.top, box.width(), box.height()), QRegion::Ellipse);
}

QRegion OutlineRegion(const ShapeOutline& outline) {
    QRegion region = outline.kind == ShapeOutline::Ellipse ? EllipseRegion(outline.box)
                                                           : PolygonRegion(outline.polygon);
    for (const ButtonRect& r : outline.cutRects)
        region -= QRegion(r.left, r.top, r.width(), r.height());
    for (const std::vector<ButtonPoint>& triangle : outline.cutTriangles)
        region -= PolygonRegion(triangle);
    return region;
}

QRegion FramePixels(const QRegion& region) {
    // A pixel is inner when it survives all four one-pixel shifts. Diagonal neighbours do not
    // count, so a pixel that only touches the outside at a corner is left out of the frame.
    const QRegion inner = region & region.translated(1, 0) & region.translated(-1, 0) &
                          region.translated(0, 1) & region.translated(0, -1);
    return region - inner;
}

PictureRegions PictureOutline(const QImage& copy) {
    PictureRegions out;
    // Without a copy all three regions stay empty.
    if (copy.isNull())
        return out;
    const QImage pixels = copy.format() == QImage::Format_RGB32
                              ? copy
                              : copy.convertToFormat(QImage::Format_RGB32);
    // The scan reads whole 32-bit pixels, hence the conversion above and the row stride given in
    // pixels, bytes divided by 4.
    const std::vector<ButtonRect> runs =
        KeyColorRuns(reinterpret_cast<const std::uint32_t*>(pixels.constBits()), pixels.width(),
                     pixels.height(), static_cast<int>(pixels.bytesPerLine() / 4));
    // Runs come row by row, left to right, one pixel high and apart: the
    // region can take them all at once.
    std::vector<QRect> rects;
    rects.reserve(runs.size());
    for (const ButtonRect& r : runs)
        rects.emplace_back(r.left, r.top, r.width(), 1);
    QRegion transparent;
    if (!rects.empty())
        transparent.setRects(rects.data(), static_cast<int>(rects.size()));
    const QRegion whole(pixels.rect());
    out.outline = whole - transparent;
    out.inset1 = whole - Grown(transparent, 1);
    out.inset2 = whole - Grown(transparent, 2);
    const QRect box = out.outline.boundingRect();
    if (!out.inset1.isEmpty()) {
        const QRect box1 = out.inset1.boundingRect();
        // If the outline's box starts at x = 3 and the inset's at 4, the shift is 3 - 4 + 1 = 0.
        // Where both start at the control's edge, x = 0, nothing was cut there and the inset moves
        // by 1.
        out.inset1.translate(box.left() - box1.left() + 1, box.top() - box1.top() + 1);
    }
    if (!out.inset2.isEmpty()) {
        const QRect box2 = out.inset2.boundingRect();
        out.inset2.translate(box.left() - box2.left() + 2, box.top() - box2.top() + 2);
    }
    return out;
}

} // namespace tavelor::button

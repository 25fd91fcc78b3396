#pragma once
// The regions of the owner-drawn button: its outline, which becomes the
// window's region, the insets its face is clipped to, and the one-pixel
// frame along a region.

#include "button/ButtonShape.h"

#include <QImage>
#include <QRegion>
#include <vector>

namespace tavelor::button {

// The pixels inside a polygon under the winding rule, right and bottom
// boundary left out.
QRegion PolygonRegion(const std::vector<ButtonPoint>& points);
QRegion EllipseRegion(const ButtonRect& box);

// The outline of a polygon or ellipse shape with its cuts taken out.
QRegion OutlineRegion(const ShapeOutline& outline);

// The pixels of the region that have a neighbour outside it to the left,
// right, top or bottom: the frame one pixel wide and high along its edges.
QRegion FramePixels(const QRegion& region);

struct PictureRegions {
    QRegion outline;
    QRegion inset1;
    QRegion inset2;
};

// The regions of a picture-shaped button from its picture copy at the
// control's size: the control less the runs of key-coloured pixels; the
// insets less the runs grown by 1 and by 2 pixels on every side, moved so
// that their boxes begin 1 and 2 pixels inside the outline's box.
PictureRegions PictureOutline(const QImage& copy);

} // namespace tavelor::button

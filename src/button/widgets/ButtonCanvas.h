#pragma once
// Pixel work of the owner-drawn button on its back buffer (a QImage in
// Format_RGB32): filled rectangles and regions, lines without their end
// pixel, single pixels, the dotted focus frame, pictures with a transparent
// key colour and the greyed picture of a disabled button. Each takes an
// optional clip region: pixels outside it, like pixels outside the image,
// are left out.

#include "button/ButtonColors.h"
#include "button/ButtonGeometry.h"

#include <QImage>
#include <QPoint>
#include <QRegion>

namespace tavelor::button {

QRgb ToRgb(Color color);
Color FromRgb(QRgb rgb);

void FillRect(QImage& image, const ButtonRect& rect, Color color, const QRegion* clip = nullptr);
void FillRegion(QImage& image, const QRegion& region, Color color);
void DrawLine(QImage& image, ButtonPoint from, ButtonPoint to, Color color,
              const QRegion* clip = nullptr);
void DrawPixel(QImage& image, ButtonPoint at, Color color, const QRegion* clip = nullptr);

// The dotted focus frame: every other pixel of the rectangle's inner border
// inverted, so that drawing it twice removes it.
void InvertDottedFrame(QImage& image, const ButtonRect& rect, const QRegion* clip = nullptr);

// The picture scaled to width x height (nearest pixel), with every pixel
// within 3 of the key colour (the colour of pixel (0, 0)) in each channel
// set to exactly the key colour.
QImage MakePictureCopy(const QImage& picture, int width, int height);

// Draws bitmap at the destination's top-left corner, stretched to
// width x height (first fitted, keeping its proportions, into the
// destination when larger), leaving out the pixels of the key colour, the
// colour of the bitmap's pixel (0, 0).
void DrawTransparent(QImage& target, const ButtonRect& destination, const QImage& bitmap, int width,
                     int height, const QRegion* clip = nullptr);

// Combines a picture drawn onto white into the target at `at`, as a disabled
// picture looks: white leaves the target, black becomes grey (0x808080),
// other colours mix bit by bit (((target ^ grey) & picture) ^ grey).
void CombineDisabled(QImage& target, QPoint at, const QImage& drawnOnWhite,
                     const QRegion* clip = nullptr);

} // namespace tavelor::button

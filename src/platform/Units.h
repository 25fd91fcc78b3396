#pragma once
// Designed sizes are in twips; our windows work in logical pixels at 15 twips
// a pixel and leave the device-pixel ratio to Qt.

#include <QRect>
#include <QSize>

namespace tavelor {

inline constexpr int kTwipsPerPixel = 15;

constexpr double TwipsToPixels(double twips) {
    return twips / kTwipsPerPixel;
}
constexpr double PixelsToTwips(double pixels) {
    return pixels * kTwipsPerPixel;
}
// Rounded to whole pixels (half away from zero, as widget geometry needs).
int TwipsToPx(double twips);
// A designed rectangle in whole pixels, edge by edge, so that boxes that touch
// or keep a gap in twips do so in pixels too.
QRect TwipsToPx(const QRect& twips);
QSize TwipsToPx(const QSize& twips);

} // namespace tavelor

#pragma once
// Designed sizes are in twips; our windows work in logical pixels at 15 twips
// a pixel and leave the device-pixel ratio to Qt.

namespace tavelor {

inline constexpr int kTwipsPerPixel = 15;

constexpr double TwipsToPixels(double twips) { return twips / kTwipsPerPixel; }
constexpr double PixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }
// Rounded to whole pixels (half away from zero, as widget geometry needs).
int TwipsToPx(double twips);

} // namespace tavelor

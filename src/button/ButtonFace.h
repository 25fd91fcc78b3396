#pragma once
// How the face of the owner-drawn button is painted in one paint, decided
// from the model's state: the gradient ramps and their bands, the shading
// and clip region chosen before the face (the clip code), the face fill
// itself, and the one-pixel frame drawn along a rounded or picture-shaped
// outline after the paint. The window's painter carries these out.

#include "button/ButtonGeometry.h"
#include "button/ButtonModel.h"

#include <QSize>
#include <vector>

namespace tavelor::button {

// The colour the face is filled with: the hover colour under the cursor
// (a toggle only while it is off), else base. A hover colour of -1 is base.
Color FaceFillColor(const ButtonModel& model, Color base, Color hover);

// n colours from c1 to c2: entry 0 is c1; each later entry advances every
// channel by (c2 - c1) / (n - 1) in single precision, clamped to 0..255 and
// rounded down. One entry is c1; none for n <= 0.
std::vector<Color> GradientRamp(int n, Color c1, Color c2);

// A filled rectangle of a face painting.
struct Band {
    ButtonRect rect;
    Color color = 0;
    friend bool operator==(const Band&, const Band&) = default;
};

// A gradient over the whole width x height: modes 1 and 2 in columns (left
// to right, right to left), 3 and 4 in rows (top to bottom, bottom to top).
// Bands are two pixels thick when the screen in that direction is less
// than 4 times the control, else one pixel. A control without size gets none.
std::vector<Band> GradientBands(int gradientMode, int width, int height, QSize screen, Color c1,
                                Color c2);

// The clip region of the buffer during a paint: none (no clipping), or one
// of the outline's insets (none for shapes 0 to 3, which clips nothing).
enum class ClipRegion { None, Inset1, Inset2 };

// What comes before the face in every paint.
struct ClipPlan {
    // Shading painted from top to bottom, in order, each within its clip.
    struct Shade {
        ClipRegion clip = ClipRegion::None;
        Color top = 0;
        Color bottom = 0;
    };
    std::vector<Shade> shades;
    // A one-pixel frame along the window's outline, into the buffer.
    enum Frame { NoFrame, BlackFrame, BackColorFrame };
    Frame frame = NoFrame;
    // The clip for the rest of the paint.
    ClipRegion clip = ClipRegion::None;
    // 1 show the buffer, 3 or 4 show it and allow the outline frame.
    int clipCode = 1;
};

ClipPlan PlanClip(const ButtonModel& model);

// The bands that paint the face: the face colour (base), a gradient from
// base to gradientEnd, the hover colour under the cursor, or style 2's
// shading from the fill colour down. A negative hover colour or gradient end
// stands for base.
std::vector<Band> PlanBackground(const ButtonModel& model, Color base, Color gradientEnd,
                                 Color hover, QSize screen);

// The frame drawn over the shown buffer along a rounded or picture-shaped
// outline, from the paint's clip code and the style's frame colour
// (edge colour 12).
struct RegionFrame {
    enum Region { None, Outline, Inset1, Inset2 };
    Region region = None;
    Color color = 0;
};

RegionFrame PlanRegionFrame(const ButtonModel& model, int clipCode, Color frameColor);

} // namespace tavelor::button

#pragma once
// Paints the owner-drawn button into its back buffer: the shading and clip
// chosen before the face, the face, the picture and the caption, the edge
// rings, the corner pixels and the focus mark, as the model's state and the
// style's plan (button/ButtonLook.h, button/ButtonFace.h) decide; and builds
// the regions of a shape with its rim.

#include "button/ButtonColors.h"
#include "button/ButtonFace.h"
#include "button/ButtonModel.h"
#include "button/ButtonShape.h"

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QSize>
#include <optional>

namespace tavelor::button {

// What the painting draws with and into; the window owns it.
struct ButtonSurface {
    QImage buffer;     // the back buffer, Format_RGB32, the control's size
    QFont captionFont; // the caption's font at its pixel size
    QImage picture;    // the picture as it was given
    bool pictureIsIcon = false;
    QImage pictureCopy; // the scaled copy with its key colour snapped
    Color pen = 0;      // the line colour the buffer holds between paints
    // The screen's size in pixels: gradients over more than a quarter of it
    // are painted in two-pixel bands.
    QSize screen{1920, 1080};

    // The outline (the window's region; the whole control when it has
    // none) and the inset regions; no insets (no clipping) on shapes 0 to 3.
    QRegion outline;
    std::optional<QRegion> inset1;
    std::optional<QRegion> inset2;

    // The last paint: its clip code, and the frame drawn over the buffer on
    // the screen (no pixels: none).
    int clipCode = 0;
    QRegion frame;
    Color frameColor = 0;

    void PreparePicture(int width, int height);
    // The clip region for a paint step; nullptr clips nothing.
    const QRegion* Clip(ClipRegion region) const;
    // The buffer as the screen shows it, with the frame.
    QImage Shown() const;
};

// Builds the regions of an outline for a control of width x height and
// paints its rim into the buffer; picture shapes make their picture copy
// here. False when a picture's outline could not be made: the surface then
// keeps its previous regions.
bool BuildShape(ButtonSurface& surface, const ShapeOutline& outline, Color backColor, int width,
                int height);

// Paints one frame. A style without a routine paints nothing and shows
// nothing (clip code 0).
void PaintButtonSurface(const ButtonModel& model, ButtonSurface& surface);

} // namespace tavelor::button

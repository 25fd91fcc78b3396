#pragma once
// Paints the owner-drawn button into its back buffer: the style's face,
// the picture and the caption, the edge rings and the focus mark, as the
// model's state and the style's plan (button/ButtonLook.h) decide.

#include "button/ButtonColors.h"
#include "button/ButtonModel.h"

#include <QFont>
#include <QImage>

namespace tavelor::button {

// What the painting draws with and into; the window owns it.
struct ButtonSurface {
    QImage buffer;     // the back buffer, Format_RGB32, the control's size
    QFont captionFont; // the caption's font at its pixel size
    QImage picture;    // the picture as it was given
    bool pictureIsIcon = false;
    QImage pictureCopy; // the scaled copy with its key colour snapped
    Color pen = 0;      // the line colour the buffer holds between paints

    void PreparePicture(int width, int height);
};

// Paints one frame. A style without a routine paints nothing.
void PaintButtonSurface(const ButtonModel& model, ButtonSurface& surface);

} // namespace tavelor::button

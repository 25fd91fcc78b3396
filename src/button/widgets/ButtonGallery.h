#pragma once
// Sheets of the owner-drawn button for reviewers: the windows' buttons in
// each of their states, at their real size and enlarged; and every style in
// every shape and state.

#include <QImage>
#include <QRect>

namespace tavelor {

// Needs a QApplication. zoom: the enlargement of the second copy of each state.
QImage RenderButtonGallery(int zoom = 4);

// The states of the style x shape x state sheet. The buttons are 100 x 30
// with the caption "Apply" (a picture-shaped one takes its picture's
// proportions); command buttons unless the state is a checked one; the
// gradients run from red to blue, left to right, on a 1920 x 1080 screen.
enum class GalleryState {
    Up,
    Hover,
    Pressed,         // under the cursor
    Focus,           // shown as the default button
    FocusPressed,
    Checked,         // a check box that is on
    CheckedFocus,
    Disabled,
    DisabledChecked,
    Gradient,
    WideGradient,    // 600 x 30: only style 5, shape 0
};

// Needs a QApplication: every style 0..7 in every shape 0..8 in each state,
// as the window shows it (through its outline, with its frame).
QImage RenderButtonGalleryAll();

// Where the button of (style, shape, state) lies in that sheet; an empty
// rectangle for one the sheet does not have.
QRect GalleryCell(int style, int shape, GalleryState state);

} // namespace tavelor

#pragma once
// Pixel geometry of the owner-drawn button: rectangles with the right and
// bottom edge excluded, the sixteen edge points, the lines of the three edge
// rings, the focus mark and the fitting of a picture.

#include "button/ButtonColors.h"

#include <QSize>
#include <array>
#include <vector>

namespace tavelor::button {

struct ButtonPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ButtonPoint&, const ButtonPoint&) = default;
};

// (left, top)-(right, bottom), right and bottom excluded.
struct ButtonRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    // True when the rectangle covers no pixel (also when it is inverted).
    bool isEmpty() const { return right <= left || bottom <= top; }
    ButtonRect moved(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    friend bool operator==(const ButtonRect&, const ButtonRect&) = default;
};

// Whether a shape has a slanted left or right side.
bool SlantedLeft(int buttonShape);
bool SlantedRight(int buttonShape);

// The sixteen edge points 0..15 for a control of width x height whose face
// meets the bottom-left edge at faceLeft and the top-right edge at faceRight.
using EdgePoints = std::array<ButtonPoint, 16>;
EdgePoints ComputeEdgePoints(int buttonShape, int width, int height, int faceLeft, int faceRight);

// One line of an edge ring, drawn from `from` up to `to` with `to` left out.
struct EdgeLine {
    ButtonPoint from;
    ButtonPoint to;
    Color color = 0;
    friend bool operator==(const EdgeLine&, const EdgeLine&) = default;
};

// The lines the three rings draw: each ring point to point in its colours
// (a colour of -1 draws nothing), then once more from point 14 to point 15 in
// the colour of the pen in use, which is the last drawn line's colour, or
// penBefore when no line was drawn.
std::vector<EdgeLine> EdgeRingLines(const EdgePoints& points, const EdgeColors& colors,
                                    Color penBefore);

// The pixels of a line from `from` to `to`, the end pixel left out.
std::vector<ButtonPoint> LinePixels(ButtonPoint from, ButtonPoint to);

// What the focus mark looks like in one paint.
struct FocusInput {
    int stateFlags = 0; // only the default-look bit (1) matters here
    int buttonShape = 0;
    int buttonStyle = 0;
    int width = 0;
    int height = 0;
    int faceLeft = 0;
    int faceRight = 0;
    Color color = kNoColor;
    bool solid = false;
    bool aroundCaption = false;
    ButtonRect captionRect;
    ButtonRect pictureRect;
    bool captionEmpty = true;
    bool value = false;
    bool pressedUnderCursor = false;
};

struct FocusMark {
    enum Kind { None, DottedRect, Polyline };
    Kind kind = None;
    // DottedRect: the rectangle whose inner border is inverted in dots.
    ButtonRect rect;
    // Polyline: the points, each line drawn up to the next point.
    std::vector<ButtonPoint> points;
    Color color = kNoColor;
};

FocusMark ComputeFocusMark(const FocusInput& in);

// The largest size of the picture's proportions within maxWidth x maxHeight,
// enlarging as well as reducing; halves round to even. (0, 0) for a picture
// without size.
QSize FitPicture(int maxWidth, int maxHeight, int pictureWidth, int pictureHeight);

} // namespace tavelor::button

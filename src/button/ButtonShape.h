#pragma once
// The outlines of the owner-drawn button: the rectangle with the corner cuts
// of its style, the slanted sides, the ellipse with its two insets and the
// rims painted along them, the face's extent across, the width a slanted
// button widens itself to, the transparent runs of a picture that cut a
// picture-shaped outline, and the one-pixel move of a custom click. The
// window turns these polygons and rectangles into its regions.

#include "button/ButtonGeometry.h"

#include <cstdint>
#include <vector>

namespace tavelor::button {

struct ShapeOutline {
    enum Kind {
        Polygon, // `polygon`, filled with the winding rule
        Ellipse, // the ellipse in `box`
        Picture, // the picture's pixels that are not of its key colour
    };
    enum Rim {
        NoRim,
        ShadedRim,          // white at the top to grey at the bottom, over the whole buffer
        BlackFrameRim,      // a one-pixel black frame along the outline
        BackColorFrameRim,  // the same in the button's back colour
    };
    Kind kind = Polygon;
    std::vector<ButtonPoint> polygon;
    ButtonRect box;
    // Taken out of the outline: single pixels (as rectangles) and triangles.
    std::vector<ButtonRect> cutRects;
    std::vector<std::vector<ButtonPoint>> cutTriangles;
    // Ellipse: the boxes of the ellipses one and two pixels inside.
    ButtonRect inset1Box;
    ButtonRect inset2Box;
    Rim rim = NoRim;
    int faceLeft = 0;
    int faceRight = 0;
    // The outline covers the whole control: no window region is needed.
    bool fullRectangle = false;
};

// The width a button with slanted sides needs at this height: the slant is
// height + 1 wide and at least 5 pixels must stay beside it, so a narrower
// button widens in steps of 5.
int SlantedWidth(int width, int height);

// The outline of a shape at width x height (a slanted shape already widened
// by SlantedWidth). Style 3 cuts its corners only while enabled. Shapes 7
// and 8 give the kind, the rim and the face only: their outline comes from
// the picture.
ShapeOutline PlanShape(int buttonShape, int buttonStyle, bool enabled, int width, int height);

// Whether each of red, green and blue lies within 3 of the key colour's.
// Both are 0x??RRGGBB as the pictures hold them.
bool NearKeyColor(std::uint32_t pixel, std::uint32_t key);

// The runs of near-key pixels of a picture (rows of `stride` pixels,
// 0x??RRGGBB), each as the rectangle (x0, y)-(x1, y + 1), row by row from
// the left; the key is the colour of pixel (0, 0).
std::vector<ButtonRect> KeyColorRuns(const std::uint32_t* pixels, int width, int height,
                                     int stride);

// The move of a custom click 1..8 (up, up right, up left, down right,
// down left, right, down, left); (0, 0) for any other value.
ButtonPoint ClickOffset(int customClick);

} // namespace tavelor::button

/*
 * Computes where the button's edges, focus mark and picture go, in pixels and without drawing.
 * ComputeEdgePoints lays out the corners, EdgeRingLines joins them into coloured lines, and
 * LinePixels resolves a line into single pixels. All lines leave out their end pixel, and the
 * corner coordinates are chosen to suit that. ComputeFocusMark and FitPicture stand apart from
 * this chain and use only their arguments.
 */
#include "button/ButtonGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavelor::button {

bool SlantedLeft(int buttonShape) {
    return buttonShape == 1 || buttonShape == 3;
}
bool SlantedRight(int buttonShape) {
    return buttonShape == 2 || buttonShape == 3;
}

// Each ring takes five consecutive points: bottom left, top left, top right, bottom right, and a
// closing point. For shape 0, 100 x 30, with faceLeft 0 and faceRight 100, the inner ring is
// (2,27), (2,2), (97,2), (97,27), (1,27). The closing point lies one pixel beyond the start
// because the end pixel is not drawn. The factors sl and sr are 0 or 1 and switch the slant
// corrections on.
EdgePoints ComputeEdgePoints(int buttonShape, int width, int height, int faceLeft, int faceRight) {
    const int sl = SlantedLeft(buttonShape) ? 1 : 0;
    const int sr = SlantedRight(buttonShape) ? 1 : 0;
    const int L = faceLeft;
    const int R = faceRight;
    const int W = width;
    const int H = height;
    return {{
        {L + 2 - 4 * sl, H - 3}, // 0
        {2 + 2 * sl, 2},         // 1
        {R - 3 + 3 * sr, 2},     // 2
        {W - 3 - 3 * sr, H - 3}, // 3
        {L + 1 - 4 * sl, H - 3}, // 4
        {L + 1 - 3 * sl, H - 2}, // 5
        {1 + sl, 1},             // 6
        {R - 2 + 2 * sr, 1},     // 7
        {W - 2 - 2 * sr, H - 2}, // 8
        {L - 4 * sl, H - 2},     // 9
        {L - sl, H - 1 + sl},    // 10
        {0, 0},                  // 11
        {R - 1 + sr, 0},         // 12
        {W - 1, H - 1 + sr},     // 13
        {L - 1 - 2 * sl, H - 1}, // 14
        {W - 1, H - 1},          // 15
    }};
}

std::vector<EdgeLine> EdgeRingLines(const EdgePoints& points, const EdgeColors& colors,
                                    Color penBefore) {
    // Ring r (0 inner, 1 middle, 2 outer) runs from point 5r through its four
    // corners, in colours 4r+1 .. 4r+4.
    std::vector<EdgeLine> lines;
    Color pen = penBefore;
    for (int ring = 0; ring < 3; ++ring) {
        for (int side = 0; side < 4; ++side) {
            // The colour index runs from 1 to 12, so slot 0 is never read. A skipped side leaves
            // pen as it was.
            const Color c = colors[4 * ring + side + 1];
            if (c == kNoColor)
                continue;
            pen = c;
            lines.push_back({points[5 * ring + side], points[5 * ring + side + 1], c});
        }
    }
    // Added even when all sides were skipped, so the result holds at least one line. It runs left
    // to right along the bottom row, opposite to the outer ring's last side.
    lines.push_back({points[14], points[15], pen});
    return lines;
}

// Equal end points give no pixels. From (0,0) to (3,0) the result is x = 0, 1 and 2.
std::vector<ButtonPoint> LinePixels(ButtonPoint from, ButtonPoint to) {
    // Bresenham; exact for the straight and 45-degree lines the button draws.
    std::vector<ButtonPoint> pixels;
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    int err = dx + dy;
    int x = from.x;
    int y = from.y;
    while (!(x == to.x && y == to.y)) {
        pixels.push_back({x, y});
        // Taken once before both tests, so that a diagonal step moves x and y from the same error
        // value.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return pixels;
}

// Returns kind None when no mark is due; otherwise either a dotted rectangle or a closed polyline.
// Slanted shapes are settled first and get the polyline whatever solid and aroundCaption say.
FocusMark ComputeFocusMark(const FocusInput& in) {
    FocusMark mark;
    if (!(in.stateFlags & 1) || in.buttonShape == 7 || in.buttonShape == 8)
        return mark;
    if (in.buttonShape >= 4 && in.buttonShape <= 6 && in.buttonStyle == 2)
        return mark;
    const bool aroundCaption = in.aroundCaption || (in.buttonShape >= 4 && in.buttonShape <= 6);
    mark.color = in.color;
    const int sl = SlantedLeft(in.buttonShape) ? 1 : 0;
    const int sr = SlantedRight(in.buttonShape) ? 1 : 0;
    const int L = in.faceLeft;
    const int R = in.faceRight;
    const int W = in.width;
    const int H = in.height;
    if (sl || sr) {
        mark.kind = FocusMark::Polyline;
        mark.points = {{L + 4 - 6 * sl, H - 5},
                       {4 + 4 * sl, 4},
                       {R - 5 + 4 * sr, 4},
                       {W - 5 - 6 * sr, H - 5},
                       {L + 3 - 4 * sl, H - 5}};
        return mark;
    }
    ButtonRect r;
    if (!aroundCaption) {
        r = {L + 4, 4, R - 4, H - 4};
    } else {
        ButtonRect base = in.captionRect;
        // Without a caption the mark surrounds the picture instead, held 4 pixels inside the
        // control's right and bottom edges.
        if (in.captionEmpty) {
            base = in.pictureRect;
            base.right = std::min(base.right, W - 4);
            base.bottom = std::min(base.bottom, H - 4);
        }
        // The margin shrinks from 2 to 1 when the caption comes within 4 pixels of either side of
        // the face. This looks at the caption's rectangle even if the picture's is the base.
        const int m =
            (in.captionRect.right >= in.faceRight - 4 || in.captionRect.left <= in.faceLeft + 4)
                ? 1
                : 2;
        const int p = (in.buttonStyle != 3 && (in.value || in.pressedUnderCursor)) ? 1 : 0;
        const int sx = in.buttonShape < 4 ? 1 : 0;
        // The mark shifts and grows while the button is down or on. A base of (20,8)-(60,20) with
        // m = 2 gives (18,6)-(62,22) at rest and (19,7)-(64,24) with p = 1. Shapes 4 to 6 have sx
        // = 0 and change only vertically.
        r = {base.left + sx * p - m, base.top + p - m, base.right + m + 2 * sx * p,
             base.bottom + m + 2 * p};
    }
    if (!in.solid) {
        mark.kind = FocusMark::DottedRect;
        mark.rect = r;
        return mark;
    }
    // A solid frame without a colour (a toggle that is on, on an elliptic
    // shape, in the styles whose focus colour follows the caption) is drawn
    // black, as those styles draw it on their other shapes.
    if (mark.color == kNoColor)
        mark.color = 0;
    mark.kind = FocusMark::Polyline;
    if (!aroundCaption) {
        mark.points = {{r.left, r.bottom},
                       {r.left, r.top},
                       {r.right, r.top},
                       {r.right, r.bottom},
                       {r.left, r.bottom}};
    } else {
        // Here right and bottom count as excluded, so the corners step back by one. Repeating the
        // first point closes the frame.
        mark.points = {{r.left, r.top},
                       {r.right - 1, r.top},
                       {r.right - 1, r.bottom - 1},
                       {r.left, r.bottom - 1},
                       {r.left, r.top}};
    }
    return mark;
}

QSize FitPicture(int maxWidth, int maxHeight, int pictureWidth, int pictureHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return {0, 0};
    // The tighter direction decides: a 40 x 40 picture in 100 x 50 has ratios 2.5 and 1.25 and
    // becomes 50 x 50. A very thin picture can round to 0 on one side.
    const double r = std::min(static_cast<double>(maxWidth) / pictureWidth,
                              static_cast<double>(maxHeight) / pictureHeight);
    // nearbyint rounds halves to even in the default rounding mode.
    return {static_cast<int>(std::nearbyint(pictureWidth * r)),
            static_cast<int>(std::nearbyint(pictureHeight * r))};
}

} // namespace tavelor::button

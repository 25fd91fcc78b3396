/*
 * Works out button outlines as plain data, with no drawing and no state kept between calls.
 * PlanShape asks CutsOf which corner cuts the style wants and has CutLeft and CutRight add them to
 * the straight sides. It takes the width as given, so a slanted shape needs SlantedWidth run
 * first. For picture shapes KeyColorRuns finds the transparent parts, testing pixels with
 * NearKeyColor.
 */
#include "button/ButtonShape.h"

#include <cstdlib>

namespace tavelor::button {

namespace {

// How a style cuts the corners of its straight sides.
enum class Cuts {
    None,
    Pixels,      // the top and bottom pixel of the side
    StyleThree,  // one pixel: bottom-left on the left, top-right on the right
    Triangles,   // three pixels at each corner
};

// Style 3 depends on the enabled state, so its outline has to be planned again when that state
// changes.
Cuts CutsOf(int buttonStyle, bool enabled) {
    switch (buttonStyle) {
    case 1:
        return Cuts::Pixels;
    case 2:
    case 7:
        return Cuts::Triangles;
    case 3:
        return enabled ? Cuts::StyleThree : Cuts::None;
    default:
        return Cuts::None;
    }
}

void CutLeft(ShapeOutline& s, Cuts cuts, int H) {
    switch (cuts) {
    case Cuts::Pixels:
        s.cutRects.push_back({0, 0, 1, 1});
        // Right and bottom edges are exclusive: at H = 20 this is {0, 19, 1, 20}, the single
        // bottom-left pixel.
        s.cutRects.push_back({0, H - 1, 1, H});
        break;
    case Cuts::StyleThree:
        s.cutRects.push_back({0, H - 1, 1, H});
        break;
    case Cuts::Triangles:
        s.cutTriangles.push_back({{0, 0}, {2, 0}, {0, 2}});
        s.cutTriangles.push_back({{0, H}, {3, H}, {0, H - 3}});
        break;
    case Cuts::None:
        break;
    }
}

void CutRight(ShapeOutline& s, Cuts cuts, int W, int H) {
    switch (cuts) {
    case Cuts::Pixels:
        s.cutRects.push_back({W - 1, H - 1, W, H});
        s.cutRects.push_back({W - 1, 0, W, 1});
        break;
    case Cuts::StyleThree:
        s.cutRects.push_back({W - 1, 0, W, 1});
        break;
    case Cuts::Triangles:
        s.cutTriangles.push_back({{W, 0}, {W - 2, 0}, {W, 2}});
        s.cutTriangles.push_back({{W, H}, {W - 3, H}, {W, H - 3}});
        break;
    case Cuts::None:
        break;
    }
}

} // namespace

// At height 20 the slant is 21, so a width of 20 grows to 25 (4 left), then to 30 (9 left); a
// width with enough room comes back unchanged. One slant is counted even when both sides have one,
// because they lean the same way and keep the rows equally long.
int SlantedWidth(int width, int height) {
    const int slant = height + 1;
    int n = width;
    while (n - slant < 5)
        n += 5;
    return n;
}

ShapeOutline PlanShape(int buttonShape, int buttonStyle, bool enabled, int width, int height) {
    const int W = width;
    const int H = height;
    ShapeOutline s;
    s.faceRight = W;
    const Cuts cuts = CutsOf(buttonStyle, enabled);
    switch (buttonShape) {
    case 0:
        s.polygon = {{0, 0}, {0, H + 1}, {W + 1, H + 1}, {W + 1, 0}};
        CutLeft(s, cuts, H);
        CutRight(s, cuts, W, H);
        // Must follow both cut calls: a disabled style 3 adds no cuts and counts as the full
        // rectangle, an enabled one does not.
        s.fullRectangle = s.cutRects.empty() && s.cutTriangles.empty();
        break;
    case 4:
    case 5:
    case 6:
        s.kind = ShapeOutline::Ellipse;
        s.box = {0, 0, W, H};
        s.inset1Box = {1, 1, W - 1, H - 1};
        s.inset2Box = {2, 2, W - 2, H - 2};
        if (buttonStyle != 5)
            s.rim = buttonShape == 6 ? ShapeOutline::BlackFrameRim : ShapeOutline::ShadedRim;
        break;
    case 7:
        s.kind = ShapeOutline::Picture;
        s.rim = ShapeOutline::BackColorFrameRim;
        break;
    case 8:
        s.kind = ShapeOutline::Picture;
        s.rim = ShapeOutline::ShadedRim;
        break;
    default: {
        // Slanted sides at 45 degrees over the whole height; a value outside
        // the shapes is the rectangle, neither side slanted.
        const bool known = buttonShape >= 1 && buttonShape <= 3;
        const bool left = known && SlantedLeft(buttonShape);
        const bool right = known && SlantedRight(buttonShape);
        // With H = 20 and W = 60, d is 21: a left slant runs from (0, 0) to (21, 21), a right one
        // from (40, 0) to (61, 21), and both together leave the face from 21 to 39.
        const int d = H + 1;
        const int a = left ? d : 0;
        const int b = right ? W - d + 1 : W + 1;
        s.polygon = {{0, 0}, {a, H + 1}, {W + 1, H + 1}, {b, 0}};
        if (left)
            s.faceLeft = d;
        if (right)
            s.faceRight = W - d;
        // Corner cuts go to a straight side only, so shape 3 gets none.
        if (buttonShape == 1)
            CutRight(s, cuts, W, H);
        else if (buttonShape == 2)
            CutLeft(s, cuts, H);
        s.fullRectangle = !known;
        break;
    }
    }
    return s;
}

bool NearKeyColor(std::uint32_t pixel, std::uint32_t key) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((key >> shift) & 0xFF);
        if (std::abs(a - b) > 3)
            return false;
    }
    return true;
}

std::vector<ButtonRect> KeyColorRuns(const std::uint32_t* pixels, int width, int height,
                                     int stride) {
    std::vector<ButtonRect> runs;
    if (pixels == nullptr || width <= 0 || height <= 0)
        return runs;
    const std::uint32_t key = pixels[0];
    for (int y = 0; y < height; ++y) {
        // stride counts pixels, not bytes; widening y first keeps the product from overflowing int
        // in a large picture.
        const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        int x = 0;
        while (x < width) {
            if (!NearKeyColor(row[x], key)) {
                ++x;
                continue;
            }
            // A run ends at the row's end at the latest. In row 2 of a picture 4 wide, with only
            // pixel 2 differing from the key, the runs are {0, 2, 2, 3} and {3, 2, 4, 3}.
            const int start = x;
            while (x < width && NearKeyColor(row[x], key))
                ++x;
            runs.push_back({start, y, x, y + 1});
        }
    }
    return runs;
}

ButtonPoint ClickOffset(int customClick) {
    static constexpr ButtonPoint kOffsets[] = {
        {0, -1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}, {1, 0}, {0, 1}, {-1, 0},
    };
    if (customClick < 1 || customClick > 8)
        return {0, 0};
    return kOffsets[customClick - 1];
}

} // namespace tavelor::button

/*
 * Checks the pure geometry behind a button's outline, which is planned from numbers alone, so no
 * widget is created here. PlanShape turns shape, style, enabled state and size into a polygon,
 * corner cuts, face limits and a rim kind. SlantedWidth, KeyColorRuns, NearKeyColor and
 * ClickOffset are checked as separate steps. Rectangles exclude their right and bottom edges
 * throughout.
 */
#include "button/ButtonShape.h"

#include <gtest/gtest.h>

using namespace tavelor::button;

namespace {

using Points = std::vector<ButtonPoint>;

} // namespace

TEST(ButtonShape, RectangleCutsByStyle) {
    struct Case {
        int style;
        bool enabled;
        std::vector<ButtonRect> rects;
        size_t triangles;
    } const cases[] = {
        {0, true, {}, 0},
        {4, true, {}, 0},
        {5, true, {}, 0},
        {6, true, {}, 0},
        {1, true, {{0, 0, 1, 1}, {0, 29, 1, 30}, {99, 29, 100, 30}, {99, 0, 100, 1}}, 0},
        {3, true, {{0, 29, 1, 30}, {99, 0, 100, 1}}, 0},
        {3, false, {}, 0},
        {2, true, {}, 4},
        {7, true, {}, 4},
    };
    // The polygon stays the same for each style and reaches one past the size, to 101 and 31 for
    // 100 x 30. Styles differ only in the cuts, and fullRectangle must hold just when a case has
    // neither kind. The two rows for style 3 show that disabling drops its cuts.
    for (const Case& c : cases) {
        const ShapeOutline s = PlanShape(0, c.style, c.enabled, 100, 30);
        EXPECT_EQ(s.kind, ShapeOutline::Polygon);
        EXPECT_EQ(s.polygon, (Points{{0, 0}, {0, 31}, {101, 31}, {101, 0}}));
        EXPECT_EQ(s.cutRects, c.rects) << c.style;
        EXPECT_EQ(s.cutTriangles.size(), c.triangles) << c.style;
        EXPECT_EQ(s.fullRectangle, c.rects.empty() && c.triangles == 0) << c.style;
        EXPECT_EQ(s.faceLeft, 0);
        EXPECT_EQ(s.faceRight, 100);
    }
    const ShapeOutline soft = PlanShape(0, 2, true, 100, 30);
    // The legs are 2 long at the top but 3 at the bottom. This is intended: the mask test in
    // ButtonRegions finds three pixels missing at each corner with these triangles.
    EXPECT_EQ(soft.cutTriangles[0], (Points{{0, 0}, {2, 0}, {0, 2}}));
    EXPECT_EQ(soft.cutTriangles[1], (Points{{0, 30}, {3, 30}, {0, 27}}));
    EXPECT_EQ(soft.cutTriangles[2], (Points{{100, 0}, {98, 0}, {100, 2}}));
    EXPECT_EQ(soft.cutTriangles[3], (Points{{100, 30}, {97, 30}, {100, 27}}));
}

TEST(ButtonShape, SlantedSidesAndTheirFace) {
    struct Case {
        int shape;
        Points polygon;
        int faceLeft;
        int faceRight;
    } const cases[] = {
        {1, {{0, 0}, {31, 31}, {101, 31}, {101, 0}}, 31, 100},
        {2, {{0, 0}, {0, 31}, {101, 31}, {70, 0}}, 0, 69},
        {3, {{0, 0}, {31, 31}, {101, 31}, {70, 0}}, 31, 69},
    };
    // A slant runs one pixel across per row, so at height 30 it takes 31 columns. A left slant
    // moves faceLeft to 31, and a right slant moves faceRight to 100 - 31 = 69.
    for (const Case& c : cases) {
        const ShapeOutline s = PlanShape(c.shape, 0, true, 100, 30);
        EXPECT_EQ(s.polygon, c.polygon) << c.shape;
        EXPECT_EQ(s.faceLeft, c.faceLeft) << c.shape;
        EXPECT_EQ(s.faceRight, c.faceRight) << c.shape;
        EXPECT_FALSE(s.fullRectangle);
    }
    // Cuts only on the straight side; none on the parallelogram.
    EXPECT_EQ(PlanShape(1, 1, true, 100, 30).cutRects,
              (std::vector<ButtonRect>{{99, 29, 100, 30}, {99, 0, 100, 1}}));
    // Shape 2 slants on the right, so the left corners keep their cuts.
    EXPECT_EQ(PlanShape(2, 1, true, 100, 30).cutRects,
              (std::vector<ButtonRect>{{0, 0, 1, 1}, {0, 29, 1, 30}}));
    EXPECT_EQ(PlanShape(2, 7, true, 100, 30).cutTriangles.size(), 2u);
    EXPECT_TRUE(PlanShape(3, 1, true, 100, 30).cutRects.empty());
    EXPECT_TRUE(PlanShape(3, 7, true, 100, 30).cutTriangles.empty());
}

TEST(ButtonShape, SlantedButtonsWidenInStepsOfFive) {
    EXPECT_EQ(SlantedWidth(30, 30), 40); // 30 and 35 leave less than 5 beside the slant
    // The slant takes 31, and 36 - 31 = 5 just meets the minimum, so nothing is added.
    EXPECT_EQ(SlantedWidth(36, 30), 36);
    EXPECT_EQ(SlantedWidth(100, 30), 100);
    // At height 0 the slant still takes 1: 0 and 5 leave -1 and 4, so 10 is the first width that
    // fits.
    EXPECT_EQ(SlantedWidth(0, 0), 10);
}

TEST(ButtonShape, EllipsesAndPictures) {
    const ShapeOutline e = PlanShape(4, 0, true, 100, 30);
    EXPECT_EQ(e.kind, ShapeOutline::Ellipse);
    EXPECT_EQ(e.box, (ButtonRect{0, 0, 100, 30}));
    EXPECT_EQ(e.inset1Box, (ButtonRect{1, 1, 99, 29}));
    EXPECT_EQ(e.inset2Box, (ButtonRect{2, 2, 98, 28}));
    EXPECT_EQ(e.rim, ShapeOutline::ShadedRim);
    EXPECT_EQ(PlanShape(4, 5, true, 100, 30).rim, ShapeOutline::NoRim) << "no rim in style 5";
    EXPECT_EQ(PlanShape(5, 0, true, 100, 30).rim, ShapeOutline::ShadedRim);
    EXPECT_EQ(PlanShape(6, 0, true, 100, 30).rim, ShapeOutline::BlackFrameRim);
    EXPECT_EQ(PlanShape(6, 5, true, 100, 30).rim, ShapeOutline::NoRim);
    // Shapes 7 and 8 keep their rims in style 5, unlike shapes 4 and 6.
    EXPECT_EQ(PlanShape(7, 5, true, 40, 30).rim, ShapeOutline::BackColorFrameRim);
    EXPECT_EQ(PlanShape(8, 5, true, 40, 30).rim, ShapeOutline::ShadedRim);
    EXPECT_EQ(PlanShape(8, 0, true, 40, 30).kind, ShapeOutline::Picture);
    EXPECT_EQ(PlanShape(8, 0, true, 40, 30).faceRight, 40);
}

TEST(ButtonShape, KeyRunsTakeNearKeyPixelsOnly) {
    const std::uint32_t key = 0x00FF00;      // (0, 255, 0)
    const std::uint32_t near = 0x02FD01;     // (2, 253, 1): within 3
    const std::uint32_t off = 0x00FB00;      // (0, 251, 0): 4 away
    const std::uint32_t motif = 0x3080C0;
    // Two rows of 6 pixels in a stride of 8.
    const std::uint32_t pixels[] = {
        key,   near, motif, motif, key, key, 0, 0, //
        motif, off,  key,   near,  key, motif, 0, 0,
    };
    // Runs never join across rows, and one that touches the row's end closes at the width, as {4,
    // 0, 6, 1} does. The second row starts at index 8, so stepping by the width of 6 would
    // misplace its run.
    EXPECT_EQ(KeyColorRuns(pixels, 6, 2, 8),
              (std::vector<ButtonRect>{{0, 0, 2, 1}, {4, 0, 6, 1}, {2, 1, 5, 2}}));
    EXPECT_TRUE(NearKeyColor(near, key));
    EXPECT_FALSE(NearKeyColor(off, key));
    EXPECT_TRUE(KeyColorRuns(pixels, 0, 2, 8).empty());
}

TEST(ButtonShape, CustomClickDirections) {
    const ButtonPoint expected[] = {{0, 0},  {0, -1}, {1, -1}, {-1, -1}, {1, 1},
                                    {-1, 1}, {1, 0},  {0, 1},  {-1, 0},  {0, 0}};
    // The loop goes on to 9 to show that this value gives no offset, just like 0.
    for (int v = 0; v <= 9; ++v)
        EXPECT_EQ(ClickOffset(v), expected[v]) << v;
}

/*
 * Checks the geometry behind a button's edges, focus mark and picture as plain numbers, with
 * nothing painted. ComputeEdgePoints gives the corners of three nested rings, EdgeRingLines joins
 * them into coloured lines, and LinePixels shows which pixels such a line covers. That a line
 * leaves out its last pixel explains the odd-looking end points.
 */
#include "button/ButtonGeometry.h"

#include <gtest/gtest.h>

using namespace tavelor::button;

// Five points to each ring, innermost first, then two for the repeated bottom line. A ring's
// bottom line aims one pixel past its left side: drawn from 97 to 1, it fills x = 97 down to 2.
TEST(ButtonGeometry, EdgePointsOfARectangle) {
    const EdgePoints p = ComputeEdgePoints(0, 100, 30, 0, 100);
    const EdgePoints expected = {{{2, 27},
                                  {2, 2},
                                  {97, 2},
                                  {97, 27},
                                  {1, 27},
                                  {1, 28},
                                  {1, 1},
                                  {98, 1},
                                  {98, 28},
                                  {0, 28},
                                  {0, 29},
                                  {0, 0},
                                  {99, 0},
                                  {99, 29},
                                  {-1, 29},
                                  {99, 29}}};
    EXPECT_EQ(p, expected);
}

TEST(ButtonGeometry, RingLinesSkipMissingColoursAndRedrawTheBottom) {
    const EdgePoints p = ComputeEdgePoints(0, 21, 21, 0, 21);
    EdgeColors colors = NoEdgeColors();
    // Slots 5 to 8 are the middle ring's left, top, right and bottom; a colour of 0x100 times the
    // slot tells which slot drew a line.
    for (int i = 5; i <= 8; ++i)
        colors[i] = 0x100 * i;
    std::vector<EdgeLine> lines = EdgeRingLines(p, colors, 0x123456);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], (EdgeLine{{1, 19}, {1, 1}, 0x500}));
    EXPECT_EQ(lines[3], (EdgeLine{{19, 19}, {0, 19}, 0x800}));
    // No outer ring: the bottom line 14 -> 15 in the middle ring's last pen.
    EXPECT_EQ(lines[4], (EdgeLine{{-1, 20}, {20, 20}, 0x800}));

    // With no ring at all the bottom line is still drawn, in the colour passed in.
    lines = EdgeRingLines(p, NoEdgeColors(), 0x123456);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].color, 0x123456);
}

TEST(ButtonGeometry, LinesLeaveOutTheirEndPixel) {
    using V = std::vector<ButtonPoint>;
    EXPECT_EQ(LinePixels({0, 20}, {0, 17}), (V{{0, 20}, {0, 19}, {0, 18}}));
    EXPECT_EQ(LinePixels({2, 5}, {5, 5}), (V{{2, 5}, {3, 5}, {4, 5}}));
    EXPECT_EQ(LinePixels({29, 25}, {26, 22}), (V{{29, 25}, {28, 24}, {27, 23}}));
    EXPECT_TRUE(LinePixels({3, 3}, {3, 3}).empty());
}

TEST(ButtonGeometry, FocusMarks) {
    FocusInput base;
    base.stateFlags = 1;
    base.width = 100;
    base.height = 30;
    base.faceRight = 100;
    base.captionRect = {30, 8, 70, 22};
    base.captionEmpty = false;

    FocusMark m = ComputeFocusMark(base);
    EXPECT_EQ(m.kind, FocusMark::DottedRect);
    EXPECT_EQ(m.rect, (ButtonRect{4, 4, 96, 26}));

    FocusInput in = base;
    in.aroundCaption = true;
    // Two pixels outside the caption on each side: 30 - 2, 8 - 2, 70 + 2, 22 + 2.
    EXPECT_EQ(ComputeFocusMark(in).rect, (ButtonRect{28, 6, 72, 24}));
    in.pressedUnderCursor = true;
    // Pressed, left and top move by 1 but right and bottom by 2.
    EXPECT_EQ(ComputeFocusMark(in).rect, (ButtonRect{29, 7, 74, 26}));
    // Style 3 does not push the frame.
    in.buttonStyle = 3;
    EXPECT_EQ(ComputeFocusMark(in).rect, (ButtonRect{28, 6, 72, 24}));

    // A caption close to the face's edge gets a one-pixel margin.
    in = base;
    in.aroundCaption = true;
    in.captionRect = {4, 8, 70, 22};
    EXPECT_EQ(ComputeFocusMark(in).rect, (ButtonRect{3, 7, 71, 23}));

    in = base;
    in.buttonShape = 3;
    in.faceLeft = 31;
    in.faceRight = 69;
    m = ComputeFocusMark(in);
    EXPECT_EQ(m.kind, FocusMark::Polyline);
    // The sides lean at 45 degrees: from (29, 25) to (8, 4), x and y both move by 21.
    EXPECT_EQ(m.points, (std::vector<ButtonPoint>{{29, 25}, {8, 4}, {68, 4}, {89, 25}, {30, 25}}));

    // Solid around the face: a closed frame from the bottom-left corner.
    in = base;
    in.solid = true;
    in.color = 0;
    m = ComputeFocusMark(in);
    EXPECT_EQ(m.kind, FocusMark::Polyline);
    EXPECT_EQ(m.points, (std::vector<ButtonPoint>{{4, 26}, {4, 4}, {96, 4}, {96, 26}, {4, 26}}));

    for (const int shape : {7, 8}) {
        in = base;
        in.buttonShape = shape;
        EXPECT_EQ(ComputeFocusMark(in).kind, FocusMark::None);
    }
    in = base;
    in.stateFlags = 0;
    EXPECT_EQ(ComputeFocusMark(in).kind, FocusMark::None);
}

// The smaller scale wins: 30 / 48 = 0.625 is below 100 / 64, so the width is 64 * 0.625 = 40. A
// picture without width gives an empty size.
TEST(ButtonGeometry, FitPictureKeepsProportionsAndRoundsHalvesToEven) {
    EXPECT_EQ(FitPicture(100, 30, 64, 48), QSize(40, 30));
    EXPECT_EQ(FitPicture(88, 18, 64, 48), QSize(24, 18));
    EXPECT_EQ(FitPicture(200, 200, 10, 5), QSize(200, 100)); // enlarges too
    EXPECT_EQ(FitPicture(5, 100, 4, 2), QSize(5, 2));        // 2.5 -> 2
    EXPECT_EQ(FitPicture(7, 100, 4, 2), QSize(7, 4));        // 3.5 -> 4
    EXPECT_EQ(FitPicture(20, 20, 0, 10), QSize(0, 0));
}

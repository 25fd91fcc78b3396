#include "platform/Units.h"

#include <gtest/gtest.h>

using namespace tavelor;

TEST(Units, RectanglesGoToPixelsEdgeByEdge) {
    // Boxes 284 twips high every 320 twips: each edge is rounded, so the gaps
    // between neighbours stay and no box grows into the next.
    EXPECT_EQ(TwipsToPx(QRect(30, 36, 1245, 284)), QRect(2, 2, 83, 19));
    EXPECT_EQ(TwipsToPx(QRect(30, 356, 1245, 284)), QRect(2, 24, 83, 19));
    EXPECT_EQ(TwipsToPx(QRect(30, 1316, 1245, 64)), QRect(2, 88, 83, 4));
    EXPECT_EQ(TwipsToPx(QSize(1355, 2423)), QSize(90, 162));
    EXPECT_EQ(TwipsToPx(QRect(0, 0, 3495, 975)), QRect(0, 0, 233, 65));
}

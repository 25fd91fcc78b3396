/*
 * Checks the arithmetic that places a window: pulling it back into a work area, setting it beside
 * an owner, narrowing it where neither side has room, and the rounding and twip conversion. Each
 * placement test runs a table of rectangles, written as x, y, width, height, through one function,
 * and the row's text names the case that failed.
 */
#include "platform/Fit.h"
#include "platform/Units.h"

#include <gtest/gtest.h>

using namespace tavelor;

// The right and bottom clamps must come before the left and top ones. In the oversized row the
// right clamp alone would give 1920 - 2400 - 800 = -1280, and the left clamp then brings that to
// -8.
TEST(Fit, FitToWorkAreaFollowsTheFourClampsInOrder) {
    const QRect work(0, 0, 1920, 1040);
    const int b = 8;
    struct Case {
        const char* what;
        QRect window;
        QPoint expected;
    };
    // A right edge at 1328 + 600 = 1928 is still within b; at 1929 the window goes to 1920 - 600 -
    // 200 = 1120. The top has no such allowance: it ends at 0, not at -8.
    const Case cases[] = {
        {"inside stays", {100, 100, 600, 400}, {100, 100}},
        {"out by exactly b on the right stays", {1328, 100, 600, 400}, {1328, 100}},
        {"out by b+1: a third inside the right edge", {1329, 100, 600, 400}, {1120, 100}},
        {"out by exactly b at the bottom stays", {100, 648, 600, 400}, {100, 648}},
        {"out at the bottom: a third inside", {100, 749, 600, 300}, {100, 640}},
        {"above the top", {100, -20, 600, 400}, {100, 0}},
        {"left by exactly b stays", {-8, 100, 600, 400}, {-8, 100}},
        {"left by more than b", {-30, 100, 600, 400}, {-8, 100}},
        {"larger than the work area", {50, 50, 2400, 1300}, {-8, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitToWorkArea(c.window, work, b), c.expected) << c.what;

    // A work area that does not start at the origin.
    EXPECT_EQ(FitToWorkArea({0, 0, 300, 200}, QRect(1920, 30, 1280, 1000), 4), QPoint(1916, 30));
}

TEST(Fit, FitToWorkArea2ClampsTheBottomWithoutToleranceAndKeepsTheSize) {
    const QRect work(0, 0, 1920, 1040);
    const int b = 8;
    struct Case {
        const char* what;
        QRect window;
        QPoint expected;
    };
    // One pixel over the bottom (641 + 400 = 1041) gives 1040 - 400 + 8 = 648. The tall window
    // would get -152 the same way, so the top clamp has to follow. On the left the limit is 0
    // here, not -b.
    const Case cases[] = {
        {"inside stays", {100, 100, 600, 400}, {100, 100}},
        {"bottom out by one", {100, 641, 600, 400}, {100, 648}},
        {"taller than the work area", {100, 100, 600, 1200}, {100, 0}},
        {"left of the work area", {-30, 100, 600, 400}, {0, 100}},
        {"above the work area", {100, -5, 600, 400}, {100, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitToWorkArea2(c.window, work, b), c.expected) << c.what;
}

// Halves go to the even neighbour: 3.5 to 4, but 2.5 to 2. A pixel is 15 twips.
TEST(Fit, RoundingAndTwips) {
    EXPECT_EQ(DivideRoundEven(7, 2), 4);
    EXPECT_EQ(DivideRoundEven(5, 2), 2);
    EXPECT_EQ(DivideRoundEven(600, 3), 200);
    EXPECT_EQ(TwipsToPx(1440), 96); // one inch at 96 dpi
    EXPECT_EQ(TwipsToPx(9000), 600);
    EXPECT_DOUBLE_EQ(PixelsToTwips(2), 30);
}

TEST(Fit, BesideWindowTakesTheSideWithRoom) {
    const QRect work(0, 0, 1920, 1040);
    struct Case {
        const char* what;
        QRect owner;
        QSize outer;
        QPoint expected;
    };
    // The right side is tried first and may be filled exactly: 100 + 1216 + 604 = 1920. With room
    // on neither side the window overlaps its owner, against the edge of the roomier side (1920 -
    // 604 = 1316, or 0).
    const Case cases[] = {
        {"right of it, level with its top", {100, 80, 741, 600}, {604, 520}, {841, 80}},
        {"right of it, just fitting", {100, 80, 1216, 600}, {604, 520}, {1316, 80}},
        {"no room right: left of it", {700, 80, 741, 600}, {604, 520}, {96, 80}},
        {"no room either side, more right", {300, 80, 1100, 600}, {604, 520}, {1316, 80}},
        {"no room either side, more left", {520, 80, 1100, 600}, {604, 520}, {0, 80}},
        {"low owner: the bottom stays inside", {100, 800, 741, 600}, {604, 520}, {841, 520}},
        {"taller than the work area: at its top", {100, 80, 741, 600}, {604, 1200}, {841, 0}},
        {"owner off the left edge", {-300, 80, 741, 600}, {604, 520}, {441, 80}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BesideWindow(c.owner, c.outer, work), c.expected) << c.what;
}

// A window that should cover none of its owner narrows to the room on the
// side with more, while that room holds half its width.
TEST(Fit, BesideWindowClearNarrowsToTheRoomItHas) {
    const QRect work(0, 0, 1600, 1000);
    struct Case {
        const char* what;
        QRect owner;
        QSize outer;
        QRect expected;
    };
    // The limit is inclusive: 1600 - 1218 leaves 382, just half of 764, so the window narrows; 381
    // is too little, and it keeps its width at 1600 - 764 = 836, over the owner.
    const Case cases[] = {
        {"room right: as BesideWindow", {100, 300, 700, 532}, {765, 563}, {800, 300, 765, 563}},
        {"room left: as BesideWindow", {862, 300, 738, 532}, {765, 563}, {97, 300, 765, 563}},
        {"no room either side, more left: narrowed there", {616, 300, 739, 532}, {765, 563},
         {0, 300, 616, 563}},
        {"no room either side, more right: narrowed there", {0, 300, 741, 532}, {900, 563},
         {741, 300, 859, 563}},
        {"just half its width: narrowed", {0, 300, 1218, 532}, {764, 563}, {1218, 300, 382, 563}},
        {"less than half: its width, against the edge", {0, 300, 1219, 532}, {764, 563},
         {836, 300, 764, 563}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BesideWindowClear(c.owner, c.outer, work), c.expected) << c.what;
        const QRect placed = BesideWindowClear(c.owner, c.outer, work);
        // Holds for the overlapping row too: the owner may be covered, the work area never left.
        EXPECT_TRUE(work.contains(placed)) << c.what;
    }
}

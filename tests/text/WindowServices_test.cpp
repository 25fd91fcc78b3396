/*
 * Checks how wheel deltas become scroll steps and which window kinds install hooks.
 * WheelExtraSteps works from the size of one delta alone. WheelAccelerator gathers deltas across
 * calls until they fill a notch of 120, so the order of calls matters.
 */
#include "text/WindowServices.h"

#include <gtest/gtest.h>

using namespace tavelor;

TEST(WindowServices, WheelExtraStepsAreHalfTheDeltaRootMinusFourRoundedToEven) {
    struct Case {
        int delta;
        int extra;
    };
    // Half the root less 4 is rounded, then its sign dropped: 240 gives 7.75 - 4 = 3.75, so 4,
    // while 1 gives 0.5 - 4 = -3.5, so -4 and then 4.
    const Case cases[] = {{120, 1}, {240, 4}, {360, 5}, {480, 7}, {960, 11},
                          {60, 0},  {64, 0},  {30, 1},  {8, 3},   {1, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(WheelExtraSteps(c.delta), c.extra) << c.delta;
        EXPECT_EQ(WheelExtraSteps(-c.delta), c.extra) << -c.delta;
    }
}

TEST(WindowServices, WholeNotchesGetTheExtraStepsAndOneMore) {
    struct Case {
        int delta;
        int steps;
    };
    const Case cases[] = {{120, 2},  {240, 5},   {360, 6},  {480, 8},
                          {960, 12}, {-120, -2}, {-480, -8}};
    for (const Case& c : cases) {
        WheelAccelerator wheel;
        EXPECT_EQ(wheel.stepsFor(c.delta), c.steps) << c.delta;
    }
}

TEST(WindowServices, SmallDeltasAddUpToNotchesAndAreNotMultiplied) {
    WheelAccelerator wheel;
    int total = 0;
    // Seven times -15 is -105, short of a notch. Taken singly, each would already earn 2 extra
    // steps.
    for (int i = 0; i < 7; ++i)
        total += wheel.stepsFor(-15);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(wheel.stepsFor(-15), -2); // the eighth makes the notch
    // Half notches: two of them make one.
    EXPECT_EQ(wheel.stepsFor(60), 0);
    EXPECT_EQ(wheel.stepsFor(60), 2);
    // Turning back forgets what was gathered the other way.
    EXPECT_EQ(wheel.stepsFor(100), 0);
    EXPECT_EQ(wheel.stepsFor(-100), 0);
    // -100 and -20 make -120; had the earlier 100 been kept, the sum would be only -20.
    EXPECT_EQ(wheel.stepsFor(-20), -2);
    // Nothing for no turn.
    EXPECT_EQ(wheel.stepsFor(0), 0);
}

TEST(WindowServices, TheTenMainListAndViewerWindowsInstallHooks) {
    const WindowKind hooked[] = {WindowKind::Form2,  WindowKind::Form4,  WindowKind::Form5,
                                 WindowKind::Form6,  WindowKind::Form16, WindowKind::Form8,
                                 WindowKind::Form12, WindowKind::Form15, WindowKind::Form9,
                                 WindowKind::Form7};
    // Kinds are listed by hand, so changing whether one installs hooks means moving it between the
    // arrays.
    const WindowKind plain[] = {WindowKind::Form0,  WindowKind::Form1,  WindowKind::Form3,
                                WindowKind::Form13, WindowKind::Form14, WindowKind::Form17,
                                WindowKind::Form10, WindowKind::Form11, WindowKind::Menu1};
    for (WindowKind k : hooked)
        EXPECT_TRUE(InstallsHooks(k)) << qPrintable(KindName(k));
    for (WindowKind k : plain)
        EXPECT_FALSE(InstallsHooks(k)) << qPrintable(KindName(k));
}

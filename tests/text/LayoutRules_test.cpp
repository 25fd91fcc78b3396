/*
 * Checks the arithmetic that keeps a window's controls in proportion when it is resized.
 * TakeSnapshot stores the design size and the controls in a LayoutState; PlanResize turns a size
 * change into a ResizePlan, and ScaleFactor, ScaledRect and ScaledFontSize work out the new
 * measures from the stored ones. The snapshot has to come first: without it PlanResize answers
 * NotReady and the factor is 0. The skip flag, latch and side belong to the caller, so they carry
 * over from one resize to the next.
 */
#include "text/LayoutRules.h"

#include <gtest/gtest.h>

using namespace tavelor;

namespace {

// A window at 600 x 400 client with its snapshot taken.
LayoutState Ready(double w = 600, double h = 400) {
    LayoutState s;
    // The control list is empty because the tests that use this state need only its sizes;
    // controls are handed to ScaledRect directly.
    TakeSnapshot(s, {}, QSizeF(w, h), QSizeF(8, 30));
    return s;
}

ResizeInput Resize(QSizeF from, QSizeF to, bool byUser = false) {
    // The minimised, maximised and forcedSide fields keep their defaults here; tests that need
    // them set them on the result.
    ResizeInput in;
    in.oldClient = from;
    in.client = to;
    in.byUser = byUser;
    return in;
}

} // namespace

TEST(LayoutRules, SnapshotKeepsTheSizeAtLoadFromTheFirstSnapshotOnly) {
    LayoutState s;
    Class1 c;
    c.csWidth = 100;
    TakeSnapshot(s, {c}, QSizeF(600, 400), QSizeF(8, 30));
    EXPECT_TRUE(s.ClipReady);
    EXPECT_EQ(s.ClipColl.size(), 1);
    EXPECT_DOUBLE_EQ(s.AspectRatio, 1.5);
    EXPECT_DOUBLE_EQ(s.Xwaku, 8);
    EXPECT_DOUBLE_EQ(s.Ywaku, 30);
    EXPECT_DOUBLE_EQ(s.LoadScaleW, 600);

    // A re-layout takes a new base; the size at load stays.
    TakeSnapshot(s, {}, QSizeF(500, 500), QSizeF(8, 30));
    EXPECT_TRUE(s.ClipColl.isEmpty());
    EXPECT_DOUBLE_EQ(s.BaseScaleW, 500);
    EXPECT_DOUBLE_EQ(s.AspectRatio, 1.0);
    EXPECT_DOUBLE_EQ(s.LoadScaleW, 600);
    // Factors are relative to the latest base: 2.0 * 500 = 1000 wide, which is 1000 / 600 = 1.67
    // times the width at load.
    EXPECT_DOUBLE_EQ(LoadRelativeWidth(s, 2.0), 2.0 * 500 / 600);
}

// The prologue, in its order: skip flag, minimised, maximised, no snapshot.
TEST(LayoutRules, PrologueStopsBeforeTheControlsMove) {
    const LayoutState ready = Ready();
    const LayoutState notReady;
    struct Case {
        const char* name;
        LayoutVariant variant;
        bool ready;
        int skip; // -1: the window has no skip flag
        bool minimised, maximised;
        ResizeAction action;
        int skipAfter;
        // Expected for the width-driven list when it is neither minimised nor maximised, even
        // before its snapshot.
        bool quiet;
    } cases[] = {
        {"skip flag cleared", LayoutVariant::AspectLatched, true, 1, false, false,
         ResizeAction::SkipFlagCleared, 0, false},
        {"skip flag wins over minimised", LayoutVariant::AspectLatched, true, 1, true, false,
         ResizeAction::SkipFlagCleared, 0, false},
        {"flag 0 lays out", LayoutVariant::AspectLatched, true, 0, false, false,
         ResizeAction::Layout, 0, false},
        {"minimised", LayoutVariant::WidthDriven, true, -1, true, false,
         ResizeAction::LeaveMinimised, -1, false},
        {"maximised", LayoutVariant::Aspect, true, -1, false, true, ResizeAction::RestoreNormal, -1,
         false},
        {"maximised list", LayoutVariant::WidthDriven, true, -1, false, true,
         ResizeAction::RestoreNormal, -1, false},
        {"before the snapshot", LayoutVariant::Aspect, false, -1, false, false,
         ResizeAction::NotReady, -1, false},
        {"list before the snapshot: grid quiet", LayoutVariant::WidthDriven, false, -1, false,
         false, ResizeAction::NotReady, -1, true},
        {"list laid out: grid quiet", LayoutVariant::WidthDriven, true, -1, false, false,
         ResizeAction::Layout, -1, true},
    };
    for (const Case& c : cases) {
        // A copy, because PlanResize clears the flag through the pointer: a 1 goes in, the caller
        // finds 0, and the next resize is laid out again.
        int skip = c.skip;
        int latch = 0, side = 0;
        ResizeInput in = Resize(QSizeF(600, 400), QSizeF(700, 400));
        in.minimised = c.minimised;
        in.maximised = c.maximised;
        const ResizePlan plan = PlanResize(c.variant, c.ready ? ready : notReady, in,
                                           c.skip >= 0 ? &skip : nullptr, latch, side);
        EXPECT_EQ(plan.action, c.action) << c.name;
        EXPECT_EQ(skip, c.skipAfter) << c.name;
        EXPECT_EQ(plan.gridsQuiet, c.quiet) << c.name;
        // A plan that stops early must leave nothing behind: no size to snap to and no latch for
        // the next resize.
        if (plan.action != ResizeAction::Layout) {
            EXPECT_FALSE(plan.snapTo) << c.name;
            EXPECT_EQ(latch, 0) << c.name;
        }
    }
}

// The driving side from the size change, and the latch of the viewers.
TEST(LayoutRules, DrivingSideAndLatch) {
    // Side 0 means the width drives, 1 the height. The height drives when it alone changed; a
    // corner drag or the first display from (-1, -1) changes both, and the width wins. A user's
    // height drag on a viewer sets the latch, and then side 1 holds even for {600, 500} to {650,
    // 500}.
    const LayoutState s = Ready();
    struct Case {
        const char* name;
        LayoutVariant variant;
        QSizeF from, to;
        bool byUser;
        int latchBefore, sideBefore;
        int side, latchAfter;
    } cases[] = {
        {"dialog: bottom edge", LayoutVariant::Aspect, {600, 400}, {600, 500}, true, 0, 0, 1, 0},
        {"dialog: right edge", LayoutVariant::Aspect, {600, 400}, {700, 400}, true, 0, 1, 0, 0},
        {"dialog: corner", LayoutVariant::Aspect, {600, 400}, {700, 500}, true, 0, 1, 0, 0},
        {"dialog: program sets the height",
         LayoutVariant::Aspect,
         {600, 400},
         {600, 300},
         false,
         0,
         0,
         1,
         0},
        {"dialog: first display", LayoutVariant::Aspect, {-1, -1}, {600, 400}, false, 0, 1, 0, 0},
        {"viewer: bottom edge latches",
         LayoutVariant::AspectLatched,
         {600, 400},
         {600, 500},
         true,
         0,
         0,
         1,
         1},
        {"viewer: latched, pointer moved sideways",
         LayoutVariant::AspectLatched,
         {600, 500},
         {650, 520},
         true,
         1,
         1,
         1,
         1},
        {"viewer: latched, width only",
         LayoutVariant::AspectLatched,
         {600, 500},
         {650, 500},
         true,
         1,
         1,
         1,
         1},
        {"viewer: right edge",
         LayoutVariant::AspectLatched,
         {600, 400},
         {700, 400},
         true,
         0,
         1,
         0,
         0},
        {"viewer: the program never latches",
         LayoutVariant::AspectLatched,
         {600, 400},
         {600, 500},
         false,
         0,
         0,
         1,
         0},
        {"list: width always",
         LayoutVariant::WidthDriven,
         {600, 400},
         {600, 500},
         true,
         0,
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        // Apart from the already latched cases and the list, sideBefore is the opposite of the
        // expected side, so a side that is never written shows up as a failure.
        int latch = c.latchBefore, side = c.sideBefore;
        const ResizePlan plan =
            PlanResize(c.variant, s, Resize(c.from, c.to, c.byUser), nullptr, latch, side);
        ASSERT_EQ(plan.action, ResizeAction::Layout) << c.name;
        EXPECT_EQ(plan.side, c.side) << c.name;
        EXPECT_EQ(latch, c.latchAfter) << c.name;
        if (c.variant != LayoutVariant::WidthDriven) {
            EXPECT_EQ(side, c.side) << c.name;
        }
    }
}

// The program's resizes snap at once; a drag snaps when it ends; a size that
// keeps the aspect (to the pixel) does not snap.
TEST(LayoutRules, AspectSnaps) {
    const LayoutState s = Ready(600, 400); // 1.5
    int latch = 0, side = 0;
    // The width drives: 900 / 1.5 = 600, so the height follows.
    ResizePlan p =
        PlanResize(LayoutVariant::Aspect, s, Resize({600, 400}, {900, 400}), nullptr, latch, side);
    ASSERT_TRUE(p.snapTo);
    EXPECT_EQ(*p.snapTo, QSizeF(900, 600));
    EXPECT_FALSE(p.snapAtDragEnd);

    // Only the height changed, so it drives: 500 * 1.5 = 750.
    p = PlanResize(LayoutVariant::Aspect, s, Resize({600, 400}, {600, 500}), nullptr, latch, side);
    ASSERT_TRUE(p.snapTo);
    EXPECT_EQ(*p.snapTo, QSizeF(750, 500));

    // The same change made by the user's drag: the plan gives no size now and only asks for a snap
    // when the drag ends.
    p = PlanResize(LayoutVariant::Aspect, s, Resize({600, 400}, {600, 500}, true), nullptr, latch,
                   side);
    EXPECT_FALSE(p.snapTo);
    EXPECT_TRUE(p.snapAtDragEnd);

    p = PlanResize(LayoutVariant::Aspect, s, Resize({600, 400}, {901, 601}), nullptr, latch, side);
    EXPECT_FALSE(p.snapTo); // 901 / 1.5 = 600.67: within the pixel
    EXPECT_FALSE(p.snapAtDragEnd);

    // The window's own snap does not snap again, on whichever side.
    ResizeInput own = Resize({900, 400}, {900, 605});
    // 900 / 1.5 = 600, so a height of 605 is five off and would snap as an ordinary resize. The
    // forced side also replaces the 1 that a height-only change would choose.
    own.forcedSide = 0;
    p = PlanResize(LayoutVariant::AspectLatched, s, own, nullptr, latch, side);
    EXPECT_FALSE(p.snapTo);
    EXPECT_EQ(p.side, 0);

    // The width-driven windows never snap.
    p = PlanResize(LayoutVariant::WidthDriven, s, Resize({600, 400}, {900, 400}), nullptr, latch,
                   side);
    EXPECT_FALSE(p.snapTo);
    EXPECT_FALSE(p.snapAtDragEnd);
}

TEST(LayoutRules, AspectArithmeticAndFactor) {
    const LayoutState s = Ready(600, 400);
    // Only the driving side is read: with side 1 the width 10 is ignored and 500 * 1.5 = 750.
    EXPECT_EQ(AspectClientSize(s, 1, QSizeF(10, 500)), QSizeF(750, 500));
    EXPECT_EQ(AspectClientSize(s, 0, QSizeF(300, 10)), QSizeF(300, 200));

    // Side 1 divides the heights, 800 / 400 = 2.0; side 0 divides the widths, 900 / 600 = 1.5.
    EXPECT_DOUBLE_EQ(ScaleFactor(LayoutVariant::Aspect, s, 1, QSizeF(900, 800)), 2.0);
    EXPECT_DOUBLE_EQ(ScaleFactor(LayoutVariant::Aspect, s, 0, QSizeF(900, 800)), 1.5);
    EXPECT_DOUBLE_EQ(ScaleFactor(LayoutVariant::AspectLatched, s, 1, QSizeF(900, 200)), 0.5);
    // The width-driven windows scale by the width whatever the side.
    EXPECT_DOUBLE_EQ(ScaleFactor(LayoutVariant::WidthDriven, s, 1, QSizeF(1200, 100)), 2.0);
    // Nothing to scale from, or to.
    EXPECT_EQ(ScaleFactor(LayoutVariant::WidthDriven, LayoutState(), 0, QSizeF(100, 100)), 0);
    EXPECT_EQ(ScaleFactor(LayoutVariant::WidthDriven, s, 0, QSizeF(0, 100)), 0);
}

TEST(LayoutRules, ControlsScaleFromTheSnapshotEdgeByEdge) {
    Class1 a;
    a.csLeft = 10;
    a.csTop = 5;
    a.csWidth = 101;
    a.csHeight = 21;
    a.csFontSize = 9;
    EXPECT_EQ(ScaledRect(a, 2.0), QRect(20, 10, 202, 42));
    EXPECT_DOUBLE_EQ(ScaledFontSize(a, 2.0), 18);

    // Two boxes that touch keep touching at any factor.
    Class1 b = a;
    b.csLeft = a.csLeft + a.csWidth;
    // The edges must agree, not the widths: the shared edge at 10 + 101 = 111 gives 55.5 at factor
    // 0.5, and both boxes have to round it alike. QRect::right() is left + width - 1, hence the +
    // 1.
    for (double f : {0.37, 0.5, 1.13, 1.333, 2.71}) {
        EXPECT_EQ(ScaledRect(a, f).right() + 1, ScaledRect(b, f).left()) << f;
    }
    // Scaling always starts from the snapshot: there and back again gives the
    // design.
    EXPECT_EQ(ScaledRect(a, 1.0), QRect(10, 5, 101, 21));

    Class1 pane;
    pane.csWidth = 100;
    EXPECT_EQ(ScaledFontSize(pane, 2.0), 0); // a pane keeps its font
}

TEST(LayoutRules, PaneZoom) {
    // The percentage is factor * dpi / 96 * 100, so 144 dpi alone turns factor 1.0 into 150.
    EXPECT_EQ(PaneZoomPercent(1.0, 96), 100);
    EXPECT_EQ(PaneZoomPercent(2.0, 96), 200);
    EXPECT_EQ(PaneZoomPercent(1.0, 144), 150);
    EXPECT_EQ(PaneZoomPercent(1.125, 96), 112); // 112.5: halves to even
    EXPECT_EQ(PaneZoomPercent(1.135, 96), 114); // 113.5
    // The way back is limited to 0.25 through 5.0: 10 percent would be 0.1 and 900 percent 9.0.
    EXPECT_DOUBLE_EQ(PaneZoomFactor(150), 1.5);
    EXPECT_DOUBLE_EQ(PaneZoomFactor(10), 0.25);
    EXPECT_DOUBLE_EQ(PaneZoomFactor(900), 5.0);
}

TEST(LayoutRules, DpiDivisionAtLoad) {
    const QRectF r(30, 60, 300, 90);
    // Dividing by 2/3 multiplies by 1.5: 30 becomes 45 and 300 becomes 450.
    EXPECT_EQ(DividedByDpiRatio(r, 1.0, false), r);
    EXPECT_EQ(DividedByDpiRatio(r, 2.0 / 3.0, false), QRectF(45, 90, 450, 135));
    // A combo box keeps the height its font gives it.
    EXPECT_EQ(DividedByDpiRatio(r, 2.0 / 3.0, true), QRectF(45, 90, 450, 90));
}

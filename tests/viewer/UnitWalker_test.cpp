#include "viewer/Paging.h"
#include "viewer/UnitWalker.h"
#include "viewer/WritingsFixture.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// Three writings: units 1-3, the single unit 4, units 5-6.
void threeWritings() {
    BuildWritings({{QStringLiteral("甲"), {Unit(QStringLiteral("一")), Unit(QStringLiteral("二")), Unit(QStringLiteral("三"))}},
                   {QStringLiteral("乙"), {Unit(QStringLiteral("四"))}},
                   {QStringLiteral("丙"), {Unit(QStringLiteral("五")), Unit(QStringLiteral("六"))}}});
}

} // namespace

TEST(UnitWalker, UpAndDown) {
    threeWritings();
    struct Case {
        UnitPos from;
        bool limit;
        UnitPos up;
        UnitPos down;
    } cases[] = {
        {{1, 1}, false, {1, 1}, {1, 2}}, // the first unit of the first writing
        {{1, 2}, false, {1, 1}, {1, 3}},
        {{1, 3}, false, {1, 2}, {2, 4}}, // a writing's last unit: into the next
        {{1, 3}, true, {1, 2}, {1, 3}},  // not with Limit
        {{2, 4}, false, {1, 3}, {3, 5}}, // the single-unit writing
        {{2, 4}, true, {2, 4}, {2, 4}},
        {{3, 5}, false, {2, 4}, {3, 6}}, // back into a single-unit writing
        {{3, 5}, true, {3, 5}, {3, 6}},
        {{3, 6}, false, {3, 5}, {3, 6}}, // the last unit of the last writing
        {{0, 0}, false, {0, 0}, {0, 0}}, // an empty contents list
    };
    for (const Case& c : cases) {
        const WritingsWalker walker(Store(), c.limit);
        UnitPos up = c.from;
        walker.Up(up);
        UnitPos down = c.from;
        walker.Down(down);
        EXPECT_EQ(up, c.up) << c.from.Mpos << "," << c.from.Lpos << " limit " << c.limit;
        EXPECT_EQ(down, c.down) << c.from.Mpos << "," << c.from.Lpos << " limit " << c.limit;
    }
}

TEST(UnitWalker, AWalkVisitsEveryListedUnitOnceInOrder) {
    threeWritings();
    // Leave the middle writing out of the contents: its unit is skipped.
    CorpusStore& s = Store();
    s.MokList.set(2, 3);
    s.MokListCount = 2;
    const WritingsWalker walker(s, false);
    UnitPos pos{1, 1};
    std::vector<int> seen{pos.Lpos};
    for (int i = 0; i < 20; ++i) {
        const UnitPos before = pos;
        walker.Down(pos);
        if (pos == before)
            break;
        seen.push_back(pos.Lpos);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 5, 6}));
    EXPECT_EQ(pos, (UnitPos{2, 6}));
}

TEST(UnitWalker, BadDataNeverLeavesTheOrder) {
    threeWritings();
    CorpusStore& s = Store();
    s.Dat.set(9, 1, QString()); // the first unit lost its heading mark
    const WritingsWalker walker(s, false);
    UnitPos pos{1, 1};
    walker.Up(pos);
    EXPECT_EQ(pos, (UnitPos{1, 1}));
    // A full order: Down at the last position reads nothing past it.
    s.DatOrderCount = s.DatOrder.capacity();
    UnitPos last{3, s.DatOrderCount};
    walker.Down(last);
    EXPECT_EQ(last, (UnitPos{3, s.DatOrderCount}));
}

TEST(UnitWalker, TheArrowKeysAndPagingButtons) {
    threeWritings();
    WritingsViewState s;
    s.Mpos = 1;
    s.Lpos = 1;
    s.Muki1 = 1;
    s.PageUnits = 2;
    // A plain click on ▼ in the vertical layout: a page on.
    ASSERT_TRUE(WritingsArrowKey(s, Store(), kKeyDown, 0, false));
    EXPECT_EQ(s.Lpos, 3);
    // A Shift-click, or the single-step box: one unit.
    s.Lpos = 1;
    s.PageUnits = 2;
    ASSERT_TRUE(WritingsArrowKey(s, Store(), kKeyDown, kShiftMask, false));
    EXPECT_EQ(s.Lpos, 2);
    EXPECT_EQ(s.PageUnits, 1);
    s.PageUnits = 2;
    ASSERT_TRUE(WritingsArrowKey(s, Store(), kKeyDown, 0, true));
    EXPECT_EQ(s.Lpos, 3);
    // A page step the writing's end cuts short does not move (with Limit).
    s.Limit = true;
    s.Lpos = 2;
    s.PageUnits = 3;
    ASSERT_TRUE(WritingsArrowKey(s, Store(), kKeyDown, 0, false));
    EXPECT_EQ(s.Lpos, 2);
    s.Limit = false;
    // Up: a single step back builds the page forward, a page step backwards.
    s.Lpos = 3;
    ASSERT_TRUE(WritingsArrowKey(s, Store(), kKeyUp, kShiftMask, false));
    EXPECT_EQ(s.Lpos, 2);
    EXPECT_EQ(s.PageBack, 0);
    ASSERT_TRUE(WritingsArrowKey(s, Store(), kKeyUp, 0, false));
    EXPECT_EQ(s.PageBack, 1);
    EXPECT_FALSE(WritingsArrowKey(s, Store(), kKeyUp, 0, false)); // at the first unit
    // Ctrl: the writings' starts.
    s = {};
    s.Mpos = 3;
    s.Lpos = 6;
    ASSERT_TRUE(WritingsArrowKey(s, Store(), kKeyUp, kCtrlMask, false));
    EXPECT_EQ((UnitPos{s.Mpos, s.Lpos}), (UnitPos{3, 5}));
    ASSERT_TRUE(WritingsArrowKey(s, Store(), kKeyUp, kCtrlMask, false));
    EXPECT_EQ((UnitPos{s.Mpos, s.Lpos}), (UnitPos{2, 4}));
    ASSERT_TRUE(WritingsArrowKey(s, Store(), kKeyDown, kCtrlMask, false));
    EXPECT_EQ((UnitPos{s.Mpos, s.Lpos}), (UnitPos{3, 5}));
    EXPECT_FALSE(WritingsArrowKey(s, Store(), kKeyDown, kCtrlMask, false)); // the last writing
    // Nothing while no writing is shown.
    s.Mpos = 0;
    EXPECT_FALSE(WritingsArrowKey(s, Store(), kKeyDown, 0, false));
}

TEST(UnitWalker, SwitchingTheLayoutTwiceComesBackToTheSameUnit) {
    BuildWritings({{QStringLiteral("甲"), {Unit(Cells(40)), Unit(Cells(40)), Unit(Cells(40))}}});
    WritingsViewState s;
    s.Mpos = 1;
    s.Lpos = 2;
    s.PageBack = 1;
    ComputedColumnMeasure measure;
    NoHighlight none;
    SwitchLayout(s);
    EXPECT_EQ(s.Muki1, 1);
    EXPECT_EQ(s.PageBack, 0);
    WritingsDisplay d = BuildWritingsDisplay(s, Store(), measure, none);
    EXPECT_EQ(d.units.front(), (UnitPos{1, 2}));
    SwitchLayout(s);
    EXPECT_EQ(s.Muki1, 0);
    d = BuildWritingsDisplay(s, Store(), measure, none);
    EXPECT_EQ(d.units, (std::vector<UnitPos>{{1, 2}}));
    SwitchLayout(s);
    d = BuildWritingsDisplay(s, Store(), measure, none);
    EXPECT_EQ(d.units.front(), (UnitPos{1, 2}));
}

/*
 * Checks how table rows group into chapters and how arrow keys move a position across them. The
 * shared store is filled first, then SutraChapters is built on it, and the movement tests wrap
 * that in a SutraWalker. ArrowKey moves a position through the walker, whose limit flag decides
 * whether a step may leave the chapter. Rows and chapters count from 1, with 0 standing for none.
 */
#include "sutra/SutraWalker.h"
#include "sutra/SutraFixture.h"
#include "viewer/Paging.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

TEST(SutraChapters, ChaptersAreRunsOfOneNameWithinTheTable) {
    ThreeChapters();
    const SutraChapters c(Store());
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(c.rowCount(), 9);
    // Indexed by row number: rows 0 and 10 lie just outside the nine rows and must give chapter 0.
    const int chapterOf[] = {0, 1, 1, 1, 2, 2, 3, 3, 3, 3, 0};
    for (int row = 0; row <= 10; ++row)
        EXPECT_EQ(c.chapterOf(row), chapterOf[row]) << row;
    EXPECT_EQ((std::pair{c.firstRow(2), c.lastRow(2)}), (std::pair{4, 5}));
    EXPECT_EQ((std::pair{c.firstRow(3), c.lastRow(3)}), (std::pair{6, 9}));
    EXPECT_EQ(c.firstRow(4), 0);
    // A row outside the table goes to the nearer end, so 0 becomes 1 and 12 becomes 9.
    EXPECT_EQ(c.clampRow(0), 1);
    EXPECT_EQ(c.clampRow(12), 9);
    // A name that comes back later starts a chapter of its own.
    BuildSutra({{QStringLiteral("甲"), Lines(1)}, {QStringLiteral("乙"), Lines(1)},
                {QStringLiteral("甲"), Lines(1)}});
    EXPECT_EQ(SutraChapters(Store()).count(), 3);
    // An empty table.
    BuildSutra({});
    const SutraChapters none(Store());
    EXPECT_EQ(none.count(), 0);
    // With no rows there is nothing to clamp to, so even row 5 gives 0 rather than 1.
    EXPECT_EQ(none.clampRow(5), 0);
    EXPECT_EQ(none.chapterOf(1), 0);
}

// The arrow keys of the sutra viewer: rows 1-3, 4-5, 6-9.
TEST(SutraWalker, ArrowKeysOnThreeChapters) {
    ThreeChapters();
    const SutraChapters chapters(Store());
    struct Case {
        const char* what;
        int from;
        int key;
        int shift;
        bool vertical;
        int pageUnits;
        bool limit;
        // The expected result of ArrowKey, which is separate from movement: Down on row 9 stays
        // there yet returns true, while Up on row 1 returns false.
        bool redisplay;
        int to;
    };
    // Vertical Down advances by pageUnits: 2 + 3 reaches row 5 across the chapter boundary, but
    // with Limit the chapter ends at row 3, so the position stays at 2.
    const Case cases[] = {
        {"Up on the first row of the first chapter", 1, kKeyUp, 0, false, 1, false, false, 1},
        {"Ctrl+Up on the first row", 1, kKeyUp, kCtrlMask, false, 1, false, true, 1},
        {"Up inside a chapter", 3, kKeyUp, 0, false, 1, false, true, 2},
        {"Up over a chapter's start", 4, kKeyUp, 0, false, 1, false, true, 3},
        {"Up with Limit on a chapter's first row", 4, kKeyUp, 0, false, 1, true, false, 4},
        {"Down inside a chapter", 1, kKeyDown, 0, false, 1, false, true, 2},
        {"Down over a chapter's end", 5, kKeyDown, 0, false, 1, false, true, 6},
        {"Down with Limit on a chapter's last row", 5, kKeyDown, 0, false, 1, true, true, 5},
        {"Down on the last row", 9, kKeyDown, 0, false, 1, false, true, 9},
        {"Ctrl+Up inside a chapter: its first row", 8, kKeyUp, kCtrlMask, false, 1, false, true, 6},
        {"Ctrl+Up on a chapter's first row: the previous chapter's", 6, kKeyUp, kCtrlMask, false, 1, false, true, 4},
        {"Ctrl+Down: the next chapter's first row", 2, kKeyDown, kCtrlMask, false, 1, false, true, 4},
        {"Ctrl+Down in the last chapter", 7, kKeyDown, kCtrlMask, false, 1, false, false, 7},
        {"a vertical page on", 6, kKeyDown, 0, true, 2, false, true, 8},
        {"a vertical page that cannot complete in the chapter", 8, kKeyDown, 0, true, 3, false, true, 8},
        {"the same with Limit", 2, kKeyDown, 0, true, 3, true, true, 2},
        {"a vertical page into the next chapter", 2, kKeyDown, 0, true, 3, false, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SutraWalker walker(chapters, c.limit);
        // ArrowKey changes the position in place, so each case starts from a fresh state.
        ArrowState s{walker.at(c.from), c.vertical, c.pageUnits, 0};
        EXPECT_EQ(ArrowKey(s, walker, c.key, c.shift, false), c.redisplay);
        EXPECT_EQ(s.pos, walker.at(c.to));
    }
    // Ctrl+Up twice from inside a chapter: its start, then the previous one's.
    const SutraWalker walker(chapters, false);
    // One state carries through both presses: row 9 goes to 6, then to 4.
    ArrowState s{walker.at(9)};
    ArrowKey(s, walker, kKeyUp, kCtrlMask, false);
    ArrowKey(s, walker, kKeyUp, kCtrlMask, false);
    EXPECT_EQ(s.pos, (UnitPos{2, 4}));
}

// Walks never read outside the table, whatever the first and last names.
TEST(SutraWalker, WalksStayInsideTheTable) {
    ThreeChapters();
    const SutraChapters chapters(Store());
    const SutraWalker walker(chapters, false);
    UnitPos pos = walker.at(9);
    for (int i = 0; i < 5; ++i)
        walker.Down(pos);
    EXPECT_EQ(pos, (UnitPos{3, 9}));
    // Without a following chapter the position comes back unchanged, so callers get no
    // out-of-range row.
    EXPECT_EQ(walker.nextGroupStart(pos), pos);
    pos = walker.at(1);
    walker.Up(pos);
    EXPECT_EQ(pos, (UnitPos{1, 1}));
    EXPECT_EQ(walker.previousGroupStart(pos), pos);
    // A position outside the table does not move.
    UnitPos outside{0, 0};
    // Unlike clampRow, which turns row 0 into 1, a walk leaves the invalid position as it is.
    walker.Down(outside);
    walker.Up(outside);
    EXPECT_EQ(outside, (UnitPos{0, 0}));
}

#include "sutra/SutraOutline.h"

#include "sutra/OutlineFixture.h"
#include "sutra/SutraFixture.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

class OutlineRows : public ::testing::Test {
protected:
    void SetUp() override {
        BuildSutra({{QStringLiteral("序品"), Lines(70)}});
        Store().Hok.set(31, 20, QStringLiteral("巻第一"));
        FillOutline();
    }
};

} // namespace

TEST_F(OutlineRows, EntryAtFindsTheFirstEntryOfTheRunHoldingThePosition) {
    const SutraOutline sok(Store(), OutlineView::Souka);
    const SutraOutline kam(Store(), OutlineView::Kamon);
    struct Case {
        int k;
        int sokRow;
        int kamRow;
    };
    const Case cases[] = {
        {0, 0, 0},     // before the first entry: nothing
        {2, 0, 0},     // still before it
        {3, 1, 1},     // where the first entry starts
        {10, 2, 4},    // where two 総科 entries start: the first
        {15, 2, 5},    // inside an entry: its start
        {20, 4, 8},    // the run of 40 starts here
        {21, 4, 8},    // inside the run of 40: its first row
        {34, 4, 49},   // inside 30,30,30,30
        {64, 10, 65},  // the last entry
        {3000, 10, 65} // past the last entry
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sok.entryAt(c.k), c.sokRow) << "総科 k=" << c.k;
        EXPECT_EQ(kam.entryAt(c.k), c.kamRow) << "科文 k=" << c.k;
    }
}

TEST_F(OutlineRows, ArrowStepsLandOnTheNextRunsLastRowOrThePreviousRunsFirstRow) {
    struct Run {
        int first;
        int last;
    };
    // The runs of each table, top down.
    const std::vector<Run> sokRuns{{1, 1}, {2, 3}, {4, 7}, {8, 8}, {9, 9}, {10, 10}};
    const std::vector<Run> kamRuns{{1, 1},   {2, 3},   {4, 4},   {5, 7},   {8, 47},
                                   {48, 48}, {49, 52}, {53, 53}, {54, 55}, {56, 56},
                                   {57, 59}, {60, 60}, {61, 64}, {65, 65}};
    for (const auto& [view, runs] : {std::pair{OutlineView::Souka, sokRuns},
                                     std::pair{OutlineView::Kamon, kamRuns}}) {
        const SutraOutline t(Store(), view);
        const int n = t.count();
        for (size_t i = 0; i < runs.size(); ++i) {
            for (int r = runs[i].first; r <= runs[i].last; ++r) {
                const int down = i + 1 < runs.size() ? runs[i + 1].last : n;
                const int up = i > 0 ? runs[i - 1].first : 1;
                if (r < n) {
                    EXPECT_EQ(t.step(r, r + 1), down) << "down from " << r;
                }
                if (r > 1) {
                    EXPECT_EQ(t.step(r, r - 1), up) << "up from " << r;
                }
            }
        }
        // Other moves keep the row; the header row is never reached.
        EXPECT_EQ(t.step(1, 3), 3);
        EXPECT_EQ(t.step(5, 2), 2);
        EXPECT_EQ(t.step(n, n), n);
    }
}

TEST_F(OutlineRows, TheBlockIsTheRunAroundTheRowCappedAt14RowsEachSide) {
    const SutraOutline kam(Store(), OutlineView::Kamon);
    const SutraOutline sok(Store(), OutlineView::Souka);
    struct Case {
        const SutraOutline* t;
        int row, top, bottom;
    };
    const Case cases[] = {
        {&kam, 8, 8, 22},   // first row of the run of 40
        {&kam, 27, 13, 41}, // its middle: 29 rows
        {&kam, 47, 33, 47}, // its last row
        {&kam, 1, 1, 1},    // a run of one at the top
        {&kam, 65, 65, 65}, // and at the end
        {&sok, 5, 4, 7},
        {&sok, 3, 2, 3},
    };
    for (const Case& c : cases) {
        const OutlineBlock b = c.t->block(c.row);
        EXPECT_EQ((std::pair{b.top, b.bottom}), (std::pair{c.top, c.bottom})) << c.row;
        EXPECT_LE(b.bottom - b.top + 1, 29);
    }
}

TEST_F(OutlineRows, SelectionsAgreeWhileTheDivisionLiesInsideTheOutlineEntry) {
    const SutraOutline sok(Store(), OutlineView::Souka);
    struct Case {
        int sokRow;
        int k;
        bool agree;
    };
    const Case cases[] = {
        {5, 20, true},   // s = 20: its own start
        {5, 34, true},   // up to the next 総科 number (35), not included
        {5, 35, false},
        {5, 19, false},
        {2, 12, true},   // s = 10, e = 20
        {10, 64, true},  // the last run ends at the end of the table
        {10, 59, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutlineSelectionsAgree(sok, c.sokRow, c.k), c.agree) << c.sokRow << " " << c.k;
    EXPECT_EQ(sok.nextNumber(10), 9999);
}

TEST_F(OutlineRows, CellsAndTitle) {
    CorpusStore& s = Store();
    s.Kam.set(8, 2, QStringLiteral("0.5"));
    s.Kam.set(9, 2, QString());
    const SutraOutline kam(s, OutlineView::Kamon);
    const auto c = kam.cells(2);
    const QString expected[] = {QStringLiteral(" 科文2"), QString(), QStringLiteral("5"), QString(),
                                QStringLiteral("9.1a"), QString(), QStringLiteral(".50"), QString(),
                                QString()};
    for (int i = 0; i < kOutlineColumns; ++i)
        EXPECT_EQ(c[static_cast<size_t>(i)], expected[i]) << i;
    const SutraOutline sok(s, OutlineView::Souka);
    EXPECT_EQ(sok.cells(4)[6], QStringLiteral("12.50"));
    EXPECT_EQ(sok.cells(4)[8], QStringLiteral("3.00"));
    EXPECT_EQ(sok.title(4), QStringLiteral("妙法蓮華経 巻第一  品20"));
    EXPECT_EQ(sok.title(1), QStringLiteral("妙法蓮華経   品3"));
    EXPECT_EQ(sok.cells(0)[0], QString());
    EXPECT_EQ(sok.cells(11)[0], QString());
}

TEST_F(OutlineRows, BadAndEmptyTables) {
    CorpusStore& s = Store();
    // A 法華No. without digits reads 0: it is found for any position.
    s.Sok.set(5, 1, QStringLiteral("ﾅｼ"));
    const SutraOutline sok(s, OutlineView::Souka);
    EXPECT_EQ(sok.number(1), 0);
    EXPECT_EQ(sok.entryAt(0), 1);
    EXPECT_EQ(sok.entryAt(5), 1);
    s.KamItemCount = 0;
    const SutraOutline none(s, OutlineView::Kamon);
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(none.entryAt(100), 0);
    EXPECT_EQ(none.step(1, 2), 2);
    EXPECT_EQ(none.cells(1)[2], QString());
}

// A table filled to its capacity: every scan stops at the last entry and
// nothing is written into the table.
TEST_F(OutlineRows, AFullTableIsReadOnly) {
    std::vector<int> numbers;
    for (int i = 1; i <= 80; ++i)
        numbers.push_back(i / 2);
    FillOutlineTable(false, numbers);
    CorpusStore& s = Store();
    const quint64 stamp = s.Sok.stamp(5);
    const SutraOutline sok(s, OutlineView::Souka);
    ASSERT_EQ(sok.count(), 80);
    EXPECT_EQ(sok.entryAt(40), 80);
    EXPECT_EQ(sok.step(79, 80), 80);
    EXPECT_EQ(sok.step(78, 79), 80);
    EXPECT_EQ(sok.nextNumber(80), 9999);
    EXPECT_EQ(sok.block(80).top, 80);
    EXPECT_TRUE(OutlineSelectionsAgree(sok, 80, 41));
    EXPECT_EQ(s.Sok.stamp(5), stamp);
    EXPECT_EQ(s.Sok(5, 81), QString());
}

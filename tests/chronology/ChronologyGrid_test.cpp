// The chronology without a window: the view the display items let through,
// the age, the link rule of the relations cell, the fold, the runs of merged
// cells, the redisplay over an unchanged view, the row growth.

#include "chronology/ChronologyGrid.h"
#include "chronology/ChronologyView.h"
#include "chronology/RowGrowth.h"

#include "store/Store.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavelor;

namespace {

using namespace Qt::StringLiterals;

// One chronology row of the fixtures.
struct NenRow {
    int serial;
    const char16_t* era = u"文永1年";
    int kind = 1;
    const char16_t* legend = u"0"; // field 22
    const char16_t* counter = u"0"; // field 26
};

void SetNen(const std::vector<NenRow>& rows) {
    CorpusStore& s = Store();
    int r = 0;
    for (const NenRow& n : rows) {
        ++r;
        s.Nen.set(2, r, QString::number(n.serial));
        s.Nen.set(3, r, QString::fromUtf16(n.era));
        s.Nen.set(14, r, u"事項"_s + QString::number(r));
        s.Nen.set(15, r, QString::number(n.kind));
        s.Nen.set(22, r, QString::fromUtf16(n.legend));
        s.Nen.set(26, r, QString::fromUtf16(n.counter));
    }
    s.NenItemCount = r;
    s.NenColMax = 27;
}

std::vector<qint32> ViewNow() {
    return ChronologyViewRows(Store());
}

class ChronologyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStore();
        Store().NenSel = {1, 1, 1, 1, 1, 1, 1, 0};
        Store().CSel = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    }
    void TearDown() override { ResetStore(); }
};

TEST_F(ChronologyTest, TheDisplayItemsChooseTheRows) {
    SetNen({
        {1, u"", 0},          // 1 kind 0
        {2, u"", 5},          // 2 kind 5
        {3, u"", 6},          // 3 kind 6
        {4, u"", 7},          // 4 kind 7
        {5, u"", 9},          // 5 kind 9: never
        {6, u"", -1},         // 6 kind -1: never
        {7, u"", 1, u"1"},    // 7 "と伝う"
        {8, u"", 1, u"0", u"-1"}, // 8 refined away
        {174, u"", 1},        // 9
        {175, u"", 1},        // 10
        {1606, u"", 1},       // 11
        {1607, u"", 1},       // 12
        {9, u"", 2, u"x"},    // 13 field 22 not a number: shown
    });
    CorpusStore& s = Store();
    const struct {
        std::array<int, 8> sel;
        std::vector<qint32> rows;
    } cases[] = {
        // Item 7 off: no row of kind 7.
        {{1, 1, 1, 1, 1, 1, 1, 0}, {1, 2, 3, 7, 9, 10, 11, 12, 13}},
        {{0, 1, 1, 1, 1, 1, 1, 0}, {2, 3, 7, 9, 10, 11, 12, 13}},    // kind 0 off
        {{1, 1, 1, 1, 1, 0, 1, 0}, {1, 3, 7, 9, 10, 11, 12, 13}},    // kind 5 off
        {{1, 1, 1, 1, 1, 1, 0, 0}, {1, 2, 9, 10, 11, 12, 13}},       // item 6 off
        {{1, 1, 1, 1, 1, 1, 1, 1}, {10, 11}},                        // lifetime only
        {{1, 1, 1, 1, 1, 1, 1, 2}, {1, 2, 3, 4, 7, 9, 10, 11, 12, 13}}, // 2: kind 7, all years
        {{0, 0, 0, 0, 0, 0, 0, 0}, {}},
    };
    for (const auto& c : cases) {
        s.NenSel = c.sel;
        SortChronologyView(s);
        EXPECT_EQ(ViewNow(), c.rows) << c.sel[0] << c.sel[5] << c.sel[6] << c.sel[7];
        EXPECT_EQ(s.NenListCount, static_cast<qint32>(c.rows.size()));
    }
}

TEST(ChronologyCells, AgesCountFromTheBirthYearWithoutAnAgeZero) {
    const struct {
        const char16_t* western;
        const char16_t* serial;
        const char16_t* age;
    } cases[] = {
        {u"1221", u"1", u"-1"},   {u"1222", u"1", u"1"},   {u"1220", u"1", u"-2"},
        {u"1282", u"1590", u"61"}, {u"1283", u"1591", u"*2"}, {u"", u"1591", u""},
        {u"", u"5", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AgeCell(QString::fromUtf16(c.western), QString::fromUtf16(c.serial)),
                  QString::fromUtf16(c.age))
            << QString::fromUtf16(c.western).toStdString();
}

TEST(ChronologyCells, EventColoursByKindAndTheEra) {
    EXPECT_EQ(EventColor(0), 0x777777u);
    EXPECT_EQ(EventColor(1), 0x660066u);
    EXPECT_EQ(EventColor(3), 0x993300u);
    EXPECT_EQ(EventColor(4), 0x000066u);
    EXPECT_EQ(EventColor(5), 0x000000u);
    EXPECT_EQ(EventColor(6), 0x76750Au);
    EXPECT_EQ(EventColor(7), 0x76750Au);
    EXPECT_EQ(EraCell(u"正嘉1年（1257年）"), u"正嘉1年（1257年"_s); // 10 characters
}

// The link rule over a small set of writings, records and documents.
class LinkRule : public ChronologyTest {
protected:
    void SetUp() override {
        ChronologyTest::SetUp();
        CorpusStore& s = Store();
        // Dat: row 1 the unit 10101 (category 1, page 12.05 in edition 22),
        // row 2 the unit 10201 (category 2, no page in 22).
        s.Dat.set(2, 1, u"10101"_s);
        s.Dat.set(7, 1, u"1"_s);
        s.Dat.set(22, 1, u"12.05"_s);
        s.Dat.set(2, 2, u"10201"_s);
        s.Dat.set(7, 2, u"2"_s);
        s.DatItemCount = 2;
        // Mok: row 1 listed, row 2 refined away.
        s.Mok.set(41, 1, u"0"_s);
        s.Mok.set(41, 2, u"-1"_s);
        s.MokItemCount = 2;
        // SMok: row 1 listed, row 2 refined away.
        s.SMok.set(12, 1, u"0"_s);
        s.SMok.set(12, 2, u"-1"_s);
        s.SMokItemCount = 2;
        s.NenItemCount = 1;
    }
    LinkCell rule(const char16_t* f20, const char16_t* f23, const char16_t* f24,
                  const char16_t* f27, const char16_t* related = u"番号1-101／追記") {
        CorpusStore& s = Store();
        s.Nen.set(19, 1, QString::fromUtf16(related));
        s.Nen.set(20, 1, QString::fromUtf16(f20));
        s.Nen.set(23, 1, QString::fromUtf16(f23));
        s.Nen.set(24, 1, QString::fromUtf16(f24));
        s.Nen.set(27, 1, QString::fromUtf16(f27));
        return ChronologyLinks(s).cell(1);
    }
};

TEST_F(LinkRule, DecidesBetweenLiveDeadAndNoLink) {
    CorpusStore& s = Store();
    const QString live = u"番号1-101\n追記"_s;
    const QString dead = u"  ------ "_s;
    const struct {
        const char* what;
        int gk;
        int category1; // CSel(1)
        const char16_t *f20, *f23, *f24, *f27;
        LinkKind kind;
    } cases[] = {
        {"live", 22, 1, u"10101", u"", u"1", u"1", LinkKind::Live},
        {"category off", 22, 0, u"10101", u"", u"1", u"1", LinkKind::Dead},
        {"no page in edition 22", 22, 1, u"10201", u"", u"2", u"1", LinkKind::Dead},
        {"no page, no edition", 0, 1, u"10201", u"", u"2", u"1", LinkKind::Live},
        {"record refined away", 22, 1, u"10101", u"", u"1", u"2", LinkKind::Dead},
        {"record row 0", 22, 1, u"10101", u"", u"1", u"0", LinkKind::Live},
        {"unit row 0", 0, 1, u"10101", u"", u"0", u"1", LinkKind::Dead},
        {"unit past the table", 0, 1, u"10101", u"", u"3", u"0", LinkKind::Dead},
        {"writing and found document", 22, 1, u"10101", u"2", u"2", u"1", LinkKind::Live},
        {"writing not in Dat, document", 22, 1, u"19999", u"1", u"1", u"0", LinkKind::Dead},
        {"document", 22, 1, u"", u"1", u"1", u"0", LinkKind::Live},
        {"document refined away", 22, 1, u"", u"2", u"2", u"0", LinkKind::Dead},
        {"document row 0", 22, 1, u"0", u"1", u"0", u"0", LinkKind::Dead},
        {"none", 22, 1, u"", u"", u"0", u"0", LinkKind::None},
        {"number 50000", 22, 1, u"50000", u"", u"1", u"1", LinkKind::None},
    };
    for (const auto& c : cases) {
        s.Gk = c.gk;
        s.CSel[1] = c.category1;
        const LinkCell cell = rule(c.f20, c.f23, c.f24, c.f27);
        EXPECT_EQ(cell.kind, c.kind) << c.what;
        switch (c.kind) {
        case LinkKind::Live:
            EXPECT_EQ(cell.text, live) << c.what;
            EXPECT_EQ(cell.color, 0xAA5555u) << c.what;
            EXPECT_EQ(cell.flag, 1) << c.what;
            break;
        case LinkKind::Dead:
            EXPECT_EQ(cell.text, dead) << c.what;
            EXPECT_EQ(cell.color, 0x777777u) << c.what;
            EXPECT_EQ(cell.flag, 0) << c.what;
            break;
        case LinkKind::None:
            EXPECT_EQ(cell.text, live) << c.what;
            EXPECT_EQ(cell.color, 0x777777u) << c.what;
            EXPECT_EQ(cell.flag, 0) << c.what;
            break;
        }
    }
}

// A chronology of runs of eras, as the fold sees it.
class Fold : public ChronologyTest {
protected:
    void SetUp() override {
        ChronologyTest::SetUp();
        SetNen({
            {10, u"文応1年"}, // 1
            {11, u"文永元年"}, // 2 元年: not folded
            {12, u"文永1年"}, // 3
            {13, u"文永1年"}, // 4
            {14, u"文永1年"}, // 5
            {15, u"文永年間"}, // 6 年間: not folded
            {16, u"文永2年"}, // 7
            {17, u"文永2年"}, // 8
            {18, u"文永1年"}, // 9 the era again, after another
            {19, u"弘安10年"}, // 10
        });
        SortChronologyView(Store());
    }
};

TEST_F(Fold, KeepsTheFirstRowOfEachEraAndYearAndRewritesTheView) {
    CorpusStore& s = Store();
    const ChronologyLinks links(s);
    const ChronologyGridData folded = BuildChronologyGrid(s, true, links);
    std::vector<qint32> rows;
    for (const ChronologyRow& r : folded.rows) {
        rows.push_back(r.nenRow);
        EXPECT_EQ(r.cells[7], u" "_s);
        EXPECT_EQ(r.cells[10], u" "_s);
        EXPECT_EQ(r.linkFlag, 0);
    }
    EXPECT_EQ(rows, (std::vector<qint32>{1, 3, 7, 9, 10}));
    EXPECT_EQ(folded.label5, u"5/10"_s);
    // Columns 7..10 are one band each.
    for (int c = 7; c <= 10; ++c)
        EXPECT_NE(std::find(folded.runs.begin(), folded.runs.end(), CellRun{c, 0, 5}),
                  folded.runs.end())
            << c;

    RewriteChronologyView(s, folded);
    EXPECT_EQ(ViewNow(), (std::vector<qint32>{1, 3, 7, 9, 10}));
    // The folded view stands for itself: folding it again keeps it.
    EXPECT_TRUE(ShowsChronologyView(folded, s, true));
    EXPECT_FALSE(ShowsChronologyView(folded, s, false));
    const ChronologyGridData again = BuildChronologyGrid(s, true, links);
    EXPECT_EQ(again.rows.size(), folded.rows.size());
}

TEST(ChronologyFold, UnfoldingOnTheSameEraGoesBackElseStaysOnTheEra) {
    ChronologyFold fold;
    EXPECT_EQ(fold.caption(), u"▲"_s);
    // Folding from serial 14 of 文永1年: the serial is kept.
    EXPECT_EQ(fold.toggle(u"文永1年"_s, 14), 14);
    EXPECT_TRUE(fold.folded());
    EXPECT_EQ(fold.caption(), u"▼"_s);
    // Unfolded on the same era (found again as its first row, 12): back to 14.
    EXPECT_EQ(fold.toggle(u"文永1年"_s, 12), 14);
    EXPECT_FALSE(fold.folded());
    // Moved to another era while folded: that era's row.
    fold.toggle(u"文永1年"_s, 14);
    EXPECT_EQ(fold.toggle(u"弘安10年"_s, 19), 19);
    // Only the first 7 characters of the era count.
    fold.toggle(u"正嘉1年（1257年）"_s, 30);
    EXPECT_EQ(fold.toggle(u"正嘉1年（1258年）"_s, 31), 30);
}

TEST(ChronologyCells, TheFoldKeepsErasEndingInADigitAndYear) {
    EXPECT_TRUE(FoldKeepsEra(u"文永1年", u"年　号"));
    EXPECT_TRUE(FoldKeepsEra(u"弘安10年", u"文永1年"));
    EXPECT_FALSE(FoldKeepsEra(u"文永1年", u"文永1年"));
    EXPECT_FALSE(FoldKeepsEra(u"文永元年", u"文応1年"));
    EXPECT_FALSE(FoldKeepsEra(u"文永年間", u"文応1年"));
    EXPECT_FALSE(FoldKeepsEra(u"文永", u"文応1年"));
    EXPECT_FALSE(FoldKeepsEra(u"年", u""));
}

TEST_F(ChronologyTest, EqualCellsOfColumnsZeroToSixMergeInRuns) {
    std::vector<ChronologyRow> rows(5);
    const char16_t* rulers[] = {u"A", u"A", u"B", u"B", u"B"};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].cells[0] = QString::fromUtf16(rulers[i]);
        rows[i].cells[5] = QString::number(i);
        rows[i].cells[8] = u"same"_s; // never merged unfolded
    }
    const std::vector<CellRun> runs = MergedRuns(rows, false);
    const std::vector<CellRun> expected = {
        {0, 0, 2}, {0, 2, 3}, {1, 0, 5}, {2, 0, 5}, {3, 0, 5}, {4, 0, 5}, {6, 0, 5}};
    EXPECT_EQ(runs, expected);
    EXPECT_TRUE(MergedRuns({}, true).empty());
}

// A redisplay over the view shown last builds only the relations again, and
// ends where a full build ends.
TEST_F(LinkRule, ARedisplayOverAnUnchangedViewEqualsAFullOne) {
    CorpusStore& s = Store();
    for (int r = 1; r <= 4; ++r) {
        s.Nen.set(2, r, QString::number(r));
        s.Nen.set(3, r, u"文永1年"_s);
        s.Nen.set(9, r, u"亀山"_s);
        s.Nen.set(13, r, u"1264"_s);
        s.Nen.set(14, r, u"事"_s + QString::number(r));
        s.Nen.set(15, r, u"1"_s);
        s.Nen.set(19, r, u"関連"_s + QString::number(r));
        s.Nen.set(26, r, u"0"_s);
    }
    s.Nen.set(20, 1, u"10101"_s); // writing, category 1
    s.Nen.set(24, 1, u"1"_s);
    s.Nen.set(20, 2, u"10201"_s); // writing, category 2
    s.Nen.set(24, 2, u"2"_s);
    s.Nen.set(23, 3, u"1"_s); // document
    s.Nen.set(24, 3, u"1"_s);
    s.NenItemCount = 4;
    SortChronologyView(s);
    s.Gk = 0;

    const ChronologyLinks links(s);
    ChronologyGridData shown = BuildChronologyGrid(s, false, links);
    EXPECT_EQ(shown.rows[1].linkFlag, 1);
    s.CSel[2] = 0;
    s.SMok.set(12, 1, u"-1"_s);
    ASSERT_TRUE(ShowsChronologyView(shown, s, false));
    EXPECT_EQ(UpdateLinkCells(shown, links), (std::vector<int>{1, 2}));
    const ChronologyGridData full = BuildChronologyGrid(s, false, links);
    ASSERT_EQ(shown.rows.size(), full.rows.size());
    for (size_t i = 0; i < full.rows.size(); ++i) {
        EXPECT_EQ(shown.rows[i].cells, full.rows[i].cells) << i;
        EXPECT_EQ(shown.rows[i].linkColor, full.rows[i].linkColor) << i;
        EXPECT_EQ(shown.rows[i].linkFlag, full.rows[i].linkFlag) << i;
        EXPECT_EQ(shown.rows[i].eventColor, full.rows[i].eventColor) << i;
    }
    EXPECT_EQ(shown.runs, full.runs);
    EXPECT_EQ(shown.label5, full.label5);
    EXPECT_EQ(shown.rows[1].cells[9], u"  ------ "_s);

    // Another view is not the one shown.
    s.NenSel[1] = 0;
    SortChronologyView(s);
    EXPECT_FALSE(ShowsChronologyView(shown, s, false));
}

TEST(RowGrowth, EachTallerTextDoublesTheRowOnce) {
    // Heights: one line 20, a text of n lines 20 n ("|" separates lines).
    const TextMeasure lines = [](const QString& t, int) {
        return 20 * static_cast<int>(t.count(QLatin1Char('|')) + 1);
    };
    const struct {
        const char16_t *date, *relations, *event;
        int height;
    } cases[] = {
        {u"1", u"1", u"1", 22},           // short: the row keeps its height
        {u"1", u"1", u"1|2|3|4|5", 44},   // a tall event: twice
        {u"1|2", u"1|2|3", u"1", 88},     // date and relations
        {u"1|2", u"1|2|3", u"1|2|3|4|5|6|7|8|9", 176},
    };
    for (const auto& c : cases) {
        const RowGrowth g = GrowEnteredRow(22,
                                           {{{QString::fromUtf16(c.date), 90},
                                             {QString::fromUtf16(c.relations), 100},
                                             {QString::fromUtf16(c.event), 460}}},
                                           lines);
        EXPECT_EQ(g.height, c.height) << QString::fromUtf16(c.event).toStdString();
        EXPECT_EQ(g.eventWidth, 460);
    }
    // A five-line event: 2, 4 after the overlay shows, 8 after one more key.
    RowGrowth g = GrowEnteredRow(22, {{{u"1"_s, 90}, {u"1"_s, 100}, {u"1|2|3|4|5"_s, 460}}},
                                 lines);
    EXPECT_EQ(g.eventHeight, 100);
    int h = ShownRowHeight(g.height, g.eventHeight);
    EXPECT_EQ(h, 88);
    h = ShownRowHeight(h, g.eventHeight);
    EXPECT_EQ(h, 176);
    EXPECT_EQ(ShownRowHeight(h, g.eventHeight), 176);
    // Any text taller than the row counts, one line in a taller face too;
    // one exactly as high fits.
    EXPECT_EQ(ShownRowHeight(22, 24), 44);
    EXPECT_EQ(ShownRowHeight(22, 22), 22);
    EXPECT_EQ(GrowEnteredRow(22, {{{u"1"_s, 90}, {u"1"_s, 100}, {u"1"_s, 460}}},
                             [](const QString&, int) { return 24; })
                  .height,
              44);
}

// Texts are measured one pixel narrower than their column: a text exactly
// as wide as its column wraps, and its row grows.
TEST(RowGrowth, ATextAsWideAsItsColumnWraps) {
    EXPECT_EQ(LabelWidth(467), 466);
    EXPECT_EQ(LabelWidth(1), 1);
    // Ten pixels a character, 20 pixels a line.
    const TextMeasure wrap = [](const QString& t, int width) {
        const int perLine = std::max(1, width / 10);
        return 20 * static_cast<int>((t.size() + perLine - 1) / perLine);
    };
    const QString tenCharacters(10, QLatin1Char('x'));
    auto height = [&](int column) {
        return GrowEnteredRow(22, {{{u"1"_s, 90}, {u"1"_s, 100}, {tenCharacters, LabelWidth(column)}}},
                              wrap)
            .height;
    };
    EXPECT_EQ(height(100), 44); // one pixel too wide
    EXPECT_EQ(height(101), 22);
}

TEST(RowGrowth, TheOverlayCoversTheEventCentredInItsCell) {
    EXPECT_EQ(OverlayRect(QRect(300, 100, 460, 88), 460, 40), QRect(300, 124, 460, 40));
    // Taller than its cell: it reaches above and below.
    EXPECT_EQ(OverlayRect(QRect(300, 100, 460, 44), 460, 100), QRect(300, 72, 460, 100));
}

} // namespace

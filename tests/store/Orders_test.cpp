// The unit orders, the writings' table of contents and the documents index,
// on the small hand-made corpus (tests/support/SmallCorpus.h), whose orders
// and contents were worked out by hand below.

#include "store/Orders.h"

#include "platform/NumberText.h"
#include "store/CacheFiles.h"
#include "store/Store.h"
#include "support/SmallCorpus.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

std::vector<int> viewRows(const View& view, int count) {
    std::vector<int> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back(view(i));
    return rows;
}

Categories without(std::initializer_list<int> off) {
    Categories c = kAllCategories;
    for (int i : off)
        c[static_cast<size_t>(i)] = 0;
    return c;
}

const QString kIntro = QStringLiteral("／／　　　　　　　　　　番号");

} // namespace

TEST(Orders, UnitOrderOfEveryEditionIsStoredAndReadBack) {
    FillSmallCorpus();
    CorpusStore& s = Store();
    struct Case {
        int gk;
        std::vector<int> rows;
    };
    const Case cases[] = {
        // system order: every unit with a text, by row (row 22 has none)
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
        // by page.line; 撰時抄 has no page here; "続..." pages are no numbers
        // and come after every number; 702.1 is line 10, after 702.01
        {22, {1, 2, 3, 7, 8, 9, 10, 4, 5, 6, 13, 14, 15, 11, 12, 18, 19, 20}},
        {29, {1, 2, 3, 7, 8, 9, 10, 4, 5, 6, 13, 14, 15, 16, 17, 11, 12, 18, 19}},
        {31, {}},
        {35, {1, 2, 3, 7, 8, 9, 10, 4, 5, 13, 14, 15, 11, 12, 16, 17, 18, 19, 20, 21, 6}},
    };
    for (const Case& c : cases) {
        s.Gk = c.gk;
        ConvDat2();
        EXPECT_EQ(viewRows(s.DatOrder, s.DatOrderCount), c.rows) << c.gk;
    }
    // The sort filled the blank second text of row 21 from its first text.
    EXPECT_EQ(s.Dat(9, 21), QStringLiteral("断簡の続き"));
    EXPECT_EQ(s.Dat(9, 22), QString());

    // Read back again, in another order of editions: the same orders.
    for (auto c = std::rbegin(cases); c != std::rend(cases); ++c) {
        s.Gk = c->gk;
        ConvDat2();
        EXPECT_EQ(viewRows(s.DatOrder, s.DatOrderCount), c->rows) << c->gk << " again";
    }

    // A shorter order leaves no old entries behind it; an edition that does
    // not exist has an empty order; a count past the units is cut to them.
    s.Gk = 22;
    ConvDat2();
    EXPECT_EQ(s.DatOrder(19), 0);
    s.Gk = 30;
    ConvDat2();
    EXPECT_EQ(s.DatOrderCount, 0);
    EXPECT_EQ(s.DatOrder(1), 0);
    s.Dat.set(1, 0, QStringLiteral("99999"));
    s.Gk = 0;
    ConvDat2();
    EXPECT_EQ(s.DatOrderCount, s.DatItemCount);

    // New caches: the orders read back from the old ones are forgotten.
    ForgetLoadedGroups();
    for (const CorpusStore::StoredOrder& kept : s.DatOrderRead)
        EXPECT_FALSE(kept.read);
}

// The tables of contents, each built from the start's views as the program
// builds them when a selection is made.
TEST(Orders, TablesOfContentsWorkedOutByHand) {
    struct Case {
        int gk;
        int kn;
        Categories categories;
        std::vector<int> rows; // Mok rows in MokList order
        int total;
    };
    const Case cases[] = {
        // System order: every record by row, but the last loaded one (9) and
        // the second of two rows with one system number (8); the unit 14611
        // starts a writing of its own (6).
        {0, 0, kAllCategories, {1, 2, 3, 4, 5, 6, 7}, 7},
        // By date: "1273.04" (6) before "1273.04.25" (5); 2 took its date
        // from the unit after its first unit.
        {0, 1, kAllCategories, {1, 3, 2, 6, 5, 7, 4}, 7},
        // Category 1 off: 2, 5, 6 go; the total counts them still.
        {0, 0, without({1}), {1, 3, 4, 7}, 7},
        // Edition 22: the heading 聖愚問答抄下 has no record and becomes the
        // cross-reference row 10, the last unit 断簡 the row 11; 撰時抄 is not
        // in the edition; pages that are no numbers sort last.
        {22, 0, kAllCategories, {1, 3, 10, 2, 5, 4, 9, 11}, 8},
        // By date: row 11 has none (no unit after its heading) and comes
        // first; row 10 took "1265" from the unit after its heading.
        {22, 1, kAllCategories, {11, 1, 3, 10, 2, 5, 4, 9}, 8},
        // Categories 0 and 2 off: row 10 took category 2 from the next unit,
        // row 11 has none (0).
        {22, 0, without({0, 2}), {2, 5, 4, 9}, 8},
        {29, 0, kAllCategories, {1, 3, 10, 2, 5, 7, 4, 9}, 8},
        {31, 0, kAllCategories, {}, 0},
        // Edition 35: 開目抄 has two groups; the later one is the copy row
        // 10; the group of 断簡 ("108") names no record and is skipped.
        {35, 0, kAllCategories, {1, 3, 2, 5, 4, 7, 9, 10}, 8},
        {35, 1, kAllCategories, {1, 3, 2, 10, 5, 7, 4, 9}, 8},
        {35, 0, without({1, 3}), {1, 3, 9}, 8},
    };
    for (const Case& c : cases) {
        FillSmallCorpus();
        StartViews();
        const ContentsBuildReport report = Select(c.gk, c.kn, c.categories);
        const CorpusStore& s = Store();
        EXPECT_EQ(ContentsRows(), c.rows) << c.gk << "/" << c.kn;
        EXPECT_EQ(s.MokListTotal, c.total) << c.gk << "/" << c.kn;
        EXPECT_EQ(report.rowsNotAdded, 0);
        EXPECT_EQ(report.unmatchedGroups, c.gk == 35 ? 1 : 0);
        EXPECT_EQ(s.GkChanged, 0);
    }
}

TEST(Orders, CrossReferenceRows) {
    FillSmallCorpus();
    StartViews();
    Select(22, 0);
    const CorpusStore& s = Store();
    ASSERT_EQ(s.MokItemCount, 11);
    EXPECT_EQ(s.MokItemCount0, 9);

    // 聖愚問答抄下 at position 6, referring to the number of the next unit.
    EXPECT_EQ(s.Mok(0, 10), QStringLiteral("10"));
    EXPECT_EQ(s.Mok(1, 10), QStringLiteral("6"));
    EXPECT_EQ(s.Mok(3, 10), QStringLiteral("3003"));
    EXPECT_EQ(s.Mok(9, 10), QStringLiteral("2"));
    EXPECT_EQ(s.Mok(10, 10), QStringLiteral("聖愚問答抄下"));
    EXPECT_EQ(s.Mok(42, 10), QStringLiteral("380.01"));
    EXPECT_EQ(s.Mok(14, 10), kIntro + QStringLiteral("103 を参照"));
    EXPECT_EQ(s.Mok(12, 10), QStringLiteral("文永二年")); // dating of the next unit
    EXPECT_EQ(s.Mok(26, 10), QStringLiteral("1265"));
    EXPECT_EQ(s.Mok(4, 10), QString());

    // 断簡, the last unit of the edition: the title without the mark,
    // trimmed; no next unit, so no category, number or dating.
    EXPECT_EQ(s.Mok(1, 11), QStringLiteral("18"));
    EXPECT_EQ(s.Mok(3, 11), QStringLiteral("8001"));
    EXPECT_EQ(s.Mok(9, 11), QString());
    EXPECT_EQ(s.Mok(10, 11), QStringLiteral("断簡"));
    EXPECT_EQ(s.Mok(42, 11), QStringLiteral("続2.01"));
    EXPECT_EQ(s.Mok(14, 11), kIntro + QStringLiteral(" を参照"));
    EXPECT_EQ(s.Mok(12, 11), QString());
    EXPECT_EQ(s.Mok(26, 11), QString());

    // Records take their start: position and page in the edition; the stale
    // exported start of 撰時抄 is gone.
    EXPECT_EQ(s.Mok(1, 2), QStringLiteral("8"));
    EXPECT_EQ(s.Mok(42, 2), QStringLiteral("535.01"));
    EXPECT_EQ(s.Mok(42, 7), QString());
    EXPECT_EQ(s.Mok(42, 6), QString()); // 14611 starts nothing in this edition

    // The next full build takes the rows away again (and builds its own).
    Select(35, 0);
    EXPECT_EQ(s.MokItemCount, 10);
    EXPECT_EQ(s.Mok(14, 10), QString());
    EXPECT_EQ(s.Mok(3, 11), QString());
    Select(0, 0);
    EXPECT_EQ(s.MokItemCount, 9);
    EXPECT_EQ(s.Mok(3, 10), QString());
}

TEST(Orders, CopyRowForASecondGroup) {
    FillSmallCorpus();
    StartViews();
    Select(35, 0);
    const CorpusStore& s = Store();
    ASSERT_EQ(s.MokItemCount, 10);
    // The record keeps its first group (position 8), the copy the later one
    // (position 21); the copy carries the record's fields.
    EXPECT_EQ(s.Mok(1, 2), QStringLiteral("8"));
    EXPECT_EQ(s.Mok(51, 2), QStringLiteral("40.01"));
    EXPECT_EQ(s.Mok(0, 10), QStringLiteral("10"));
    EXPECT_EQ(s.Mok(1, 10), QStringLiteral("21"));
    EXPECT_EQ(s.Mok(51, 10), QStringLiteral("90.01"));
    for (int f : {3, 4, 9, 10, 12, 26, 41})
        EXPECT_EQ(s.Mok(f, 10), s.Mok(f, 2)) << f;
    // The group key of "付録 X107" is "107", the text two characters after
    // the blank; 観心本尊抄 is one group with the unit 14611.
    EXPECT_EQ(s.Mok(1, 9), QStringLiteral("17"));
    EXPECT_EQ(s.Mok(1, 5), QStringLiteral("10"));
    EXPECT_EQ(s.Mok(51, 6), QString());
}

// The heading marks in Dat field 9: what each build adds or takes away is
// undone by the next, so that the build the quit runs (edition 29) leaves the
// marks the cache keeps.
TEST(Orders, HeadingMarksReturnAfterSwitchingEditions) {
    FillSmallCorpus();
    CorpusStore& s = Store();
    const QStringList stored = HeadingTexts();
    QStringList systemOrder = stored;
    systemOrder[14] = QStringLiteral("◆観心本尊抄送状"); // the unit 14611 starts a writing
    systemOrder[8] = QStringLiteral("聖愚問答抄下");     // no record of its own
    QStringList edition35 = stored;
    edition35[5] = QStringLiteral("◆開目抄下"); // the copy row's group starts here

    StartViews();
    EXPECT_EQ(HeadingTexts(), systemOrder);
    EXPECT_EQ(s.MokMarkOffCount, 1);
    Select(22, 0);
    EXPECT_EQ(HeadingTexts(), stored);
    Select(35, 0);
    EXPECT_EQ(HeadingTexts(), edition35);
    EXPECT_EQ(s.MokMarkOnCount, 1);

    // A re-listing (no change of edition) takes the marks away and puts them
    // back.
    s.Kn = 1;
    s.GkChanged = 0;
    ConvMok();
    EXPECT_EQ(HeadingTexts(), edition35);
    EXPECT_EQ(s.MokMarkOnCount, 1);

    Select(29, 0);
    EXPECT_EQ(HeadingTexts(), stored);
    EXPECT_EQ(s.MokMarkOnCount, 0);
    Select(0, 1);
    EXPECT_EQ(HeadingTexts(), systemOrder);
    Select(35, 1);
    EXPECT_EQ(HeadingTexts(), edition35);
    // What the quit does before it writes the writings' cache.
    Select(29, 0);
    EXPECT_EQ(HeadingTexts(), stored);
}

// The heading flags follow every change of the selection: after each build of
// the table of contents (a full one or a re-listing), one flag per position
// of DatOrder, set exactly where the unit's field 9 holds "◆".
TEST(Orders, HeadingFlagsFollowEverySelectionChange) {
    FillSmallCorpus();
    StartViews();
    CorpusStore& s = Store();
    const auto expectFlagsFollowMarks = [&](const std::string& when) {
        ASSERT_EQ(s.DatHeading.size(), static_cast<size_t>(s.DatOrderCount) + 1) << when;
        EXPECT_EQ(s.DatHeading[0], 0) << when;
        for (int p = 1; p <= s.DatOrderCount; ++p) {
            const bool marked = s.Dat(9, s.DatOrder(p)).contains(QChar(0x25C6));
            EXPECT_EQ(s.DatHeading[static_cast<size_t>(p)] != 0, marked) << when << " at " << p;
        }
    };
    // The position of a Dat row in the current order (0: none).
    const auto positionOf = [&](int row) {
        for (int p = 1; p <= s.DatOrderCount; ++p) {
            if (s.DatOrder(p) == row)
                return p;
        }
        return 0;
    };
    expectFlagsFollowMarks("start");
    // 開目抄下 (row 6) starts nothing in the system order...
    EXPECT_EQ(s.DatHeading[static_cast<size_t>(positionOf(6))], 0);

    struct Step {
        int gk;
        int kn;
        Categories categories;
    };
    const Step steps[] = {
        {22, 0, kAllCategories}, {22, 1, without({0, 2})}, {31, 0, kAllCategories},
        {35, 0, kAllCategories}, {35, 1, without({1, 3})}, {0, 1, kAllCategories},
        {0, 0, without({1})},    {29, 0, kAllCategories}, {0, 0, kAllCategories},
    };
    for (const Step& step : steps) {
        const std::string when = std::to_string(step.gk) + "/" + std::to_string(step.kn);
        Select(step.gk, step.kn, step.categories);
        expectFlagsFollowMarks(when);
        if (step.gk == 35 && step.categories == kAllCategories) {
            // ...but a listed group of its own in edition 35, which the build
            // marks.
            EXPECT_EQ(s.DatHeading[static_cast<size_t>(positionOf(6))], 1) << when;
        }
        // A re-listing (a category or a refine step) keeps them right.
        s.CSel = without({4});
        ConvMok2();
        expectFlagsFollowMarks(when + " re-listed");
    }
    EXPECT_EQ(s.DatHeading[static_cast<size_t>(positionOf(6))], 0);

    // A cell written between two flaggings is read again: a mark put in place
    // of a character (the same length), then the old text back, then a text
    // without any mark.
    for (int p : {1, 2, 5}) {
        const int row = s.DatOrder(p);
        const QString before = s.Dat(9, row);
        ASSERT_FALSE(before.isEmpty());
        QString marked = before;
        marked[marked.size() - 1] = QChar(0x25C6);
        s.Dat.set(9, row, marked);
        ConvMok2();
        expectFlagsFollowMarks("marked by hand at " + std::to_string(p));
        EXPECT_EQ(s.DatHeading[static_cast<size_t>(p)], 1);
        s.Dat.set(9, row, before);
        ConvMok2();
        expectFlagsFollowMarks("restored at " + std::to_string(p));
        s.Dat.set(9, row, QString(before).remove(QChar(0x25C6)));
        ConvMok2();
        EXPECT_EQ(s.DatHeading[static_cast<size_t>(p)], 0) << p;
        s.Dat.set(9, row, before);
    }
    ConvMok2();
    expectFlagsFollowMarks("after the edits");

    // A new unit order has no flags until its table of contents is built.
    s.Gk = 22;
    ConvDat2();
    EXPECT_EQ(s.DatHeading.size(), 1u);
}

// In the system's own order a heading without a record loses its mark when it
// belongs to 聖愚問答抄 or to 御義口伝; any other keeps it.
TEST(Orders, InTheSystemOrderOnlyTheTwoNamedWritingsLoseTheirMark) {
    FillSmallCorpus();
    CorpusStore& s = Store();
    s.Dat.set(9, 9, QStringLiteral("◆御義口伝下"));   // unit 3003, no record of its own
    s.Dat.set(9, 6, QStringLiteral("◆開目抄別記")); // unit 2003, no record either
    StartViews();
    EXPECT_EQ(s.Dat(9, 9), QStringLiteral("御義口伝下"));
    EXPECT_EQ(s.Dat(9, 6), QStringLiteral("◆開目抄別記"));
    EXPECT_EQ(s.MokMarkOffCount, 1);
    // Another edition gives the mark back.
    Select(22, 0);
    EXPECT_EQ(s.Dat(9, 9), QStringLiteral("◆御義口伝下"));
}

TEST(Orders, ReListingWithRefineCounters) {
    FillSmallCorpus();
    StartViews();
    CorpusStore& s = Store();
    s.Mok.set(41, 4, QStringLiteral("-1"));
    ConvMok2();
    EXPECT_EQ(ContentsRows(), (std::vector<int>{1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(s.MokListTotal, 7); // unchanged by a re-listing
    s.Kn = 1;
    s.CSel = without({2});
    ConvMok2();
    EXPECT_EQ(ContentsRows(), (std::vector<int>{1, 2, 6, 5, 7}));
    // The full build lists by category only; the refine counters are the
    // main window's to replay.
    s.Kn = 0;
    s.CSel = kAllCategories;
    s.GkChanged = 0;
    ConvMok();
    EXPECT_EQ(ContentsRows(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));

    // In edition 22 the cross-reference rows are kept by re-listings.
    Select(22, 0);
    s.Kn = 1;
    ConvMok2();
    EXPECT_EQ(ContentsRows(), (std::vector<int>{11, 1, 3, 10, 2, 5, 9}));
    EXPECT_EQ(s.MokItemCount, 11);
}

// The dating fill-in reads the unit after a record's first unit only when
// there is one: a record without a heading in the order (no position) or
// whose first unit is the last of the order keeps its empty dating.
TEST(Orders, DatingFillInNeedsAUnitAfterTheFirst) {
    FillSmallCorpus();
    CorpusStore& s = Store();
    s.Dat.set(9, 11, QStringLiteral("報恩抄")); // 報恩抄 starts nowhere now
    s.Mok.set(12, 4, QString());
    s.Mok.set(26, 4, QStringLiteral("1276.07.21"));
    StartViews();
    EXPECT_EQ(ContentsRows(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(s.Mok(1, 4), QString());
    EXPECT_EQ(s.Mok(12, 4), QString());
    EXPECT_EQ(s.Mok(26, 4), QStringLiteral("1276.07.21"));
    EXPECT_EQ(s.Mok(12, 2), QStringLiteral("文永九年")); // from the unit after 開目抄's first
    EXPECT_EQ(s.Mok(26, 2), QStringLiteral("1272.02"));
    // An empty dating is taken from the unit after the first, not from the
    // first: here the two differ.
    FillSmallCorpus(); // a new store: s refers to the old one
    CorpusStore& t = Store();
    t.Mok.set(12, 2, QString());
    t.Dat.set(20, 5, QStringLiteral("文永十年")); // 開目抄's second unit
    t.Dat.set(19, 5, QStringLiteral("1273.01"));
    StartViews();
    EXPECT_EQ(t.Mok(12, 2), QStringLiteral("文永十年"));
    EXPECT_EQ(t.Mok(26, 2), QStringLiteral("1273.01"));
}

TEST(Orders, RowsBeyondTheRecordsCapacityAreLeftOut) {
    FillSmallCorpus();
    CorpusStore& s = Store();
    // Records up to the last row the table of contents may use.
    const int last = Def(TableId::Mok).lastRecordRow;
    for (int r = 10; r <= last; ++r) {
        s.Mok.set(0, r, NumText(r));
        s.Mok.set(3, r, QStringLiteral("F%1").arg(r));
        s.Mok.set(4, r, QStringLiteral("F%1").arg(r));
    }
    s.MokItemCount = s.MokItemCount0 = last;
    s.Mok.set(10, last + 1, QStringLiteral("scratch")); // the records window's row
    StartViews();

    ContentsBuildReport report = Select(22, 0);
    EXPECT_EQ(report.rowsNotAdded, 2); // 聖愚問答抄下 and 断簡
    EXPECT_EQ(s.MokItemCount, last);
    EXPECT_EQ(ContentsRows(), (std::vector<int>{1, 3, 2, 5, 4, 9}));
    EXPECT_EQ(
        ContentsBuildMessage(report),
        QStringLiteral(
            "目次の行が上限（1049 行）に達したため、2 件の項目を目次に加えられませんでした。"));

    // Edition 35: no room for the copy; the record takes the earlier group.
    report = Select(35, 0);
    EXPECT_EQ(report.rowsNotAdded, 1);
    EXPECT_EQ(s.Mok(1, 2), QStringLiteral("8"));
    EXPECT_EQ(s.Mok(10, last + 1), QStringLiteral("scratch"));
    EXPECT_EQ(ContentsBuildMessage(ContentsBuildReport{}), QString());
}

TEST(Orders, GroupsWithoutANumberAreSkipped) {
    FillSmallCorpus();
    CorpusStore& s = Store();
    // Nothing after the blank to group by ("付録 ", "付録 X").
    s.Dat.set(4, 20, QStringLiteral("付録 "));
    s.Dat.set(4, 21, QStringLiteral("付録 X"));
    StartViews();
    const ContentsBuildReport report = Select(35, 0);
    EXPECT_EQ(report.unmatchedGroups, 2);
    EXPECT_EQ(ContentsRows(), (std::vector<int>{1, 3, 2, 5, 4, 7, 9, 10}));
}

// The groups are kept with the edition's order between builds: a number
// changed meanwhile, or an order that is not the stored one, groups afresh.
TEST(Orders, GroupsFollowAChangedNumberAndAnOrderOfTheirOwn) {
    FillSmallCorpus();
    CorpusStore& s = Store();
    StartViews();
    ASSERT_EQ(Select(35, 0).unmatchedGroups, 1);
    const std::vector<int> before = ContentsRows();
    Select(0, 0);
    s.Dat.set(4, 20, QStringLiteral("付録 "));
    s.Dat.set(4, 21, QStringLiteral("付録 X"));
    ContentsBuildReport report = Select(35, 0);
    EXPECT_EQ(report.unmatchedGroups, 2);
    EXPECT_EQ(ContentsRows(), (std::vector<int>{1, 3, 2, 5, 4, 7, 9, 10}));

    // An order that is not the stored one: without its last unit (row 6,
    // whose group makes the copy row), no copy is made. The stored order
    // brings it back.
    s.Dat.set(4, 20, QStringLiteral("108"));
    s.Dat.set(4, 21, QStringLiteral("108"));
    ConvDat2();
    ASSERT_EQ(s.DatOrder(s.DatOrderCount), 6);
    s.DatOrder.set(s.DatOrderCount, 0);
    --s.DatOrderCount;
    s.GkChanged = 1;
    EXPECT_EQ(ConvMok().unmatchedGroups, 1);
    EXPECT_EQ(s.MokItemCount, 9);
    EXPECT_EQ(s.Mok(1, 2), QStringLiteral("8"));
    Select(0, 0);
    EXPECT_EQ(Select(35, 0).unmatchedGroups, 1);
    EXPECT_EQ(s.MokItemCount, 10);
    EXPECT_EQ(ContentsRows(), before);
}

// A group that names no record is left out and told, as rows left out at the
// capacity are.
TEST(Orders, AGroupWithoutARecordIsTold) {
    FillSmallCorpus();
    StartViews();
    ContentsBuildReport report = Select(35, 0); // the group of 断簡, "108"
    ASSERT_EQ(report.unmatchedGroups, 1);
    EXPECT_EQ(ContentsBuildMessage(report),
              QStringLiteral("「集成」の本文のうち 1 組は、番号に当たる項目が目次に無いため、"
                             "目次に加えられませんでした。"));
    report.rowsNotAdded = 2;
    EXPECT_EQ(ContentsBuildMessage(report),
              QStringLiteral("目次の行が上限（1049 行）に達したため、2 件の項目を目次に加えられませんでした。\n"
                             "「集成」の本文のうち 1 組は、番号に当たる項目が目次に無いため、"
                             "目次に加えられませんでした。"));
    // Edition 31 has no such group here: nothing to tell.
    EXPECT_EQ(ContentsBuildMessage(Select(31, 0)), QString());
}

TEST(Orders, DocumentsIndex) {
    FillSmallCorpus();
    StartViews();
    CorpusStore& s = Store();
    // Line 3 has an empty field 11 and is in no order.
    EXPECT_EQ(viewRows(s.SDatOrder, s.SDatOrderCount), (std::vector<int>{1, 2, 4, 5, 6, 7}));
    // The lines that start a document, flagged per position of the order.
    EXPECT_EQ(s.SDatHeading, (std::vector<quint8>{0, 1, 0, 1, 0, 1, 0}));
    // Each document starts at the position of its "◆" line.
    EXPECT_EQ(s.SMok(1, 1), QStringLiteral("1"));
    EXPECT_EQ(s.SMok(1, 2), QStringLiteral("3"));
    EXPECT_EQ(s.SMok(1, 3), QStringLiteral("5"));
    EXPECT_EQ(s.SMok(1, 4), QString());
    // Document 3 is refined away.
    EXPECT_EQ(viewRows(s.SMokList, s.SMokListCount), (std::vector<int>{1, 2, 4}));
    s.SKn = 1;
    ConvSMok();
    EXPECT_EQ(viewRows(s.SMokList, s.SMokListCount), (std::vector<int>{4, 2, 1}));
    s.SMok.set(12, 3, QStringLiteral("0"));
    ConvSMok();
    EXPECT_EQ(viewRows(s.SMokList, s.SMokListCount), (std::vector<int>{4, 2, 3, 1}));
}

TEST(Orders, QuicksortSortsByCodeUnit) {
    QRandomGenerator random(7);
    for (int n : {0, 1, 2, 3, 10, 257, 3000}) {
        SortArray arr(static_cast<size_t>(n) + 1);
        for (int i = 1; i <= n; ++i) {
            // Few distinct leading parts, as the sort keys have, then the row.
            const QString lead = QString::number(random.bounded(5)).repeated(random.bounded(3));
            arr[static_cast<size_t>(i)] = {i, lead + QString::number(i).rightJustified(5, u'0')};
        }
        SortArray expected = arr;
        std::sort(expected.begin() + 1, expected.end(),
                  [](const SortItem& a, const SortItem& b) { return a.key < b.key; });
        クイックソート(arr, 1, n);
        for (int i = 1; i <= n; ++i)
            ASSERT_EQ(arr[static_cast<size_t>(i)].payload, expected[static_cast<size_t>(i)].payload)
                << n << " " << i;
    }
    // Only lo..hi moves; a range past the array is cut to it.
    SortArray arr{
        {0, {}}, {1, QStringLiteral("c")}, {2, QStringLiteral("b")}, {3, QStringLiteral("a")}};
    クイックソート(arr, 2, 3);
    EXPECT_EQ(arr[1].payload, 1);
    EXPECT_EQ(arr[2].payload, 3);
    クイックソート(arr, 1, 99);
    EXPECT_EQ(arr[1].payload, 3);
    EXPECT_EQ(arr[3].payload, 1);
}

#include "text/ViewSide.h"

#include "store/Orders.h"
#include "store/Store.h"
#include "support/SmallCorpus.h"

#include <gtest/gtest.h>

using namespace tavelor;

// From a unit to the contents entry of its writing, on the small corpus in
// edition 35 (DatOrder: 1 2 3 | 7 8 9 10 | 4 5 | 13 14 15 | 11 12 | 16 17 |
// 18 19 | 20 21 | 6; contents: 1 3 2 5 4 7 9 and the copy row 10 for the
// group of row 6; the group of rows 20-21 has no entry).
TEST(GetGosNo, UnitToItsWritingsEntry) {
    test::FillSmallCorpus();
    test::StartViews();
    test::Select(35, 0);
    struct Case {
        qint32 p;
        qint32 entry;
    };
    const Case cases[] = {
        {1, 1},  {3, 1},  // a heading, and a unit after it
        {6, 0},  {7, 0},  // 聖愚問答抄下 keeps its mark but starts no entry here
        {8, 3},  {9, 3},  // 開目抄's first group
        {21, 8},          // its second group: the copy row's entry
        {12, 4},          // the unit 14611 within 観心本尊抄
        {19, 0}, {20, 0}, // 断簡: no entry
        {0, 0},  {-1, 0}, {22, 0}, {35001, 0}, // outside the view
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetGosNo(c.p), c.entry) << c.p;

    // A writing whose category is off has no entry.
    test::Select(35, 0, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0});
    EXPECT_EQ(GetGosNo(9), 0);
    EXPECT_EQ(GetGosNo(1), 1);
}

TEST(GetGosNo, BeforeTheFirstHeadingAndEntriesListedTwice) {
    ResetStore();
    CorpusStore& s = Store();
    const QString texts[] = {QStringLiteral("前書き"), QStringLiteral("◆一"), QStringLiteral("二"),
                             QStringLiteral("◆三")};
    for (int r = 1; r <= 4; ++r) {
        s.Dat.set(9, r, texts[r - 1]);
        s.DatOrder.set(r, r);
    }
    s.DatItemCount = s.DatOrderCount = 4;
    // Three entries; the first and the third start at position 2.
    const QString starts[] = {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("2.0")};
    for (int r = 1; r <= 3; ++r) {
        s.Mok.set(1, r, starts[r - 1]);
        s.MokList.set(r, r);
    }
    s.MokItemCount = s.MokListCount = 3;
    EXPECT_EQ(GetGosNo(1), 0); // no heading at or before it
    EXPECT_EQ(GetGosNo(2), 3); // the later of the two entries
    EXPECT_EQ(GetGosNo(3), 3);
    EXPECT_EQ(GetGosNo(4), 2);
}

// Documents: lines 1 2 | 4 5 | 6 7 in SDatOrder (line 3 is in no order);
// the index lists documents 1, 2 and 4 (3 is refined away).
TEST(GetSirNo, LineToItsDocumentsEntry) {
    test::FillSmallCorpus();
    test::StartViews();
    const qint32 expected[] = {0, 1, 1, 2, 2, 0, 0, 0};
    for (qint32 p = 0; p <= 7; ++p)
        EXPECT_EQ(GetSirNo(p), expected[p]) << p;
    EXPECT_EQ(GetSirNo(-3), 0);
}

// Finding a unit again by its system number answers as the walk of the
// order does: the first position whose unit holds the number, also when two
// rows hold it and after a number changed since the last search.
TEST(ViewSide, UnitPositionOfAnswersAsTheWalkOfTheOrder) {
    ResetStore();
    CorpusStore& s = Store();
    const QString numbers[] = {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300"),
                               QStringLiteral("200"), QString()};
    for (int r = 1; r <= 5; ++r)
        s.Dat.set(2, r, numbers[r - 1]);
    // The order: rows 3, 4, 1, 2; row 5 is not in it.
    const int order[] = {3, 4, 1, 2};
    for (int p = 1; p <= 4; ++p)
        s.DatOrder.set(p, order[p - 1]);
    s.DatItemCount = 5;
    s.DatOrderCount = 4;
    const ViewSide side = ViewSide::Writings();
    const auto walk = [&](const QString& sysNo) {
        for (qint32 p = 1; p <= side.orderCount(); ++p) {
            if (side.unitSysNo(p) == sysNo)
                return p;
        }
        return 0;
    };
    struct Case {
        QString sysNo;
        qint32 position;
    };
    const Case cases[] = {
        {QStringLiteral("300"), 1},
        {QStringLiteral("100"), 3},
        {QStringLiteral("200"), 2}, // rows 2 and 4: row 4 comes first
        {QStringLiteral("999"), 0},
        {QStringLiteral("20"), 0},
        {QString(), 0}, // only row 5 is empty, and it is not in the order
    };
    for (const Case& c : cases) {
        EXPECT_EQ(side.unitPositionOf(c.sysNo), c.position) << c.sysNo.toStdString();
        EXPECT_EQ(walk(c.sysNo), c.position) << c.sysNo.toStdString();
    }

    // A number changed since: the new one is found, the old one no more.
    s.Dat.set(2, 4, QStringLiteral("400"));
    EXPECT_EQ(side.unitPositionOf(QStringLiteral("200")), 4);
    EXPECT_EQ(side.unitPositionOf(QStringLiteral("400")), 2);
    s.Dat.set(2, 1, QString());
    EXPECT_EQ(side.unitPositionOf(QString()), 3);
    // The documents side has its own.
    s.SDat.set(2, 1, QStringLiteral("300"));
    s.SDatOrder.set(1, 1);
    s.SDatItemCount = s.SDatOrderCount = 1;
    EXPECT_EQ(ViewSide::Documents().unitPositionOf(QStringLiteral("300")), 1);
}

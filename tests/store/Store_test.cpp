/*
 * Checks the corpus store that Store() hands out: its empty state, its reset, the separate store a
 * thread can work in for a while, the bounds of its tables and views, and its fixed edition data
 * and defaults. The store is shared by the whole process and outlives a single test, so each test
 * calls ResetStore() first and does not depend on what ran before it. Tables hold text cells
 * addressed as (field, row), views hold integers under one index, and both refuse a write past
 * their capacity and answer an outside read with an empty value.
 */
#include "store/Store.h"

#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace tavelor;

TEST(Store, ANewStoreIsEmpty) {
    ResetStore();
    CorpusStore& s = Store();
    for (const TableDef& def : TableDefs()) {
        // Streamed into the expectations below so that a failure tells which table of the loop it
        // belongs to.
        const std::string code = QString::fromUtf16(def.code).toStdString();
        EXPECT_EQ(s.colMax(def.id), 0) << code;
        EXPECT_EQ(s.itemCount(def.id), 0) << code;
        const Table& t = s.table(def.id);
        EXPECT_EQ(t.rowsAllocated(), 0) << code;
        // Inside the capacity, at its last cell, and outside it: all "".
        EXPECT_TRUE(t(0, 0).isEmpty()) << code;
        // fields and rows count index 0 too, so the last cell is one less in each direction: for
        // Mok that is (52, 1050).
        EXPECT_TRUE(t(def.fields - 1, def.rows - 1).isEmpty()) << code;
        EXPECT_TRUE(t(def.fields, 1).isEmpty()) << code;
        EXPECT_TRUE(t(1, def.rows).isEmpty()) << code;
        EXPECT_TRUE(t(-1, -1).isEmpty()) << code;
        EXPECT_FALSE(t.loadIncomplete);
    }
    EXPECT_EQ(s.MokItemCount0, 0);
    EXPECT_EQ(s.DatOrderCount + s.MokListCount + s.MokListTotal + s.DicListCount + s.NenListCount +
                  s.SDatOrderCount + s.SMokListCount,
              0);
    EXPECT_EQ(s.DatOrder(1), 0);
    EXPECT_EQ(s.DataLoaded, (std::array<int, 11>{}));
    EXPECT_EQ(s.DatMemoDirty + s.HokMemoDirty + s.SDatMemoDirty + s.QuitFlag, 0);
}

TEST(Store, ResetGivesAFreshStore) {
    ResetStore();
    Store().Dat.set(8, 5, QStringLiteral("本文"));
    Store().DatItemCount = 5;
    Store().Gk = 22;
    ResetStore();
    EXPECT_TRUE(Store().Dat(8, 5).isEmpty());
    EXPECT_EQ(Store().DatItemCount, 0);
    EXPECT_EQ(Store().Gk, 0);
}

// A side store is its own thread's (the proof of a memo cache builds its
// export's table in one on a thread of its own while the window waits):
// meanwhile every other thread's Store() is the process's store, as it was;
// the side store starts empty with the process's DataPath and TestMode, and
// its thread is back in the process's store after it.
TEST(Store, ASideStoreIsItsOwnThreadsOnly) {
    ResetStore();
    CorpusStore& process = Store();
    process.DataPath = QStringLiteral("/data/");
    process.TestMode = 1;
    process.Dat.set(8, 1, QStringLiteral("本文"));
    process.DatItemCount = 1;
    // Two-way handshake: filled says the worker has written to its side store, looked says the
    // main thread has finished checking. Between the two both stores exist at once, which is the
    // state under test.
    std::promise<void> filled, looked;
    std::future<void> filledNow = filled.get_future(), lookedNow = looked.get_future();
    const CorpusStore* side = nullptr;
    const CorpusStore* after = nullptr;
    QString sideData, sideText;
    int sideTestMode = 0;
    std::thread worker([&] {
        {
            // The inner block ends this scope before the thread does, so that the Store() call
            // after it shows the switch back.
            SideStore scope;
            CorpusStore& s = Store();
            side = &s;
            sideData = s.DataPath;
            sideTestMode = s.TestMode;
            // Read before the worker writes the same cell, to show that the process's text was not
            // carried over.
            sideText = s.Dat(8, 1);
            s.Dat.set(8, 1, QStringLiteral("別の本文"));
            s.DatItemCount = 7;
            filled.set_value();
            lookedNow.wait();
        }
        after = &Store();
    });
    filledNow.wait();
    EXPECT_EQ(&Store(), &process);
    EXPECT_EQ(Store().Dat(8, 1), QStringLiteral("本文"));
    EXPECT_EQ(Store().DatItemCount, 1);
    // Must come before join(): the worker waits for it, and joining first would block both threads
    // for good.
    looked.set_value();
    worker.join();
    // The worker's results are plain variables, read only once join() has ordered its writes
    // before these reads. The side pointer is just compared, as its scope has ended.
    EXPECT_NE(side, &process);
    EXPECT_EQ(sideData, QStringLiteral("/data/"));
    EXPECT_EQ(sideTestMode, 1);
    EXPECT_TRUE(sideText.isEmpty());
    EXPECT_EQ(after, &process);
    EXPECT_EQ(Store().Dat(8, 1), QStringLiteral("本文"));
    ResetStore();
}

TEST(Store, CellsAreWrittenWithinTheCapacityOnly) {
    ResetStore();
    Table& mok = Store().Mok;
    EXPECT_TRUE(mok.set(52, 1050, QStringLiteral("scratch")));
    EXPECT_EQ(mok(52, 1050), QStringLiteral("scratch"));
    EXPECT_TRUE(mok(52, 1049).isEmpty());
    EXPECT_FALSE(mok.set(53, 1, QStringLiteral("x")));   // past the last field
    EXPECT_FALSE(mok.set(1, 1051, QStringLiteral("x"))); // past the last row
    EXPECT_FALSE(mok.set(-1, 1, QStringLiteral("x")));
    EXPECT_TRUE(mok(1, 1051).isEmpty());
    // Row 1050 needs 1051 rows because row 0 counts, and the refused write to row 1051 has not
    // enlarged the table.
    EXPECT_EQ(mok.rowsAllocated(), 1051);

    // A cell copied into a row the table has no room for yet: the growth
    // moves the cells, the copy keeps its text.
    ResetStore();
    Table& records = Store().Mok;
    ASSERT_TRUE(records.set(10, 3, QStringLiteral("雪中御返事")));
    // Guards the next step: with all rows already allocated, the write to row 1050 would not grow
    // the table and the copy would prove nothing.
    ASSERT_LT(records.rowsAllocated(), 1051);
    EXPECT_TRUE(records.set(10, 1050, records(10, 3)));
    EXPECT_EQ(records(10, 1050), QStringLiteral("雪中御返事"));

    Table& dat = Store().Dat;
    EXPECT_TRUE(dat.set(22, 3, QStringLiteral("524.1")));
    EXPECT_DOUBLE_EQ(dat.num(22, 3), 524.1);
    // The same text read as an integer loses its fraction, and an empty cell reads as 0.
    EXPECT_EQ(dat.intAt(22, 3), 524);
    EXPECT_EQ(dat.intAt(22, 4), 0);
    EXPECT_FALSE(dat.ensureRows(35002));
    EXPECT_TRUE(dat.ensureRows(35001));
}

TEST(Store, ViewsHaveTheirCapacityAndReadZeroOutsideIt) {
    ResetStore();
    CorpusStore& s = Store();
    // A view's capacity is its highest valid index, unlike a table's rows, which is one past it.
    // MokList takes index 1500, refuses 1501 and reads 0 there.
    struct Case {
        View* view;
        int capacity;
    };
    const Case cases[] = {{&s.MokList, 1500},  {&s.DatOrder, 35000}, {&s.DicList, 40000},
                          {&s.DicYomi, 40000}, {&s.NenList, 7200},   {&s.SDatOrder, 38000},
                          {&s.SMokList, 950}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.view->capacity(), c.capacity);
        EXPECT_TRUE(c.view->set(c.capacity, 7));
        EXPECT_EQ((*c.view)(c.capacity), 7);
        EXPECT_FALSE(c.view->set(c.capacity + 1, 7));
        EXPECT_EQ((*c.view)(c.capacity + 1), 0);
        EXPECT_EQ((*c.view)(-1), 0);
    }
}

TEST(Store, EditionAndScopeTablesAndSettingDefaults) {
    ResetStore();
    const CorpusStore& s = Store();
    EXPECT_EQ(s.GkName[0], QStringLiteral("ｼｽﾃﾑ"));
    EXPECT_EQ(s.GkName[22], QStringLiteral("定本"));
    EXPECT_EQ(s.GkName[35], QStringLiteral("集成"));
    // Number 30 is a gap in the editions: its name is empty, its column is 0 and FindEdition gives
    // null.
    EXPECT_TRUE(s.GkName[30].isEmpty());
    EXPECT_EQ(s.GkMokCol[22], 42);
    EXPECT_EQ(s.GkMokCol[31], 50);
    EXPECT_EQ(s.GkMokCol[30], 0);
    EXPECT_EQ(s.SrkCol, (std::array<int, 12>{8, 15, 10, 11, 12, 13, 50, 51, 48, 49, 52, 9}));
    // Fatal on failure, because the next line dereferences the result.
    ASSERT_NE(FindEdition(29), nullptr);
    EXPECT_EQ(FindEdition(29)->orderField, 45);
    // 0 is an edition number like the others, not a mark for none.
    EXPECT_EQ(FindEdition(0)->orderField, 1);
    EXPECT_EQ(FindEdition(30), nullptr);

    EXPECT_EQ(s.AutoDiv, QStringLiteral("1"));
    EXPECT_EQ(s.Itaiji, QStringLiteral("1"));
    EXPECT_EQ(s.Helper, QStringLiteral("1"));
    EXPECT_EQ(s.Gcm1, QStringLiteral("0"));
    EXPECT_EQ(s.GmL1, 16);
    EXPECT_EQ(s.SmL2, 18);
}

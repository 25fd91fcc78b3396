/*
 * Runs the refreshes ConvGos (writings) and ConvSir (documents) against fake windows and checks
 * where the windows end up and which calls they received. A window keeps its position together
 * with the serial found there; after the lists are rebuilt, it is expected where that serial now
 * stands, or at a fallback if the serial is gone. The helpers read serials from the current views
 * in the shared Store(), so windows are set up before an edition or selection changes, and the
 * refresh follows. The log notes the position at each call, so an expected list shows both the
 * order of calls and the moment a window moves.
 */
#include "store/Store.h"
#include "support/FakeWindows.h"
#include "support/SmallCorpus.h"
#include "text/Openers.h"
#include "text/Refresh.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

// The small corpus at start (system order):
//   MokList 1..7 = records 1001, 2001, 3001, 4001, 5001, 14611, 6001; DatOrder
//   1..21 in row order. In edition 22 the writing 6001 (units 16, 17) is
//   missing: MokList 1001, 3001, 3003, 2001, 5001, 4001, 7001, 8001; unit 2002
//   stands at 9 in the writing at 4. Edition 31 lists nothing.
//   SMokList 1..3 = documents 50001 (first line 1), 50004 (3), 59999 (none);
//   SDatOrder 1..6 = lines 50001, 50002, 50004, 50005, 50006, 50007.

namespace {

class Refresh : public ::testing::Test {
protected:
    // Runs before each test body, so the helpers below can already read MokList, DatOrder and
    // their S counterparts when a window is added.
    void SetUp() override {
        FillSmallCorpus();
        StartViews();
    }

    // A viewer showing the unit at DatOrder (or SDatOrder) position lpos of
    // the entry mpos, as it keeps them.
    FakePagedViewer* viewer(WindowKind kind, int mpos, int lpos) {
        // The serials are looked up through the view, not taken from the position: for Form2 at
        // (7, 17), MokList(7) leads to writing 6001 and DatOrder(17) to unit 6002. A kind other
        // than Form2 reads the S tables. Call it before the views are rebuilt, or the serials
        // would belong to the new order.
        auto* v = world.add<FakePagedViewer>(kind);
        const CorpusStore& s = Store();
        const bool writings = kind == WindowKind::Form2;
        v->Mpos = mpos;
        v->Lpos = lpos;
        v->OldMsys = writings ? s.Mok(3, s.MokList(mpos)) : s.SMok(3, s.SMokList(mpos));
        v->OldLsys = writings ? s.Dat(2, s.DatOrder(lpos)) : s.SDat(2, s.SDatOrder(lpos));
        return v;
    }
    // Gives a list window its position and the matching entry serial; there is no unit position
    // here. Returning the concrete type lets a test go on to set members such as Resize on the
    // same pointer.
    template <class W> W* list(W* w, int mpos) {
        const CorpusStore& s = Store();
        w->Mpos = mpos;
        w->OldMsys = w->kind() == WindowKind::Form15 ? s.SMok(3, s.SMokList(mpos))
                                                     : s.Mok(3, s.MokList(mpos));
        return w;
    }
    // Changes the edition number and raises the flag, but rebuilds nothing: until ConvGos runs,
    // the views and the windows still hold the old order.
    static void switchEdition(int gk) {
        Store().Gk = gk;
        Store().GkChanged = 1;
    }

    // A fixture object is created per test, so windows and log entries from one test do not reach
    // the next.
    FakeWorld world;
};

// Chronology rows with these serials (field 2); NenList shows them all.
void FillChronology(std::initializer_list<int> serials) {
    // Rows and list positions both start at 1, so {10, 20, 30} fills rows 1 to 3, and NenList maps
    // each position to the row of the same number.
    CorpusStore& s = Store();
    int row = 0;
    for (int serial : serials) {
        ++row;
        s.Nen.set(0, row, QString::number(row));
        s.Nen.set(2, row, QString::number(serial));
        s.NenList.set(row, row);
    }
    s.NenItemCount = row;
    s.NenListCount = row;
}

// Replaces the view alone; the rows in Nen and NenItemCount stay. Clearing first keeps a shorter
// list from leaving old entries behind, and an empty list gives a count of 0.
void ShowChronologyRows(std::initializer_list<int> rows) {
    CorpusStore& s = Store();
    s.NenList.clear();
    int i = 0;
    for (int row : rows)
        s.NenList.set(++i, row);
    s.NenListCount = i;
}

} // namespace

// In edition 22, 5001 is still fifth, 4001 moves from 4 to 6, and unit 2002 goes from (2, 5) to
// (4, 9). Unit 6002 is gone, so its viewer falls back to (1, 1). The whole log is compared, so a
// call to the documents viewer or the sutra window would fail the test too.
TEST_F(Refresh, AnEditionSwitchBringsEveryWritingsWindowBackToItsItem) {
    auto* main = list(world.add<FakeList>(WindowKind::Form9), 5); // 5001
    auto* records = list(world.add<FakeRecords>(), 4);            // 4001
    auto* kept = viewer(WindowKind::Form2, 2, 5);                 // unit 2002
    auto* lost = viewer(WindowKind::Form2, 7, 17);                // unit 6002, not in 22
    auto* dictionary = world.add<FakeDictionary>();
    auto* documents = viewer(WindowKind::Form16, 1, 2);
    auto* sutra = world.add<FakeSutra>();

    switchEdition(22);
    const ContentsBuildReport report = ConvGos();

    EXPECT_EQ(ContentsBuildMessage(report), QString());
    EXPECT_EQ(Store().GkChanged, 0);
    EXPECT_EQ(world.log.entries(), (QStringList{
                                       main->name() + QStringLiteral(" GetBack Mpos=5"),
                                       main->name() + QStringLiteral(" Hyouji Mpos=5"),
                                       main->name() + QStringLiteral(" ClevWrite Mpos=5"),
                                       main->name() + QStringLiteral(" Hyouji2 Mpos=5"),
                                       records->name() + QStringLiteral(" Hyouji Mpos=6"),
                                       records->name() + QStringLiteral(" ClevWrite Mpos=6"),
                                       kept->name() + QStringLiteral(" GetBack 0 Mpos=2 Lpos=5"),
                                       kept->name() + QStringLiteral(" Hyouji Mpos=4 Lpos=9"),
                                       kept->name() + QStringLiteral(" ClevWrite Mpos=4 Lpos=9"),
                                       lost->name() + QStringLiteral(" GetBack 0 Mpos=7 Lpos=17"),
                                       lost->name() + QStringLiteral(" Hyouji Mpos=1 Lpos=1"),
                                       lost->name() + QStringLiteral(" ClevWrite Mpos=1 Lpos=1"),
                                       dictionary->name() + QStringLiteral(" Hyouji Dpos=0"),
                                   }));
    // The stored serials must match the new positions, because the next refresh starts from them:
    // the lost viewer now follows 1001, no longer 6002.
    EXPECT_EQ(main->OldMsys, QStringLiteral("5001"));
    EXPECT_EQ(records->OldMsys, QStringLiteral("4001"));
    EXPECT_EQ(kept->OldLsys, QStringLiteral("2002"));
    EXPECT_EQ(lost->OldLsys, QStringLiteral("1001"));
    EXPECT_EQ(documents->Lpos, 2);
    EXPECT_EQ(sutra->Lpos, 0);
}

// Without an edition change the main window gets no GetBack. The records window runs its search
// after it has moved, so Kensaku is logged at Mpos=1; a Form2 viewer replays its search while
// still at the old position.
TEST_F(Refresh, ACategorySwitchedOffPutsTheRecordsWindowOnTheFirstEntry) {
    auto* main = list(world.add<FakeList>(WindowKind::Form9), 2);
    main->box = QStringLiteral("  ");                  // blanks only: no search
    auto* records = list(world.add<FakeRecords>(), 4); // 報恩抄, category 3
    records->Resize = 1;                               // a layout pass runs: no redisplay
    records->box = QStringLiteral("報恩");

    Store().CSel[3] = 0;
    ConvGos(); // the edition stays: the contents alone are listed again

    EXPECT_EQ(world.log.entries(), (QStringList{
                                       main->name() + QStringLiteral(" Hyouji Mpos=2"),
                                       main->name() + QStringLiteral(" ClevWrite Mpos=2"),
                                       main->name() + QStringLiteral(" Hyouji2 Mpos=2"),
                                       records->name() + QStringLiteral(" ClevWrite Mpos=1"),
                                       records->name() + QStringLiteral(" Kensaku 0 Mpos=1"),
                                   }));
    EXPECT_EQ(records->OldMsys, QStringLiteral("1001"));
}

// The scratch position lies outside the listed entries and must survive the rebuild. Edition 22
// lists 4001 at 6, so a lookup by serial would pull the window away from 1050 to the ordinary
// entry.
TEST_F(Refresh, TheScratchRecordStaysInItsWindow) {
    CorpusStore& s = Store();
    for (int f = 0; f <= 52; ++f)
        s.Mok.set(f, kRecordsScratchPosition, s.Mok(f, 4));
    // Maps the scratch position to itself, so that reading through MokList reaches the copied row,
    // as it does for a listed entry.
    s.MokList.set(kRecordsScratchPosition, kRecordsScratchPosition);
    auto* scratch = world.add<FakeRecords>();
    scratch->Mpos = kRecordsScratchPosition;
    scratch->OldMsys = QStringLiteral("4001");
    auto* busy = world.add<FakeRecords>();
    busy->Mpos = kRecordsScratchPosition;
    busy->Resize = 1; // a layout pass runs: no redisplay

    switchEdition(22);
    ConvGos();
    EXPECT_EQ(world.log.of(scratch->name()),
              (QStringList{QStringLiteral("Hyouji Mpos=1050"), QStringLiteral("ClevWrite Mpos=1050")}));
    EXPECT_EQ(world.log.of(busy->name()), QStringList{QStringLiteral("ClevWrite Mpos=1050")});
    EXPECT_EQ(s.MokList(kRecordsScratchPosition), kRecordsScratchPosition);
    EXPECT_EQ(s.Mok(3, kRecordsScratchPosition), QStringLiteral("4001"));
}

// The search is replayed at the old place (3, 9), and the move to (1, 1) comes afterwards. Since
// 3003 leads to no entry in edition 35, the fallback is the first writing and not a neighbouring
// one.
TEST_F(Refresh, AViewerWithASearchReplaysItBeforeItIsRepositioned) {
    auto* v = viewer(WindowKind::Form2, 3, 9); // unit 3003, whose heading has no record of its own
    v->box = QStringLiteral("夫れ");
    switchEdition(35); // there 3003 opens a group that no entry starts
    ConvGos();
    EXPECT_EQ(world.log.of(v->name()),
              (QStringList{QStringLiteral("GetBack 0 Mpos=3 Lpos=9"),
                           QStringLiteral("Kensaku 0 split=0 Mpos=3 Lpos=9"),
                           QStringLiteral("Hyouji Mpos=1 Lpos=1"),
                           QStringLiteral("ClevWrite Mpos=1 Lpos=1")}));
    EXPECT_EQ(v->OldLsys, QStringLiteral("1001"));
}

TEST_F(Refresh, AnEmptyTableOfContentsPutsEveryWindowOnPositionZero) {
    auto* main = list(world.add<FakeList>(WindowKind::Form9), 5);
    auto* records = list(world.add<FakeRecords>(), 3);
    auto* v = viewer(WindowKind::Form2, 7, 17);

    switchEdition(31);
    ConvGos(); // the fakes check every position against the empty views
    // Stops here if edition 31 lists something, since the zero positions below hold only for an
    // empty list.
    ASSERT_EQ(Store().MokListCount, 0);
    EXPECT_EQ(main->Mpos, 0);
    EXPECT_EQ(records->Mpos, 0);
    EXPECT_EQ(world.log.of(v->name()), (QStringList{QStringLiteral("GetBack 0 Mpos=7 Lpos=17"),
                                                    QStringLiteral("Hyouji Mpos=0 Lpos=0"),
                                                    QStringLiteral("ClevWrite Mpos=0 Lpos=0")}));
    EXPECT_EQ(v->OldMsys, QStringLiteral("0"));
    EXPECT_EQ(v->OldLsys, QStringLiteral("0"));

    // Back to a listing edition: the first writing.
    switchEdition(0);
    // The empty listing replaced the viewer's serials with "0", so nothing leads back to 6001 and
    // 6002. It therefore opens at (1, 1) instead of returning to (7, 17).
    ConvGos();
    EXPECT_EQ(main->Mpos, 1);
    EXPECT_EQ(records->Mpos, 1);
    EXPECT_EQ(v->Mpos, 1);
    EXPECT_EQ(v->Lpos, 1);
}

// The result is a position in NenList, not a row number. With rows {1, 3} the serials are 10 and
// 30; for 20 the first larger one is at position 2, so the answer is 1. With rows {2, 3} and
// serial 10, the first larger one is already at position 1 and nothing precedes it, so the answer
// stays 1.
TEST_F(Refresh, TheChronologyFindsItsRowAgainByItsSerial) {
    FillChronology({10, 20, 30});
    const struct {
        std::initializer_list<int> rows; // NenList after the sort
        int nno;
        qint32 npos;
    } cases[] = {
        {{1, 2, 3}, 20, 2},              // exact
        {{1, 3}, 20, 1},                 // between: the row before the first larger one
        {{1, 2, 3}, 5, 1},               // all larger: the first row
        {{1, 2, 3}, 35, 3},              // all smaller: the last row
        {{2, 3}, 10, 1},    {{}, 20, 0}, // nothing shown
    };
    for (const auto& c : cases) {
        ShowChronologyRows(c.rows);
        EXPECT_EQ(ChronologyPositionOf(c.nno), c.npos) << c.nno;
    }

    // In a refresh: its search is cleared, the list rebuilt, then positioned.
    ShowChronologyRows({1, 2, 3});
    // The sort hook drops row 3 during the refresh, leaving serials 10 and 20. Serial 30 is then
    // larger than both, so the window takes the last position, 2. Hyouji and ClevWrite still log
    // the old 3; the new position shows from Hyouji2 on.
    auto* chronology = world.add<FakeChronology>();
    chronology->Npos = 3;
    chronology->Nno = 30;
    chronology->box = QStringLiteral("地震");
    chronology->sort = [] { ShowChronologyRows({1, 2}); };
    ConvGos();
    EXPECT_EQ(world.log.of(chronology->name()),
              (QStringList{QStringLiteral("Kensaku 1 Npos=3"), QStringLiteral("NenSort Npos=3"),
                           QStringLiteral("Hyouji Npos=3"), QStringLiteral("ClevWrite Npos=3"),
                           QStringLiteral("Hyouji2 Npos=2"), QStringLiteral("ShowEdit Npos=2")}));
}

TEST_F(Refresh, TheDocumentsRefreshMovesTheIndexAndTheDocumentsViewers) {
    auto* index = list(world.add<FakeList>(WindowKind::Form15), 2); // 50004
    index->box = QStringLiteral("書状");
    auto* kept = viewer(WindowKind::Form16, 2, 4); // line 50005 of 50004
    auto* lost = viewer(WindowKind::Form16, 1, 2); // line 50002 of 50001
    auto* writings = viewer(WindowKind::Form2, 2, 5);
    auto* dictionary = world.add<FakeDictionary>();

    Store().SMok.set(12, 1, QStringLiteral("-1")); // 50001 refined away
    ConvSir();

    ASSERT_EQ(Store().SMokListCount, 2);
    EXPECT_EQ(world.log.entries(), (QStringList{
                                       index->name() + QStringLiteral(" Kensaku 0 Mpos=2"),
                                       index->name() + QStringLiteral(" Hyouji Mpos=1"),
                                       index->name() + QStringLiteral(" ClevWrite Mpos=1"),
                                       kept->name() + QStringLiteral(" GetBack 0 Mpos=2 Lpos=4"),
                                       kept->name() + QStringLiteral(" Hyouji Mpos=1 Lpos=4"),
                                       kept->name() + QStringLiteral(" ClevWrite Mpos=1 Lpos=4"),
                                       lost->name() + QStringLiteral(" GetBack 0 Mpos=1 Lpos=2"),
                                       lost->name() + QStringLiteral(" Hyouji Mpos=1 Lpos=3"),
                                       lost->name() + QStringLiteral(" ClevWrite Mpos=1 Lpos=3"),
                                       dictionary->name() + QStringLiteral(" Hyouji Dpos=0"),
                                   }));
    EXPECT_EQ(index->OldMsys, QStringLiteral("50004"));
    EXPECT_EQ(lost->OldLsys, QStringLiteral("50004"));
    EXPECT_TRUE(world.log.of(writings->name()).isEmpty());
}

// The commit must be logged at the old position, ahead of GetBack, so that the memo is stored for
// the unit it was written on and not for the one the window moves to. Each refresh commits its own
// kind of viewer: ConvGos leaves the documents viewer and its open memo alone.
TEST_F(Refresh, AMemoBeingEditedIsStoredBeforeEitherViewerMoves) {
    auto* writings = viewer(WindowKind::Form2, 3, 9);
    auto* documents = viewer(WindowKind::Form16, 2, 4);
    writings->memoOpen = true;
    documents->memoOpen = true;

    switchEdition(35);
    ConvGos();
    EXPECT_EQ(world.log.of(writings->name()).mid(0, 2),
              (QStringList{QStringLiteral("commitPendingEdits Mpos=3 Lpos=9"),
                           QStringLiteral("GetBack 0 Mpos=3 Lpos=9")}));
    EXPECT_TRUE(world.log.of(documents->name()).isEmpty());

    ConvSir();
    EXPECT_EQ(world.log.of(documents->name()).mid(0, 2),
              (QStringList{QStringLiteral("commitPendingEdits Mpos=2 Lpos=4"),
                           QStringLiteral("GetBack 0 Mpos=2 Lpos=4")}));
}

// The first viewer's search closes the second one while it is still waiting for its turn, so the
// refresh has to notice the closing midway. The fake object itself outlives the unload, which is
// why its name can still be read afterwards.
TEST_F(Refresh, AWindowClosedDuringTheRefreshIsSkipped) {
    auto* first = viewer(WindowKind::Form2, 2, 5);
    auto* second = viewer(WindowKind::Form2, 3, 7);
    first->box = QStringLiteral("夫れ");
    first->onCall = [&](const QString& call) {
        if (call.startsWith(QLatin1String("Kensaku")))
            second->unloadWindow(); // the user closed it while the notice was up
    };
    switchEdition(22);
    ConvGos(); // the fake reports any call after its close
    EXPECT_EQ(world.log.of(second->name()), QStringList{QStringLiteral("unload Mpos=3 Lpos=7")});
}

// The inner ConvGos must not call GetBack on the main window again, or this callback would recurse
// without end; nested == 1 checks that. The viewer is shown at (4, 9) twice, as the outer refresh
// goes on after the inner one and finds unit 2002 at the same place.
TEST_F(Refresh, TheMainWindowsReplayMayRefreshAgainInsideTheRefresh) {
    auto* main = list(world.add<FakeList>(WindowKind::Form9), 5);
    auto* v = viewer(WindowKind::Form2, 2, 5);
    int nested = 0;
    main->onCall = [&](const QString& call) {
        if (call == QLatin1String("GetBack")) {
            ++nested;
            ConvGos(); // a refine step replayed: the selection is already applied
        }
    };
    switchEdition(22);
    ConvGos();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(world.log.of(v->name()).count(QStringLiteral("Hyouji Mpos=4 Lpos=9")), 2);
    EXPECT_EQ(main->Mpos, 5);
}

/*
 * Runs the functions that open, reuse or bring forward the program's windows, against a small
 * corpus and fake windows. A fake writes the calls it receives, with its position at that moment,
 * into the log of its FakeWorld, so comparing logs checks both the order of steps and where the
 * window stood. An opener typically picks a window to reuse or has one created, shows it, yields,
 * and then writes the search term, searches and moves to the position. SplitMode and OpenBusy are
 * globals shared by the openers: the first hands the search option to the search, the second keeps
 * a guarded opener from starting inside another. Both have to be 0 again when an opener is done,
 * even after an error.
 */
#include "store/Store.h"
#include "strings/Query.h"
#include "support/FakeNotices.h"
#include "support/FakeWindows.h"
#include "support/SmallCorpus.h"
#include "text/Openers.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tavelor;
using namespace tavelor::test;

// The small corpus at start (system order, every category but the last):
//   MokList 1..7: 立正安国論 (first unit 1), 開目抄 (4), 聖愚問答抄 (7),
//   報恩抄 (11), 観心本尊抄 (13), 観心本尊抄送状 (15), 撰時抄 (16);
//   DatOrder 1..21 (units 18..21 belong to no listed writing);
//   SMokList 1..3 (documents 1, 2, 4; first lines 1, 3, none), SDatOrder 1..6.

namespace {

// Gives each test a freshly filled corpus, views in their start state, cleared globals and a yield
// that is logged and can be hooked.
class Openers : public ::testing::Test {
protected:
    // The corpus is filled before StartViews, since the views list what the corpus holds. The two
    // globals are reset so that a failure in one test does not reach the next.
    void SetUp() override {
        FillSmallCorpus();
        StartViews();
        SplitMode = 0;
        OpenBusy = 0;
        // The yield is the point where an opener lets other events run. Here it leaves an entry in
        // the log, so its place among the window calls can be checked, and then runs whatever the
        // test put into duringYield.
        SetOpenerYield([this] {
            world.log.add(QStringLiteral("yield"));
            if (duringYield)
                duringYield();
        });
    }
    // Runs after every test of the fixture, so an opener that returns early without releasing the
    // guard is caught even where the test itself does not look.
    void TearDown() override { EXPECT_EQ(OpenBusy, 0) << "the guard was left set"; }

    // Returns the i-th window that an opener created; windows added by the test with add() are not
    // counted. The cast is unchecked, so T has to be the fake that belongs to the window's kind.
    // Null when fewer windows were created.
    template <class T> T* made(size_t i) {
        return i < world.created.size() ? static_cast<T*>(world.created[i]) : nullptr;
    }
    // Builds a log entry as the fake writes it: the window's name, a space, then the call with its
    // position.
    template <class T> static QString at(const T* w, const QString& call) {
        return w->name() + QLatin1Char(' ') + call;
    }

    // Tests that loop over cases declare a further FakeWorld inside the loop. While it lives, it
    // takes the windows that openers create, and each case starts without windows from the one
    // before.
    FakeWorld world;
    // Empty unless a test sets it; the yield is then only logged.
    std::function<void()> duringYield;
};

// Three sutra lines in two chapters.
void FillSutra() {
    CorpusStore& s = Store();
    const QString chapters[] = {QStringLiteral("序品第一"), QStringLiteral("序品第一"),
                                QStringLiteral("方便品第二")};
    for (int row = 1; row <= 3; ++row) {
        s.Hok.set(0, row, QString::number(row));
        s.Hok.set(9, row, chapters[row - 1]);
    }
    s.HokItemCount = 3;
}

// Chronology rows: serial (field 2), linked writing (20), linked document
// (23); NenList shows them all in this order.
struct NenRow {
    // The values are text, as the store keeps them. An empty writing and "0" both stand for a row
    // without a link.
    const char* serial;
    const char* writing;
    const char* document;
};
// Replaces the chronology from row 1 on. The list maps every row to itself, so the Npos of a
// window in these tests equals the place of the row in the initializer list.
void FillChronology(std::initializer_list<NenRow> rows) {
    CorpusStore& s = Store();
    int row = 0;
    for (const NenRow& r : rows) {
        ++row;
        s.Nen.set(0, row, QString::number(row));
        s.Nen.set(2, row, QString::fromUtf8(r.serial));
        s.Nen.set(20, row, QString::fromUtf8(r.writing));
        s.Nen.set(23, row, QString::fromUtf8(r.document));
        s.NenList.set(row, row);
    }
    // Both counts are set from the rows just written, so rows beyond them left by an earlier fill
    // are not part of the list.
    s.NenItemCount = row;
    s.NenListCount = row;
}

} // namespace

TEST(OpenerPositions, NumbersAndTextsByTheirLeadingNumber) {
    const struct {
        // An opener accepts a position as a number or as the text of a link. Leading blanks and
        // trailing letters are ignored, while text that does not begin with a number gives 0,
        // which the openers take as no position given. A negative number is passed on as it is.
        OpenerPosition position;
        qint32 value;
    } cases[] = {
        {OpenerPosition(12), 12},
        {OpenerPosition(QStringLiteral("12")), 12},
        {OpenerPosition(QStringLiteral(" 12abc")), 12},
        {OpenerPosition(QStringLiteral("D12")), 0},
        {OpenerPosition(QString()), 0},
        {OpenerPosition(QStringLiteral("-3")), -3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.position.value(), c.value);
}

TEST_F(Openers, ANewWritingsViewerIsSetUpBeforeItsFirstDisplayAndSearchedAfterTheYield) {
    QStringList seen;
    // The hook is installed when the window is created, before the opener calls it for the first
    // time, so the state at the very first display can be recorded.
    world.onCreate = [&](AppWindow* w) {
        static_cast<FakePagedViewer*>(w)->onCall = [&, w](const QString& call) {
            // The hook gets the bare call, without the position that the log adds, so a plain
            // comparison works and Hyouji2 is not caught by mistake.
            if (call == QLatin1String("Hyouji") || call == QLatin1String("show"))
                seen << call + QStringLiteral(" Muki1=%1 tag=%2 family=%3 busy=%4")
                                   .arg(static_cast<PagedViewerWindow*>(w)->Muki1)
                                   .arg(w->Parent, w->ParentForm)
                                   .arg(OpenBusy);
        };
    };
    // The guard has to be held across the yield, because that is when a second opener could start.
    duringYield = [] { EXPECT_EQ(OpenBusy, 1); };

    // Term only, no writing and no unit; the fourth argument is the search option and the fifth
    // ends up in Muki1.
    OpenGosyo(QStringLiteral("夫れ"), 0, 0, 1, 1, family::GosyoRoot);

    ASSERT_EQ(world.created.size(), 1u);
    auto* v = made<FakePagedViewer>(0);
    // The viewer appears at its start position first. The term goes into the box and is searched
    // only after the yield, and the search sees split=1 because SplitMode is still set at that
    // point.
    EXPECT_EQ(world.log.entries(), (QStringList{
                                       at(v, QStringLiteral("Hyouji Mpos=1 Lpos=1")),
                                       at(v, QStringLiteral("show Mpos=1 Lpos=1")),
                                       QStringLiteral("yield"),
                                       at(v, QStringLiteral("Combo1=夫れ Mpos=1 Lpos=1")),
                                       at(v, QStringLiteral("Kensaku 0 split=1 Mpos=1 Lpos=1")),
                                       at(v, QStringLiteral("CXL Mpos=1 Lpos=1")),
                                   }));
    // Muki1 and the tag are set before the first Hyouji, the family between Hyouji and show. The
    // root family that was passed in is stored as the plain family 御書.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Hyouji Muki1=1 tag=@本文 family= busy=1"),
                                 QStringLiteral("show Muki1=1 tag=@本文 family=御書 busy=1")}));
    EXPECT_TRUE(v->escapeCloses);
    // The search option holds for this one search; left set, it would change the next search in
    // any window.
    EXPECT_EQ(SplitMode, 0);
    EXPECT_EQ(OpenBusy, 0);
}

TEST_F(Openers, AWritingOrAUnitGivenAsNumberOrTextMovesTheViewerThere) {
    // A writing: its first unit.
    OpenGosyo(QString(), 4, 0, 0, 0, family::Gosyo);
    auto* v = made<FakePagedViewer>(0);
    ASSERT_NE(v, nullptr);
    // The viewer is displayed at its start position before it moves. Writing 4 begins at unit 11,
    // so Lpos becomes 11. Without a term there is neither a box entry nor a search.
    EXPECT_EQ(world.log.of(v->name()), (QStringList{QStringLiteral("Hyouji Mpos=1 Lpos=1"),
                                                    QStringLiteral("show Mpos=1 Lpos=1"),
                                                    QStringLiteral("Hyouji Mpos=4 Lpos=11"),
                                                    QStringLiteral("CXL Mpos=4 Lpos=11")}));
    EXPECT_EQ(v->Muki1, 0);

    // A unit, given as a link's text: the writing that holds it, after a
    // second yield, then the hit counter.
    world.log.clear();
    OpenGosyo(QString(), QString(), QStringLiteral("9"), 0, 0, family::Gosyo);
    ASSERT_EQ(world.created.size(), 2u);
    auto* u = made<FakePagedViewer>(1);
    // Writing 3 covers units 7 to 10, so unit 9 gives Mpos=3. The first viewer stands at unit 11
    // and is not reused. Hyouji2 follows Hyouji only when a unit was asked for.
    EXPECT_EQ(world.log.entries(),
              (QStringList{at(u, QStringLiteral("Hyouji Mpos=1 Lpos=1")),
                           at(u, QStringLiteral("show Mpos=1 Lpos=1")), QStringLiteral("yield"),
                           QStringLiteral("yield"), at(u, QStringLiteral("Hyouji Mpos=3 Lpos=9")),
                           at(u, QStringLiteral("Hyouji2 Mpos=3 Lpos=9")),
                           at(u, QStringLiteral("CXL Mpos=3 Lpos=9"))}));

    // A unit of no listed writing: no writing (0), inside the views.
    OpenGosyo(QString(), 0, 19, 0, 0, family::Gosyo);
    // Unit 19 lies within the 21 units of the order but in no listed writing. The viewer still
    // moves there, with Mpos 0 instead of the nearest writing.
    auto* w = made<FakePagedViewer>(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Mpos, 0);
    EXPECT_EQ(w->Lpos, 19);
}

TEST_F(Openers, TheWritingsViewerToReuseIsTheFirstThatPassesOneOfTheTests) {
    struct Case {
        const char16_t* term;
        int mpos;
        int lpos;
        int reused; // index of the window, -1 for a new one
    };
    const Case cases[] = {
        {u"abc", 0, 0, 1},   // same box (case and width folded), no unit given
        {u"abc", 0, 13, 1},  // same box and the unit it shows
        {u"abc", 0, 14, -1}, // same box, another unit
        {u"", 0, 17, 2},     // no term, the unit it shows
        {u"", 5, 0, 1},      // the writing it shows
        {u"xyz", 2, 0, 0},   // the writing it shows, whatever its box
        {u"法華", 7, 0, 0},  // the first in load order wins
        {u"", 0, 0, -1},     // nothing given: a new viewer
        {u"", 99, 0, -1},    // a writing outside the contents is not given
        {u"", 0, 500, -1},   // nor a unit outside the order
    };
    // The windows are tried in load order, and each is put to all the tests before the next one is
    // looked at. With 法華 and writing 7, the first window passes by its box, although the third
    // shows writing 7.
    for (const Case& c : cases) {
        // A new world for each case, so that a viewer created by one case cannot be matched in the
        // next.
        FakeWorld local;
        auto* a = local.add<FakePagedViewer>(WindowKind::Form2);
        auto* b = local.add<FakePagedViewer>(WindowKind::Form2);
        auto* d = local.add<FakePagedViewer>(WindowKind::Form2);
        a->box = QStringLiteral("法華");
        a->Mpos = 2;
        a->Lpos = 4;
        // Full-width letters, which the reuse test treats as equal to the half-width abc.
        b->box = QStringLiteral("ＡＢＣ");
        b->Mpos = 5;
        b->Lpos = 13;
        d->Mpos = 7;
        d->Lpos = 17;
        const FakePagedViewer* open[] = {a, b, d};
        const QString term = QString::fromUtf16(c.term);

        OpenGosyo(term, c.mpos, c.lpos, 0, 0, family::Gosyo);

        const std::string label =
            QStringLiteral("%1 %2 %3").arg(term).arg(c.mpos).arg(c.lpos).toStdString();
        // A negative index expects one new window. Otherwise nothing may be created, the chosen
        // window is restored first, and the other two receive no call at all.
        if (c.reused < 0) {
            EXPECT_EQ(local.created.size(), 1u) << label;
        } else {
            EXPECT_TRUE(local.created.empty()) << label;
            for (int i = 0; i < 3; ++i) {
                const QStringList calls = local.log.of(open[i]->name());
                if (i == c.reused)
                    EXPECT_TRUE(calls.value(0).startsWith(QLatin1String("restore"))) << label;
                else
                    EXPECT_TRUE(calls.isEmpty()) << label << " window " << i;
            }
        }
    }
}

// Two comparisons are at work: a folded one decides which window is reused, an exact one decides
// whether the box is rewritten and searched. ＡＢＣ and abc pass the first and differ in the second.
TEST_F(Openers, ATermThatDiffersOnlyInCaseOrWidthIsWrittenIntoTheBoxAndSearchedAgain) {
    auto* v = world.add<FakePagedViewer>(WindowKind::Form2);
    v->box = QStringLiteral("ＡＢＣ");
    v->Mpos = 5;
    v->Lpos = 13;
    OpenGosyo(QStringLiteral("abc"), 0, 0, 2, 0, family::Gosyo);
    EXPECT_EQ(world.log.of(v->name()),
              (QStringList{QStringLiteral("restore Mpos=5 Lpos=13"),
                           QStringLiteral("show Mpos=5 Lpos=13"),
                           QStringLiteral("Combo1=abc Mpos=5 Lpos=13"),
                           QStringLiteral("Kensaku 0 split=2 Mpos=5 Lpos=13"),
                           QStringLiteral("CXL Mpos=5 Lpos=13")}));

    // The very same text: no new search.
    world.log.clear();
    // The box now holds exactly abc, so passing search option 2 again does not start a search.
    OpenGosyo(QStringLiteral("abc"), 0, 0, 2, 0, family::Gosyo);
    EXPECT_EQ(world.log.of(v->name()), (QStringList{QStringLiteral("restore Mpos=5 Lpos=13"),
                                                    QStringLiteral("show Mpos=5 Lpos=13"),
                                                    QStringLiteral("CXL Mpos=5 Lpos=13")}));
    // The option is cleared even though no search used it up.
    EXPECT_EQ(SplitMode, 0);
}

TEST_F(Openers, OpeningTheSameWritingTwiceReusesTheViewerAndRestoresIt) {
    OpenGosyo(QString(), 3, 0, 0, 0, family::GosyoRoot);
    ASSERT_EQ(world.created.size(), 1u);
    auto* v = made<FakePagedViewer>(0);
    // Stands for a window the user has minimised; the opener has to bring it back to normal.
    v->normal = false; // minimised meanwhile
    world.log.clear();
    OpenGosyo(QString(), 3, 0, 0, 0, family::GosyoRoot);
    EXPECT_EQ(world.created.size(), 1u);
    EXPECT_TRUE(v->normal);
    // The viewer already stands on writing 3, whose first unit is 7, so no Hyouji redraws it.
    EXPECT_EQ(world.log.of(v->name()), (QStringList{QStringLiteral("restore Mpos=3 Lpos=7"),
                                                    QStringLiteral("show Mpos=3 Lpos=7"),
                                                    QStringLiteral("CXL Mpos=3 Lpos=7")}));
}

TEST_F(Openers, AnEmptyTableOfContentsLeavesTheWritingsOpenersWithoutEffect) {
    Select(31, 0); // this edition lists none of the small corpus's writings
    ASSERT_EQ(Store().MokListCount, 0);
    // Set beforehand so the check below proves that OpenGosyo clears the option even when it
    // returns without opening anything.
    SplitMode = 2;
    OpenGosyo(QStringLiteral("夫れ"), 1, 1, 2, 0, family::Gosyo);
    EXPECT_EQ(SplitMode, 0);
    OpenGosyoSiryo(QStringLiteral("夫れ"), 1, family::Gosyo);
    EXPECT_TRUE(world.created.empty());
    // The fixture's yield writes to this log too, so an empty log also means that no yield took
    // place.
    EXPECT_TRUE(world.log.entries().isEmpty());

    // The documents have a list of their own, which the selection above does not decide here; its
    // count is set to 0 directly.
    Store().SMokListCount = 0;
    OpenSiryo(QString(), 1, 0, 0, 0, family::Siryo);
    EXPECT_TRUE(world.created.empty());
}

TEST_F(Openers, AGuardedOpenerStartedDuringTheYieldOfAnotherReturnsAtOnce) {
    FillSutra();
    // Sutra lines and a chronology row are present, so when a second opener makes no window, the
    // guard is the reason and not missing data.
    FillChronology({{"10", "1001", "0"}});
    const struct {
        const char* name;
        std::function<void()> open;
        // Openers for the viewers, the records and the dictionary are guarded. The chronology
        // openers and the documents index are not, and run to their end inside another opener.
        bool blocked;
    } seconds[] = {
        {"OpenGosyo", [] { OpenGosyo(QStringLiteral("x"), 2, 0, 1, 0, family::Gosyo); }, true},
        {"OpenSiryo", [] { OpenSiryo(QStringLiteral("x"), 1, 0, 1, 0, family::Gosyo); }, true},
        {"OpenHoke", [] { OpenHoke(QStringLiteral("x"), 1, family::Gosyo); }, true},
        {"OpenGosyoSiryo", [] { OpenGosyoSiryo(QStringLiteral("x"), 1, family::Gosyo); }, true},
        {"OpenDic", [] { OpenDic(QStringLiteral("x"), family::Gosyo); }, true},
        {"OpenNenpyo", [] { OpenNenpyo(QString(), 1, family::Gosyo); }, false},
        {"OpenNenpyoS", [] { OpenNenpyoS(QString(), 1, family::Siryo); }, false},
        {"ShowSirMokuji", [] { ShowSirMokuji(QString(), 0); }, false},
    };
    for (const auto& second : seconds) {
        FakeWorld local;
        bool started = false;
        SetOpenerYield([&] {
            // An unguarded opener may yield as well, and so does the first one after the second
            // returns. Without this flag the callback would start the second opener again from
            // inside itself.
            if (started) // the second opener's own yield
                return;
            started = true;
            SplitMode = 7; // a blocked OpenGosyo leaves it alone
            second.open();
            EXPECT_EQ(SplitMode, 7) << second.name;
            // Puts the option back, so the first opener goes on as if nothing had touched it.
            SplitMode = 0;
        });
        OpenGosyo(QString(), 3, 0, 0, 0, family::Gosyo);
        // The first opener's viewer, and a window of the second only when it
        // is not guarded.
        EXPECT_EQ(local.created.size(), second.blocked ? 1u : 2u) << second.name;
        // An unguarded opener that ran in between must not have released the guard for good or
        // left it set.
        EXPECT_EQ(OpenBusy, 0) << second.name;
    }
}

TEST_F(Openers, TheGuardAndTheSearchOptionAreFreeAfterAnError) {
    world.onCreate = [](AppWindow* w) {
        // The hook runs for every created window, and the cast below holds only for a paged
        // viewer. The dictionary opened at the end has to be left out.
        if (w->kind() != WindowKind::Form2)
            return;
        static_cast<FakePagedViewer*>(w)->onCall = [](const QString& call) {
            if (call.startsWith(QLatin1String("Kensaku")))
                throw std::runtime_error("search failed");
        };
    };
    // The error reaches the caller, yet both globals are put back on the way out. A guard left at
    // 1 would block every later guarded opener.
    EXPECT_THROW(OpenGosyo(QStringLiteral("夫れ"), 0, 0, 1, 0, family::Gosyo), std::runtime_error);
    EXPECT_EQ(OpenBusy, 0);
    EXPECT_EQ(SplitMode, 0);

    OpenDic(QStringLiteral("一念三千"), family::Gosyo);
    // The viewer whose search failed is still counted as the first window; the dictionary is the
    // second.
    EXPECT_EQ(world.created.size(), 2u); // the next opener runs
}

TEST_F(Openers, AViewerClosedDuringTheYieldIsLeftAlone) {
    // Closes the viewer at the moment control leaves the opener. The term and unit 9 would
    // normally lead to a box entry, a search and a move after that.
    duringYield = [this] {
        if (!world.created.empty())
            world.created.front()->unloadWindow();
    };
    // The fake reports any call that reaches it after it closed.
    OpenGosyo(QStringLiteral("夫れ"), 0, 9, 0, 0, family::Gosyo);
    ASSERT_EQ(world.created.size(), 1u);
    auto* v = made<FakePagedViewer>(0);
    // The position is still the start position and nothing follows the unload, so the opener
    // checked after the yield whether its window was still open.
    EXPECT_EQ(world.log.of(v->name()).last(), QStringLiteral("unload Mpos=1 Lpos=1"));
    EXPECT_EQ(OpenBusy, 0);
}

TEST_F(Openers, WithoutACreatorForTheKindAnOpenerDoesNothing) {
    // The kinds used by the openers below are refused, so each opener asks for a window and gets
    // none.
    for (WindowKind kind :
         {WindowKind::Form2, WindowKind::Form16, WindowKind::Form7, WindowKind::Form5,
          WindowKind::Form6, WindowKind::Form12, WindowKind::Form15})
        world.forbid(kind);
    // Data is needed here too; otherwise an opener could stop before it asks for a window.
    FillSutra();
    OpenGosyo(QStringLiteral("夫れ"), 1, 0, 0, 0, family::Gosyo);
    OpenSiryo(QString(), 1, 0, 0, 0, family::Siryo);
    OpenHoke(QString(), 1, family::Gosyo);
    OpenGosyoSiryo(QString(), 1, family::Gosyo);
    OpenDic(QStringLiteral("x"), family::Gosyo);
    OpenNenpyo(QString(), 1, family::Gosyo);
    OpenNenpyoS(QString(), 1, family::Siryo);
    ShowSirMokuji(QString(), 1);
    ShowParent(family::Siryo);
    EXPECT_TRUE(world.created.empty());
    // Nothing may stay behind in the registry either, since later searches for a reusable window
    // go through it.
    EXPECT_TRUE(WindowRegistry::instance().windows().isEmpty());
    EXPECT_EQ(OpenBusy, 0);
}

TEST_F(Openers, AnEmptyFamilyIsLoggedAndTheOpenerGoesOn) {
    // The writing is valid, only the family is empty. The window gets no family, but its other
    // settings are made as usual.
    OpenGosyo(QString(), 2, 0, 0, 0, QString());
    ASSERT_EQ(world.created.size(), 1u);
    EXPECT_EQ(world.created[0]->ParentForm, QString());
    EXPECT_TRUE(made<FakePagedViewer>(0)->escapeCloses);
}

TEST_F(Openers, TheDocumentsViewerWorksOverTheDocumentsViews) {
    OpenSiryo(QString(), 2, 0, 0, 1, family::SiryoRoot);
    auto* v = made<FakePagedViewer>(0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->kind(), WindowKind::Form16);
    EXPECT_EQ(v->Parent, tag::SiryoHonbun);
    EXPECT_EQ(v->ParentForm, family::Siryo);
    EXPECT_EQ(v->Muki1, 1);
    EXPECT_EQ(
        world.log.of(v->name()),
        (QStringList{QStringLiteral("Hyouji Mpos=1 Lpos=1"), QStringLiteral("show Mpos=1 Lpos=1"),
                     QStringLiteral("Hyouji Mpos=2 Lpos=3"), QStringLiteral("CXL Mpos=2 Lpos=3")}));

    // A line that no open viewer shows: a new viewer, on the document that
    // holds the line.
    OpenSiryo(QString(), 0, 4, 0, 0, family::Siryo);
    ASSERT_EQ(world.created.size(), 2u);
    EXPECT_EQ(made<FakePagedViewer>(1)->Mpos, 2);
    EXPECT_EQ(made<FakePagedViewer>(1)->Lpos, 4);
}

TEST_F(Openers, TheSutraViewerIsPaintedInItsFamilyAndMovedToTheLine) {
    FillSutra();
    OpenHoke(QStringLiteral("妙法"), QStringLiteral("3"), family::Siryo);
    auto* v = made<FakeSutra>(0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Parent, tag::Kyoubun);
    // The documents side is painted 0x00C0E0FF and the writings side 0x00C0FFFF; the sutra viewer
    // takes the colour of the side it was called from.
    EXPECT_EQ(v->familyColor, 0x00C0E0FFu);
    EXPECT_EQ(
        world.log.entries(),
        (QStringList{at(v, QStringLiteral("Hyouji Lpos=1 Mpos=序品第一")),
                     at(v, QStringLiteral("family Lpos=1 Mpos=序品第一")),
                     at(v, QStringLiteral("show Lpos=1 Mpos=序品第一")), QStringLiteral("yield"),
                     at(v, QStringLiteral("Combo1=妙法 Lpos=1 Mpos=序品第一")),
                     at(v, QStringLiteral("Kensaku 0 Lpos=1 Mpos=序品第一")),
                     at(v, QStringLiteral("Hyouji Lpos=3 Mpos=方便品第二")),
                     at(v, QStringLiteral("Hyouji2 Lpos=3 Mpos=方便品第二")),
                     at(v, QStringLiteral("CXL Lpos=3 Mpos=方便品第二"))}));

    // The same line from the writings side: re-used, now painted yellow.
    world.log.clear();
    // No term is given, so the viewer is found by the line it shows. Family and colour follow the
    // latest caller.
    OpenHoke(QString(), 3, family::GosyoRoot);
    EXPECT_EQ(world.created.size(), 1u);
    EXPECT_EQ(v->ParentForm, family::Gosyo);
    EXPECT_EQ(v->familyColor, 0x00C0FFFFu);

    // A line outside the sutra is not given: a new viewer stays on line 1.
    OpenHoke(QString(), 9, family::Gosyo);
    ASSERT_EQ(world.created.size(), 2u);
    EXPECT_EQ(made<FakeSutra>(1)->Lpos, 1);
}

TEST_F(Openers, TheRecordsWindowTakesItsFamilyAtTheEnd) {
    QString familyAtSearch;
    world.onCreate = [&](AppWindow* w) {
        // Records the family at the time of the search, to show below that it was not set yet.
        static_cast<FakeRecords*>(w)->onCall = [&, w](const QString& call) {
            if (call.startsWith(QLatin1String("Kensaku")))
                familyAtSearch = w->ParentForm;
        };
    };
    OpenGosyoSiryo(QStringLiteral("抄"), 4, family::GosyoRoot);
    auto* r = made<FakeRecords>(0);
    ASSERT_NE(r, nullptr);
    // ClevWrite comes before the yield and is part of every opening. Text4_Click and the search
    // run only when the box receives a new text, and the move to record 4 comes after them.
    EXPECT_EQ(
        world.log.entries(),
        (QStringList{at(r, QStringLiteral("Hyouji Mpos=1")), at(r, QStringLiteral("show Mpos=1")),
                     at(r, QStringLiteral("ClevWrite Mpos=1")), QStringLiteral("yield"),
                     at(r, QStringLiteral("Combo1=抄 Mpos=1")),
                     at(r, QStringLiteral("Text4_Click Mpos=1")),
                     at(r, QStringLiteral("Kensaku 0 Mpos=1")),
                     at(r, QStringLiteral("Hyouji Mpos=4")), at(r, QStringLiteral("CXL Mpos=4"))}));
    EXPECT_EQ(r->Parent, tag::Siryou);
    // The search has run, so an empty value means that the window had no family at that time.
    EXPECT_EQ(familyAtSearch, QString());
    EXPECT_EQ(r->ParentForm, family::Gosyo);

    // The same box: re-used; a window already at the record is not redrawn.
    world.log.clear();
    OpenGosyoSiryo(QStringLiteral("抄"), 4, family::Siryo);
    EXPECT_EQ(world.created.size(), 1u);
    // Box and record are unchanged, so the text, the search and Hyouji drop out of the sequence.
    // The family is still replaced by that of the new caller.
    EXPECT_EQ(world.log.of(r->name()),
              (QStringList{QStringLiteral("restore Mpos=4"), QStringLiteral("show Mpos=4"),
                           QStringLiteral("ClevWrite Mpos=4"), QStringLiteral("CXL Mpos=4")}));
    EXPECT_EQ(r->ParentForm, family::Siryo);
}

TEST_F(Openers, TheRecordsScratchSlotIsAPositionOnlyWhileItHoldsARecord) {
    // With no record in the slot the position counts as not given, and a new window stays at 1.
    OpenGosyoSiryo(QString(), kRecordsScratchPosition, family::Gosyo);
    EXPECT_EQ(made<FakeRecords>(0)->Mpos, 1); // empty slot: not given

    CorpusStore& s = Store();
    // Copies fields 0 to 52 of record 3 into the scratch slot, which makes it hold a record. The
    // list entry set afterwards points the position at that slot.
    for (int f = 0; f <= 52; ++f)
        s.Mok.set(f, kRecordsScratchPosition, s.Mok(f, 3));
    s.MokList.set(kRecordsScratchPosition, kRecordsScratchPosition);
    OpenGosyoSiryo(QString(), kRecordsScratchPosition, family::Gosyo);
    // The first window stands at record 1, so it does not match and a second one is created.
    ASSERT_EQ(world.created.size(), 2u);
    EXPECT_EQ(made<FakeRecords>(1)->Mpos, kRecordsScratchPosition);
    // Shown there, it is found there again.
    OpenGosyoSiryo(QString(), kRecordsScratchPosition, family::Gosyo);
    EXPECT_EQ(world.created.size(), 2u);
}

TEST_F(Openers, TheDictionaryLooksTermsUpWithCornerBracketsAndPaintsItsFamily) {
    // The double corner brackets are replaced by single ones before the term is compared or
    // written into the box. This is why the next call, with single brackets, finds this window.
    OpenDic(QStringLiteral("『法華経』"), family::SiryoRoot);
    auto* d = made<FakeDictionary>(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(
        world.log.of(d->name()),
        (QStringList{QStringLiteral("show Dpos=1"), QStringLiteral("Combo1=「法華経」 Dpos=1"),
                     QStringLiteral("Kensaku 0 Dpos=1"), QStringLiteral("family Dpos=1"),
                     QStringLiteral("CXL Dpos=1")}));
    EXPECT_EQ(d->Parent, tag::Jisho);
    EXPECT_EQ(d->ParentForm, family::Siryo);
    EXPECT_EQ(d->familyColor, 0x00C0E0FFu);
    EXPECT_EQ(d->familyCaption, family::Siryo);

    // Found again by its box; it keeps its family.
    world.log.clear();
    d->normal = false;
    // Unlike the writings viewer, a reused dictionary is searched again even when the text is the
    // same. It keeps the family it was created with, although the caller now belongs to the
    // writings side.
    OpenDic(QStringLiteral("「法華経」"), family::Gosyo);
    EXPECT_EQ(world.created.size(), 1u);
    EXPECT_EQ(world.log.of(d->name()),
              (QStringList{QStringLiteral("show Dpos=1"), QStringLiteral("restore Dpos=1"),
                           QStringLiteral("Kensaku 0 Dpos=1"), QStringLiteral("family Dpos=1"),
                           QStringLiteral("CXL Dpos=1")}));
    EXPECT_EQ(d->familyCaption, family::Siryo);

    // Another term from the writings side: a new, yellow window.
    OpenDic(QStringLiteral("一念三千"), family::Gosyo);
    // A different term does not overwrite the open dictionary; it gets a window of its own, in the
    // caller's family.
    auto* e = made<FakeDictionary>(1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->familyColor, 0x00C0FFFFu);
    EXPECT_EQ(e->familyCaption, family::Gosyo);
}

TEST_F(Openers, TheChronologyLandsOnTheRowLinkedToTheWriting) {
    FillChronology(
        {{"10", "", "0"}, {"20", "18286", "0"}, {"30", "4001", "2"}, {"40", "4001", "0"}});
    // MokList turns the position in the contents into the record to change. Field 3 holds the
    // number that links a writing to the chronology.
    Store().Mok.set(3, Store().MokList(2), QStringLiteral("29625")); // linked under 18286

    OpenNenpyo(QString(), 2, family::Siryo);
    auto* c = made<FakeChronology>(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Parent, tag::Nenpyo);
    EXPECT_EQ(c->ParentForm, family::Gosyo); // whatever the caller's family
    EXPECT_EQ(c->familyColor, 0x00C0FFFFu);
    // The link 18286 stands in the second row, so Npos goes from 0 to 2. The empty term is written
    // into the box too, and Hyouji takes the place of a search.
    EXPECT_EQ(world.log.of(c->name()),
              (QStringList{QStringLiteral("family Npos=0"), QStringLiteral("show Npos=0"),
                           QStringLiteral("restore Npos=0"), QStringLiteral("Combo1= Npos=0"),
                           QStringLiteral("Hyouji Npos=0"), QStringLiteral("Hyouji2 Npos=2"),
                           QStringLiteral("ShowEdit Npos=2"), QStringLiteral("Kensaku 1 Npos=2"),
                           QStringLiteral("CXL Npos=2")}));

    // With a term: searched without keeping it in the history; the first of
    // two rows linked to the writing.
    world.log.clear();
    // Rows 3 and 4 are both linked to writing 4; the upper one is taken, which gives Npos=3.
    // Kensaku -1 replaces the Hyouji of the call without a term.
    OpenNenpyo(QStringLiteral("報恩"), 4, family::Gosyo);
    EXPECT_EQ(world.created.size(), 1u);
    EXPECT_EQ(world.log.of(c->name()),
              (QStringList{QStringLiteral("family Npos=2"), QStringLiteral("show Npos=2"),
                           QStringLiteral("restore Npos=2"), QStringLiteral("Combo1=報恩 Npos=2"),
                           QStringLiteral("Kensaku -1 Npos=2"), QStringLiteral("Hyouji2 Npos=3"),
                           QStringLiteral("ShowEdit Npos=3"), QStringLiteral("Kensaku 1 Npos=3"),
                           QStringLiteral("CXL Npos=3")}));

    // No writing (position 0 or outside the contents): the row with an empty
    // link is not taken, nothing is positioned.
    for (int mpos : {0, 99}) {
        // Row 1 has an empty link, and a missing writing could match it if it were looked up as
        // empty text. Npos stays at 3 from the call before, and Hyouji2 must not appear.
        world.log.clear();
        OpenNenpyo(QString(), mpos, family::Gosyo);
        EXPECT_EQ(c->Npos, 3);
        EXPECT_FALSE(world.log.of(c->name()).contains(QStringLiteral("Hyouji2 Npos=3")));
    }
}

TEST_F(Openers, TheChronologyIsReusedOnlyUnderItsTag) {
    FillChronology({{"10", "1001", "0"}});
    auto* other = world.add<FakeChronology>();
    // A chronology under another tag is a separate window: it is neither reused nor touched. The
    // second call finds the one created by the first.
    other->Parent = QStringLiteral("@別");
    OpenNenpyo(QString(), 1, family::Gosyo);
    ASSERT_EQ(world.created.size(), 1u);
    EXPECT_TRUE(world.log.of(other->name()).isEmpty());
    OpenNenpyo(QString(), 1, family::Gosyo);
    EXPECT_EQ(world.created.size(), 1u);
}

TEST_F(Openers, TheChronologyOfADocumentShowsTheNoticeWhenNoRowLinksToIt) {
    // Takes the place of the real notice, which would wait for the user, and records the window it
    // was shown for.
    FakeNotices notices;
    FillChronology({{"10", "0", "1"}, {"20", "0", "4"}});

    OpenNenpyoS(QStringLiteral("書状"), 2, family::Gosyo); // document number 2: no row
    auto* c = made<FakeChronology>(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ParentForm, family::Siryo);
    EXPECT_EQ(c->familyColor, 0x00C0E0FFu);
    // A search with a term runs before the row is looked for. No row links to document 2, so Npos
    // stays 0; the window is completed as usual, and the notice names it as its caller.
    EXPECT_EQ(
        world.log.entries(),
        (QStringList{
            at(c, QStringLiteral("family Npos=0")), at(c, QStringLiteral("show Npos=0")),
            at(c, QStringLiteral("restore Npos=0")), at(c, QStringLiteral("Combo1=書状 Npos=0")),
            at(c, QStringLiteral("Kensaku 0 Npos=0")), at(c, QStringLiteral("Hyouji2 Npos=0")),
            QStringLiteral("yield"), at(c, QStringLiteral("ShowEdit Npos=0")),
            at(c, QStringLiteral("CXL Npos=0"))}));
    EXPECT_EQ(notices.notFound, (QList<AppWindow*>{c}));

    world.log.clear();
    OpenNenpyoS(QString(), 3, family::Siryo); // document number 4: the second row
    // Position 3 in the index is document number 4, linked in row 2. The number decides and not
    // the position, or no row would be found.
    EXPECT_EQ(world.log.of(c->name()),
              (QStringList{QStringLiteral("family Npos=0"), QStringLiteral("show Npos=0"),
                           QStringLiteral("restore Npos=0"), QStringLiteral("Combo1= Npos=0"),
                           QStringLiteral("Hyouji Npos=0"), QStringLiteral("Kensaku 1 Npos=2"),
                           QStringLiteral("ShowEdit Npos=2"), QStringLiteral("CXL Npos=2")}));
    EXPECT_EQ(notices.notFound.size(), 1);

    // No document: the notice, and the row stays.
    OpenNenpyoS(QString(), 0, family::Siryo);
    // A position of 0 names no document, and this counts as not found; the row reached before is
    // kept.
    EXPECT_EQ(notices.notFound.size(), 2);
    EXPECT_EQ(c->Npos, 2);
}

TEST_F(Openers, TheDocumentsIndexIsShownAtAPositionWithAText) {
    ShowSirMokuji(QStringLiteral("書状"), QStringLiteral("2"));
    auto* x = made<FakeList>(0);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->kind(), WindowKind::Form15);
    EXPECT_EQ(x->Parent, tag::SiryoMokuji);
    EXPECT_EQ(x->ParentForm, family::SiryoRoot);
    // The position is already 2 at show, whereas the viewers appear at their start position and
    // move later.
    EXPECT_EQ(world.log.of(x->name()),
              (QStringList{QStringLiteral("show Mpos=2"), QStringLiteral("Combo1=書状 Mpos=2"),
                           QStringLiteral("restore Mpos=2"), QStringLiteral("Hyouji Mpos=2"),
                           QStringLiteral("CXL Mpos=2")}));
    // The single window; no position keeps its own.
    ShowSirMokuji(QString(), 0);
    // The index lists 3 documents, so 9 is ignored and position 2 stays. The box is different: an
    // empty text is written and clears it.
    ShowSirMokuji(QString(), 9); // outside the index: not given
    EXPECT_EQ(world.created.size(), 1u);
    EXPECT_EQ(x->Mpos, 2);
    EXPECT_EQ(x->box, QString());
}

TEST_F(Openers, ShowParentBringsForwardAWindowOfTheFamilyOrItsIndex) {
    // A window to be opened before the call. Only one that is shown, in normal state and of the
    // wanted family can be brought forward.
    struct Win {
        WindowKind kind;
        const char16_t* family;
        bool shown;
        bool normal;
        bool pinned;
    };
    struct Case {
        const char* what;
        const char16_t* family;
        std::vector<Win> windows; // after the main window and the documents index
        // When no window qualifies, the root window of the side is used: the main window for the
        // writings, the index for the documents.
        int focused;              // index into windows; -1 main window, -2 index
    };
    const WindowKind V = WindowKind::Form2;
    // The last unpinned candidate wins, and pinned ones count only if there is no unpinned one. A
    // root family such as 史料元 means that the root window of that side is going away, so the other
    // side is looked up: 史料元 looks for 御書, and 御書元 for 史料.
    const Case cases[] = {
        {"an unpinned window beats a later pinned one",
         u"御書",
         {{V, u"御書", true, true, false}, {V, u"御書", true, true, true}},
         0},
        {"the last of the unpinned ones",
         u"御書",
         {{V, u"御書", true, true, false}, {WindowKind::Form6, u"御書", true, true, false}},
         1},
        {"only pinned ones: the last pinned",
         u"御書",
         {{V, u"御書", true, true, true},
          {V, u"御書", true, true, true},
          {V, u"史料", true, true, false}},
         1},
        {"minimised and hidden ones are no candidates",
         u"御書",
         {{V, u"御書", true, false, false}, {V, u"御書", false, true, false}},
         -1},
        {"none of the documents side: the index", u"史料", {{V, u"御書", true, true, false}}, -2},
        {"closing the index brings the writings side",
         u"史料元",
         {{V, u"史料", true, true, false}, {V, u"御書", true, true, true}},
         1},
        {"closing the main window's side brings the documents side",
         u"御書元",
         {{V, u"史料", true, true, false}, {V, u"御書", true, true, false}},
         0},
        {"the loader window is never a candidate",
         u"初期",
         {{WindowKind::Form1, u"初期", true, true, false}},
         -2},
        {"the families are compared exactly", u"御書", {{V, u"御書元", true, true, false}}, -1},
    };
    for (const Case& c : cases) {
        FakeWorld local;
        // Both root windows exist in each case and carry root families, so the exact comparison
        // keeps them from matching a plain family.
        auto* main = local.add<FakeList>(WindowKind::Form9);
        main->ParentForm = family::GosyoRoot;
        auto* index = local.add<FakeList>(WindowKind::Form15);
        index->ParentForm = family::SiryoRoot;
        std::vector<QString> names;
        for (const Win& w : c.windows) {
            // The loader is a plain window, and its log entries have no position. Hence its own
            // branch and a shorter expected entry.
            if (w.kind == WindowKind::Form1) {
                auto* loader = local.add<FakePlain>(w.kind);
                loader->ParentForm = QString::fromUtf16(w.family);
                loader->shown = w.shown;
                names.push_back(loader->name() + QStringLiteral(" focus"));
            } else {
                auto* v = local.add<FakePagedViewer>(w.kind);
                v->ParentForm = QString::fromUtf16(w.family);
                v->shown = w.shown;
                v->normal = w.normal;
                v->pinned = w.pinned;
                // Prepares the one entry expected if this window is chosen. Positions are 0
                // because the window was added by the test and never moved by an opener.
                names.push_back(v->name() + QStringLiteral(" focus Mpos=0 Lpos=0"));
            }
        }
        ShowParent(QString::fromUtf16(c.family));

        QStringList expected;
        // A chosen window is already visible and in normal state, so it only gets the focus. A
        // root window may be hidden or minimised and is shown, restored and then focused.
        if (c.focused >= 0) {
            expected = {names[static_cast<size_t>(c.focused)]};
        } else {
            const QString root = (c.focused == -1 ? main : index)->name();
            expected = {root + QStringLiteral(" show Mpos=0"),
                        root + QStringLiteral(" restore Mpos=0"),
                        root + QStringLiteral(" focus Mpos=0")};
        }
        EXPECT_EQ(local.log.entries(), expected) << c.what;
    }
}

TEST_F(Openers, ShowParentOpensTheDocumentsIndexWhenItWasNeverOpen) {
    // With no window open, the index is created and gets its tag and root family as it would from
    // its own opener. Mpos stays 0, since no position was asked for.
    ShowParent(family::Siryo);
    auto* x = made<FakeList>(0);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->kind(), WindowKind::Form15);
    EXPECT_EQ(x->Parent, tag::SiryoMokuji);
    EXPECT_EQ(x->ParentForm, family::SiryoRoot);
    EXPECT_EQ(world.log.of(x->name()),
              (QStringList{QStringLiteral("show Mpos=0"), QStringLiteral("restore Mpos=0"),
                           QStringLiteral("focus Mpos=0")}));

    // The writings side never creates its main window.
    world.log.clear();
    // The main window is not open here, so the call has nothing to bring forward. The count stays
    // at 1, and the documents index is not used in its place.
    ShowParent(family::Gosyo);
    EXPECT_EQ(world.created.size(), 1u);
    EXPECT_TRUE(world.log.entries().isEmpty());
}

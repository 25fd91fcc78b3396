// The search of the list windows and its refine levels, driven as the main
// window drives them, over the small hand-made corpus (tests/support/
// SmallCorpus.h) with its readings and addressees. Categories of the
// records: 1 立正安国論 0, 2 開目抄 1, 3 聖愚問答抄 2, 4 報恩抄 3, 5 観心本尊抄 1,
// 6 観心本尊抄送状 1, 7 撰時抄 3; in the system order the list holds rows 1..7.

#include "main/ListSearch.h"

#include "store/Orders.h"
#include "store/Store.h"
#include "support/FakeNotices.h"
#include "support/SmallCorpus.h"
#include "text/Refresh.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// A list window with the search: a search box, the two option buttons and
// the window's members that the refresh after a change of the selection
// (ConvGos, ConvSir) calls. It is an open window of its kind while it lives.
class FakeListWindow : public ListWindow, public ListSearchHost {
public:
    explicit FakeListWindow(const ListSearchProfile& profile = MainWindowSearchProfile())
        : ListWindow(profile.kind)
        , search(profile, *this, Mpos, Lpos) {
        Mpos = 1;
    }

    int Lpos = 0;
    QString box;
    int sel = 0;
    int refreshes = 0;
    QStringList calls; // "select 3", "starts", "ends", "Hyouji"
    ListSearch search;
    // Runs once, from inside the next search's yield.
    std::function<void()> duringYield;

    // The window as other parts see it.
    void showWindow() override {}
    void hideWindow() override {}
    void restoreNormal() override {}
    void giveFocus() override {}
    bool isShown() const override { return true; }
    bool isNormalState() const override { return true; }
    void unloadWindow() override {}
    QString searchText() const override { return box; }
    void setSearchText(const QString& text) override { box = text; }
    void Hyouji() override { calls << QStringLiteral("Hyouji"); }
    void Hyouji2() override { search.Hyouji2(); }
    void Kensaku(int clr) override { search.Kensaku(clr); }
    void GetBack() override { search.GetBack(); }

    // What the search asks of it.
    QString boxText() const override { return box; }
    void setBoxText(const QString& text) override { box = text; }
    int searchField() const override { return sel; }
    void setSearchField(int field) override {
        if (field == sel)
            return;
        sel = field;
        // The option's click searches again when the box holds text.
        if (!box.isEmpty())
            search.Kensaku(0);
    }
    void refreshList() override {
        ++refreshes;
        if (kind() == WindowKind::Form15)
            ConvSir();
        else
            ConvGos();
    }
    void keepCurrent() override { OldMsys = search.CurrentSysNo(); }
    void notFound() override { NotFound(this); }
    void searchStarts() override {
        calls << QStringLiteral("starts");
        if (auto f = std::exchange(duringYield, nullptr))
            f();
    }
    void searchEnds() override { calls << QStringLiteral("ends"); }
    void selectRow(int pos) override { calls << QStringLiteral("select %1").arg(pos); }

    // Types the text and presses Enter.
    void find(const QString& text, int field = 0) {
        box = text;
        sel = field;
        search.Kensaku(0);
    }
    // The table rows of the hits, in list order.
    std::vector<int> hitRows() const {
        std::vector<int> rows;
        for (const ListHit& h : search.Sr())
            rows.push_back(search.rowAt(h.pos));
        return rows;
    }
};

class ListSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillSmallCorpus();
        AddRecordSearchTexts();
        StartViews();
    }
    void TearDown() override { ResetStore(); }

    FakeNotices notices;
    FakeListWindow w;
};

using Rows = std::vector<int>;

// --- Search ---------------------------------------------------------------------

TEST_F(ListSearchTest, AndSearchOverTheChosenFields) {
    struct Case {
        const char16_t* query;
        int field;
        Rows rows;
    };
    const Case cases[] = {
        // both terms, in either order, with any blanks between them
        {u"本尊 観心", 0, {5, 6}},
        {u"観心 本尊", 0, {5, 6}},
        {u"観心　本尊", 0, {5, 6}},
        {u"観心  本尊", 0, {5, 6}},
        {u"　観心　　本尊　", 0, {5, 6}},
        {u"観心 送状", 0, {6}},
        {u"観心 開目", 0, {}},
        // the reading is tested with the title, joined without a separator
        {u"ほうおん", 0, {4}},
        {u"抄かん", 0, {5}},
        {u"抄 しょう", 0, {2, 3, 4, 5, 6, 7}},
        // the addressee and its other spelling, and only they
        {u"富木", 1, {5, 6}},
        {u"富木", 0, {}},
        {u"殿", 1, {5, 6}},
        {u"常忍富木", 1, {5, 6}},
        {u"女人", 1, {4}},
        {u"観心", 1, {}},
    };
    for (const Case& c : cases) {
        const QString query = QString::fromUtf16(c.query);
        w.find(query, c.field);
        EXPECT_EQ(w.hitRows(), c.rows) << query.toStdString() << " field " << c.field;
        EXPECT_EQ(w.search.SelIdx, c.field);
        EXPECT_EQ(w.search.LastText, query);
    }
}

TEST_F(ListSearchTest, HitsMoveTheWindowToTheFirstAndTheCounterShowsThem) {
    CorpusStore& s = Store();
    w.find(QStringLiteral("観心"));
    ASSERT_EQ(w.search.Srn(), 2);
    EXPECT_EQ(w.search.SrnPos(), 1);
    EXPECT_EQ(s.MokList(w.Mpos), 5);
    EXPECT_EQ(w.Lpos, s.Mok.intAt(1, 5)); // the writing's first unit
    EXPECT_EQ(w.search.counter().caption, QStringLiteral("1/2"));
    EXPECT_TRUE(w.search.counter().searched);
    EXPECT_TRUE(w.search.counter().enabled);
    EXPECT_EQ(w.calls.last(), QStringLiteral("ends"));
    EXPECT_TRUE(w.calls.contains(QStringLiteral("select %1").arg(w.Mpos)));
    // The refine step is offered; nothing to take back yet.
    const RefineLook& r = w.search.refineLook();
    EXPECT_TRUE(r.refineVisible && r.refineEnabled && r.undoVisible && r.gaugeVisible);
    EXPECT_FALSE(r.undoEnabled);
    EXPECT_TRUE(r.countVisible);
    EXPECT_TRUE(notices.notFound.isEmpty());
}

TEST_F(ListSearchTest, SteppingStopsAtBothEnds) {
    CorpusStore& s = Store();
    w.find(QStringLiteral("抄"));
    ASSERT_EQ(w.hitRows(), (Rows{2, 3, 4, 5, 6, 7}));
    const int n = w.search.Srn();

    w.search.SrnBack(); // at hit 1: stays, and is shown again
    EXPECT_EQ(w.search.SrnPos(), 1);
    EXPECT_EQ(w.search.counter().caption, QStringLiteral("1/6"));
    EXPECT_EQ(w.calls.last(), QStringLiteral("select %1").arg(w.Mpos));

    for (int k = 2; k <= n; ++k) {
        w.search.SrnNext();
        EXPECT_EQ(w.search.SrnPos(), k);
        EXPECT_EQ(w.search.counter().caption, QStringLiteral("%1/6").arg(k));
        EXPECT_EQ(s.MokList(w.Mpos), w.hitRows()[static_cast<size_t>(k - 1)]);
        EXPECT_EQ(w.Lpos, s.Mok.intAt(1, s.MokList(w.Mpos)));
    }
    w.search.SrnNext(); // at hit n: no wrap
    EXPECT_EQ(w.search.SrnPos(), n);
    EXPECT_EQ(s.MokList(w.Mpos), 7);
    w.search.SrnBack();
    EXPECT_EQ(w.search.SrnPos(), n - 1);

    // Without hits nothing moves.
    w.search.Kensaku(1);
    w.Mpos = 3;
    w.calls.clear();
    w.search.SrnNext();
    w.search.SrnBack();
    EXPECT_EQ(w.Mpos, 3);
    EXPECT_TRUE(w.calls.isEmpty());
    EXPECT_EQ(w.search.counter().caption, QStringLiteral("0/0"));
}

TEST_F(ListSearchTest, NoHitShowsTheNoticeOnceAndKeepsThePosition) {
    w.Mpos = 3;
    w.Lpos = 44;
    w.find(QStringLiteral("存在しない語"));
    EXPECT_EQ(notices.notFound.size(), 1);
    EXPECT_EQ(w.search.Srn(), 0);
    EXPECT_EQ(w.search.SrnPos(), 0);
    EXPECT_EQ(w.Mpos, 3);
    EXPECT_EQ(w.Lpos, 44);
    EXPECT_EQ(w.search.counter().caption, QStringLiteral("0/0"));
    EXPECT_TRUE(w.search.counter().searched); // a search with terms
    EXPECT_TRUE(w.search.counter().enabled);
    const RefineLook& r = w.search.refineLook();
    EXPECT_FALSE(r.refineVisible || r.undoVisible || r.gaugeVisible);
    EXPECT_EQ(w.calls.last(), QStringLiteral("ends"));
}

TEST_F(ListSearchTest, ABlankQueryClears) {
    w.find(QStringLiteral("観心"));
    for (const QString& blank : {QString(), QStringLiteral("   "), QStringLiteral("　"),
                                 QStringLiteral(" 　 　"), QStringLiteral("\r\n")}) {
        w.find(blank);
        EXPECT_EQ(w.box, QString());
        EXPECT_EQ(w.search.Srn(), 0);
        EXPECT_EQ(w.search.SrWordCount(), 0);
        EXPECT_EQ(w.search.counter().caption, QStringLiteral("0/0"));
        EXPECT_FALSE(w.search.counter().searched);
        EXPECT_FALSE(w.search.counter().enabled); // a clear leaves it disabled
        EXPECT_EQ(w.search.LastText, QString());
    }
    EXPECT_TRUE(notices.notFound.isEmpty());
    EXPECT_EQ(w.search.history(), QStringList{QStringLiteral("観心")});
}

TEST_F(ListSearchTest, HistoryKeepsEachTextOnceNewestFirst) {
    for (const char16_t* q : {u"観心", u"立正", u"観心", u" ", u"撰時", u"立正", u"観心 ", u"　"})
        w.find(QString::fromUtf16(q));
    // A text searched again keeps its place; texts differ by any character.
    EXPECT_EQ(w.search.history(), (QStringList{QStringLiteral("観心 "), QStringLiteral("撰時"),
                                               QStringLiteral("立正"), QStringLiteral("観心")}));
    // A search that keeps no history (the chronology's from a writing).
    w.box = QStringLiteral("報恩");
    w.search.Kensaku(-1);
    EXPECT_EQ(w.search.history().size(), 4);
    EXPECT_EQ(w.search.Srn(), 1);
    EXPECT_FALSE(w.search.counter().enabled);
}

TEST_F(ListSearchTest, ASearchDoesNotStartWhileOneRuns) {
    w.box = QStringLiteral("観心");
    w.duringYield = [&] {
        // An Enter that arrives while the first search yields.
        w.box = QStringLiteral("撰時");
        w.search.Kensaku(0);
        EXPECT_TRUE(w.search.busy());
    };
    w.search.Kensaku(0);
    EXPECT_EQ(w.calls.count(QStringLiteral("starts")), 1);
    EXPECT_EQ(w.search.history(), QStringList{QStringLiteral("撰時")});
    EXPECT_EQ(w.hitRows(), (Rows{7}));
    EXPECT_FALSE(w.search.busy());
}

// --- Refine ---------------------------------------------------------------------

TEST_F(ListSearchTest, RefineTwiceThenTakeBothLevelsBack) {
    const Rows all{1, 2, 3, 4, 5, 6, 7};
    const Rows a{2, 3, 4, 5, 6, 7}; // 抄
    const Rows ab{3, 4, 5, 6, 7};   // 抄 and ん (ん alone would add row 1)

    w.find(QStringLiteral("抄"));
    ASSERT_EQ(w.hitRows(), a);
    w.search.Command14_Click();
    EXPECT_EQ(ContentsRows(), a);
    EXPECT_EQ(w.search.RefineDepth(), 1);
    EXPECT_EQ(w.box, QString());
    EXPECT_EQ(w.search.Srn(), 0);
    EXPECT_EQ(w.search.counter().caption, QStringLiteral("0/0"));
    EXPECT_FALSE(w.search.refineLook().refineEnabled);
    EXPECT_TRUE(w.search.refineLook().undoEnabled);
    EXPECT_EQ(w.search.refineLook().gauge, QStringLiteral("■－－－－"));
    EXPECT_EQ(Store().Mok(41, 1), QStringLiteral("-1"));
    EXPECT_EQ(Store().Mok(41, 2), QStringLiteral("0"));

    w.find(QStringLiteral("ん"));
    EXPECT_EQ(w.hitRows(), ab);
    w.search.Command14_Click();
    EXPECT_EQ(ContentsRows(), ab);
    EXPECT_EQ(w.search.RefineDepth(), 2);
    EXPECT_EQ(w.search.refineLook().gauge, QStringLiteral("■■－－－"));
    EXPECT_EQ(Store().Mok(41, 1), QStringLiteral("-2"));
    EXPECT_EQ(Store().Mok(41, 2), QStringLiteral("-1"));

    w.search.Command15_Click();
    EXPECT_EQ(ContentsRows(), a);
    EXPECT_EQ(w.search.RefineDepth(), 1);
    EXPECT_TRUE(w.search.refineLook().undoVisible);

    w.search.Command15_Click();
    EXPECT_EQ(ContentsRows(), all);
    EXPECT_EQ(w.search.RefineDepth(), 0);
    const RefineLook& r = w.search.refineLook();
    EXPECT_FALSE(r.refineVisible || r.undoVisible || r.gaugeVisible);
    EXPECT_EQ(r.gauge, QStringLiteral("－－－－－"));

    // At depth 0 "解除" only moves the focus; "絞込" without hits as well.
    const int refreshes = w.refreshes;
    w.search.Command15_Click();
    w.find(QStringLiteral("存在しない語"));
    w.search.Command14_Click();
    EXPECT_EQ(w.refreshes, refreshes);
    EXPECT_EQ(w.search.RefineDepth(), 0);
    EXPECT_TRUE(notices.notFound.size() == 1);
}

TEST_F(ListSearchTest, RefineKeepsTheHitsOfHiddenCategories) {
    CorpusStore& s = Store();
    s.CSel[1] = 0; // 開目抄, 観心本尊抄 and its 送状
    ConvMok2();
    ASSERT_EQ(ContentsRows(), (Rows{1, 3, 4, 7}));

    w.find(QStringLiteral("抄"));
    EXPECT_EQ(w.hitRows(), (Rows{3, 4, 7}));
    w.search.Command14_Click();
    EXPECT_EQ(ContentsRows(), (Rows{3, 4, 7}));
    EXPECT_EQ(s.CSel[1], 0); // the user's categories again
    EXPECT_EQ(s.CSelSave[1], 0);

    // Shown again, the hidden hits are at the level; the non-hit is not.
    s.CSel[1] = 1;
    ConvGos();
    EXPECT_EQ(ContentsRows(), (Rows{2, 3, 4, 5, 6, 7}));
}

TEST_F(ListSearchTest, AClearAtADepthReplaysTheLevelsAndEmptiesTheBox) {
    w.find(QStringLiteral("抄"));
    w.search.Command14_Click();
    w.find(QStringLiteral("観心"));
    ASSERT_EQ(w.search.Srn(), 2);
    w.search.Label3_Click();
    EXPECT_EQ(ContentsRows(), (Rows{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(w.search.RefineDepth(), 1);
    EXPECT_EQ(w.box, QString());
    EXPECT_EQ(w.search.Srn(), 0);
    EXPECT_EQ(w.search.counter().caption, QStringLiteral("0/0"));
    EXPECT_EQ(w.search.ReplayFlag, 0);

    // At depth 0 a clear hides the refine controls.
    w.search.Command15_Click();
    w.find(QStringLiteral("観心"));
    ASSERT_TRUE(w.search.refineLook().refineVisible);
    w.search.Label3_Click();
    EXPECT_FALSE(w.search.refineLook().refineVisible);
    EXPECT_EQ(w.search.Srn(), 0);
    EXPECT_FALSE(w.search.counter().enabled);
    EXPECT_TRUE(notices.notFound.isEmpty());
}

TEST_F(ListSearchTest, AChangeOfEditionReplaysTheLevels) {
    CorpusStore& s = Store();
    // The list of edition 22 without levels: the writings there, with the
    // cross-reference rows 10 and 11 of headings that have no record.
    Select(22, 0);
    const Rows full22 = ContentsRows();
    Select(0, 0);

    // Two levels in the system order, the second one by addressee.
    w.find(QStringLiteral("抄"));
    w.search.Command14_Click();
    w.find(QStringLiteral("富木"), 1);
    w.search.Command14_Click();
    ASSERT_EQ(ContentsRows(), (Rows{5, 6}));
    w.box = QStringLiteral("本尊");
    w.sel = 0;

    s.Gk = 22;
    s.GkChanged = 1;
    ConvGos();
    // Computed anew over the list of edition 22.
    Rows expected;
    for (int r : full22) {
        if (r == 5 || r == 6)
            expected.push_back(r);
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ContentsRows(), expected);
    EXPECT_EQ(w.search.RefineDepth(), 2);
    EXPECT_EQ(w.search.levels().RefineText()[1], QStringLiteral("富木"));
    EXPECT_EQ(w.search.levels().RefineSel()[1], 1);
    // The user's option and box text are back, and searched.
    EXPECT_EQ(w.sel, 0);
    EXPECT_EQ(w.box, QStringLiteral("本尊"));
    EXPECT_EQ(w.hitRows(), expected);
    EXPECT_TRUE(notices.notFound.isEmpty());
    EXPECT_EQ(w.search.ReplayFlag, 0);
}

TEST_F(ListSearchTest, AReplayedLevelWithoutHitsEmptiesTheListSilently) {
    CorpusStore& s = Store();
    w.find(QStringLiteral("撰時")); // not in edition 22
    w.search.Command14_Click();
    ASSERT_EQ(ContentsRows(), (Rows{7}));
    s.Gk = 22;
    s.GkChanged = 1;
    ConvGos();
    EXPECT_EQ(s.MokListCount, 0);
    EXPECT_EQ(w.Mpos, 0);
    EXPECT_EQ(w.search.RefineDepth(), 1);
    EXPECT_TRUE(notices.notFound.isEmpty());
}

TEST_F(ListSearchTest, RefineLevelsHaveNoLimit) {
    for (int level = 1; level <= 25; ++level) {
        w.find(QStringLiteral("観心"));
        ASSERT_EQ(w.search.Srn(), 2) << level;
        w.search.Command14_Click();
        ASSERT_EQ(w.search.RefineDepth(), level);
    }
    EXPECT_EQ(ContentsRows(), (Rows{5, 6}));
    EXPECT_EQ(w.search.levels().RefineText().size(), 25u);
    EXPECT_EQ(w.search.refineLook().gauge, QStringLiteral("■■■■■"));
    EXPECT_EQ(Store().Mok(41, 1), QStringLiteral("-25"));

    // All 25 replayed after a full rebuild.
    Store().GkChanged = 1;
    ConvGos();
    EXPECT_EQ(ContentsRows(), (Rows{5, 6}));
    EXPECT_EQ(w.search.RefineDepth(), 25);
    EXPECT_EQ(Store().Mok(41, 1), QStringLiteral("-25"));

    for (int level = 24; level >= 0; --level) {
        w.search.Command15_Click();
        ASSERT_EQ(w.search.RefineDepth(), level);
    }
    EXPECT_EQ(ContentsRows(), (Rows{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Store().Mok(41, 1), QStringLiteral("0"));
}

// The documents index's kind of list: title and reading or author, no
// widening, no replay.
TEST(ListSearch, AListWithoutReplayRefinesAndClearsOnly) {
    FillSmallCorpus();
    StartViews();
    CorpusStore& s = Store();
    s.SMok.set(5, 1, QStringLiteral("しょじょうこう"));
    s.SMok.set(9, 1, QStringLiteral("日興"));
    s.SMok.set(9, 2, QStringLiteral("日向"));
    s.SMok.set(9, 4, QStringLiteral("日興"));
    FakeNotices notices;
    FakeListWindow w(DocumentsIndexSearchProfile());
    auto listed = [&] {
        Rows rows;
        for (int i = 1; i <= s.SMokListCount; ++i)
            rows.push_back(s.SMokList(i));
        return rows;
    };
    ASSERT_EQ(listed(), (Rows{1, 2, 4})); // document 3 is refined away already

    w.find(QStringLiteral("甲しょ")); // across the title and its reading
    EXPECT_EQ(w.hitRows(), (Rows{1}));
    EXPECT_EQ(w.Lpos, s.SMok.intAt(1, 1));
    w.find(QStringLiteral("日興"), 1);
    EXPECT_EQ(w.hitRows(), (Rows{1, 4}));
    w.search.Command14_Click();
    EXPECT_EQ(listed(), (Rows{1, 4}));
    EXPECT_EQ(s.SMok(12, 3), QStringLiteral("-2"));
    EXPECT_TRUE(w.search.levels().RefineText().empty());

    // A clear at depth 1 clears only.
    w.find(QStringLiteral("丁"));
    w.search.Label3_Click();
    EXPECT_EQ(listed(), (Rows{1, 4}));
    EXPECT_EQ(w.search.RefineDepth(), 1);
    EXPECT_EQ(w.search.Srn(), 0);
    EXPECT_TRUE(w.search.refineLook().undoVisible);
    w.search.GetBack(); // nothing to replay
    EXPECT_EQ(w.search.RefineDepth(), 1);

    // Taking the level back leaves the document refined away before.
    w.search.Command15_Click();
    EXPECT_EQ(listed(), (Rows{1, 2, 4}));
    EXPECT_EQ(s.SMok(12, 3), QStringLiteral("-1"));
    EXPECT_TRUE(notices.notFound.isEmpty());
    ResetStore();
}

// --- The documents index ------------------------------------------------------

// Eight documents: the small corpus's four (3 refined away), four more
// without text lines. Titles, readings and authors:
//   1 書状甲 しょじょうこう 日興      5 富士一跡門徒存知事 ふじいっせき 日興
//   2 書状乙 しょじょうおつ 日向      6 五人所破抄 ごにんしょはしょう 日順
//   3 書状丙 (refined away)  日興      7 神国王御書 しんこくおうごしょ 日目
//   4 書状丁 しょじょうてい 日興      8 本因妙抄 ほんにんみょうしょう 日興書写
class DocumentsIndexSearch : public ::testing::Test {
protected:
    void SetUp() override {
        FillSmallCorpus();
        CorpusStore& s = Store();
        struct Doc {
            const char16_t *sysNo, *title, *reading, *date, *author;
        };
        const Doc docs[] = {
            {u"50001", u"書状甲", u"しょじょうこう", u"1271.09.12", u"日興"},
            {u"50004", u"書状乙", u"しょじょうおつ", u"1268", u"日向"},
            {u"50006", u"書状丙", u"しょじょうへい", u"1271.09", u"日興"},
            {u"59999", u"書状丁", u"しょじょうてい", u"1250", u"日興"},
            {u"60001", u"富士一跡門徒存知事", u"ふじいっせき", u"1290", u"日興"},
            {u"60002", u"五人所破抄", u"ごにんしょはしょう", u"1330", u"日順"},
            {u"60003", u"\uFA19国王御書", u"しんこくおうごしょ", u"1275", u"日目"},
            {u"60004", u"本因妙抄", u"ほんにんみょうしょう", u"1240", u"日興書写"},
        };
        int r = 0;
        for (const Doc& d : docs) {
            ++r;
            s.SMok.set(0, r, QString::number(r));
            s.SMok.set(2, r, QString::number(r));
            s.SMok.set(3, r, QString::fromUtf16(d.sysNo));
            s.SMok.set(4, r, QString::fromUtf16(d.title));
            s.SMok.set(5, r, QString::fromUtf16(d.reading));
            s.SMok.set(6, r, QString::fromUtf16(d.date));
            s.SMok.set(8, r, QString::fromUtf16(d.date));
            s.SMok.set(9, r, QString::fromUtf16(d.author));
            s.SMok.set(10, r, QStringLiteral("蔵%1").arg(r));
            if (r > 4)
                s.SMok.set(12, r, QStringLiteral("0"));
        }
        s.SMokItemCount = r;
        StartViews();
    }
    void TearDown() override { ResetStore(); }

    // The table rows listed, in list order.
    static Rows listed() {
        const CorpusStore& s = Store();
        Rows rows;
        for (int i = 1; i <= s.SMokListCount; ++i)
            rows.push_back(s.SMokList(i));
        return rows;
    }
    static QStringList counters() {
        QStringList c;
        for (int r = 1; r <= Store().SMokItemCount; ++r)
            c << Store().SMok(12, r);
        return c;
    }

    FakeNotices notices;
    FakeListWindow w{DocumentsIndexSearchProfile()};
};

TEST_F(DocumentsIndexSearch, TitleWithReadingOrAuthorOnly) {
    ASSERT_EQ(listed(), (Rows{1, 2, 4, 5, 6, 7, 8}));
    struct Case {
        const char16_t* query;
        int field;
        Rows rows;
    };
    const Case cases[] = {
        {u"乙しょ", 0, {2}},          // the end of the title and the start of its reading
        {u"う五", 0, {}},             // the reading is not before the title
        {u"しょう 抄", 0, {6, 8}},    // two terms, either order
        {u"抄 しょう", 0, {6, 8}},
        {u"書状　てい", 0, {4}},      // an ideographic blank between the terms
        {u"日興", 1, {1, 4, 5, 8}},   // the author only
        {u"日興", 0, {}},
        {u"書状", 1, {}},
        {u"日 写", 1, {8}},
        {u"神国", 0, {7}},            // the title holds a variant of 神
        {u"丙", 0, {}},               // refined away: not in the list
    };
    for (const Case& c : cases) {
        const QString query = QString::fromUtf16(c.query);
        w.find(query, c.field);
        EXPECT_EQ(w.hitRows(), c.rows) << query.toStdString() << " field " << c.field;
    }
    // Each hit keeps the document's first text line; documents without text
    // keep none.
    w.find(QStringLiteral("日興"), 1);
    ASSERT_EQ(w.search.Srn(), 4);
    EXPECT_EQ(w.Lpos, Store().SMok.intAt(1, 1));
    EXPECT_GT(w.Lpos, 0);
    EXPECT_EQ(w.search.Sr()[2].key, 0);
    EXPECT_EQ(w.search.counter().caption, QStringLiteral("1/4"));

    // The history holds a query once, whichever field it searched.
    w.find(QStringLiteral("日順"), 1);
    w.find(QStringLiteral("日順"), 0);
    EXPECT_EQ(w.search.history().count(QStringLiteral("日興")), 1);
    EXPECT_EQ(w.search.history().count(QStringLiteral("日順")), 1);
    EXPECT_EQ(w.search.history().first(), QStringLiteral("日順"));
}

TEST_F(DocumentsIndexSearch, RefineLevelsLiveInTheCountersOnly) {
    w.find(QStringLiteral("日興"), 1);
    ASSERT_EQ(w.hitRows(), (Rows{1, 4, 5, 8}));
    w.search.Command14_Click();
    EXPECT_EQ(listed(), (Rows{1, 4, 5, 8}));
    EXPECT_EQ(counters(), (QStringList{"0", "-1", "-2", "0", "0", "-1", "-1", "0"}));
    EXPECT_EQ(w.box, QString());
    EXPECT_EQ(w.search.Srn(), 0);
    RefineLook r = w.search.refineLook();
    EXPECT_FALSE(r.refineEnabled);
    EXPECT_TRUE(r.undoVisible && r.undoEnabled); // enabled right after the first level
    EXPECT_EQ(r.gauge, QStringLiteral("■－－－－"));
    EXPECT_TRUE(w.search.levels().RefineText().empty()); // nothing to replay

    // A second level over the first.
    w.find(QStringLiteral("しょ"));
    ASSERT_EQ(w.hitRows(), (Rows{1, 4, 8}));
    w.search.Command14_Click();
    EXPECT_EQ(listed(), (Rows{1, 4, 8}));
    EXPECT_EQ(counters(), (QStringList{"0", "-2", "-3", "0", "-1", "-2", "-2", "0"}));
    EXPECT_EQ(w.search.refineLook().gauge, QStringLiteral("■■－－－"));

    // A clear at a depth only clears the search.
    w.find(QStringLiteral("甲"));
    w.search.Label3_Click();
    EXPECT_EQ(listed(), (Rows{1, 4, 8}));
    EXPECT_EQ(w.search.RefineDepth(), 2);
    EXPECT_EQ(w.box, QString());

    w.search.Command15_Click();
    EXPECT_EQ(listed(), (Rows{1, 4, 5, 8}));
    w.search.Command15_Click();
    EXPECT_EQ(listed(), (Rows{1, 2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(counters(), (QStringList{"0", "0", "-1", "0", "0", "0", "0", "0"}));
    r = w.search.refineLook();
    EXPECT_EQ(r.gauge, QStringLiteral("－－－－－"));
    EXPECT_FALSE(r.refineVisible || r.undoVisible || r.gaugeVisible);
    EXPECT_TRUE(notices.notFound.isEmpty());
}

// The order toggle as the index runs it: the document kept, the list
// re-sorted, the search run again, the counter at hit 1 of the new count.
TEST_F(DocumentsIndexSearch, TheOrderToggleKeepsTheDocumentAndSearchesAgain) {
    CorpusStore& s = Store();
    w.find(QStringLiteral("しょう"));
    ASSERT_EQ(w.hitRows(), (Rows{6, 8}));
    w.search.SrnNext(); // 本因妙抄
    ASSERT_EQ(s.SMokList(w.Mpos), 8);
    w.keepCurrent();
    EXPECT_EQ(w.OldMsys, QStringLiteral("60004"));

    s.SKn = 1;
    ConvSir();
    EXPECT_EQ(listed(), (Rows{8, 4, 2, 1, 7, 5, 6})); // by date
    EXPECT_EQ(s.SMokList(w.Mpos), 8);
    EXPECT_EQ(w.hitRows(), (Rows{8, 6}));
    EXPECT_EQ(w.search.counter().caption, QStringLiteral("1/2"));

    s.SKn = 0;
    w.keepCurrent();
    ConvSir();
    EXPECT_EQ(listed(), (Rows{1, 2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(s.SMokList(w.Mpos), 8);
}

TEST_F(DocumentsIndexSearch, AnEmptyListFindsNothing) {
    CorpusStore& s = Store();
    for (int r = 1; r <= s.SMokItemCount; ++r)
        s.SMok.set(12, r, QStringLiteral("-1"));
    ConvSMok();
    ASSERT_EQ(s.SMokListCount, 0);
    w.find(QStringLiteral("書状"));
    EXPECT_EQ(w.search.Srn(), 0);
    EXPECT_EQ(notices.notFound.size(), 1);
    EXPECT_EQ(w.search.CurrentSysNo(), QString());
    w.search.Command14_Click(); // nothing to refine
    EXPECT_EQ(w.search.RefineDepth(), 0);
}

TEST(RefineLevels, GaugeAndClear) {
    const std::pair<int, const char16_t*> gauges[] = {
        {0, u"－－－－－"}, {1, u"■－－－－"}, {2, u"■■－－－"},
        {5, u"■■■■■"},      {7, u"■■■■■"},     {-1, u"－－－－－"},
    };
    for (const auto& [depth, text] : gauges)
        EXPECT_EQ(RefineGauge(depth), QString::fromUtf16(text)) << depth;

    FillSmallCorpus();
    RefineLevels levels(TableId::Mok, 41, 1050);
    CorpusStore& s = Store();
    s.Mok.set(41, 2, QStringLiteral("-3"));
    s.Mok.set(41, 1050, QStringLiteral("-1")); // the records window's scratch row
    levels.RefineDepth = 3;
    levels.liftAll();
    EXPECT_EQ(levels.counter(2), -2);
    EXPECT_EQ(levels.counter(1050), -1); // beyond the rows in use
    levels.RefineClear();
    EXPECT_EQ(levels.RefineDepth, 0);
    EXPECT_EQ(s.Mok(41, 2), QStringLiteral("0"));
    EXPECT_EQ(s.Mok(41, 1050), QStringLiteral("0"));
    ResetStore();
}

} // namespace

// SelRow shows the current row a little above the middle: the top row is
// n - (grid height / row height) / 2.3, rounded, at least 1.
TEST(ListSearch, SelRowPutsTheRowALittleAboveTheMiddle) {
    struct Case {
        int n;
        double gridHeight, rowHeight;
        int top;
    };
    const Case cases[] = {
        {50, 460, 20, 40},  // 23 rows visible: 10 above
        {50, 300, 20, 43},  // 43.48
        {50, 350, 20, 42},  // 42.39
        {5, 460, 20, 1},    // never above the first row
        {10, 460, 20, 1},   // 0 becomes 1
        {1, 0, 20, 1},
        {7, 460, 0, 7},     // no row height: the row itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelRowTopRow(c.n, c.gridHeight, c.rowHeight), c.top)
            << c.n << " " << c.gridHeight << " " << c.rowHeight;
}

// The chronology's search and refine levels without a window: the AND search
// over the event texts of the view, the counter and the stepping, the clear,
// and refine and undo, which widen the display items while a level is built
// and bring the current row back by its serial.

#include "chronology/ChronologyView.h"
#include "main/ListSearch.h"

#include "store/Store.h"
#include "support/FakeNotices.h"
#include "text/Refresh.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

using Serials = std::vector<int>;

// The rows of the fixture: serial, kind, event.
struct Event {
    int serial;
    int kind;
    const char16_t* text;
};

constexpr Event kEvents[] = {
    {10, 1, u"甲と乙"},    // 1
    {20, 2, u"乙のち甲"},  // 2
    {30, 3, u"甲\n乙"},    // 3: two lines
    {40, 1, u"甲\r\n乙"},  // 4: two lines
    {50, 4, u"甲(乙"},     // 5
    {60, 0, u"丙"},        // 6
    {70, 5, u"甲乙丙"},    // 7
};

void FillNen() {
    ResetStore();
    CorpusStore& s = Store();
    int r = 0;
    for (const Event& e : kEvents) {
        ++r;
        s.Nen.set(2, r, QString::number(e.serial));
        s.Nen.set(14, r, QString::fromUtf16(e.text));
        s.Nen.set(15, r, QString::number(e.kind));
        s.Nen.set(22, r, QStringLiteral("0"));
        s.Nen.set(26, r, QStringLiteral("0"));
    }
    s.NenItemCount = r;
    s.NenColMax = 27;
    s.NenSel = {1, 1, 1, 1, 1, 1, 1, 0};
}

// The chronology window as the search sees it: the view rebuilt by the
// refresh, the row found again by its serial, the serial of the selected
// row kept as the window keeps it.
class FakeChronologyList : public ChronologyWindow, public ListSearchHost {
public:
    FakeChronologyList()
        : search(ChronologyListSearchProfile(), *this, Npos, m_lpos) {
        refreshList();
        select(1);
    }

    QString box;
    int OldNno = 0;
    QStringList history;
    ListSearch search;

    void showWindow() override {}
    void hideWindow() override {}
    void restoreNormal() override {}
    void giveFocus() override {}
    bool isShown() const override { return true; }
    bool isNormalState() const override { return true; }
    void unloadWindow() override {}

    QString boxText() const override { return box; }
    void setBoxText(const QString& text) override { box = text; }
    int searchField() const override { return 0; }
    void setSearchField(int) override {}
    void refreshList() override {
        SortChronologyView(Store());
        Nno = OldNno;
        Npos = ChronologyPositionOf(Nno);
        Store().NenChanged = 0;
    }
    void keepCurrent() override { OldNno = Nno; }
    void notFound() override { NotFound(this); }
    void selectRow(int pos) override { select(pos); }
    void historyChanged(const QStringList& h) override { history = h; }

    // The row at the position becomes current, as a click makes it.
    void select(int pos) {
        Npos = pos;
        const CorpusStore& s = Store();
        Nno = pos >= 1 && pos <= s.NenListCount ? s.Nen.intAt(2, s.NenList(pos)) : 0;
    }
    void find(const QString& text) {
        box = text;
        search.Kensaku(0);
    }
    Serials hits() const {
        Serials serials;
        for (const ListHit& h : search.Sr())
            serials.push_back(Store().Nen.intAt(2, search.rowAt(h.pos)));
        return serials;
    }
    static Serials view() {
        const CorpusStore& s = Store();
        Serials serials;
        for (int i = 1; i <= s.NenListCount; ++i)
            serials.push_back(s.Nen.intAt(2, s.NenList(i)));
        return serials;
    }
    int currentSerial() const { return Nno; }

private:
    int m_lpos = 0;
};

class ChronologySearch : public ::testing::Test {
protected:
    void SetUp() override { FillNen(); }
    void TearDown() override { ResetStore(); }
    FakeNotices notices;
};

TEST_F(ChronologySearch, WordsMatchOnOneLineInAnyOrderAndMetacharactersAreLiteral) {
    FakeChronologyList w;
    const struct {
        const char16_t* query;
        Serials hits;
    } cases[] = {
        {u"甲 乙", {10, 20, 50, 70}}, // not across LF (30) nor CR LF (40)
        {u"乙 甲", {10, 20, 50, 70}},
        {u"甲　乙", {10, 20, 50, 70}}, // the ideographic blank separates too
        {u"(", {50}},
        {u"甲(", {50}},
        {u"丙 甲", {70}},
        {u"乙の", {20}},
    };
    for (const auto& c : cases) {
        const QString query = QString::fromUtf16(c.query);
        SCOPED_TRACE(query.toStdString());
        w.find(query);
        EXPECT_EQ(w.hits(), c.hits);
        EXPECT_EQ(w.search.counter().caption, QStringLiteral("1/%1").arg(c.hits.size()));
        EXPECT_EQ(w.currentSerial(), c.hits.front());
    }
    EXPECT_TRUE(notices.notFound.isEmpty());

    // The history: each text once, the newest on top; searching a text again
    // adds nothing.
    w.find(QStringLiteral("乙の"));
    EXPECT_EQ(w.history.size(), 7);
    EXPECT_EQ(w.history.front(), QStringLiteral("乙の"));
    EXPECT_EQ(w.history.count(QStringLiteral("甲 乙")), 1);
}

TEST_F(ChronologySearch, ABlankQueryClearsAndAnEmptyViewTellsOnce) {
    FakeChronologyList w;
    w.find(QStringLiteral("甲"));
    w.find(QStringLiteral(" 　 "));
    EXPECT_EQ(w.box, QString());
    EXPECT_EQ(w.search.counter().caption, QStringLiteral("0/0"));
    EXPECT_FALSE(w.search.counter().enabled);
    EXPECT_EQ(w.history, QStringList{QStringLiteral("甲")});
    EXPECT_TRUE(notices.notFound.isEmpty());

    // Every kind off: the view is empty, a search tells once.
    Store().NenSel = {0, 0, 0, 0, 0, 0, 0, 0};
    w.refreshList();
    ASSERT_EQ(Store().NenListCount, 0);
    w.find(QStringLiteral("甲"));
    EXPECT_EQ(notices.notFound.size(), 1);
    EXPECT_EQ(w.search.counter().caption, QStringLiteral("0/0"));
    EXPECT_FALSE(w.search.refineLook().refineVisible);
}

TEST_F(ChronologySearch, SteppingStopsAtBothEnds) {
    FakeChronologyList w;
    w.find(QStringLiteral("丙"));
    ASSERT_EQ(w.hits(), (Serials{60, 70}));
    const struct {
        bool next;
        QString counter;
        int serial;
    } steps[] = {
        {false, QStringLiteral("1/2"), 60}, {true, QStringLiteral("2/2"), 70},
        {true, QStringLiteral("2/2"), 70},  {false, QStringLiteral("1/2"), 60},
    };
    for (const auto& s : steps) {
        s.next ? w.search.SrnNext() : w.search.SrnBack();
        EXPECT_EQ(w.search.counter().caption, s.counter);
        EXPECT_EQ(w.currentSerial(), s.serial);
    }
}

TEST_F(ChronologySearch, RefineKeepsHiddenHitsAndUndoBringsTheViewAndTheRowBack) {
    CorpusStore& s = Store();
    s.NenSel[2] = 0; // kind 2 (serial 20) hidden
    FakeChronologyList w;
    const Serials before{10, 30, 40, 50, 60, 70};
    ASSERT_EQ(w.view(), before);

    // The current row is not a hit: after the refine the shown row before it.
    w.find(QStringLiteral("甲 乙"));
    ASSERT_EQ(w.hits(), (Serials{10, 50, 70}));
    w.select(5); // serial 60
    w.search.Command14_Click();
    EXPECT_EQ(w.view(), (Serials{10, 50, 70}));
    EXPECT_EQ(w.currentSerial(), 50);
    EXPECT_EQ(w.Npos, 2);
    EXPECT_EQ(s.Nen(26, 2), QStringLiteral("0")); // the hidden hit kept its level
    EXPECT_EQ(s.Nen(26, 6), QStringLiteral("-1"));
    EXPECT_EQ(s.NenSel, (std::array<int, 8>{1, 1, 0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(w.search.counter().caption, QStringLiteral("0/0"));
    EXPECT_EQ(w.box, QString());
    const RefineLook& look = w.search.refineLook();
    EXPECT_TRUE(look.undoVisible);
    EXPECT_TRUE(look.undoEnabled);
    EXPECT_TRUE(look.refineVisible);
    EXPECT_FALSE(look.refineEnabled);
    EXPECT_EQ(look.gauge, QStringLiteral("■－－－－"));
    EXPECT_TRUE(notices.notFound.isEmpty());

    // Kind 2 switched on later shows its hit at the level.
    s.NenSel[2] = 1;
    w.keepCurrent();
    w.refreshList();
    EXPECT_EQ(w.view(), (Serials{10, 20, 50, 70}));
    s.NenSel[2] = 0;
    w.keepCurrent();
    w.refreshList();

    // Undo at depth 1 with an empty box: the view and the row as before, the
    // controls gone, the search cleared.
    w.search.Command15_Click();
    EXPECT_EQ(w.view(), before);
    EXPECT_EQ(w.currentSerial(), 50);
    EXPECT_EQ(w.search.RefineDepth(), 0);
    EXPECT_FALSE(w.search.refineLook().refineVisible);
    EXPECT_FALSE(w.search.refineLook().undoVisible);
    EXPECT_FALSE(w.search.refineLook().gaugeVisible);
    EXPECT_EQ(w.search.counter().caption, QStringLiteral("0/0"));
    EXPECT_TRUE(notices.notFound.isEmpty());
    for (int r = 1; r <= s.NenItemCount; ++r)
        EXPECT_EQ(s.Nen(26, r), QStringLiteral("0")) << r;
}

TEST_F(ChronologySearch, UndoSearchesTheBoxAgainAndTheGaugeFillsUp) {
    FakeChronologyList w;
    const std::pair<int, const char16_t*> gauges[] = {{1, u"■－－－－"}, {3, u"■■■－－"},
                                                      {7, u"■■■■■"}};
    int depth = 0;
    for (const auto& [level, gauge] : gauges) {
        while (depth < level) {
            w.find(QStringLiteral("丙"));
            w.search.Command14_Click();
            ++depth;
        }
        EXPECT_EQ(w.search.RefineDepth(), level);
        EXPECT_EQ(w.search.refineLook().gauge, QString::fromUtf16(gauge));
    }
    EXPECT_EQ(w.view(), (Serials{60, 70}));
    EXPECT_EQ(Store().Nen(26, 1), QStringLiteral("-7"));

    // Down to depth 1; there, with text in the box, the undo searches it over
    // the whole view again.
    while (w.search.RefineDepth() > 1)
        w.search.Command15_Click();
    w.box = QStringLiteral("甲 乙");
    w.search.Command15_Click();
    EXPECT_EQ(w.view(), (Serials{10, 20, 30, 40, 50, 60, 70}));
    EXPECT_EQ(w.hits(), (Serials{10, 20, 50, 70}));
    EXPECT_EQ(w.search.counter().caption, QStringLiteral("1/4"));
    EXPECT_EQ(w.currentSerial(), 10);
    // The search with hits offers a new level; there is none to take back.
    EXPECT_TRUE(w.search.refineLook().refineEnabled);
    EXPECT_FALSE(w.search.refineLook().undoEnabled);
    EXPECT_EQ(w.search.refineLook().gauge, QStringLiteral("－－－－－"));
}

TEST(DisplayItems, StateTextAndTheReportedItem) {
    EXPECT_EQ(DisplayItemState({1, 1, 1, 1, 1, 1, 1, 0}), QStringLiteral("11111110"));
    EXPECT_EQ(DisplayItemState({0, 0, 0, 0, 0, 0, 1, 1}), QStringLiteral("00000011"));
    EXPECT_FALSE(ReportedItemSelectable({0, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_TRUE(ReportedItemSelectable({0, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_TRUE(ReportedItemSelectable({1, 0, 0, 0, 0, 0, 0, 0}));
}

} // namespace

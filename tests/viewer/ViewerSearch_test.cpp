// The writings viewer's search over a small corpus (viewer/SearchFixture.h):
// word searches, the split search and its fall-back, page jumps, stepping,
// refine levels and their replay, and the highlighting of the hits.

#include "store/Store.h"
#include "support/SmallCorpus.h"
#include "viewer/SearchFixture.h"
#include "viewer/WritingsPage.h"
#include "viewer/WritingsSearch.h"

#include <gtest/gtest.h>
#include <memory>

using namespace tavelor;
using namespace tavelor::test;

namespace {

class WritingsSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        SplitMode = 0;
        BuildSearchCorpus();
        start();
    }
    void TearDown() override { SplitMode = 0; }

    // A new viewer over the store as it is (after the store was replaced).
    void start() {
        search.reset();
        corpus = std::make_unique<WritingsSearchCorpus>(Store());
        search = std::make_unique<ViewerSearch>(WritingsSearchProfile(), *corpus, host);
    }

    SearchOutcome find(const QString& query, int clr = 0) {
        host.box = query;
        return search->Kensaku(clr);
    }
    SearchOutcome findWithMode(const QString& query, int mode) {
        SplitMode = mode;
        return find(query);
    }
    // The Lpos of every hit, in order.
    std::vector<int> hits() const {
        std::vector<int> out;
        for (int i = 1; i <= search->Srn(); ++i)
            out.push_back(search->getSr(i, 1));
        return out;
    }
    std::vector<int> hitsOf(const QString& query) {
        find(query);
        return hits();
    }
    void setOp(SearchOp op) {
        while (search->SrOp() != op)
            search->Command1_MouseUp(true);
    }

    RecordingHost host;
    std::unique_ptr<WritingsSearchCorpus> corpus;
    std::unique_ptr<ViewerSearch> search;
};

using Hits = std::vector<int>;

} // namespace

TEST_F(WritingsSearchTest, WordSearchesCombineWithAndOrNot) {
    struct Case {
        SearchOp op;
        const char16_t* query;
        Hits expected;
    } cases[] = {
        // Unit 3 has 妙法 only in its second text, which scope 0 also tests.
        {SearchOp::And, u"妙法 唱", {2, 6}},
        {SearchOp::Or, u"妙法 唱", {2, 3, 6}},
        {SearchOp::Not, u"妙法 唱", {1, 3, 4, 5, 7, 8, 9, 10, 11}},
        // One word; 仏 folds 佛, so unit 3's second text holds it too.
        {SearchOp::Not, u"仏", {1, 2, 4, 5, 6, 8, 9, 10, 11}},
        {SearchOp::And, u"知る", {3}},
    };
    for (const Case& c : cases) {
        setOp(c.op);
        find(QString::fromUtf16(c.query));
        EXPECT_EQ(hits(), c.expected)
            << static_cast<int>(c.op) << " " << QString::fromUtf16(c.query).toStdString();
        EXPECT_EQ(search->Kind(), SearchKind::Word);
        EXPECT_EQ(search->Label3Color(), 0x00C0FFFFu);
        EXPECT_EQ(search->LastMode(), 0);
    }
}

TEST_F(WritingsSearchTest, TheFirstHitIsShownAndTheWordsAreKeptLongestFirst) {
    host.pos = {3, 10};
    EXPECT_EQ(find(QStringLiteral("法 妙法")), SearchOutcome::Found);
    EXPECT_EQ(search->SrnPos(), 1);
    EXPECT_EQ(host.pos, (UnitPos{1, 2}));
    EXPECT_EQ(search->getSr(1, 0), 1);
    EXPECT_EQ(search->getSr(search->Srn(), 0), 2); // unit 6 lies in writing 2
    EXPECT_EQ(search->getSr(0, 1), 0);
    EXPECT_EQ(search->getSr(search->Srn() + 1, 0), 0);
    EXPECT_EQ(search->getSrf(2), 1);
    EXPECT_EQ(search->getSrf(5), 0);
    EXPECT_EQ(search->getSrf(-1), 0);
    EXPECT_EQ(search->Swn(), 2);
    EXPECT_EQ(search->getSw(0).size() > search->getSw(1).size(), true);
    EXPECT_EQ(search->getSw(2), QString());
    EXPECT_EQ(host.listPages, (std::vector<int>{0, 1}));
    EXPECT_EQ(host.hyouji, 1);
    EXPECT_EQ(host.rebuilds, 1);
    EXPECT_EQ(host.searchingCalls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(search->Label3Enabled());
}

TEST_F(WritingsSearchTest, VariantFoldingFollowsTheSetting) {
    EXPECT_EQ(hitsOf(QStringLiteral("佛")), (Hits{3, 7}));
    Store().Itaiji = QStringLiteral("0");
    // Unit 3 still has 佛 itself in its second text.
    EXPECT_EQ(hitsOf(QStringLiteral("佛")), (Hits{3}));
}

TEST_F(WritingsSearchTest, LimitSearchesOnlyTheShownWriting) {
    search->Limit_Click(true);
    host.pos = {2, 7};
    EXPECT_EQ(hitsOf(QStringLiteral("仏")), (Hits{7}));
    // From the writing's first unit, whatever unit is shown.
    host.pos = {2, 7};
    EXPECT_EQ(hitsOf(QStringLiteral("南無")), (Hits{6}));
    // Nothing in this writing: the position stays and the notice shows.
    host.pos = {2, 7};
    host.notices = 0;
    EXPECT_EQ(find(QStringLiteral("説法")), SearchOutcome::NotFound);
    EXPECT_EQ(host.pos, (UnitPos{2, 7}));
    EXPECT_EQ(host.notices, 1);
    EXPECT_EQ(LimitBoxLook(true).caption, QStringLiteral("×"));
    EXPECT_EQ(LimitBoxLook(true).color, 0x000000FFu);
    EXPECT_EQ(LimitBoxLook(false).caption, QStringLiteral("◇"));
}

TEST_F(WritingsSearchTest, AutographSearchCountsOnlyUnitsWithAnAutograph) {
    EXPECT_EQ(hitsOf(QStringLiteral("妙法")), (Hits{2, 3, 6}));
    Store().CSel[10] = 1;
    // Unit 3 matches in its second text but has no autograph reading.
    EXPECT_EQ(hitsOf(QStringLiteral("妙法")), (Hits{2, 6}));
}

TEST_F(WritingsSearchTest, AnAndSearchWithoutHitsFallsBackToTheSplitSearch) {
    // No unit holds the word 唱妙法; units 2 and 6 hold its three characters.
    EXPECT_EQ(find(QStringLiteral("唱妙法")), SearchOutcome::Found);
    EXPECT_EQ(hits(), (Hits{2, 6}));
    EXPECT_EQ(search->LastMode(), 1);
    EXPECT_EQ(search->Kind(), SearchKind::SplitAll);
    EXPECT_EQ(search->Label3Color(), 0x00C0C0FFu);
    EXPECT_EQ(SplitMode, 0);

    // Without the setting, or with OR, nothing falls back.
    Store().AutoDiv = QStringLiteral("0");
    EXPECT_EQ(find(QStringLiteral("唱妙法")), SearchOutcome::NotFound);
    Store().AutoDiv = QStringLiteral("1");
    setOp(SearchOp::Or);
    EXPECT_EQ(find(QStringLiteral("唱妙法")), SearchOutcome::NotFound);
    EXPECT_EQ(search->LastMode(), 0);
}

TEST_F(WritingsSearchTest, ANotSearchThatFindsNothingDoesNotFallBack) {
    // Every text holds the word, so no unit holds none of it; the characters
    // of the word would be found everywhere.
    const QString text = QStringLiteral("妙法を唱う");
    std::vector<FixtureWriting> writings{
        {QStringLiteral("甲抄"), {FixtureUnit{{8, text}, {15, text}}, FixtureUnit{{8, text}, {15, text}}}}};
    for (FixtureUnit& unit : writings[0].units) {
        for (int field : {9, 10, 12, 48, 50})
            unit[field] = text;
    }
    BuildSearchCorpus(writings);
    start();
    Store().AutoDiv = QStringLiteral("1");
    setOp(SearchOp::Not);
    EXPECT_EQ(find(QStringLiteral("妙法")), SearchOutcome::NotFound);
    EXPECT_EQ(search->Srn(), 0);
    EXPECT_EQ(search->LastMode(), 0);
    EXPECT_EQ(search->Kind(), SearchKind::Word);
    // The same words as AND find both units.
    setOp(SearchOp::And);
    EXPECT_EQ(hitsOf(QStringLiteral("妙法")).size(), 2u);
}

TEST_F(WritingsSearchTest, ShiftAndCtrlPressesMakeOneSplitSearch) {
    setOp(SearchOp::Not);
    search->Command1_MouseDown(true, 1); // Shift
    EXPECT_EQ(SplitMode, 1);
    EXPECT_EQ(search->SrOp(), SearchOp::And);
    EXPECT_EQ(Command1Caption(search->SrOp()), QStringLiteral("検索"));
    // The words would be found (also unit 3); the characters only where both stand.
    host.box = QStringLiteral("妙法");
    search->Command1_Click(QString());
    EXPECT_EQ(hits(), (Hits{2, 6}));
    EXPECT_EQ(search->LastMode(), 1);
    EXPECT_EQ(SplitMode, 0);
    // The next plain search is a word search again.
    EXPECT_EQ(hitsOf(QStringLiteral("妙法")), (Hits{2, 3, 6}));

    search->Command1_MouseDown(true, 2); // Ctrl
    EXPECT_EQ(SplitMode, 2);
    search->Command1_Click(QStringLiteral("妙法"));
    EXPECT_EQ(host.box, QStringLiteral("妙法"));
    EXPECT_EQ(search->Kind(), SearchKind::SplitKanji);
    EXPECT_EQ(search->Label3Color(), 0x00FFFFC0u);

    // Other presses ask for nothing.
    search->Command1_MouseDown(true, 3);
    search->Command1_MouseDown(false, 1);
    EXPECT_EQ(SplitMode, 0);
}

TEST_F(WritingsSearchTest, TheRightButtonCyclesTheOperator) {
    const QString captions[] = {QStringLiteral("OR\n検索"), QStringLiteral("NOT\n検索"),
                                QStringLiteral("検索")};
    for (const QString& caption : captions) {
        search->Command1_MouseUp(true);
        EXPECT_EQ(Command1Caption(search->SrOp()), caption);
    }
    search->Command1_MouseUp(false);
    EXPECT_EQ(search->SrOp(), SearchOp::And);
}

TEST_F(WritingsSearchTest, SplitSearchKeepsTheUnitsWithTheMostCharacters) {
    struct Case {
        int mode;
        const char16_t* query;
        Hits expected;
        int tokens;
    } cases[] = {
        // Seven kanji need four: unit 2 (five of them) is replaced by unit 6 (all).
        {2, u"南無妙法蓮華経", {6}, 7},
        // Kana are no tokens in the kanji mode, and 不 never is.
        {2, u"不仏", {3, 7}, 1},
        {2, u"ぶっぽう", {}, 0},
        // 仏 and 佛 are one character; so is 仏 thrice.
        {1, u"仏佛", {3, 7}, 1},
        {1, u"仏仏仏", {3, 7}, 1},
        // Both hyphens count for the hyphen; "#" is only itself, not a digit.
        {1, u"-", {9, 10}, 1},
        {1, u"#", {9}, 1},
        {1, u"]", {11}, 1},
        {1, u"］", {11}, 1},
        // Only the first system text: 知 stands in unit 3's second text alone.
        {1, u"知", {}, 1},
        {1, u"南 無", {6}, 2},
    };
    for (const Case& c : cases) {
        const QString query = QString::fromUtf16(c.query);
        findWithMode(query, c.mode);
        EXPECT_EQ(hits(), c.expected) << c.mode << " " << query.toStdString();
        EXPECT_EQ(search->Swn(), c.tokens) << query.toStdString();
        EXPECT_EQ(SplitMode, 0);
    }
}

TEST_F(WritingsSearchTest, ASplitQueryWithoutCharactersFindsNothing) {
    host.pos = {2, 6};
    EXPECT_EQ(findWithMode(QStringLiteral("ぶっぽう"), 2), SearchOutcome::NotFound);
    EXPECT_EQ(host.notices, 1);
    EXPECT_EQ(host.pos, (UnitPos{2, 6}));
    EXPECT_EQ(search->Kind(), SearchKind::None);
}

TEST_F(WritingsSearchTest, PageJumpsInTwoEditions) {
    struct Case {
        const char16_t* query;
        Hits expected;
    } cases[] = {
        {u"定本P101", {2, 3}}, {u"定本P101.05", {3}}, {u"新修P101", {8, 9}}, {u"新修P102.05", {11}},
        {u"ｼｽﾃﾑP10006", {6}},  {u"定本P0", {}},       {u"定本Pabc", {}},
    };
    for (const Case& c : cases) {
        find(QString::fromUtf16(c.query));
        EXPECT_EQ(hits(), c.expected) << QString::fromUtf16(c.query).toStdString();
    }
    find(QStringLiteral("定本P101"));
    EXPECT_EQ(search->Srk(), 11);
    EXPECT_EQ(search->Kind(), SearchKind::Page);
    EXPECT_EQ(search->Label3Color(), 0x00C0FFFFu);
    EXPECT_EQ(search->getSw(0), QStringLiteral("101"));
    EXPECT_EQ(search->SrGk(), 22);
}

TEST_F(WritingsSearchTest, OnlyAnEditionNameBeforePMakesAPageJump) {
    setOp(SearchOp::Or);
    for (const QString& query : {QStringLiteral("XP12"), QStringLiteral("P12")}) {
        EXPECT_EQ(find(query), SearchOutcome::NotFound) << query.toStdString();
        EXPECT_EQ(search->Kind(), SearchKind::Word);
        EXPECT_EQ(search->Srk(), 0);
        EXPECT_EQ(search->LastQuery(), query);
    }
    // A page jump sets the operator back to AND.
    find(QStringLiteral("定本P101"));
    EXPECT_EQ(search->SrOp(), SearchOp::And);
}

TEST_F(WritingsSearchTest, PageSearchOfTheSystemNumber) {
    int column = 0;
    search->KensakuPage(column, QStringLiteral("10006"));
    EXPECT_EQ(column, 2);
    EXPECT_EQ(search->SrGk(), 0);
    EXPECT_EQ(hits(), (Hits{6}));
    EXPECT_EQ(PageBoxQuery(0, QStringLiteral("10006"), Store()), QStringLiteral("ｼｽﾃﾑP10006"));
    EXPECT_EQ(PageBoxQuery(29, QStringLiteral("101"), Store()), QStringLiteral("新修P101"));
    EXPECT_EQ(PageBoxQuery(24, QStringLiteral("101"), Store()), QString());
    EXPECT_EQ(PageBoxQuery(32, QStringLiteral("101"), Store()), QString());
    EXPECT_TRUE(PageBoxKeepsKey('7'));
    EXPECT_TRUE(PageBoxKeepsKey('-'));
    EXPECT_TRUE(PageBoxKeepsKey(8));
    EXPECT_TRUE(PageBoxKeepsKey(22));
    EXPECT_FALSE(PageBoxKeepsKey('.'));
    EXPECT_FALSE(PageBoxKeepsKey('a'));
    EXPECT_FALSE(PageBoxKeepsKey(13));
}

TEST_F(WritingsSearchTest, PageSearchCountsShownCategoriesOverTheWholeContents) {
    // Limit plays no part: writing 3 is found from writing 1.
    search->Limit_Click(true);
    host.pos = {1, 2};
    EXPECT_EQ(hitsOf(QStringLiteral("新修P101")), (Hits{8, 9}));
    // The autograph flag plays no part either.
    Store().CSel[10] = 1;
    EXPECT_EQ(hitsOf(QStringLiteral("新修P101")), (Hits{8, 9}));
    // A unit of a category that is off is no hit.
    Store().CSel[2] = 0;
    EXPECT_EQ(find(QStringLiteral("新修P101")), SearchOutcome::NotFound);
    // A category outside the flags counts as off.
    Store().CSel[2] = 1;
    Store().Dat.set(7, 9, QStringLiteral("12"));
    EXPECT_EQ(hitsOf(QStringLiteral("新修P101")), (Hits{8}));
    // Category 10 follows its own flag, CSel(10), like every other.
    Store().Dat.set(7, 9, QStringLiteral("10"));
    Store().CSel[10] = 0;
    EXPECT_EQ(hitsOf(QStringLiteral("新修P101")), (Hits{8}));
    Store().CSel[10] = 1;
    EXPECT_EQ(hitsOf(QStringLiteral("新修P101")), (Hits{8, 9}));
}

TEST_F(WritingsSearchTest, HitsAreSteppedWithoutWrappingAround) {
    find(QStringLiteral("妙法"));
    ASSERT_EQ(hits(), (Hits{2, 3, 6}));
    const int before = host.hyouji;
    EXPECT_TRUE(search->SrnNext());
    EXPECT_EQ(host.pos, (UnitPos{1, 3}));
    search->SrnNext();
    search->SrnNext();
    EXPECT_EQ(search->SrnPos(), 3);
    EXPECT_EQ(host.pos, (UnitPos{2, 6}));
    search->SrnBack();
    search->SrnBack();
    search->SrnBack();
    EXPECT_EQ(search->SrnPos(), 1);
    EXPECT_EQ(host.pos, (UnitPos{1, 2}));
    EXPECT_EQ(host.hyouji, before + 6);
    // No hits: nothing moves.
    find(QString(), 1);
    EXPECT_FALSE(search->SrnNext());
}

TEST_F(WritingsSearchTest, TheHistoryListsEachQueryOnceNewestFirst) {
    for (const QString& q : {QStringLiteral("妙法"), QStringLiteral("唱"), QStringLiteral("妙法"),
                             QString(), QStringLiteral("  ")})
        find(q);
    EXPECT_EQ(search->History(), (QStringList{QStringLiteral("唱"), QStringLiteral("妙法")}));
}

TEST_F(WritingsSearchTest, AnEmptyBoxClearsTheSearch) {
    find(QStringLiteral("妙法"));
    host.notices = 0;
    EXPECT_EQ(find(QStringLiteral(" 　")), SearchOutcome::Cleared);
    EXPECT_EQ(search->Srn(), 0);
    EXPECT_EQ(search->getSrf(2), 0);
    EXPECT_EQ(host.box, QString());
    EXPECT_EQ(host.notices, 0);
    EXPECT_EQ(search->Kind(), SearchKind::None);
    EXPECT_FALSE(search->Label3Enabled());

    // The counter's click clears too and hides the result list.
    find(QStringLiteral("妙法"));
    search->Label3_Click();
    EXPECT_EQ(search->Srn(), 0);
    EXPECT_EQ(host.hides, 1);
    EXPECT_FALSE(search->Buttons().Command14Visible);
}

TEST_F(WritingsSearchTest, ScopeTabsChooseTheTextAndSearchAgain) {
    host.box = QStringLiteral("法華");
    search->TagB_Click(1);
    EXPECT_EQ(search->Srk(), 1);
    EXPECT_EQ(hits(), (Hits{2}));
    // An empty box only chooses the tab.
    host.box.clear();
    const int before = host.hyouji;
    search->TagB_Click(0);
    EXPECT_EQ(search->TagB(), 0);
    EXPECT_EQ(host.hyouji, before);
    search->TagB_Click(11);
    EXPECT_EQ(search->TagB(), 0);
}

TEST_F(WritingsSearchTest, NoSearchStartsWhileOneRuns) {
    SearchOutcome nested = SearchOutcome::Found;
    host.onHyouji = [&] {
        nested = search->Kensaku(0);
        search->TagB_Click(3);
        search->Limit_Click(true);
    };
    find(QStringLiteral("妙法"));
    EXPECT_EQ(nested, SearchOutcome::Busy);
    EXPECT_EQ(search->TagB(), 0);
    EXPECT_FALSE(search->Limit());
    EXPECT_EQ(hits(), (Hits{2, 3, 6}));
    EXPECT_FALSE(search->busy());
}

// --- Refine levels ---------------------------------------------------------------

TEST_F(WritingsSearchTest, RefiningNarrowsLaterSearches) {
    find(QStringLiteral("妙法"));
    EXPECT_TRUE(search->Buttons().Command14Visible);
    EXPECT_TRUE(search->Buttons().Command14Enabled);
    EXPECT_FALSE(search->Buttons().Command15Enabled);
    EXPECT_FALSE(search->Buttons().Text6Visible);
    search->Command14_Click();
    EXPECT_EQ(search->RefineDepth(), 1);
    EXPECT_EQ(search->Buttons().RefineLevel, QStringLiteral("■－－－－－"));
    EXPECT_EQ(host.box, QString());
    EXPECT_FALSE(search->Buttons().Command14Enabled);
    EXPECT_TRUE(search->Buttons().Command15Enabled);
    EXPECT_EQ(search->Srn(), 3); // the hits stay listed
    EXPECT_EQ(search->Kind(), SearchKind::None);
    // Refining again needs a new search.
    search->Command14_Click();
    EXPECT_EQ(search->RefineDepth(), 1);

    EXPECT_EQ(hitsOf(QStringLiteral("経")), (Hits{2, 6}));
    EXPECT_TRUE(search->Buttons().Command14Enabled);
    const RefineLevel& level = search->Levels().front();
    EXPECT_EQ(level.query, QStringLiteral("妙法"));
    EXPECT_EQ(level.scope, 0);
    EXPECT_EQ(level.mode, 0);
    EXPECT_EQ(level.words.size(), 1);
}

TEST_F(WritingsSearchTest, UndoReplaysTheLevelsLeftAndSearchesAgain) {
    find(QStringLiteral("妙法"));
    search->Command14_Click();
    find(QStringLiteral("経"));
    search->Command14_Click();
    EXPECT_EQ(search->Buttons().RefineLevel, QStringLiteral("■■－－－－"));
    // 聞 stands only in unit 3, which the second level left out.
    EXPECT_EQ(find(QStringLiteral("聞")), SearchOutcome::NotFound);
    EXPECT_EQ(host.notices, 1);
    EXPECT_FALSE(search->Buttons().Command14Enabled);
    EXPECT_TRUE(search->Buttons().Command15Visible);
    EXPECT_EQ(search->RefineDepth(), 2);

    search->Command15_Click();
    EXPECT_EQ(search->RefineDepth(), 1);
    EXPECT_EQ(search->Buttons().RefineLevel, QStringLiteral("■－－－－－"));
    EXPECT_EQ(hits(), (Hits{3}));
    EXPECT_EQ(host.notices, 1);

    // Undoing the last level searches the whole again and hides the controls
    // when nothing is found.
    search->Command15_Click();
    EXPECT_EQ(search->RefineDepth(), 0);
    EXPECT_EQ(hits(), (Hits{3}));
    find(QStringLiteral("存在せぬ語"));
    EXPECT_FALSE(search->Buttons().Command14Visible);
    EXPECT_FALSE(search->Buttons().RefineLevelVisible);
    EXPECT_TRUE(search->Buttons().Text6Visible);
}

TEST_F(WritingsSearchTest, ChangingLimitReplaysTheLevelsUnderTheNewLimit) {
    host.pos = {1, 2};
    find(QStringLiteral("妙法"));
    search->Command14_Click();
    host.box = QStringLiteral("経");
    search->Kensaku(0);
    ASSERT_EQ(hits(), (Hits{2, 6}));
    // The level holds only writing 1's units now; the query runs again there.
    search->Limit_Click(true);
    EXPECT_EQ(search->RefineDepth(), 1);
    EXPECT_EQ(search->RefineFlag(3), 1);
    EXPECT_EQ(search->RefineFlag(6), 0);
    EXPECT_EQ(hits(), (Hits{2}));
    EXPECT_EQ(host.box, QStringLiteral("経"));
}

TEST_F(WritingsSearchTest, ASplitLevelReplaysAsASplitSearch) {
    findWithMode(QStringLiteral("妙法蓮華"), 2);
    ASSERT_EQ(hits(), (Hits{2, 6}));
    search->Command14_Click();
    EXPECT_EQ(search->Levels().front().mode, 2);
    search->GetBack(0);
    EXPECT_EQ(search->RefineDepth(), 1);
    EXPECT_EQ(search->Levels().front().mode, 2);
    EXPECT_EQ(search->RefineFlag(2), 1);
    EXPECT_EQ(search->RefineFlag(3), 0);
    EXPECT_EQ(search->RefineFlag(6), 1);
    EXPECT_EQ(SplitMode, 0);
}

TEST_F(WritingsSearchTest, AReplayThatFindsNothingLeavesLaterSearchesEmpty) {
    EXPECT_EQ(hitsOf(QStringLiteral("説法")), (Hits{3}));
    search->Command14_Click();
    // The text changes: the word is gone, its two characters stay (a
    // fall-back would find them; the replay has none) and no notice shows.
    Store().Dat.set(8, 3, QStringLiteral("仏の説く法を聞く"));
    Store().Dat.set(9, 3, QStringLiteral("仏の説く法を聞く"));
    host.notices = 0;
    search->GetBack(0);
    EXPECT_EQ(host.notices, 0);
    EXPECT_EQ(search->RefineDepth(), 1);
    EXPECT_EQ(search->RefineFlag(3), 0);
    EXPECT_EQ(find(QStringLiteral("法")), SearchOutcome::NotFound);
}

TEST_F(WritingsSearchTest, LevelsHaveNoFixedLimit) {
    for (int i = 0; i < 25; ++i) {
        find(QStringLiteral("妙法"));
        search->Command14_Click();
    }
    EXPECT_EQ(search->RefineDepth(), 25);
    EXPECT_EQ(search->Buttons().RefineLevel, QStringLiteral("■■■■■■"));
    search->GetBack(0);
    EXPECT_EQ(search->RefineDepth(), 25);
    EXPECT_EQ(hitsOf(QStringLiteral("経")), (Hits{2, 6}));
    EXPECT_EQ(ViewerRefineGauge(7), QStringLiteral("■■■■■■"));
    EXPECT_EQ(ViewerRefineGauge(0), QStringLiteral("－－－－－－"));
}

TEST_F(WritingsSearchTest, ASplitQueryOfAnyLengthMakesALevel) {
    // 150 distinct kanji in one unit: the level keeps every one of them.
    QString many;
    for (int i = 0; i < 150; ++i)
        many += QChar(0x4E00 + 7 * i);
    std::vector<FixtureWriting> writings = SearchWritings();
    writings[2].units.push_back(FixtureUnit{{8, many}});
    BuildSearchCorpus(writings);
    start();
    findWithMode(many, 1);
    EXPECT_EQ(hits(), (Hits{12}));
    const int words = search->Swn();
    EXPECT_GT(words, 101);
    search->Command14_Click();
    search->GetBack(0);
    EXPECT_EQ(search->Levels().front().words.size(), words);
    EXPECT_EQ(search->RefineFlag(12), 1);
}

TEST_F(WritingsSearchTest, TheCounterRebuildsTheLevelsAndKeepsThePosition) {
    find(QStringLiteral("妙法"));
    search->Command14_Click();
    find(QStringLiteral("経"));
    host.pos = {2, 7};
    search->Label3_Click();
    EXPECT_EQ(search->RefineDepth(), 1);
    EXPECT_EQ(host.box, QString());
    EXPECT_EQ(host.pos, (UnitPos{2, 7}));
    EXPECT_EQ(search->Srn(), 3); // the level's own hits
    EXPECT_EQ(host.hides, 0);
}

TEST(WritingsSearchReplay, AChangeOfEditionReplaysTheLevelsInTheNewOrder) {
    FillSmallCorpus();
    StartViews();
    RecordingHost host;
    WritingsSearchCorpus corpus(Store());
    ViewerSearch search(WritingsSearchProfile(), corpus, host);
    auto rows = [&] {
        std::vector<int> out;
        for (int i = 1; i <= search.Srn(); ++i)
            out.push_back(Store().DatOrder(search.getSr(i, 1)));
        return out;
    };
    // The system order lists no 三大秘法稟承事 (rows 18, 19).
    host.box = QStringLiteral("夫れ");
    search.Kensaku(0);
    EXPECT_EQ(rows(), (std::vector<int>{5, 12, 17}));
    search.Command14_Click();
    host.box = QStringLiteral("法");
    search.Kensaku(0);
    EXPECT_EQ(rows(), (std::vector<int>{17}));

    // Edition 22 lacks 撰時抄 (row 17) and lists 三大秘法稟承事: the refresh
    // replays the level's query in the new order, then searches again.
    Select(22, 0);
    search.GetBack(0);
    search.Kensaku(0);
    EXPECT_EQ(rows(), (std::vector<int>{19}));
    EXPECT_EQ(search.getSr(1, 1), corpus.firstUnit(search.getSr(1, 0)) + 1);
    EXPECT_EQ(Store().DatOrder(host.pos.Lpos), 19);
}

// --- Highlighting ------------------------------------------------------------------

TEST_F(WritingsSearchTest, HitsAreMarkedOnlyInTheSearchedScopeOfAHit) {
    host.box = QStringLiteral("法華");
    search->TagB_Click(1);
    const QString text = QStringLiteral("法華経を唱えなさい");
    EXPECT_EQ(search->HiLight(text, 1, 2), QStringLiteral("<span>法華</span>経を唱えなさい"));
    EXPECT_EQ(search->HiLight(text, 0, 2), text);
    EXPECT_EQ(search->HiLight(text, 1, 4), text); // not a hit
}

TEST_F(WritingsSearchTest, ALongerWordClaimsItsStretchFirst) {
    find(QStringLiteral("法 妙法"));
    EXPECT_EQ(search->HiLight(QStringLiteral("妙法の法と妙法"), 0, 2),
              QStringLiteral("<span>妙法</span>の<span>法</span>と<span>妙法</span>"));
    // Variant spellings are marked too.
    EXPECT_EQ(search->HiLight(QStringLiteral("灋"), 0, 2).contains(QStringLiteral("<span>")),
              search->getSw(1).contains(QStringLiteral("灋")));
}

TEST_F(WritingsSearchTest, MarkingTouchesTextNeverMarkup) {
    find(QStringLiteral("〈"));
    ASSERT_EQ(hits(), (Hits{4}));
    // "<" (escaped) folds with 〈; the tags and the link's target stay.
    EXPECT_EQ(
        search->HiLight(QStringLiteral("〈甲〉<BR>乙<a href='D4'>1</a>&lt;丙&amp;"), 0, 4),
        QStringLiteral("<span>〈</span>甲〉<BR>乙<a href='D4'>1</a><span>&lt;</span>丙&amp;"));
    find(QStringLiteral("812"));
    ASSERT_EQ(hits(), (Hits{4}));
    EXPECT_EQ(search->HiLight(QStringLiteral("<a href='00812'>00812</a>"), 0, 4),
              QStringLiteral("<a href='00812'>00<span>812</span></a>"));
}

TEST_F(WritingsSearchTest, AWordBrokenByALineMarkIsNotFound) {
    find(QStringLiteral("妙法"));
    EXPECT_EQ(search->HiLight(QStringLiteral("妙<BR>法"), 0, 2), QStringLiteral("妙<BR>法"));
    EXPECT_TRUE(search->HitMiss());
}

TEST_F(WritingsSearchTest, PageAndClearedSearchesMarkNothing) {
    find(QStringLiteral("定本P101"));
    EXPECT_EQ(search->HiLight(QStringLiteral("101"), 0, 2), QStringLiteral("101"));
    for (int scope = 0; scope <= 10; ++scope)
        EXPECT_EQ(search->HiLight(QStringLiteral("101"), scope, 2), QStringLiteral("101"));
    find(QStringLiteral("妙法"));
    find(QString(), 1);
    EXPECT_EQ(search->HiLight(QStringLiteral("妙法"), 0, 2), QStringLiteral("妙法"));
}

TEST_F(WritingsSearchTest, HitMissTellsAMissingWordOfAWordSearch) {
    find(QStringLiteral("妙法 唱"));
    search->HiLight(QStringLiteral("妙法のみ"), 0, 2);
    EXPECT_TRUE(search->HitMiss());
    search->HiLight(QStringLiteral("妙法を唱う"), 0, 2);
    EXPECT_FALSE(search->HitMiss());

    // A NOT search whose words are found misses nothing.
    setOp(SearchOp::Not);
    find(QStringLiteral("説法"));
    EXPECT_EQ(search->HiLight(QStringLiteral("説法あり"), 0, 2),
              QStringLiteral("<span>説法</span>あり"));
    EXPECT_FALSE(search->HitMiss());
    setOp(SearchOp::And);

    // A level keeps its words marked and its misses told.
    find(QStringLiteral("妙法 唱"));
    search->Command14_Click();
    EXPECT_EQ(search->HiLight(QStringLiteral("妙法のみ"), 0, 2),
              QStringLiteral("<span>妙法</span>のみ"));
    EXPECT_TRUE(search->HitMiss());
}

TEST_F(WritingsSearchTest, ASplitSearchTellsNoMiss) {
    findWithMode(QStringLiteral("妙法唱経一"), 1);
    ASSERT_EQ(hits(), (Hits{2, 6}));
    EXPECT_EQ(search->HiLight(QStringLiteral("妙法"), 0, 2),
              QStringLiteral("<span>妙</span><span>法</span>"));
    EXPECT_FALSE(search->HitMiss());
}

// --- The search in the page ----------------------------------------------------------

namespace {

WritingsDisplay showAt(int mpos, int lpos, Highlighter& marker) {
    WritingsViewState state;
    state.Mpos = mpos;
    state.Lpos = lpos;
    ComputedColumnMeasure measure;
    return BuildWritingsDisplay(state, Store(), measure, marker);
}

} // namespace

TEST_F(WritingsSearchTest, AWordOnlyInTheSecondTextShowsThatText) {
    find(QStringLiteral("知る"));
    ASSERT_EQ(hits(), (Hits{3}));
    WritingsViewState state;
    state.Mpos = 1;
    state.Lpos = 3;
    state.Srn = search->Srn();
    ComputedColumnMeasure measure;
    const WritingsDisplay d = BuildWritingsDisplay(state, Store(), measure, *search);
    EXPECT_TRUE(d.KakkoVisible);
    EXPECT_TRUE(d.panes[1].html.contains(QStringLiteral("<span>知る</span>")));
}

TEST_F(WritingsSearchTest, ASplitHitKeepsTheFirstText) {
    // Ten characters need five; unit 6 holds nine of them, all but 一.
    findWithMode(QStringLiteral("妙法蓮華経唱奉南無一"), 1);
    ASSERT_EQ(hits(), (Hits{6}));
    WritingsViewState state;
    state.Mpos = 2;
    state.Lpos = 6;
    state.Srn = search->Srn();
    ComputedColumnMeasure measure;
    const WritingsDisplay d = BuildWritingsDisplay(state, Store(), measure, *search);
    EXPECT_FALSE(d.KakkoVisible);
    EXPECT_TRUE(d.panes[1].html.contains(QStringLiteral("<span>南</span>")));
}

TEST(WritingsSearchPage, HighlightingAcrossALinkKeepsItsTarget) {
    BuildWritings(SampleWritings());
    RecordingHost host;
    WritingsSearchCorpus corpus(Store());
    ViewerSearch search(WritingsSearchProfile(), corpus, host);
    // The autograph note (scope 6) of unit 2 holds the sutra reference 123.45.
    host.box = QStringLiteral("123");
    search.TagB_Click(6);
    ASSERT_EQ(search.Srn(), 1);
    const WritingsDisplay d = showAt(1, 2, search);
    EXPECT_TRUE(
        d.panes[4].html.contains(QStringLiteral("<a href='123.45'><span>123</span>.45</a>")))
        << d.panes[4].html.toStdString();

    // The memo's escaped markup: "<" folds with 〈 and is marked as text.
    host.box = QStringLiteral("〈");
    search.TagB_Click(8);
    ASSERT_EQ(search.Srn(), 1);
    const WritingsDisplay m = showAt(1, 2, search);
    EXPECT_TRUE(m.panes[5].html.contains(
        QStringLiteral("<span>&lt;</span>b&gt;x<span>&lt;</span>/b&gt;&amp;")))
        << m.panes[5].html.toStdString();
}

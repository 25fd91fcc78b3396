// The documents viewer's search over four documents whose index is sorted by
// date (documents/DocumentsFixture.h): the walk in index order, Limit, the
// split search's rules, the fall-back, the number boxes and the refine
// levels.

#include "documents/DocumentsFixture.h"
#include "documents/DocumentsSearch.h"
#include "store/Store.h"
#include "sutra/SutraSearch.h"
#include "viewer/WritingsSearch.h"
#include "viewer/SearchFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// (Mpos, Lpos) of each hit, in order.
using Hits = std::vector<std::pair<int, int>>;

// Positions in the fixture, index by date: B (乙, lines 4-5), D (丁, 7-8),
// A (甲, 1-3), C (丙, 6).
constexpr int kB = 1;
constexpr int kD = 2;
constexpr int kA = 3;
constexpr int kC = 4;

class DocumentsSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        SplitMode = 0;
        BuildDocuments(FourDocuments(), true);
        Store().AutoDiv = QStringLiteral("1");
        Store().Itaiji = QStringLiteral("0");
        // A memo on 甲1 (line 1), for the memo tab.
        Store().SDat.set(8, Store().SDatOrder(1), QStringLiteral("備考甲1"));
        start();
    }
    void TearDown() override { SplitMode = 0; }

    void start() {
        search.reset();
        corpus = std::make_unique<DocumentsSearchCorpus>(Store());
        search = std::make_unique<ViewerSearch>(DocumentsSearchProfile(), *corpus, host);
        host.pos = {kB, 4};
    }
    SearchOutcome find(const QString& query) {
        host.box = query;
        return search->Kensaku(0);
    }
    Hits hits() const {
        Hits out;
        for (int i = 1; i <= search->Srn(); ++i)
            out.emplace_back(search->getSr(i, 0), search->getSr(i, 1));
        return out;
    }
    Hits hitsOf(const QString& query) {
        find(query);
        return hits();
    }
    void setOp(SearchOp op) {
        while (search->SrOp() != op)
            search->Command1_MouseUp(true);
    }
    Hits numberSearch(int box, const QString& number) {
        int column = box;
        search->KensakuPage(column, number);
        return hits();
    }

    RecordingHost host;
    std::unique_ptr<DocumentsSearchCorpus> corpus;
    std::unique_ptr<ViewerSearch> search;
};

} // namespace

TEST_F(DocumentsSearchTest, HitsFollowTheIndexOrderAndSkipUnlistedDocuments) {
    setOp(SearchOp::Or);
    const Hits byDate = {{kB, 4}, {kD, 7}, {kA, 1}, {kC, 6}};
    EXPECT_EQ(hitsOf(QStringLiteral("1")), byDate);
    // The first hit is shown.
    EXPECT_EQ(host.pos, (UnitPos{kB, 4}));
    EXPECT_EQ(search->SrnPos(), 1);

    // In system order the same lines come in line order.
    BuildDocuments(FourDocuments(), false);
    start();
    setOp(SearchOp::Or);
    EXPECT_EQ(hitsOf(QStringLiteral("1")), (Hits{{1, 1}, {2, 4}, {3, 6}, {4, 7}}));

    // A document refined out of the index (甲, by date the third) is not
    // searched.
    BuildDocuments(FourDocuments(), true);
    CorpusStore& s = Store();
    s.SMokList.set(3, s.SMokList(4));
    s.SMokList.set(4, 0);
    s.SMokListCount = 3;
    start();
    setOp(SearchOp::Or);
    EXPECT_EQ(hitsOf(QStringLiteral("1")), (Hits{{kB, 4}, {kD, 7}, {3, 6}}));
}

TEST_F(DocumentsSearchTest, LimitSearchesTheShownDocumentFromItsFirstLine) {
    search->Limit_Click(true);
    host.pos = {kA, 3}; // 甲3
    setOp(SearchOp::Or);
    EXPECT_EQ(hitsOf(QStringLiteral("1 2")), (Hits{{kA, 1}, {kA, 2}}));
    host.pos = {kD, 8};
    EXPECT_EQ(hitsOf(QStringLiteral("甲 丁")), (Hits{{kD, 7}, {kD, 8}}));
}

TEST_F(DocumentsSearchTest, EachTabSearchesItsFieldAndFallsBackToEveryCharacter) {
    // 原型活用 甲1, 漢文成形 甲漢1, 読下本文 ◆甲読1, 備考 備考甲1: "1甲" is
    // no word of any of them, but both of its characters are in each.
    for (int scope = 0; scope < 4; ++scope) {
        search->TagB_Click(scope);
        EXPECT_EQ(hitsOf(QStringLiteral("1甲")), (Hits{{kA, 1}}))
            << "scope " << scope << ": field " << DocumentsTagField(scope);
        EXPECT_EQ(search->Label3Color(), 0xC0C0FFu) << scope;
        EXPECT_EQ(search->LastMode(), kSplitAll) << scope;
    }
    // Word searches read the tab's own field.
    const struct {
        int scope;
        const char16_t* word;
        Hits hits;
    } words[] = {
        {0, u"丙1", {{kC, 6}}},
        {1, u"乙漢2", {{kB, 5}}},
        {2, u"◆", {{kB, 4}, {kD, 7}, {kA, 1}, {kC, 6}}},
        {3, u"備考", {{kA, 1}}},
        {0, u"乙漢2", {}},
    };
    for (const auto& w : words) {
        search->TagB_Click(w.scope);
        host.notices = 0;
        SplitMode = 0;
        Store().AutoDiv = QStringLiteral("0");
        EXPECT_EQ(hitsOf(QString::fromUtf16(w.word)), w.hits) << w.scope;
        EXPECT_EQ(host.notices, w.hits.empty() ? 1 : 0);
        if (!w.hits.empty()) {
            EXPECT_EQ(search->Label3Color(), 0xC0FFFFu);
        }
    }
}

TEST_F(DocumentsSearchTest, TheKanjiModeDropsSevenCharactersAndEverythingButKanji) {
    const SplitRules& rules = DocumentsSearchProfile().split;
    auto tokens = [&](const char16_t* query) {
        QString joined;
        for (const SplitToken& t : SplitTokens(QString::fromUtf16(query), kSplitKanji, rules, false))
            joined += t.pattern;
        return joined;
    };
    const struct {
        const char16_t* query;
        const char16_t* kept;
    } cases[] = {
        {u"不従之", u""},
        {u"ゝゞ不令於之従", u""},
        {u"かなカナ見", u"見"},
        {u"α見", u"見"},
        {u"哉見ａＢ", u"哉見"}, // 哉 stays here; full-width letters go
    };
    for (const auto& c : cases)
        EXPECT_EQ(tokens(c.query), QString::fromUtf16(c.kept)) << QString::fromUtf16(c.query).toStdString();

    // A query that keeps nothing finds nothing, redraws and tells it.
    SplitMode = kSplitKanji;
    host.hyouji = 0;
    EXPECT_EQ(find(QStringLiteral("不従之")), SearchOutcome::NotFound);
    EXPECT_EQ(search->Srn(), 0);
    EXPECT_EQ(host.pos, (UnitPos{kB, 4}));
    EXPECT_GE(host.hyouji, 1);
    EXPECT_EQ(host.notices, 1);
}

// The split search's early stop never changes a result: on every line and
// tab, the hits are the lines that hold the most tokens, at least the need,
// as a full count finds them.
TEST_F(DocumentsSearchTest, TheSplitSearchFindsWhatAFullCountFinds) {
    const QString queries[] = {
        QStringLiteral("甲乙丙丁読漢12"),     QStringLiteral("甲読2"),
        QStringLiteral("乙丁漢読123456789"), QStringLiteral("丙◆"),
        QStringLiteral("x"),                 QStringLiteral("甲乙丙丁1234567890"),
    };
    const int lines = Store().SDatOrderCount;
    for (int scope = 0; scope < 4; ++scope) {
        for (const QString& q : queries) {
            const auto tokens = SplitTokens(q, kSplitAll, DocumentsSearchProfile().split, false);
            const double need = SplitNeed(static_cast<int>(tokens.size()),
                                          DocumentsSearchProfile().split.needRule);
            std::vector<int> count(static_cast<size_t>(lines) + 1, 0);
            int best = 0;
            for (int lpos = 1; lpos <= lines; ++lpos) {
                const QString& text = corpus->scopeText(lpos, scope);
                for (const SplitToken& t : tokens)
                    count[static_cast<size_t>(lpos)] += t.occursIn(text) ? 1 : 0;
                best = std::max(best, count[static_cast<size_t>(lpos)]);
            }
            std::set<int> expected;
            for (int lpos = 1; lpos <= lines; ++lpos) {
                if (best >= need && count[static_cast<size_t>(lpos)] == best)
                    expected.insert(lpos);
            }

            search->TagB_Click(scope);
            SplitMode = kSplitAll;
            find(q);
            std::set<int> found;
            for (const auto& [m, l] : hits())
                found.insert(l);
            EXPECT_EQ(found, expected) << "scope " << scope << " " << q.toStdString();
        }
    }
}

TEST_F(DocumentsSearchTest, TheNumberBoxesSearchEveryListedDocument) {
    // ｼｽﾃﾑNo. (field 2: 50000 + line), 史料番号 (field 4: document * 1000 +
    // line).
    host.box = QStringLiteral("残る");
    EXPECT_EQ(numberSearch(1, QStringLiteral("50007")), (Hits{{kD, 7}}));
    EXPECT_EQ(search->Srk(), 11);
    EXPECT_EQ(host.box, QString());
    // The counter keeps the colour it had: no search was on show.
    EXPECT_EQ(search->Label3Color(), 0x8000000Fu);
    EXPECT_EQ(numberSearch(10, QStringLiteral("4008")), (Hits{{kD, 8}}));
    EXPECT_EQ(host.pos, (UnitPos{kD, 8}));
    EXPECT_EQ(numberSearch(10, QStringLiteral("9999")), Hits{});
    EXPECT_EQ(host.pos, (UnitPos{kD, 8}));
    EXPECT_EQ(host.notices, 0);

    // With Limit ticked on the first document by date the last one is
    // searched too.
    search->Limit_Click(true);
    host.pos = {kB, 4};
    EXPECT_EQ(numberSearch(1, QStringLiteral("50006")), (Hits{{kC, 6}}));

    // A refine level does not narrow a number search, and a number search's
    // hits cannot become a level.
    search->Limit_Click(false);
    setOp(SearchOp::Or);
    find(QStringLiteral("甲"));
    search->Command14_Click();
    ASSERT_EQ(search->RefineDepth(), 1);
    EXPECT_EQ(numberSearch(1, QStringLiteral("50005")), (Hits{{kB, 5}}));
    EXPECT_FALSE(search->Buttons().Command14Enabled);
    search->Command14_Click();
    search->Shibori();
    EXPECT_EQ(search->RefineDepth(), 1);
    // A word search with hits may be refined again.
    EXPECT_EQ(hitsOf(QStringLiteral("2")), (Hits{{kA, 2}}));
    EXPECT_TRUE(search->Buttons().Command14Enabled);
    search->Command14_Click();
    EXPECT_EQ(search->RefineDepth(), 2);
}

// A number typed with a "." is looked up exactly, also when its fraction is
// nought ("12.00", as a box may show it); without one, every number whose
// whole part it is.
TEST_F(DocumentsSearchTest, ANumberTypedWithAPointIsLookedUpExactly) {
    CorpusStore& s = Store();
    s.SDat.set(4, s.SDatOrder(1), QStringLiteral("12"));
    s.SDat.set(4, s.SDatOrder(2), QStringLiteral("12.05"));
    s.SDat.set(4, s.SDatOrder(3), QStringLiteral("12.00"));
    struct Case {
        const char16_t* typed;
        Hits expected;
    } cases[] = {
        {u"12.00", {{kA, 1}, {kA, 3}}},
        {u"12.", {{kA, 1}, {kA, 3}}},
        {u"12", {{kA, 1}, {kA, 2}, {kA, 3}}},
        {u"12.05", {{kA, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberSearch(10, QString::fromUtf16(c.typed)), c.expected)
            << QString::fromUtf16(c.typed).toStdString();
}

// Only ASCII blanks are trimmed from the box: one of ideographic blanks is
// searched, finds nothing and shows the notice.
TEST_F(DocumentsSearchTest, ABoxOfIdeographicBlanksIsSearchedAndFindsNothing) {
    find(QStringLiteral("甲"));
    host.notices = 0;
    EXPECT_EQ(find(QStringLiteral("\u3000\u3000")), SearchOutcome::NotFound);
    EXPECT_EQ(host.notices, 1);
    EXPECT_EQ(search->Srn(), 0);
    EXPECT_EQ(find(QStringLiteral("  ")), SearchOutcome::Cleared);
    EXPECT_EQ(host.notices, 1);
}

TEST_F(DocumentsSearchTest, AnEmptyIndexFindsNothingAndReadsNoLine) {
    CorpusStore& s = Store();
    for (int m = 1; m <= s.SMokListCount; ++m)
        s.SMokList.set(m, 0);
    s.SMokListCount = 0;
    host.pos = {0, 0};
    setOp(SearchOp::Or);
    EXPECT_EQ(find(QStringLiteral("甲 1")), SearchOutcome::NotFound);
    EXPECT_EQ(search->Srn(), 0);
    SplitMode = kSplitAll;
    find(QStringLiteral("甲1"));
    EXPECT_EQ(search->Srn(), 0);
    EXPECT_EQ(numberSearch(1, QStringLiteral("50001")), Hits{});
    EXPECT_EQ(host.pos, (UnitPos{0, 0}));
}

// What the three viewers' split searches share and where they differ.
TEST(SplitSearchProfiles, TheNeedAndTheKanjiModeOfEachViewer) {
    // n tokens need: the writings and the documents 4 of 4, 4 of 9, 5 of
    // 10, 5.5 (so 6) of 11; the sutra at most four.
    const struct {
        int n;
        double writings, sutra, documents;
    } needs[] = {{1, 1, 1, 1}, {3, 3, 3, 3}, {4, 4, 4, 4}, {9, 4, 4, 4}, {10, 5, 4, 5}, {11, 5.5, 4, 5.5}};
    for (const auto& r : needs) {
        EXPECT_EQ(SplitNeed(r.n, WritingsSearchProfile().split.needRule), r.writings) << "writings " << r.n;
        EXPECT_EQ(SplitNeed(r.n, SutraSearchProfile().split.needRule), r.sutra) << "sutra " << r.n;
        EXPECT_EQ(SplitNeed(r.n, DocumentsSearchProfile().split.needRule), r.documents) << "documents " << r.n;
    }
    auto kept = [](const SearchProfile& p, const char16_t* query) {
        QString joined;
        for (const SplitToken& t : SplitTokens(QString::fromUtf16(query), kSplitKanji, p.split, false))
            joined += t.pattern;
        return joined;
    };
    const struct {
        const char16_t* query;
        const char16_t* writings;
        const char16_t* documents;
    } kanji[] = {
        {u"不従之", u"之", u""},
        {u"於哉", u"於", u"哉"},
        {u"かなカナ見", u"見", u"見"},
        {u"α見", u"見", u"見"},
    };
    for (const auto& k : kanji) {
        EXPECT_EQ(kept(WritingsSearchProfile(), k.query), QString::fromUtf16(k.writings));
        EXPECT_EQ(kept(DocumentsSearchProfile(), k.query), QString::fromUtf16(k.documents));
    }
}

TEST_F(DocumentsSearchTest, RefiningTwiceUndoingAndTheCounterReplay) {
    setOp(SearchOp::Or);
    EXPECT_EQ(hitsOf(QStringLiteral("乙 甲")), (Hits{{kB, 4}, {kB, 5}, {kA, 1}, {kA, 2}, {kA, 3}}));
    search->Command14_Click();
    EXPECT_EQ(hitsOf(QStringLiteral("2 3")), (Hits{{kB, 5}, {kA, 2}, {kA, 3}}));
    search->Command14_Click();
    EXPECT_EQ(search->RefineDepth(), 2);
    EXPECT_EQ(search->Buttons().RefineLevel, QStringLiteral("■■－－－－"));
    EXPECT_EQ(hitsOf(QStringLiteral("甲 丁")), (Hits{{kA, 2}, {kA, 3}}));

    // 解除: back to the first level, the box searched again inside it.
    search->Command15_Click();
    EXPECT_EQ(search->RefineDepth(), 1);
    EXPECT_EQ(hits(), (Hits{{kA, 1}, {kA, 2}, {kA, 3}}));

    // The counter rebuilds the level from its query and keeps the line.
    host.pos = {kA, 2};
    search->Label3_Click();
    EXPECT_EQ(search->RefineDepth(), 1);
    EXPECT_EQ(host.pos, (UnitPos{kA, 2}));
    EXPECT_EQ(hitsOf(QStringLiteral("1")), (Hits{{kB, 4}, {kA, 1}}));
}

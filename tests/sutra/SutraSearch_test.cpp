// The sutra viewer's search over three small chapters: its reading rewrite
// and token classes, the need of its split search, word searches and their
// fall-back, the number search of the page boxes, refining and the marking
// of the hits.

#include "documents/DocumentsSearch.h"
#include "sutra/SutraFixture.h"
#include "sutra/SutraSearch.h"
#include "viewer/SearchFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

using Hits = std::vector<int>;

// Rows 1-3 序章, 4-5 中章, 6-8 終章; 開結訓読 (15), 開結真読 (13), the
// memo (36) and the 開結 page (11).
void SearchChapters() {
    auto line = [](const char16_t* kundoku, const char16_t* shindoku, const char16_t* page,
                   const char16_t* memo = u"") {
        return SutraLine{{15, QString::fromUtf16(kundoku)},
                         {13, QString::fromUtf16(shindoku)},
                         {11, QString::fromUtf16(page)},
                         {36, QString::fromUtf16(memo)}};
    };
    BuildSutra({{QStringLiteral("序章"),
                 {line(u"仏の説法", u"仏説法", u"12.05", u"覚え"),
                  line(u"説くべからず", u"不可説", u"12.5"),
                  line(u"法華経", u"妙法", u"13")}},
                {QStringLiteral("中章"),
                 {line(u"仏法", u"仏法不可", u"12"), line(u"妙なる", u"従是", u"")}},
                {QStringLiteral("終章"),
                 {line(u"経を説く", u"無量", u"12.05"), line(u"説法", u"仏法不可是", u"120"),
                  line(u"知見", u"知見", u"abc")}}});
    Store().AutoDiv = QStringLiteral("1");
    Store().Itaiji = QStringLiteral("0");
}

class SutraSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        SplitMode = 0;
        SearchChapters();
        start(SutraSearchProfile());
    }
    void TearDown() override { SplitMode = 0; }

    void start(const SearchProfile& p) {
        search.reset();
        profile = p;
        corpus = std::make_unique<SutraSearchCorpus>(Store());
        search = std::make_unique<ViewerSearch>(profile, *corpus, host);
    }
    SearchOutcome find(const QString& query, int clr = 0) {
        host.box = query;
        return search->Kensaku(clr);
    }
    Hits hits() const {
        Hits out;
        for (int i = 1; i <= search->Srn(); ++i)
            out.push_back(search->getSr(i, 1));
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
    int numberSearch(int box, const QString& number) {
        int column = box;
        search->KensakuPage(column, number);
        return column;
    }

    SearchProfile profile{};
    RecordingHost host;
    std::unique_ptr<SutraSearchCorpus> corpus;
    std::unique_ptr<ViewerSearch> search;
};

QStringList Tokens(const QString& query, int mode = kSplitKanji) {
    QStringList out;
    for (const SplitToken& t : SplitTokens(query, mode, SutraSearchProfile().split, false))
        out.append(t.pattern);
    return out;
}

} // namespace

TEST(SutraSearchTokens, ReadingsBecomeTheSutrasCharacters) {
    struct Case {
        const char16_t* query;
        QStringList tokens;
        int mode = kSplitKanji;
    } cases[] = {
        {u"べからず", {u"不"_s, u"可"_s}},
        // より以来 goes before より becomes 従.
        {u"より以来", {u"以"_s, u"来"_s}},
        // 知ろしめ goes before しめ becomes ε.
        {u"知ろしめす", {u"知"_s}},
        {u"ことなし", {u"[無莫勿靡]"_s}},
        {u"られず", {u"[見所]"_s, u"不"_s}},
        {u"これをなす", {u"[是之]"_s, u"[為作]"_s}},
        {u"をして", {u"[令使]"_s}},
        {u"ありがとう", {}},
        {u"ab", {u"a"_s, u"b"_s}},
        {u"不不", {u"不"_s}},
        {u"仏々", {u"仏"_s}},
        // Katakana are kana too: they lie below the kept codes.
        {u"仏ノ法ヲ", {u"仏"_s, u"法"_s}},
        // Every character counts in the other mode; the letters still
        // stand for their classes there.
        {u"あα", {u"あ"_s, u"[見所]"_s}, kSplitAll},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(QString::fromUtf16(c.query), c.mode), c.tokens)
            << QString::fromUtf16(c.query).toStdString();
}

// The kanji mode's rewrite table, one row a rule (in the table's order), each
// with a query whose tokens that rule alone decides: without the rule, or
// with it after the rule named, the tokens differ.
TEST(SutraSearchTokens, EachRuleOfTheReadingTable) {
    const QString m = u"[見所]"_s, z = u"[是之]"_s, g = u"[無莫勿靡]"_s, d = u"[為作]"_s,
                  e = u"[令使]"_s;
    struct Rule {
        int number;
        const char16_t* query;
        QStringList tokens;
    } rules[] = {
        {1, u"よゝり", {u"従"_s}},           // ゝ goes, then より
        {2, u"よゞり", {u"従"_s}},           // ゞ
        {3, u"よ々り", {u"従"_s}},           // 々
        {4, u"より以来", {u"以"_s, u"来"_s}}, // before より
        {5, u"より已来", {u"已"_s, u"来"_s}}, // before より
        {6, u"べからず", {u"不"_s, u"可"_s}}, // before ず
        {7, u"ざ", {u"不"_s}},
        {8, u"じ", {u"不"_s}},
        {9, u"ず", {u"不"_s}},
        {10, u"ぜ", {u"不"_s}},
        {11, u"知ろしめ", {u"知"_s}}, // before しめ
        {12, u"をして", {e}},
        {13, u"しめ", {e}},
        {14, u"しむ", {e}},
        {15, u"より", {u"従"_s}},
        {16, u"よって", {u"従"_s}},
        {17, u"べし", {u"可"_s}},
        {18, u"少なし", {u"少"_s}}, // before なし
        {19, u"られ", {m}},
        {20, u"らる", {m}},
        {21, u"これ", {z}},
        {22, u"ことな", {g}}, // before とな
        {23, u"とな", {d}},
        {24, u"をな", {d}},
        {25, u"なし", {g}},
        {26, u"なく", {g}},
        {27, u"なき", {g}},
    };
    ASSERT_EQ(std::size(rules), 27u);
    for (const Rule& r : rules)
        EXPECT_EQ(Tokens(QString::fromUtf16(r.query)), r.tokens) << "rule " << r.number;
}

TEST(SutraSearchTokens, AtMostFourTokensAreNeeded) {
    const SplitNeedRule rule = SutraSearchProfile().split.needRule;
    EXPECT_EQ(SplitNeed(3, rule), 3);
    EXPECT_EQ(SplitNeed(5, rule), 4);
    EXPECT_EQ(SplitNeed(11, rule), 4);
}

TEST_F(SutraSearchTest, WordSearchesCombineWithAndOrNot) {
    struct Case {
        SearchOp op;
        const char16_t* query;
        Hits expected;
    } cases[] = {
        {SearchOp::And, u"仏 法", {1, 4}},
        {SearchOp::Or, u"仏 経", {1, 3, 4, 6}},
        {SearchOp::Not, u"仏 経", {2, 5, 7, 8}},
    };
    for (const Case& c : cases) {
        setOp(c.op);
        EXPECT_EQ(hitsOf(QString::fromUtf16(c.query)), c.expected) << QString::fromUtf16(c.query).toStdString();
        EXPECT_EQ(search->Label3Color(), 0x00C0FFFFu);
    }
}

TEST_F(SutraSearchTest, AnAndSearchWithoutHitsFallsBackByScope) {
    // 開結真読: the reading is rewritten into the sutra's characters.
    search->TagB_Click(2);
    EXPECT_EQ(hitsOf(QStringLiteral("べからず")), (Hits{2, 4, 7}));
    EXPECT_EQ(search->Label3Color(), 0x00FFFFC0u);
    EXPECT_EQ(search->LastMode(), kSplitKanji);
    // Elsewhere every character counts.
    search->TagB_Click(0);
    EXPECT_EQ(hitsOf(QStringLiteral("法仏")), (Hits{1, 4}));
    EXPECT_EQ(search->Label3Color(), 0x00C0C0FFu);
    EXPECT_EQ(search->LastMode(), kSplitAll);
    // No fall-back after OR, NOT or a cleared box.
    for (SearchOp op : {SearchOp::Or, SearchOp::Not}) {
        setOp(op);
        find(QStringLiteral("法仏経説妙"));
        EXPECT_EQ(search->LastMode(), 0);
        EXPECT_NE(search->Label3Color(), 0x00C0C0FFu);
    }
    setOp(SearchOp::And);
    find(QStringLiteral("法仏"), 1);
    EXPECT_EQ(search->Srn(), 0);
    EXPECT_EQ(search->LastMode(), 0);
}

TEST_F(SutraSearchTest, ARowWithMoreTokensRestartsTheHits) {
    // 開結真読: row 4 holds 仏法不可, row 7 仏法不可是.
    search->TagB_Click(2);
    struct Case {
        const char16_t* query;
        Hits expected;
    } cases[] = {
        // Five tokens need four: rows 4 and 7 hold four of them.
        {u"仏法不可説", {4, 7}},
        // Row 7 holds all five: the four-token hit before it goes.
        {u"仏法不可是", {7}},
        // Eleven tokens still need four, and five restart the list.
        {u"仏法不可是一二三四五六", {7}},
        {u"仏法不可一二三四五六七", {4, 7}},
    };
    for (const Case& c : cases) {
        SplitMode = kSplitAll;
        EXPECT_EQ(hitsOf(QString::fromUtf16(c.query)), c.expected) << QString::fromUtf16(c.query).toStdString();
    }
}

TEST_F(SutraSearchTest, AQueryThatKeepsNoTokenFindsNothingWithTheNotice) {
    search->TagB_Click(2);
    SplitMode = kSplitKanji;
    EXPECT_EQ(find(QStringLiteral("ありがとう")), SearchOutcome::NotFound);
    EXPECT_EQ(search->Srn(), 0);
    EXPECT_EQ(host.notices, 1);
}

// Only ASCII blanks are trimmed from the box: one of ideographic blanks is
// searched, finds nothing and shows the notice.
TEST_F(SutraSearchTest, ABoxOfIdeographicBlanksIsSearchedAndFindsNothing) {
    struct Case {
        const char16_t* box;
        SearchOutcome outcome;
        int notices;
    } cases[] = {
        {u"\u3000\u3000", SearchOutcome::NotFound, 1},
        {u" \u3000 ", SearchOutcome::NotFound, 1},
        {u"  ", SearchOutcome::Cleared, 0},
        {u"", SearchOutcome::Cleared, 0},
    };
    for (const Case& c : cases) {
        find(QStringLiteral("仏"));
        host.notices = 0;
        EXPECT_EQ(find(QString::fromUtf16(c.box)), c.outcome) << QString::fromUtf16(c.box).toStdString();
        EXPECT_EQ(host.notices, c.notices) << QString::fromUtf16(c.box).toStdString();
        EXPECT_EQ(search->Srn(), 0);
    }
}

TEST_F(SutraSearchTest, TheNumberSearchOfAPageBox) {
    struct Case {
        const char16_t* number;
        Hits expected;
    } cases[] = {
        {u"12", {1, 2, 4, 6}}, // the integer part; empty and 120 never match
        {u"12.05", {1, 6}},    // exact with "."
        {u"99", {}},
    };
    for (const Case& c : cases) {
        host.box = QStringLiteral("仏");
        const int notices = host.notices;
        const int hyouji = host.hyouji;
        EXPECT_EQ(numberSearch(11, QString::fromUtf16(c.number)), 11);
        EXPECT_EQ(hits(), c.expected) << QString::fromUtf16(c.number).toStdString();
        EXPECT_EQ(host.box, QString());
        EXPECT_EQ(host.notices, notices);
        EXPECT_GT(host.hyouji, hyouji);
        EXPECT_EQ(search->Srk(), 11);
    }
    // Limit ticked on the second chapter: every chapter is searched.
    search->Limit_Click(true);
    host.pos = {2, 5};
    numberSearch(11, QStringLiteral("12"));
    EXPECT_EQ(hits(), (Hits{1, 2, 4, 6}));
    EXPECT_EQ(search->Limit(), true);
}

// A number typed with a "." is looked up exactly, also when its fraction is
// nought: a box shows a whole page as "12.00", and Enter there finds that
// page's first line, not every line of the page.
TEST_F(SutraSearchTest, ANumberTypedWithAPointIsLookedUpExactly) {
    BuildSutra({{QStringLiteral("序章"),
                 {{{11, QStringLiteral("12")}},
                  {{11, QStringLiteral("12.05")}},
                  {{11, QStringLiteral("12.00")}}}}});
    start(SutraSearchProfile());
    struct Case {
        const char16_t* typed;
        Hits expected;
    } cases[] = {
        {u"12.00", {1, 3}},
        {u"12.", {1, 3}},
        {u"12", {1, 2, 3}},
        {u"12.05", {2}},
        {u"12.050", {2}},
    };
    for (const Case& c : cases) {
        numberSearch(11, QString::fromUtf16(c.typed));
        EXPECT_EQ(hits(), c.expected) << QString::fromUtf16(c.typed).toStdString();
    }
}

TEST_F(SutraSearchTest, TheNumberSearchKeepsTheCounterAndMayNotBeRefined) {
    EXPECT_EQ(hitsOf(QStringLiteral("説")), (Hits{1, 2, 6, 7}));
    search->Shibori();
    ASSERT_EQ(search->RefineDepth(), 1);
    EXPECT_EQ(hitsOf(QStringLiteral("法")), (Hits{1, 7}));
    const std::uint32_t color = search->Label3Color();
    numberSearch(11, QStringLiteral("12"));
    // The number search looks at every row, whatever the level holds.
    EXPECT_EQ(hits(), (Hits{1, 2, 4, 6}));
    EXPECT_EQ(search->Label3Color(), color);
    EXPECT_FALSE(search->Buttons().Command14Enabled);
    search->Command14_Click();
    EXPECT_EQ(search->RefineDepth(), 1);
    // A word search with hits makes 絞込 available again; the level stayed.
    EXPECT_EQ(hitsOf(QStringLiteral("仏")), (Hits{1}));
    EXPECT_TRUE(search->Buttons().Command14Enabled);
    search->Command14_Click();
    EXPECT_EQ(search->RefineDepth(), 2);
    EXPECT_EQ(search->Levels()[1].query, QStringLiteral("仏"));
}

TEST_F(SutraSearchTest, TwoLevelsUndoAndTheCounterReplay) {
    find(QStringLiteral("説"));
    search->Command14_Click();
    find(QStringLiteral("法"));
    search->Command14_Click();
    EXPECT_EQ(search->RefineDepth(), 2);
    EXPECT_EQ(search->Buttons().RefineLevel, QStringLiteral("■■－－－－"));
    EXPECT_EQ(hitsOf(QStringLiteral("仏")), (Hits{1}));
    // 解除 replays the first level and searches the box again.
    search->Command15_Click();
    EXPECT_EQ(search->RefineDepth(), 1);
    EXPECT_EQ(hits(), (Hits{1}));
    host.box.clear();
    search->Command15_Click();
    EXPECT_EQ(search->RefineDepth(), 0);
    EXPECT_FALSE(search->Buttons().Command14Visible);
    EXPECT_FALSE(search->Buttons().Command15Visible);
    EXPECT_FALSE(search->Buttons().RefineLevelVisible);
    // The counter rebuilds the levels and keeps the position.
    find(QStringLiteral("説"));
    search->Command14_Click();
    host.pos = {3, 8};
    search->Label3_Click();
    EXPECT_EQ(search->RefineDepth(), 1);
    EXPECT_EQ(hits(), (Hits{1, 2, 6, 7}));
    EXPECT_EQ(host.pos, (UnitPos{3, 8}));
}

TEST_F(SutraSearchTest, LimitDoesNotSearchAgain) {
    find(QStringLiteral("説"));
    const int hyouji = host.hyouji;
    search->Limit_Click(true);
    EXPECT_EQ(host.hyouji, hyouji);
    EXPECT_EQ(hits(), (Hits{1, 2, 6, 7}));
    // The next search covers the chapter shown only.
    host.pos = {3, 6};
    EXPECT_EQ(hitsOf(QStringLiteral("説")), (Hits{6, 7}));
}

TEST_F(SutraSearchTest, HighlightingWithAndWithoutTheCounter) {
    find(QStringLiteral("仏"));
    search->Shibori(); // the counter goes back to the button face
    ASSERT_EQ(search->Kind(), SearchKind::None);
    const QString text = QStringLiteral("仏の説法");
    // The sutra marks the last search's words whatever the counter shows.
    EXPECT_EQ(search->HiLight(text, 0, 1), QStringLiteral("<span>仏</span>の説法"));
    // Another scope, a row that is no hit: unchanged.
    EXPECT_EQ(search->HiLight(text, 2, 1), text);
    EXPECT_EQ(search->HiLight(text, 0, 2), text);
    // The writings' rule: only while the counter shows a search. The level's
    // words are still marked.
    SearchProfile counted = SutraSearchProfile();
    counted.highlightNeedsCounter = true;
    start(counted);
    find(QStringLiteral("説"));
    search->Shibori();
    find(QStringLiteral("法"));
    EXPECT_EQ(search->HiLight(text, 0, 1), QStringLiteral("仏の<span>説</span><span>法</span>"));
    host.box.clear();
    search->Kensaku(2);
    EXPECT_EQ(search->HiLight(text, 0, 1), QStringLiteral("仏の<span>説</span>法"));
}

// The split search's tokens are wildcard patterns "*" & token & "*": "#"
// (in no variant group) stands for any digit; "?", "*" and "[" are bracket
// classes of their groups after the variant expansion and stand for
// themselves (with their full-width forms).
TEST_F(SutraSearchTest, SplitTokensAreWildcardPatterns) {
    BuildSutra({{QStringLiteral("序章"),
                 {{{15, QStringLiteral("一")}},
                  {{15, QStringLiteral("二")}},
                  {{15, QStringLiteral("問?")}},
                  {{15, QStringLiteral("括[弧")}},
                  {{15, QStringLiteral("第3")}},
                  {{15, QStringLiteral("#印")}},
                  {{15, QStringLiteral("星＊")}},
                  {{15, QString()}}}}});
    start(SutraSearchProfile());
    struct Case {
        const char16_t* query;
        Hits expected;
    } cases[] = {
        {u"#", {5}},
        {u"?", {3}},
        {u"[", {4}},
        {u"*", {7}},
    };
    for (const Case& c : cases) {
        SplitMode = kSplitAll;
        EXPECT_EQ(hitsOf(QString::fromUtf16(c.query)), c.expected) << QString::fromUtf16(c.query).toStdString();
    }
    // The documents viewer's tokens are wildcards too; the writings' are not.
    const auto documents = SplitTokens(QStringLiteral("#"), kSplitAll, DocumentsSearchProfile().split, false);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_TRUE(documents[0].occursIn(u"第3"));
    EXPECT_FALSE(documents[0].occursIn(u"#印"));
}

TEST_F(SutraSearchTest, ABadPatternFindsNothing) {
    EXPECT_EQ(hitsOf(QStringLiteral("(")), (Hits{}));
    SplitMode = kSplitAll;
    EXPECT_EQ(hitsOf(QStringLiteral("[")), (Hits{}));
}

#include "sutra/SutraPage.h"
#include "sutra/SutraFixture.h"
#include "sutra/SutraSearch.h"
#include "sutra/SutraWalker.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// A vertical page built with the computed measure (16-pixel characters, so
// a column of the default 16-character height holds 16 of them).
SutraDisplay Vertical(SutraViewState& s) {
    s.Muki1 = 1;
    ComputedColumnMeasure measure;
    NoHighlight none;
    return BuildSutraDisplay(s, Store(), measure, none);
}

SutraDisplay Horizontal(int row, Highlighter& marker) {
    SutraViewState s;
    s.Lpos = row;
    ComputedColumnMeasure measure;
    return BuildSutraDisplay(s, Store(), measure, marker);
}

const QString kDiv256 = QStringLiteral("<DIV style='height:256px; writing-mode:tb-rl;'>");
const QString kDiv288 = QStringLiteral("<DIV style='height:288px; writing-mode:tb-rl;'>");

} // namespace

TEST(SutraPage, TheHeaderAndThePageBoxes) {
    BuildSutra({{QStringLiteral("序章"),
                 {{{8, QStringLiteral("妙典")}, {31, QStringLiteral("（巻一）")}, {10, QStringLiteral("9.3a")},
                   {11, QStringLiteral("0.5")}, {12, QStringLiteral("123.4")}},
                  {{8, QStringLiteral(" 妙典")}, {9, QStringLiteral("終章 ")}, {11, QStringLiteral("abc")}}}}});
    NoHighlight none;
    SutraDisplay d = Horizontal(1, none);
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.Caption, QStringLiteral("経文「妙典 序章」"));
    EXPECT_EQ(d.Text4, QStringLiteral("妙典（巻一）"));
    EXPECT_EQ(d.Text5, QStringLiteral("序章"));
    EXPECT_EQ(d.Mpos, QStringLiteral("序章"));
    EXPECT_EQ(d.Page[1], QStringLiteral("1"));
    EXPECT_EQ(d.Page[10], QStringLiteral("9.3a"));
    EXPECT_EQ(d.Page[11], QStringLiteral(".50"));
    EXPECT_EQ(d.Page[12], QStringLiteral("123.40"));
    EXPECT_EQ(d.Label3, QStringLiteral("0/0"));
    d = Horizontal(2, none);
    // Blanks around the whole caption text go; the boxes show what cannot
    // be formatted as stored.
    EXPECT_EQ(d.Caption, QStringLiteral("経文「妙典 終章」"));
    EXPECT_EQ(d.Page[11], QStringLiteral("abc"));
    EXPECT_EQ(d.Page[12], QString());
}

TEST(SutraPage, AnEmptyTableShowsNothing) {
    BuildSutra({});
    NoHighlight none;
    SutraViewState s;
    s.Lpos = 3;
    ComputedColumnMeasure measure;
    const SutraDisplay d = BuildSutraDisplay(s, Store(), measure, none);
    EXPECT_FALSE(d.valid);
    EXPECT_EQ(d.Caption, QStringLiteral("経文「」"));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(d.panes[static_cast<size_t>(i)].write);
        EXPECT_TRUE(d.panes[static_cast<size_t>(i)].html.isEmpty());
    }
    EXPECT_EQ(s.Lpos, 0);
}

// Each pane's blank and "／" rules, and what table text and memos may hold.
TEST(SutraPage, HorizontalPanesPerField) {
    BuildSutra({{QStringLiteral("序章"),
                 {{{13, QStringLiteral("  真／読<b>")},
                   {15, QStringLiteral("  訓／読&")},
                   {17, QStringLiteral(" 現代／語訳 ")},
                   {36, QStringLiteral("メモ／<BR>x")}},
                  {{13, QStringLiteral(" 一つ")}, {17, QStringLiteral("無／")}}}}});
    NoHighlight none;
    SutraDisplay d = Horizontal(1, none);
    EXPECT_EQ(d.panes[3].html, QStringLiteral("　真／読&lt;b&gt;"));
    EXPECT_EQ(d.panes[1].html, QStringLiteral("　訓／読&amp;"));
    EXPECT_EQ(d.panes[2].html, QStringLiteral("　現代<BR>語訳"));
    EXPECT_EQ(d.panes[4].html, QStringLiteral("メモ<BR>&lt;BR&gt;x"));
    d = Horizontal(2, none);
    EXPECT_EQ(d.panes[3].html, QStringLiteral(" 一つ")); // one blank stays
    EXPECT_EQ(d.panes[2].html, QStringLiteral("無<BR>"));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(d.panes[static_cast<size_t>(i)].scroll, PaneScroll::Top);
}

// A search word that is also a tag's name marks the memo's text, never the
// line breaks put in for "／".
TEST(SutraPage, HitsAreMarkedInTextOnly) {
    BuildSutra({{QStringLiteral("序章"), {{{36, QStringLiteral("BR／aBR<BR>")}}}}});
    SutraSearchCorpus corpus(Store());
    PlainSearchHost host;
    host.pos = {1, 1};
    ViewerSearch search(SutraSearchProfile(), corpus, host);
    search.TagB_Click(3);
    host.box = QStringLiteral("BR");
    search.Kensaku(0);
    ASSERT_EQ(search.Srn(), 1);
    const SutraDisplay d = Horizontal(1, search);
    EXPECT_EQ(d.panes[4].html,
              QStringLiteral("<span>BR</span><BR>a<span>BR</span>&lt;<span>BR</span>&gt;"));
}

TEST(SutraPage, VerticalPages) {
    const QString twoColumns = SutraCells(32);
    struct Case {
        const char* what;
        std::vector<SutraLine> lines;
        int from;
        int back;
        int shinKun;
        int firstAfter;
        int units;
    };
    const Case cases[] = {
        // 1 column each and a separator: 1 + 3 * 19 = 58 columns would not
        // fit; with empty texts only the separators count: 20 lines.
        {"at most 20 lines", std::vector<SutraLine>(25, SutraLine{}), 1, 0, 0, 1, 20},
        // 2 columns and a separator each: the tenth would reach 29 columns.
        {"28 columns", std::vector<SutraLine>(12, SutraLine{{15, twoColumns}}), 1, 0, 0, 1, 9},
        {"an over-wide first line stands alone",
         {SutraLine{{15, SutraCells(16 * 30)}}, SutraLine{{15, QStringLiteral("短")}}}, 1, 0, 0, 1, 1},
        {"built backwards it ends with the row", std::vector<SutraLine>(12, SutraLine{{15, twoColumns}}),
         12, 1, 0, 4, 9},
        {"真訓 takes 開結真読", {SutraLine{{15, QStringLiteral("訓")}, {13, QStringLiteral("真")}}}, 1, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildSutra({{QStringLiteral("序章"), c.lines}, {QStringLiteral("次章"), Lines(2)}});
        SutraViewState s;
        s.Lpos = c.from;
        s.TateBack = c.back;
        s.ShinKun = c.shinKun;
        const SutraDisplay d = Vertical(s);
        EXPECT_EQ(s.Lpos, c.firstAfter);
        EXPECT_EQ(s.TateStep, c.units);
        EXPECT_EQ(s.TateBack, 0);
        EXPECT_EQ(static_cast<int>(d.units.size()), c.units);
        EXPECT_EQ(d.panes[1].scroll, PaneScroll::Start);
    }
}

// A step up in the vertical layout builds the page backwards, ending with
// the line reached: the page boxes 蔵経, 開結 and 対訳 show the page's first
// line, the number box 法華No. the line reached.
TEST(SutraPage, AfterAStepUpThePageBoxesShowThePagesFirstLine) {
    std::vector<SutraLine> lines;
    for (int i = 1; i <= 12; ++i)
        lines.push_back({{15, SutraCells(32)},
                         {10, QStringLiteral("蔵%1").arg(i)},
                         {11, QString::number(100 + i)},
                         {12, QString::number(200 + i)}});
    BuildSutra({{QStringLiteral("序章"), lines}});
    SutraViewState s;
    s.Lpos = 12;
    s.TateBack = 1;
    SutraDisplay d = Vertical(s);
    ASSERT_EQ(s.Lpos, 4);
    EXPECT_EQ(d.Page[10], QStringLiteral("蔵4"));
    EXPECT_EQ(d.Page[11], QStringLiteral("104.00"));
    EXPECT_EQ(d.Page[12], QStringLiteral("204.00"));
    EXPECT_EQ(d.Page[1], QStringLiteral("12"));
}

TEST(SutraPage, VerticalColumnsAndPads) {
    // Line 1: 訓読 of 3 columns over 現代語訳 of 1; line 2 empty.
    BuildSutra({{QStringLiteral("序章"),
                 {{{15, SutraCells(40)}, {17, QStringLiteral("訳／")}},
                  {},
                  {{15, QStringLiteral("末")}, {17, QStringLiteral("了")}}}}});
    SutraViewState s;
    s.Lpos = 1;
    SutraDisplay d = Vertical(s);
    ASSERT_EQ(s.TateStep, 3);
    EXPECT_EQ(d.panes[1].html, kDiv256 + SutraCells(40) + QStringLiteral("<BR><BR><BR><BR>末"));
    // The final "／" goes; two breaks more than the separator keep the next
    // line level with pane 1; an empty 現代語訳 is followed by one break.
    EXPECT_EQ(d.panes[2].html, QStringLiteral("<DIV style='height:288px; writing-mode:tb-rl;'>") +
                                   QStringLiteral("訳<BR><BR><BR><BR><BR>了"));
    EXPECT_FALSE(d.panes[3].write);
    EXPECT_FALSE(d.panes[4].write);
    // 真訓: pane 3 takes the second column, the heights swap.
    s.Lpos = 1;
    s.ShinKun = 1;
    d = Vertical(s);
    EXPECT_TRUE(d.panes[1].html.startsWith(kDiv288));
    EXPECT_TRUE(d.panes[3].html.startsWith(kDiv256));
    EXPECT_FALSE(d.panes[2].write);
}

TEST(SutraPage, ColumnHeights) {
    struct Case {
        int h1, h2;
        bool compact;
        int shinKun;
        int first, second;
    } cases[] = {
        {16, 18, false, 0, 256, 288},
        {16, 18, false, 1, 288, 256},
        {5, 5, false, 0, 80, 80},
        {16, 18, true, 0, 416, 416},
        {16, 18, true, 1, 416, 416},
    };
    for (const Case& c : cases) {
        const SutraColumnHeights h = SutraHeights(c.h1, c.h2, c.compact, c.shinKun);
        EXPECT_EQ(h.first, c.first);
        EXPECT_EQ(h.second, c.second);
    }
}

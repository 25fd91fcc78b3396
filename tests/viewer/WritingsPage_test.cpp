/*
 * Checks how one position in the writings becomes the header, the page boxes and the seven text
 * panes of the viewer. The page tests fill the global store with BuildWritings, pick a position,
 * let BuildWritingsDisplay compose a WritingsDisplay and compare its values. The view state goes
 * in by reference and can come back changed, and several tests alter it or the store between two
 * calls to see the same unit under other settings. A marker class takes the place of the search.
 * The small text rules, the page number formats and the hit counter are tested directly, without a
 * corpus.
 */
#include "viewer/PageHtml.h"
#include "viewer/TextRules.h"
#include "viewer/WritingsFixture.h"
#include "viewer/WritingsPage.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// Marks one word in the texts of the scopes it is asked for and reports a
// miss when a text lacks it, like the search's marker.
class WordMarker : public Highlighter {
public:
    explicit WordMarker(QString w) : word(std::move(w)) {}
    QString HiLight(const QString& html, int scope, int) override {
        scopes.push_back(scope);
        // Overwritten on each call, so HitMiss answers for the latest text alone and must be asked
        // before the next text is marked.
        miss = !html.contains(word);
        QString t = html;
        t.replace(word, QStringLiteral("<span>") + word + QStringLiteral("</span>"));
        return t;
    }
    bool HitMiss() const override { return miss; }
    QString word;
    bool miss = false;
    // Kept in call order; the test of the text variants reads the first two entries as those of
    // panes 3 and 4.
    std::vector<int> scopes;
};

// The state is passed by reference because building the display can move it: after a backward page
// s.Lpos names the page's first unit. The measure is new for each call, so it carries nothing over
// from an earlier page.
WritingsDisplay show(WritingsViewState& s, Highlighter& marker) {
    ComputedColumnMeasure measure;
    return BuildWritingsDisplay(s, Store(), measure, marker);
}

WritingsDisplay show(WritingsViewState& s) {
    NoHighlight none;
    return show(s, none);
}

// lpos counts rows over the whole corpus, not within the writing. SampleWritings has 4, 1 and 3
// units, so writing 3 holds rows 6 to 8 and at(3, 7) is its second unit.
WritingsViewState at(int mpos, int lpos) {
    WritingsViewState s;
    s.Mpos = mpos;
    s.Lpos = lpos;
    return s;
}

} // namespace

TEST(TextRules, TheSmallRulesOfThePages) {
    EXPECT_EQ(TwoLeadingBlanksToWide(QStringLiteral("  文 ")), QStringLiteral("　文 "));
    EXPECT_EQ(TwoLeadingBlanksToWide(QStringLiteral(" 文")), QStringLiteral(" 文"));
    // Here the trailing blank goes as well, but only when the text starts with a blank; the next
    // case keeps it.
    EXPECT_EQ(LeadingBlankToWide(QStringLiteral("  訳 ")), QStringLiteral("　訳"));
    EXPECT_EQ(LeadingBlankToWide(QStringLiteral("訳 ")), QStringLiteral("訳 "));
    // The leading pair shrinks to one wide blank, while the single blank inside the text is
    // widened one for one.
    EXPECT_EQ(VerticalBlanks(QStringLiteral("  文 字")), QStringLiteral("　文　字"));
    EXPECT_EQ(VerticalBlanks(QStringLiteral("　文")), QStringLiteral("　文"));
    EXPECT_EQ(DropFinalSlash(QStringLiteral("文／字／")), QStringLiteral("文／字"));
    EXPECT_EQ(DropFinalSlash(QString()), QString());
    // At most two notes are removed, so the second row keeps ＜三＞. A stray ＞ does no harm when a
    // complete pair follows it, as the fourth row shows, and an unclosed ＜ leaves the text whole.
    struct {
        const char16_t* in;
        const char16_t* out;
    } notes[] = {
        {u"甲＜注＞乙", u"甲乙"},
        {u"甲＜一＞乙＜二＞丙＜三＞丁", u"甲乙丙＜三＞丁"},
        {u"甲＞乙＜丙", u"甲＞乙＜丙"}, // a "＞" before the "＜": nothing removed
        {u"甲＞乙＜丙＞丁", u"甲＞乙丁"},
        {u"甲＜乙", u"甲＜乙"},
        {u"＞", u"＞"},
    };
    for (const auto& c : notes)
        EXPECT_EQ(RemoveNotes(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
    // The cut at the slash depends on the moved notice before it; the ordinary text in the next
    // case keeps its slash.
    EXPECT_EQ(CutMovedNotice(QStringLiteral("10001に移動／旧")), QStringLiteral("10001に移動"));
    EXPECT_EQ(CutMovedNotice(QStringLiteral("文／字")), QStringLiteral("文／字"));
    // Kanji have no narrow form and stay. A voiced kana becomes two characters, ガ giving ｶ and ﾞ,
    // so the result can be longer than the input.
    EXPECT_EQ(ToNarrow(QStringLiteral("御書　０１２ガッコウ・ー、")), QStringLiteral("御書 012ｶﾞｯｺｳ･ｰ､"));
    // A CR LF pair counts as one line end and gives one slash, not two.
    EXPECT_EQ(LineFeedsToSlash(QStringLiteral("a\r\nb\nc")), QStringLiteral("a/b/c"));
}

TEST(WritingsPage, PageBoxesOfTheEditions) {
    // The digits after the point are a two-digit number whose final zero may be missing: .05 shows
    // as 5, but .1 as 10. Box 24 splits off the first of five digits and shows it only when it is
    // above 1, so 21234.05 gives 2-1234.5 and 11234.05 gives 1234.5. Boxes 26 and 27 split four
    // digits in pairs, 1203.05 giving 12-3.5.
    struct Case {
        int box;
        const char16_t* stored;
        const char16_t* shown;
    } cases[] = {
        {22, u"123.05", u"123.5"},   {23, u"524.1", u"524.10"},   {25, u"7", u"7.0"},
        {24, u"21234.05", u"2-1234.5"}, {24, u"01234.56", u"1234.56"}, {24, u"11234.05", u"1234.5"},
        {26, u"1203.05", u"12-3.5"}, {27, u"0203.1", u"2-3.10"},
        {32, u"ﾅｼ", u"ﾅｼ"},        {32, u"上ﾅｼ", u"上ﾅｼ"},      {32, u"上-123.05", u"上-123.5"},
        {36, u"1-123-1.05", u"1-123-1.5"}, {36, u"1-123.05", u"1-123.5"},
        {26, u"0512.03", u"5-12.3"}, {32, u"1-023.05", u"1-23.5"}, {36, u"2-145-1.08", u"2-145-1.8"},
        // A writing the edition lacks, as box 32 shows it.
        {36, u"ﾅｼ", u"ﾅｼ"},
        {22, u"", u""},             {36, u"", u""},
        {0, u"10002", u"10002"},
        // What the format cannot show stays as stored.
        {22, u"12345.6", u"12345.6"}, {22, u"不明", u"不明"}, {24, u"-1.5", u"-1.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditionPageText(c.box, QString::fromUtf16(c.stored)), QString::fromUtf16(c.shown))
            << c.box << " " << QString::fromUtf16(c.stored).toStdString();
}

TEST(WritingsPage, HeaderAndConcordanceOfTwoEditions) {
    BuildWritings(SampleWritings());
    WritingsViewState s = at(1, 2);
    WritingsDisplay d = show(s);
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(d.Bangou, QStringLiteral("012"));
    EXPECT_EQ(d.Caption, QStringLiteral("本文「春秋問答抄(故郷の友への返事)」"));
    EXPECT_EQ(d.Text4, QStringLiteral("春秋問答抄"));
    EXPECT_EQ(d.Text6, QStringLiteral("(故郷の友への返事)"));
    EXPECT_EQ(d.Text5, QStringLiteral("1"));
    EXPECT_EQ(d.Text1, QStringLiteral("弘長二年"));
    // The fixture numbers units 10000 + row, so row 2 shows 10002.
    EXPECT_EQ(d.Page[0], QStringLiteral("10002"));
    EXPECT_EQ(d.Page[22], QStringLiteral("101.3"));
    // Stored as 10101.05: the leading 1 is dropped, 0101 loses its zero and 05 becomes 5.
    EXPECT_EQ(d.Page[24], QStringLiteral("101.5"));
    EXPECT_EQ(d.Page[23], QString());
    EXPECT_EQ(d.Page.size(), 11u);
    EXPECT_EQ(d.Label3, QStringLiteral("0/0"));
    s = at(3, 7);
    d = show(s);
    EXPECT_EQ(d.Page[22], QStringLiteral("104.3"));
    EXPECT_EQ(d.Page[24], QStringLiteral("2-104.4"));
    EXPECT_EQ(d.Caption, QStringLiteral("本文「雪中書」"));
    EXPECT_EQ(d.Text6, QString());
}

TEST(WritingsPage, HorizontalPageOfOneUnit) {
    BuildWritings(SampleWritings());
    WritingsViewState s = at(1, 3);
    WritingsDisplay d = show(s);
    EXPECT_EQ(d.units, (std::vector<UnitPos>{{1, 3}}));
    EXPECT_TRUE(d.panes[1].html.startsWith(QStringLiteral("問うていわく")));
    EXPECT_TRUE(d.panes[1].html.contains(QStringLiteral("谷の水となるなり。<BR>これを")));
    // The bracketed note of the translation is gone.
    EXPECT_FALSE(d.panes[2].html.contains(QStringLiteral("煩悩")));
    EXPECT_TRUE(d.panes[2].html.contains(QStringLiteral("谷の水となるのである。これを")));
    // A memo with markup shows as text.
    EXPECT_EQ(d.panes[6].html, QStringLiteral("要確認<BR>&lt;img src=x onerror=alert(1)&gt;"));
    // Panes without text are written too, otherwise they would go on showing the previous unit.
    for (int i = 1; i <= 7; ++i) {
        EXPECT_TRUE(d.panes[static_cast<size_t>(i)].write) << i;
        EXPECT_EQ(d.panes[static_cast<size_t>(i)].scroll, PaneScroll::Top) << i;
    }
    EXPECT_FALSE(d.KakkoVisible);

    s = at(1, 2);
    d = show(s);
    EXPECT_EQ(d.panes[5].html, QStringLiteral("&lt;b&gt;x&lt;/b&gt;&amp;"));
    // Pane 3: the autograph reading with "／" as " / "; pane 4 its note, links in.
    EXPECT_EQ(d.panes[3].html, QStringLiteral("春花必結秋実 / 人心亦如是"));
    EXPECT_EQ(d.panes[3].background, QStringLiteral("#FEF6EA"));
    EXPECT_EQ(d.panes[4].html, QStringLiteral("真蹟は第一紙のみ現存。<a href='123.45'>123.45</a>参照"));
    EXPECT_EQ(d.SinSyaButton, (ButtonLook{kOfferCopies, QStringLiteral("写")}));
}

TEST(WritingsPage, MemosAndCorpusTextShowAsText) {
    BuildWritings({{QStringLiteral("甲"),
                    {Unit(QStringLiteral("◆甲")),
                     FixtureUnit{{8, QStringLiteral("本文<script>x()</script>上<BR>下")},
                                 {48, QStringLiteral("<script>alert(1)</script>")},
                                 {49, QStringLiteral("a<BR>b")},
                                 {52, QStringLiteral("<a href='http://x'>10001</a>")}}}}});
    WritingsViewState s = at(1, 2);
    const WritingsDisplay d = show(s);
    // Corpus text keeps its line break tag while other tags are escaped; the memo below has even
    // its break escaped.
    EXPECT_EQ(d.panes[1].html, QStringLiteral("本文&lt;script&gt;x()&lt;/script&gt;上<BR>下"));
    EXPECT_EQ(d.panes[5].html, QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_EQ(d.panes[6].html, QStringLiteral("a&lt;BR&gt;b")); // a memo keeps no markup
    // The stored anchor shows as text, and the number inside it still gets a link made by the
    // page.
    EXPECT_EQ(d.panes[7].html,
              QStringLiteral("&lt;a href='http://x'&gt;<a href='D1'>10001</a>&lt;/a&gt;"));
}

TEST(WritingsPage, MovedUnitsAndTheirLinks) {
    BuildWritings({{QStringLiteral("甲"),
                    {Unit(QStringLiteral("◆甲")), Unit(QStringLiteral("第10001に移動／旧き位置"),
                                                       QStringLiteral("訳は10001を見よ"))}}});
    WritingsViewState s = at(1, 2);
    Store().Gk = 22;
    WritingsDisplay d = show(s);
    // With Gk at 22 the notice in pane 1 is cut at the slash and gets no link, but the number in
    // the translation is still linked.
    EXPECT_EQ(d.panes[1].html, QStringLiteral("第10001に移動"));
    EXPECT_EQ(d.panes[2].html, QStringLiteral("訳は<a href='10001'>10001</a>を見よ"));
    Store().Gk = 0;
    d = show(s);
    EXPECT_EQ(d.panes[1].html, QStringLiteral("第<a href='10001'>10001</a>に移動<BR>旧き位置"));
    // Vertical: the same rules on the page.
    s.Muki1 = 1;
    d = show(s);
    EXPECT_TRUE(d.panes[1].html.contains(QStringLiteral("第<a href='10001'>10001</a>に移動<BR>旧き位置")));
    Store().Gk = 22;
    d = show(s);
    EXPECT_TRUE(d.panes[1].html.endsWith(QStringLiteral("第10001に移動")));
}

TEST(WritingsPage, TheBracketButtonKeepsTheSystemText) {
    BuildWritings({{QStringLiteral("甲"),
                    {Unit(QStringLiteral("◆甲")),
                     FixtureUnit{{8, QStringLiteral("甲の文")}, {9, QStringLiteral("花の文")}}}}});
    WordMarker marker(QStringLiteral("花"));
    WritingsViewState s = at(1, 2);
    // No search: field 8, no button.
    WritingsDisplay d = show(s, marker);
    EXPECT_FALSE(d.KakkoVisible);
    EXPECT_EQ(d.panes[1].html, QStringLiteral("甲の文"));
    // A search whose hit is only in field 9: the button shows, field 9 with
    // its hit takes pane 1.
    s.Srn = 1;
    d = show(s, marker);
    // The marker misses 花 in field 8 and finds it in field 9, which is what brings up the button.
    EXPECT_TRUE(d.KakkoVisible);
    EXPECT_EQ(d.panes[1].html, QStringLiteral("<span>花</span>の文"));
    // The button down keeps field 8, without highlights.
    s.KakkoDown = true;
    d = show(s, marker);
    EXPECT_TRUE(d.KakkoVisible);
    EXPECT_EQ(d.panes[1].html, QStringLiteral("甲の文"));
    // The vertical layout hides it.
    s.KakkoDown = false;
    s.Muki1 = 1;
    d = show(s, marker);
    EXPECT_FALSE(d.KakkoVisible);
    EXPECT_TRUE(d.panes[1].html.endsWith(QStringLiteral("甲の文")));
}

TEST(WritingsPage, TextVariantsInPanes3And4) {
    FixtureUnit both{{8, QStringLiteral("本")},  {10, QStringLiteral("直")}, {11, QStringLiteral("活／用")},
                     {12, QStringLiteral("写")}, {13, QStringLiteral("原")}, {50, QStringLiteral("真注")},
                     {51, QStringLiteral("写注")}};
    FixtureUnit none{{8, QStringLiteral("本")}};
    BuildWritings({{QStringLiteral("甲"), {Unit(QStringLiteral("◆甲")), both, none}}});
    // sinsya picks fields 10 and 11 with note 50, or 12 and 13 with note 51; tyokat picks the
    // second field of the pair. The scopes follow as 2 + 2 * sinsya + tyokat for pane 3 and 6 +
    // sinsya for pane 4, so 1 and 1 give 5 and 7. Row 3 has no variants: its panes are empty and
    // its button is blank, yet the colour and scopes still follow the flags.
    struct Case {
        int sinsya, tyokat, lpos;
        const char16_t* pane3;
        const char* background;
        const char16_t* pane4;
        ButtonLook button;
        std::vector<int> scopes; // of panes 3 and 4
    } cases[] = {
        {0, 0, 2, u"直", "#FEF6EA", u"真注", {kOfferCopies, QStringLiteral("写")}, {2, 6}},
        {0, 1, 2, u"活／用", "#FEF6EA", u"真注", {kOfferCopies, QStringLiteral("写")}, {3, 6}},
        {1, 0, 2, u"写", "#E9F2FD", u"写注", {kOfferAutograph, QStringLiteral("真")}, {4, 7}},
        {1, 1, 2, u"原", "#E9F2FD", u"写注", {kOfferAutograph, QStringLiteral("真")}, {5, 7}},
        {0, 0, 3, u"", "#FEF6EA", u"", {}, {2, 6}},
        {1, 0, 3, u"", "#E9F2FD", u"", {}, {4, 7}},
    };
    for (const Case& c : cases) {
        // No text here contains "-", so the marker records scopes without changing the panes.
        WordMarker marker(QStringLiteral("-"));
        WritingsViewState s = at(1, c.lpos);
        s.SinSyaFlag = c.sinsya;
        s.TyoKatFlag = c.tyokat;
        const WritingsDisplay d = show(s, marker);
        EXPECT_EQ(d.panes[3].html, QString::fromUtf16(c.pane3)) << c.sinsya << c.tyokat << c.lpos;
        EXPECT_EQ(d.panes[3].background, QLatin1String(c.background));
        EXPECT_EQ(d.panes[4].html, QString::fromUtf16(c.pane4));
        EXPECT_EQ(d.SinSyaButton, c.button);
        ASSERT_GE(marker.scopes.size(), 2u);
        EXPECT_EQ(marker.scopes[0], c.scopes[0]);
        EXPECT_EQ(marker.scopes[1], c.scopes[1]);
    }
}

TEST(WritingsPage, UnitsWithoutAnAutographAreGreyWhileTheFilterIsOn) {
    BuildWritings({{QStringLiteral("甲"),
                    {Unit(QStringLiteral("◆甲")), Unit(QStringLiteral("無"), QStringLiteral("訳")),
                     FixtureUnit{{8, QStringLiteral("有")}, {10, QStringLiteral("真")}}}}});
    WritingsViewState s = at(1, 2);
    EXPECT_EQ(show(s).panes[1].html, QStringLiteral("無"));
    // BuildWritings leaves this filter off. Once on, it greys a unit without field 10, in the text
    // and the translation alike.
    Store().CSel[10] = 1;
    WritingsDisplay d = show(s);
    EXPECT_EQ(d.panes[1].html, html::GreyOpen + QStringLiteral("無") + html::GreyClose);
    EXPECT_EQ(d.panes[2].html, html::GreyOpen + QStringLiteral("訳") + html::GreyClose);
    s = at(1, 3);
    EXPECT_EQ(show(s).panes[1].html, QStringLiteral("有"));
    s = at(1, 2);
    s.Muki1 = 1;
    d = show(s);
    EXPECT_TRUE(d.panes[1].html.contains(html::GreyOpen + QStringLiteral("無") + html::GreyClose));
    EXPECT_TRUE(d.panes[1].html.contains(QStringLiteral("有")));
    // The vertical page holds both units, so the grey has to be applied unit by unit.
    EXPECT_FALSE(d.panes[1].html.contains(html::GreyOpen + QStringLiteral("有")));
}

TEST(WritingsPage, AfterABackwardPageTheBoxesShowThePagesFirstUnit) {
    BuildWritings(SampleWritings());
    WritingsViewState s = at(1, 4);
    s.Muki1 = 1;
    s.PageBack = 1;
    const WritingsDisplay d = show(s);
    EXPECT_EQ(s.Lpos, d.units.front().Lpos);
    // Guards against a page of one unit, where the first and last unit would be the same and the
    // move would not show.
    EXPECT_LT(s.Lpos, 4);
    EXPECT_EQ(d.units.back().Lpos, 4);
    EXPECT_EQ(d.Page.at(0), Store().Dat(2, s.Lpos));
}

TEST(WritingsPage, APositionThatNamesNoUnitShowsNothing) {
    BuildWritings(SampleWritings());
    // The corpus has 8 rows, so 9 is the first position past the end.
    for (int lpos : {0, -3, 9, 35001}) {
        WritingsViewState s = at(1, lpos);
        // -3 % 2 is -1 in C++, which counts as true: 0 runs horizontally, the other three
        // vertically.
        s.Muki1 = lpos % 2 ? 1 : 0;
        const WritingsDisplay d = show(s);
        EXPECT_FALSE(d.valid);
        EXPECT_TRUE(d.panes[1].write);
        EXPECT_TRUE(d.panes[1].html.isEmpty());
        EXPECT_EQ(s.Lpos, lpos);
    }
}

TEST(WritingsPage, TheHitCounterFindsTheLastHitOfTheUnit) {
    // Hits are numbered from 1; the empty entry only fills index 0.
    const std::vector<UnitPos> hits = {{}, {1, 2}, {1, 3}, {1, 3}, {2, 5}};
    auto hit = [&](int i) { return hits[static_cast<size_t>(i)]; };
    // Hits 2 and 3 both lie in unit {1, 3}, and the later one wins.
    EXPECT_EQ(CurrentHitNumber(4, 1, hit, {1, 3}), 3);
    EXPECT_EQ(CurrentHitNumber(4, 1, hit, {2, 5}), 4);
    // No hit lies in {9, 9}, so the number passed in, 2, is kept.
    EXPECT_EQ(CurrentHitNumber(4, 2, hit, {9, 9}), 2);
    EXPECT_EQ(CurrentHitNumber(0, 0, hit, {1, 2}), 0);
    EXPECT_EQ(HitCounterCaption(3, 4), QStringLiteral("3/4"));
}

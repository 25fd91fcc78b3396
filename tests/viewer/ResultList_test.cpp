// The result list without a window: the pages, the excerpts and their
// context, the place of a unit, the page-search label, escaping, and what a
// link names.

#include "viewer/ResultList.h"

#include "store/Store.h"
#include "viewer/WritingsFixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// Hits at DatOrder positions; a unit is marked when its position is listed
// in `marked` ("<span>" around the first character).
class FakeSource : public ResultListSource {
public:
    std::vector<int> hits; // Lpos of hit 1, 2, ...
    int srk = 0;
    int srGk = 0;
    std::vector<int> marked;
    mutable std::vector<int> asked; // the units HiLight was asked about

    int Srn() const override { return static_cast<int>(hits.size()); }
    int Srk() const override { return srk; }
    int SrGk() const override { return srGk; }
    int Nok() const override { return 0; }
    int getSr(int i, int j) const override {
        if (i < 1 || i > Srn())
            return 0;
        return j == 0 ? 1 : hits[static_cast<size_t>(i - 1)];
    }
    QString HiLight(const QString& html, int, int lpos) const override {
        asked.push_back(lpos);
        if (std::find(marked.begin(), marked.end(), lpos) == marked.end() || html.isEmpty())
            return html;
        return QStringLiteral("<span>") + html.left(1) + QStringLiteral("</span>") + html.mid(1);
    }
};

// The entries' numbers on a page, as the list shows them.
QList<int> Numbers(const QString& html) {
    QList<int> n;
    static const QRegularExpression link(QStringLiteral("<a href='(\\d+)'"));
    for (auto m = link.globalMatch(html); m.hasNext();)
        n.append(m.next().captured(1).toInt());
    return n;
}

// The grey context spans of an entry.
QStringList Context(const QString& html) {
    QStringList parts;
    static const QRegularExpression grey(
        QStringLiteral("<span style='color:#999999;[^']*'>(.*?)</span>"));
    for (auto m = grey.globalMatch(html); m.hasNext();)
        parts.append(m.next().captured(1));
    return parts;
}

} // namespace

TEST(ResultPaging, PagesOfTheSettingsSize) {
    struct Case {
        int srn, page, dispN;
        int Page, PageMax, first, last;
    } cases[] = {
        {23, 3, 1, 3, 3, 21, 23}, // 10 a page: the last page holds the rest
        {23, 1, 1, 1, 3, 1, 10},     {20, 2, 1, 2, 2, 11, 20}, // exactly two pages
        {0, 1, 1, 0, 0, 0, -1},                             // no hits: page 0 of 0, nothing listed
        {7, 1, 0, 1, 2, 1, 5},                              // 5 a page
        {120, 3, 3, 3, 3, 101, 120}, {7, 1, 9, 1, 2, 1, 5}, // a hand-edited DispN counts as 0
        {7, 1, -1, 1, 2, 1, 5},      {23, 7, 1, 3, 3, 21, 23}, // a page past the end: the last one
    };
    for (const Case& c : cases) {
        const ResultPage p = ResultPageOf(c.srn, c.page, c.dispN);
        EXPECT_EQ(p.Page, c.Page) << c.srn << " " << c.page;
        EXPECT_EQ(p.PageMax, c.PageMax) << c.srn;
        EXPECT_EQ(p.first, c.first) << c.srn;
        EXPECT_EQ(p.last, c.last) << c.srn;
    }
    EXPECT_EQ(PageSizeIndex(3), 3);
    EXPECT_EQ(PageSizeIndex(4), 0);
    EXPECT_EQ(PageSizeSettingKey(), QStringLiteral("DispN"));
    EXPECT_EQ(HitCountCaption(23), QStringLiteral("検索結果23件"));
    EXPECT_EQ(PageCaption(3, 3), QStringLiteral("3/3ページ"));
}

TEST(ResultPaging, APageListsItsHitsOnly) {
    BuildWritings(
        {{QStringLiteral("題"),
          {Unit(QStringLiteral("一")), Unit(QStringLiteral("二")), Unit(QStringLiteral("三"))}}});
    FakeSource src;
    for (int i = 0; i < 23; ++i)
        src.hits.push_back(1 + i % 3);
    const QString html = ResultListHtml(Store(), src, ResultPageOf(src.Srn(), 3, 1));
    EXPECT_TRUE(html.startsWith(ResultListHead()));
    EXPECT_EQ(Numbers(html), (QList<int>{21, 22, 23}));
    EXPECT_TRUE(Numbers(ResultListHtml(Store(), FakeSource(), ResultPageOf(0, 0, 1))).isEmpty());
}

TEST(ResultExcerpt, TheLengthRule) {
    const QString longText = Cells(141);
    const QString p100 = Cells(100, QChar(u'前'));
    const QString n100 = Cells(100, QChar(u'後'));
    // A text over the limit stands alone.
    ExcerptParts e = TrimExcerpt(p100, longText, n100);
    EXPECT_TRUE(e.pre.isEmpty());
    EXPECT_TRUE(e.post.isEmpty());
    EXPECT_EQ(e.text, longText);
    // A short text between long neighbours: (140 - len) / 2 on each side,
    // halves to even: 5 characters give 67.5 -> 68, 7 give 66.5 -> 66.
    for (auto [len, h] :
         {std::pair{5, 68}, std::pair{7, 66}, std::pair{10, 65}, std::pair{140, 0}}) {
        e = TrimExcerpt(p100, Cells(len), n100);
        EXPECT_EQ(e.pre, p100.right(h)) << len;
        EXPECT_EQ(e.post, n100.left(h)) << len;
    }
    // Within the limit the neighbours stay whole; one short neighbour stays
    // whole also when the other is cut.
    e = TrimExcerpt(QStringLiteral("前"), Cells(10), QStringLiteral("後"));
    EXPECT_EQ(e.pre, QStringLiteral("前"));
    EXPECT_EQ(e.post, QStringLiteral("後"));
    e = TrimExcerpt(QStringLiteral("前"), Cells(10), n100 + n100);
    EXPECT_EQ(e.pre, QStringLiteral("前"));
    EXPECT_EQ(e.post.size(), 65);
    // A character outside the basic plane is never cut in half.
    const QString wide = QString::fromUcs4(U"\U00020B9F");
    e = TrimExcerpt(Cells(99) + wide, Cells(10), wide + Cells(99));
    EXPECT_FALSE(e.pre.front().isLowSurrogate());
    EXPECT_FALSE(e.post.back().isHighSurrogate());
}

TEST(ResultExcerpt, ContextComesFromTheNeighboursInTheUnitOrder) {
    // Two writings: the first unit of the second one takes the last unit of
    // the first as its context.
    BuildWritings(
        {{QStringLiteral("甲"), {Unit(QStringLiteral("甲の一")), Unit(QStringLiteral("甲の終"))}},
         {QStringLiteral("乙"), {Unit(QStringLiteral("乙の始")), Unit(QStringLiteral("乙の二"))}}});
    FakeSource src;
    src.hits = {3, 1, 4};
    EXPECT_EQ(Context(ResultEntryHtml(Store(), src, 1)),
              (QStringList{QStringLiteral("甲の終"), QStringLiteral("乙の二")}));
    // The first and the last unit of the order have no neighbour there.
    EXPECT_EQ(Context(ResultEntryHtml(Store(), src, 2)),
              (QStringList{QString(), QStringLiteral("甲の終")}));
    EXPECT_EQ(Context(ResultEntryHtml(Store(), src, 3)),
              (QStringList{QStringLiteral("乙の始"), QString()}));
}

TEST(ResultExcerpt, ScopesAndHighlighting) {
    BuildWritings({{QStringLiteral("甲"),
                    {Unit(QStringLiteral("一の本文")), Unit(QStringLiteral("二の本文")),
                     Unit(QStringLiteral("三の本文"))}}});
    CorpusStore& s = Store();
    s.Dat.set(48, 2, QStringLiteral("<b>x</b>"));
    s.Dat.set(9, 2, QStringLiteral("二の原文"));
    s.Dat.set(22, 2, QStringLiteral("123.5"));
    FakeSource src;
    src.hits = {2, 3};
    src.marked = {2};

    // Each excerpt is marked by its own unit's hits, whatever the viewer shows.
    src.srk = 0;
    QString e1 = ResultEntryHtml(s, src, 1);
    QString e2 = ResultEntryHtml(s, src, 2);
    EXPECT_TRUE(e1.contains(QStringLiteral("<span>二</span>の本文")));
    EXPECT_FALSE(e2.contains(QStringLiteral("<span>三")));
    EXPECT_EQ(src.asked, (std::vector<int>{2, 3}));
    EXPECT_EQ(Context(e1).size(), 2); // a text scope shows context

    // A memo scope: the memo as text, no context.
    src.srk = 8;
    src.marked.clear();
    e1 = ResultEntryHtml(s, src, 1);
    EXPECT_TRUE(e1.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;")));
    EXPECT_FALSE(e1.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(Context(e1).isEmpty());

    // A page search: field 9, unmarked, no context; the label names the
    // edition and the value with two digits after the point.
    src.srk = 11;
    src.srGk = 22;
    src.asked.clear();
    e1 = ResultEntryHtml(s, src, 1);
    EXPECT_TRUE(e1.contains(QStringLiteral("二の原文<br><br>")));
    EXPECT_TRUE(src.asked.empty());
    EXPECT_TRUE(Context(e1).isEmpty());
    EXPECT_TRUE(e1.contains(QStringLiteral("　〔定本 123.50〕")));
}

TEST(ResultEntry, TitleLabelPlaceAndEscaping) {
    BuildWritings({{QStringLiteral("春 秋<問答>抄(故郷の友へ)"),
                    {Unit(QStringLiteral("本文一│二")), Unit(QStringLiteral("本文<b>二</b>"))},
                    {},
                    3}});
    CorpusStore& s = Store();
    s.Dat.set(20, 1, QStringLiteral("弘長二年"));
    s.Dat.set(22, 1, QStringLiteral("123.05"));
    FakeSource src;
    src.hits = {1};
    s.Gk = 22;
    const QString e = ResultEntryHtml(s, src, 1);
    EXPECT_TRUE(e.startsWith(QStringLiteral("<div style='float:left;'> 1<span")));
    EXPECT_TRUE(
        e.contains(QStringLiteral("<a href='1' style='color:#0079af; text-decoration:none;'>"
                                  "●春秋&lt;問答&gt;抄</a>")));
    EXPECT_TRUE(e.contains(QStringLiteral("　〔C3・弘長二年〕</span>")));
    EXPECT_TRUE(e.contains(QStringLiteral("color:#777777;'>定本123頁5行目</div><br>")));
    // The box-drawing character breaks the line after the text; corpus
    // markup other than the line break is shown as text.
    EXPECT_TRUE(e.contains(QStringLiteral("本文一│二<br>")));
    EXPECT_TRUE(e.contains(QStringLiteral("本文&lt;b&gt;二&lt;/b&gt;")));

    // The place of a unit in each kind of edition.
    struct Case {
        int gk;
        QString value;
        QString place;
    } cases[] = {
        {22, QStringLiteral("123.05"), QStringLiteral("定本123頁5行目")},
        {22, QStringLiteral("123.5"), QStringLiteral("定本123頁50行目")},
        {22, QStringLiteral("123"), QStringLiteral("定本123頁0行目")},
        {0, QString(), QStringLiteral("ｼｽﾃﾑNo.10001")},
    };
    for (const Case& c : cases) {
        s.Gk = c.gk;
        if (c.gk > 0)
            s.Dat.set(c.gk, 1, c.value);
        EXPECT_EQ(UnitPlaceText(s, 1), c.place) << c.value.toStdString();
    }
    EXPECT_EQ(PageSearchValue(QStringLiteral("123.5")), QStringLiteral("123.50"));
    EXPECT_EQ(PageSearchValue(QStringLiteral("123.05")), QStringLiteral("123.05"));
    EXPECT_EQ(PageSearchValue(QStringLiteral("123")), QStringLiteral("123"));
    EXPECT_EQ(ResultTitle(QStringLiteral("立正 安国論(広本)(異)")), QStringLiteral("立正安国論"));
}

TEST(ResultEntry, WhatALinkNames) {
    EXPECT_EQ(ResultLinkNumber(QStringLiteral("file:///home/u/Data/37")), 37);
    EXPECT_EQ(ResultLinkNumber(QStringLiteral("about:37")), 37);
    EXPECT_EQ(ResultLinkNumber(QStringLiteral("37")), 37);
    EXPECT_EQ(ResultLinkNumber(QStringLiteral("about:blank")), 0);
    EXPECT_EQ(ResultLinkNumber(QStringLiteral("file:///home/u/Data/")), 0);
    EXPECT_EQ(ResultLinkNumber(QStringLiteral("file:///x/3a7")), 0);
    EXPECT_EQ(ResultLinkNumber(QStringLiteral("file:///x/99999999999")), 0);
}

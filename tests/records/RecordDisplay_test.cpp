/*
 * Checks how a row of the record table becomes the text of the boxes, page numbers and linked
 * sections of a records window, and how that window's panes are laid out at normal and compact
 * height. The display tests fill the shared store with BuildRecords, overwrite single fields, then
 * build the display for a list position and compare strings. The store is global, so each of them
 * must rebuild it before making changes. The layout test at the end needs no store: it feeds in
 * rectangles scaled from the design and compares the two results.
 */
#include "records/RecordDisplay.h"
#include "records/RecordLinks.h"
#include "records/RecordsFixture.h"
#include "records/RecordsLayout.h"
#include "text/Openers.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// The second and third numbers feed only the "2/5" style counter as far as these tests look; left
// at zero, the counter reads "0/0".
RecordDisplay Show(int mpos, int srnPos = 0, int srn = 0) {
    return BuildRecordDisplay({mpos, srnPos, srn}, Store());
}

// Writes straight to a row of Mok without going through MokList, so it reaches the record shown at
// a position only while that position lists the same row. Fields not named keep what they held.
void SetRecord(int row, std::initializer_list<std::pair<int, const char16_t*>> fields) {
    for (const auto& [field, value] : fields)
        Store().Mok.set(field, row, QString::fromUtf16(value));
}

} // namespace

TEST(RecordDisplay, TheHeaderOfARecord) {
    // The number loses its full-width forms, and each pair of spaces becomes one: two give one,
    // four give two. The title is cut at "＜" into Text4 and Text8 and loses its closing "＞", while
    // the caption keeps the title whole.
    struct Case {
        const char16_t* number;
        const char16_t* date;
        const char16_t* title;
        // What the boxes show.
        const char16_t* Bangou;
        const char16_t* Text6;
        const char16_t* Text4;
        const char16_t* Text8;
        const char16_t* Caption;
    } cases[] = {
        {u"１－１０１", u"1260年3月", u"山居消息", u"1-101", u"1260年", u"山居消息", u"",
         u"資料「山居消息」"},
        {u"付録  １２", u"??", u"A＜B＞", u"付録 12", u" ?? 年", u"A", u"B", u"資料「A＜B＞」"},
        {u"1-1    2", u"1264.12.08", u"兄弟同心書＜四条家へ＞", u"1-1  2", u"1264年", u"兄弟同心書",
         u"四条家へ", u"資料「兄弟同心書＜四条家へ＞」"},
        // A "＜" at the very end leaves no subtitle.
        {u"", u"", u"書＜", u"", u"年", u"書", u"", u"資料「書＜」"},
    };
    BuildRecords();
    for (const Case& c : cases) {
        // Every case reuses record 1 and sets the same three fields, so an empty string here also
        // wipes what the case before left behind.
        SetRecord(1, {{4, c.number}, {26, c.date}, {10, c.title}});
        const RecordDisplay d = Show(1);
        const std::string at = QString::fromUtf16(c.title).toStdString();
        ASSERT_TRUE(d.valid);
        EXPECT_EQ(d.Bangou, QString::fromUtf16(c.Bangou)) << at;
        EXPECT_EQ(d.Text6, QString::fromUtf16(c.Text6)) << at;
        EXPECT_EQ(d.Text4, QString::fromUtf16(c.Text4)) << at;
        EXPECT_EQ(d.Text8, QString::fromUtf16(c.Text8)) << at;
        EXPECT_EQ(d.Caption, QString::fromUtf16(c.Caption)) << at;
    }

    // Fields 4, 26 and 10 still hold the last case of the loop; the checks below touch only boxes
    // fed from other fields. The spaces around the name in field 19 are there to be trimmed.
    SetRecord(1, {{5, u"101"}, {7, u"201"}, {9, u"3"}, {12, u"文永元年"}, {19, u"  富木殿 "},
                  {25, u"さんきょしょうそく"}, {35, u"43"}});
    const RecordDisplay d = Show(1, 2, 5);
    EXPECT_EQ(d.Page.at(5), QStringLiteral("101"));
    EXPECT_EQ(d.Page.at(7), QStringLiteral("201"));
    EXPECT_EQ(d.Page.at(0), QStringLiteral("10001"));
    EXPECT_EQ(d.Text5, QStringLiteral("3"));
    EXPECT_EQ(d.Text1, QStringLiteral("文永元年"));
    EXPECT_EQ(d.Text3, QStringLiteral("富木殿"));
    EXPECT_EQ(d.Text7, QStringLiteral("さんきょしょうそく"));
    EXPECT_EQ(d.Text2, QStringLiteral("43 歳"));
    EXPECT_EQ(d.Label3, QStringLiteral("2/5"));
    EXPECT_FALSE(d.scratch);
}

TEST(RecordDisplay, PagesInTheEditionsFromTheFirstUnitAndTheRecord) {
    BuildRecords();
    CorpusStore& s = Store();
    // Record 2 starts at unit row 3.
    s.Dat.set(22, 3, QStringLiteral("123.05"));
    s.Dat.set(24, 3, QStringLiteral("21234.05"));
    s.Dat.set(26, 3, QStringLiteral("0512.03"));
    SetRecord(2, {{50, u"1-023.05"}, {51, u"ﾅｼ"}});
    RecordDisplay d = Show(2);
    // The unit row comes from the record's start in field 1. Boxes 22 to 29 then read that row of
    // Dat, while boxes 32 and 36 read fields 50 and 51 of the record itself.
    EXPECT_EQ(d.unitRow, 3);
    EXPECT_EQ(d.Page.at(22), QStringLiteral("123.5"));
    EXPECT_EQ(d.Page.at(24), QStringLiteral("2-1234.5"));
    EXPECT_EQ(d.Page.at(26), QStringLiteral("5-12.3"));
    EXPECT_EQ(d.Page.at(23), QString());
    EXPECT_EQ(d.Page.at(32), QStringLiteral("1-23.5"));
    EXPECT_EQ(d.Page.at(36), QStringLiteral("ﾅｼ"));
    // Thirteen boxes: 0, 5 and 7, the eight from 22 to 29, and 32 and 36. An edition without a
    // page still has its entry, with empty text, so at() does not throw for it.
    EXPECT_EQ(d.Page.size(), 13u);

    // A start outside the order: no unit, the record's own boxes stay.
    for (const char16_t* start : {u"0", u"13", u"", u"x"}) {
        // With twelve units, 0 and 13 lie just outside either end; the empty string and "x" are no
        // numbers at all. All four must end as unit row 0 and not as a read of some other row.
        s.Mok.set(1, 2, QString::fromUtf16(start));
        d = Show(2);
        EXPECT_EQ(d.unitRow, 0);
        EXPECT_EQ(d.Page.at(22), QString());
        EXPECT_EQ(d.Page.at(32), QStringLiteral("1-23.5"));
        EXPECT_EQ(d.Page.at(0), QStringLiteral("10003"));
    }
}

// Each edition's box shows the first unit's page in that edition, in the
// edition's form; every stored value differs, so a box that read another
// edition's field would show another page.
TEST(RecordDisplay, EveryEditionsBoxShowsItsOwnEdition) {
    // The digits after the point count as a two-digit number: "05" is shown as 5, but "1" stands
    // for 10, so "45.1" becomes "45.10". Two forms also split off leading digits: "21234.05" gives
    // "2-1234.5" after one digit, "0512.03" gives "5-12.3" after two.
    struct Case {
        int box; // = the Dat field
        const char16_t* stored;
        const char16_t* shown;
    } cases[] = {
        {22, u"123.05", u"123.5"},     // 定本
        {23, u"45.1", u"45.10"},       // 新定
        {24, u"21234.05", u"2-1234.5"}, // 縮冊
        {25, u"7.02", u"7.2"},         // 全集
        {26, u"0512.03", u"5-12.3"},   // 録内
        {27, u"1203.11", u"12-3.11"},  // 録外
        {28, u"1601.2", u"1601.20"},   // 新編
        {29, u"88.07", u"88.7"},       // 新修
    };
    BuildRecords();
    // Record 2 starts at unit row 3.
    for (const Case& c : cases)
        Store().Dat.set(c.box, 3, QString::fromUtf16(c.stored));
    const RecordDisplay d = Show(2);
    for (const Case& c : cases)
        EXPECT_EQ(d.Page.at(c.box), QString::fromUtf16(c.shown)) << c.box;
}

TEST(RecordDisplay, TheScratchRecordFindsItsUnitBySystemNumber) {
    BuildRecords();
    CorpusStore& s = Store();
    s.Dat.set(22, 5, QStringLiteral("77.01"));
    // Record 3 as a link copies it: its start belongs to the old order.
    s.Mok.set(1, 3, QStringLiteral("11"));
    // The copy also makes the scratch position list its own row, which is what lets the display
    // find it like any other position. Field 0 keeps the number of the row it was copied from.
    CopyToScratch(s, 3);
    EXPECT_EQ(s.MokList(kRecordsScratchPosition), kRecordsScratchPosition);
    EXPECT_EQ(s.Mok(0, kRecordsScratchPosition), QStringLiteral("3"));
    EXPECT_EQ(s.Mok(10, kRecordsScratchPosition), QStringLiteral("雪中御返事"));
    const RecordDisplay d = Show(kRecordsScratchPosition);
    ASSERT_TRUE(d.valid);
    EXPECT_TRUE(d.scratch);
    EXPECT_EQ(d.Caption, QStringLiteral("資料「雪中御返事」"));
    // The system number wins over the start: the start says 11, but the unit with the record's
    // number is at row 5, and the page set on that row proves which one was read.
    EXPECT_EQ(d.unitRow, 5);
    EXPECT_EQ(d.Page.at(22), QStringLiteral("77.1"));

    // Without a unit of its system number: the unit at its start.
    s.Mok.set(3, kRecordsScratchPosition, QStringLiteral("99999"));
    EXPECT_EQ(Show(kRecordsScratchPosition).unitRow, 11);
}

TEST(RecordDisplay, APositionWithoutARecordShowsAnEmptyRecord) {
    BuildRecords();
    CorpusStore& s = Store();
    // Row 0 holds no record. The marker text in a title field and a section field would show up in
    // Text4 or a section if position 0 were read as one.
    s.Mok.set(10, 0, QStringLiteral("counts"));
    s.Mok.set(14, 0, QStringLiteral("counts"));
    // Row 0, one past the six records, a negative position, and the scratch position before
    // anything was copied to it. The last one does not count as scratch while it is empty.
    for (int mpos : {0, 7, -1, kRecordsScratchPosition}) {
        const RecordDisplay d = Show(mpos, 0, 0);
        EXPECT_FALSE(d.valid) << mpos;
        EXPECT_FALSE(d.scratch) << mpos;
        EXPECT_EQ(d.Caption, QStringLiteral("御書資料"));
        EXPECT_EQ(d.Label3, QStringLiteral("0/0"));
        for (const auto& [box, text] : d.Page)
            EXPECT_TRUE(text.isEmpty()) << mpos << " " << box;
        for (const QString& html : d.SectionHtml)
            EXPECT_TRUE(html.isEmpty()) << mpos;
        EXPECT_EQ(d.Text4, QString());
    }
}

TEST(RecordDisplay, TheSectionsWithTheirLinks) {
    BuildRecords();
    SetRecord(1, {{14, u"番号１２と(10004)／次行"}, {18, u"番号№1-23"}, {24, u"<a href='-3'>番号12</a>"}});
    const RecordDisplay d = Show(1);
    EXPECT_EQ(d.SectionText[1], QStringLiteral("番号１２と(10004)<BR>次行"));
    // The link carries a list position, not the number printed: 12 leads to record 2, and the
    // system number 10004 leads to unit 4 as "D4". Full-width digits turn plain only in the linked
    // form; SectionText keeps them.
    EXPECT_EQ(d.SectionHtml[1],
              QStringLiteral("番号<a href='2'>12</a>と(<a href='D4'>10004</a>)<BR>次行"));
    EXPECT_EQ(d.SectionHtml[3], QStringLiteral("番号№1-23"));
    // Text already inside a link stays as it is, since a second link within the first would break
    // the markup.
    EXPECT_EQ(d.SectionHtml[7], QStringLiteral("<a href='-3'>番号12</a>"));
    EXPECT_EQ(d.SectionHtml[2], QString());
}

TEST(RecordsLayout, TheCompactLayoutIsShorterAndKeepsTheWidths) {
    // The design at a scale of one and a half pixels per 15 twips.
    const double scale = 1.5 / 15;
    // Takes twips and returns pixels; at this scale ten twips make one pixel.
    auto design = [&](double l, double t, double w, double h) {
        return QRectF(l * scale, t * scale, w * scale, h * scale);
    };
    RecordsPaneRects now;
    now.Web[1] = design(0, 240, 7695, 7935);
    now.Label1[1] = design(0, 0, 1095, 270);
    now.Sel[1] = design(105, 30, 190, 173);
    const RecordsTemplates& normal = RecordsTemplatesOf(false);
    for (int i = 2; i <= 7; ++i) {
        const double top = normal.pane[static_cast<size_t>(i)].top;
        now.Web[static_cast<size_t>(i)] = design(8040, top, 5175, normal.pane[static_cast<size_t>(i)].height);
        now.Label1[static_cast<size_t>(i)] = design(7800, top, 255, 600);
        // Twenty twips right of and below the label, which is the two pixels checked further down
        // for both layouts.
        now.Sel[static_cast<size_t>(i)] = design(7820, top + 20, 190, 173);
    }
    now.Picture4 = design(120, 1560, 13410, 8295);

    const RecordsPaneRects a = RecordsVerticalLayout(now, false, scale);
    const RecordsPaneRects b = RecordsVerticalLayout(now, true, scale);
    EXPECT_DOUBLE_EQ(a.clientHeight, (1560 + 8265) * scale);
    // The compact form saves 1905 twips, or 190.5 pixels, and pane 1 gives up the same amount:
    // 7935 less 1905 leaves the 6030 expected below.
    EXPECT_DOUBLE_EQ(a.clientHeight - b.clientHeight, 1905 * scale);
    // Compact panes: pane 3 at 1350 twips, 1380 high; pane 1 keeps its top.
    EXPECT_EQ(b.Web[3], design(8040, 1350, 5175, 1380));
    EXPECT_EQ(b.Web[1], design(0, 240, 7695, 6030));
    EXPECT_EQ(b.Web[2].top(), 0);
    for (int i = 1; i <= 7; ++i) {
        for (const RecordsPaneRects* r : {&a, &b}) {
            const size_t k = static_cast<size_t>(i);
            EXPECT_DOUBLE_EQ(r->Web[k].width(), now.Web[k].width()) << i;
            EXPECT_DOUBLE_EQ(r->Web[k].left(), now.Web[k].left()) << i;
            // Pane 1 is left out because its label sits above the web area, at 0 against 240, and
            // not level with it.
            if (i >= 2) {
                EXPECT_DOUBLE_EQ(r->Label1[k].top(), r->Web[k].top()) << i;
                EXPECT_EQ(r->Sel[k].topLeft(), r->Label1[k].topLeft() + QPointF(2, 2)) << i;
                EXPECT_EQ(r->Sel[k].size(), now.Sel[k].size()) << i;
            }
        }
    }
    EXPECT_EQ(b.Sel[1], now.Sel[1]);
    EXPECT_EQ(b.Picture4.width(), now.Picture4.width());
}

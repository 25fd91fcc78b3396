#include "text/TextHelpers.h"

#include "store/Orders.h"
#include "store/Store.h"
#include "support/SmallCorpus.h"

#include <gtest/gtest.h>

using namespace tavelor;

TEST(ConvKakko, BringsBracketsAndPunctuationToOneWidth) {
    const QString source = QString::fromUtf16(u"（経）・｢品｣｡､「」");
    QString text = source;
    EXPECT_EQ(ConvKakko(text), QString::fromUtf16(u"(経)･「品」。、「」"));
    EXPECT_EQ(text, QString::fromUtf16(u"(経)･「品」。、「」")); // the argument itself too

    QString sutra = source;
    EXPECT_EQ(ConvKakko2(sutra), QString::fromUtf16(u"(経)・「品」。、「」"));
    EXPECT_EQ(sutra, QString::fromUtf16(u"(経)・「品」。、「」"));

    QString plain = QStringLiteral("abc");
    EXPECT_EQ(ConvKakko(plain), QStringLiteral("abc"));
}

// From a unit to the contents entry of its writing, on the small corpus in
// edition 35 (DatOrder: 1 2 3 | 7 8 9 10 | 4 5 | 13 14 15 | 11 12 | 16 17 |
// 18 19 | 20 21 | 6; contents: 1 3 2 5 4 7 9 and the copy row 10 for the
// group of row 6; the group of rows 20-21 has no entry).
TEST(GetGosNo, UnitToItsWritingsEntry) {
    test::FillSmallCorpus();
    test::StartViews();
    test::Select(35, 0);
    struct Case {
        qint32 p;
        qint32 entry;
    };
    const Case cases[] = {
        {1, 1},  {3, 1},  // a heading, and a unit after it
        {6, 0},  {7, 0},  // 聖愚問答抄下 keeps its mark but starts no entry here
        {8, 3},  {9, 3},  // 開目抄's first group
        {21, 8},          // its second group: the copy row's entry
        {12, 4},          // the unit 14611 within 観心本尊抄
        {19, 0}, {20, 0}, // 断簡: no entry
        {0, 0},  {-1, 0}, {22, 0}, {35001, 0}, // outside the view
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetGosNo(c.p), c.entry) << c.p;

    // A writing whose category is off has no entry.
    test::Select(35, 0, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0});
    EXPECT_EQ(GetGosNo(9), 0);
    EXPECT_EQ(GetGosNo(1), 1);
}

TEST(GetGosNo, BeforeTheFirstHeadingAndEntriesListedTwice) {
    ResetStore();
    CorpusStore& s = Store();
    const QString texts[] = {QStringLiteral("前書き"), QStringLiteral("◆一"), QStringLiteral("二"),
                             QStringLiteral("◆三")};
    for (int r = 1; r <= 4; ++r) {
        s.Dat.set(9, r, texts[r - 1]);
        s.DatOrder.set(r, r);
    }
    s.DatItemCount = s.DatOrderCount = 4;
    // Three entries; the first and the third start at position 2.
    const QString starts[] = {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("2.0")};
    for (int r = 1; r <= 3; ++r) {
        s.Mok.set(1, r, starts[r - 1]);
        s.MokList.set(r, r);
    }
    s.MokItemCount = s.MokListCount = 3;
    EXPECT_EQ(GetGosNo(1), 0); // no heading at or before it
    EXPECT_EQ(GetGosNo(2), 3); // the later of the two entries
    EXPECT_EQ(GetGosNo(3), 3);
    EXPECT_EQ(GetGosNo(4), 2);
}

// Documents: lines 1 2 | 4 5 | 6 7 in SDatOrder (line 3 is in no order);
// the index lists documents 1, 2 and 4 (3 is refined away).
TEST(GetSirNo, LineToItsDocumentsEntry) {
    test::FillSmallCorpus();
    test::StartViews();
    const qint32 expected[] = {0, 1, 1, 2, 2, 0, 0, 0};
    for (qint32 p = 0; p <= 7; ++p)
        EXPECT_EQ(GetSirNo(p), expected[p]) << p;
    EXPECT_EQ(GetSirNo(-3), 0);
}

TEST(ReadingOrder, KanaKindWidthAndCaseAreFolded) {
    struct Case {
        const char16_t* text;
        const char16_t* key;
    };
    // clang-format off
    const Case cases[] = {
        {u"いちじょう", u"いちじょう"},
        {u"イチジョウ", u"いちじょう"},
        {u"ｲﾁｼﾞｮｳ", u"いちじょう"},       // voiced mark composed, small kana kept small
        {u"ﾊﾟﾝ", u"ぱん"},                  // semi-voiced
        {u"ｳﾞｧ", u"ゔぁ"},
        {u"ﾞｱ", u"゛あ"},                   // a mark with nothing to compose with
        {u"ｰ", u"ー"},                      // the long vowel mark stays itself
        {u"ヽヾ", u"ゝゞ"},
        {u"ヷ", u"ヷ"},                      // no hiragana form
        {u"ＡＢｃ", u"abc"},
        {u"ABC xyz", u"abc xyz"},
        {u"あ　い", u"あ い"},
        {u"法華", u"法華"},
        {u"", u""},
    };
    // clang-format on
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(ReadingOrderKey(text), QString::fromUtf16(c.key)) << text.toStdString();
    }

    // Readings in order, and pairs that compare equal.
    const char16_t* ascending[] = {u"",     u" ",  u"あ",   u"ア", u"あい", u"いちじょう",
                                   u"ｲﾁﾈﾝ", u"か", u"カキ", u"が", u"ぱ"};
    for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const QString a = QString::fromUtf16(ascending[i]);
        const QString b = QString::fromUtf16(ascending[i + 1]);
        EXPECT_LE(CompareReadings(a, b), 0) << a.toStdString() << " " << b.toStdString();
        EXPECT_GE(CompareReadings(b, a), 0);
    }
    EXPECT_EQ(CompareReadings(u"ｶﾞｸ", u"ガく"), 0);
    EXPECT_LT(CompareReadings(u"か", u"が"), 0);
    EXPECT_EQ(CompareReadings(u"Abc", u"aBC"), 0);
}

// What a paste into a one-line box keeps of the clipboard's text.
TEST(TextHelpers, APasteKeepsNoLineBreak) {
    const struct {
        const char16_t* clipboard;
        const char16_t* pasted;
    } cases[] = {
        {u"妙法蓮華", u"妙法蓮華"},
        {u"妙法\r\n蓮華", u"妙法蓮華"},
        {u"妙法\n蓮華\n", u"妙法蓮華"},
        {u"妙法\r蓮華", u"妙法蓮華"},
        {u"\r\n\r\n妙法", u"妙法"},
        {u"妙法\u2028蓮華\u2029経", u"妙法蓮華経"},
        {u"妙法 蓮華\t経　", u"妙法 蓮華\t経　"}, // blanks and tabs stay
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutLineBreaks(QString::fromUtf16(c.clipboard)), QString::fromUtf16(c.pasted))
            << QString::fromUtf16(c.clipboard).toStdString();
}

#include "strings/TextHelpers.h"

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

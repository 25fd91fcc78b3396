#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavelor;

// One table for the rules by which texts are read as numbers and numbers
// written as texts.
TEST(NumberText, LeadingNumberRule) {
    struct Case {
        const char16_t* text;
        double value;
    };
    // clang-format off
    const Case cases[] = {
        {u"", 0},
        {u"abc", 0},
        {u"12", 12},
        {u"12abc", 12},
        {u"524.1", 524.1},
        {u"524.10", 524.1},
        {u" 7", 7},
        {u"\t 7", 7},
        {u"-3", -3},
        {u"+3", 3},
        {u"-", 0},
        {u"- 3", 0},    // the sign must touch the digits
        {u"1e3", 1},    // no exponent: "e" ends the number
        {u".5", 0.5},
        {u"-.5", -0.5},
        {u"5.", 5},
        {u"1.2.3", 1.2},
        {u"12 34", 12}, // a blank inside ends the number
        {u"007", 7},
        {u"１２", 0},   // full-width digits are no digits
        {u"番号12", 0},
        {u"-0", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_DOUBLE_EQ(Val(text), c.value) << text.toStdString();
        EXPECT_FALSE(std::signbit(Val(text)) && Val(text) == 0) << text.toStdString();
    }
}

TEST(NumberText, ShortestDecimalText) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1234, "1234"},
        {524.1, "524.1"},
        {0, "0"},
        {-0.0, "0"},
        {-3, "-3"},
        {0.05, "0.05"},
        {0.1 + 0.2, "0.3"},
        {35000, "35000"},
        {2147483648.0, "2147483648"},
        {1234.5678, "1234.5678"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumText(c.value), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(NumText(Val(u"524.10")), QStringLiteral("524.1"));
    EXPECT_EQ(NumText(qint32(-17)), QStringLiteral("-17"));
}

TEST(NumberText, RoundingHalvesToEven) {
    struct Case {
        double value;
        qint32 rounded;
    };
    const Case cases[] = {
        {0.5, 0},          {1.5, 2},    {2.5, 2}, {-0.5, 0},          {-1.5, -2},
        {2.4999, 2},       {2.5001, 3}, {53, 53}, {1e12, 2147483647}, {-1e12, -2147483647 - 1},
        {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
    EXPECT_EQ(ValInt(u" 53\t"), 53);
    EXPECT_EQ(ValInt(u"52.5"), 52);
}

TEST(NumberText, WholeTextAsNumber) {
    struct Case {
        const char16_t* text;
        bool number;
        double value;
    };
    const Case cases[] = {
        {u"12", true, 12},       {u" 12 ", true, 12}, {u"1.50", true, 1.5}, {u"007", true, 7},
        {u"-4.25", true, -4.25}, {u"12a", false, 0},  {u"", false, 0},      {u"-", false, 0},
        {u".", false, 0},        {u"1e3", false, 0},  {u"1 2", false, 0},   {u"番号", false, 0},
    };
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(ReadsAsNumber(QString::fromUtf16(c.text), &v), c.number)
            << QString::fromUtf16(c.text).toStdString();
        if (c.number) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
    }
}

// The fixed formats of the sort keys ("00000.00", "00000.000", "00000") and
// of the page column ("#.00").
TEST(NumberText, FixedFormats) {
    struct Case {
        const char16_t* text;
        int intDigits;
        int decimals;
        const char16_t* formatted;
    };
    // clang-format off
    const Case cases[] = {
        {u"524.1", 5, 2, u"00524.10"},
        {u"31234.05", 5, 2, u"31234.05"},
        {u"524.1", 5, 3, u"00524.100"},
        {u"12", 5, 0, u"00012"},
        {u"0", 5, 2, u"00000.00"},
        {u"123456.7", 5, 2, u"123456.70"}, // a longer integer part stays whole
        {u" 7 ", 5, 2, u"00007.00"},       // blanks around a number
        {u"007", 5, 0, u"00007"},
        {u".5", 5, 2, u"00000.50"},
        {u"5.", 5, 2, u"00005.00"},
        {u"+5", 5, 2, u"00005.00"},
        {u"-3.5", 5, 2, u"-00003.50"},
        // rounding on the decimal digits, halves away from zero
        {u"1.005", 5, 2, u"00001.01"},
        {u"1.004", 5, 2, u"00001.00"},
        {u"99999.995", 5, 2, u"100000.00"},
        {u"2.5", 5, 0, u"00003"},
        {u"-2.5", 5, 0, u"-00003"},
        {u"-0.001", 5, 2, u"00000.00"},    // no "-" on a zero
        {u"12.3456", 5, 3, u"00012.346"},
        // "#.00": integer digits only when not zero
        {u"0.5", 0, 2, u".50"},
        {u"0", 0, 2, u".00"},
        {u"524.1", 0, 2, u"524.10"},
        {u"1192.01", 0, 2, u"1192.01"},
        // not a number as a whole: unchanged
        {u"abc", 5, 2, u"abc"},
        {u"", 5, 2, u""},
        {u"12a", 5, 2, u"12a"},
        {u"続1.01", 0, 2, u"続1.01"},
        {u"ﾅｼ", 5, 3, u"ﾅｼ"},
        {u"1e3", 5, 2, u"1e3"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(FormatNumberText(text, c.intDigits, c.decimals), QString::fromUtf16(c.formatted))
            << text.toStdString() << " " << c.intDigits << "." << c.decimals;
    }
}

// An option setting is on only as a whole number text equal to 1.
TEST(NumberText, OptionOnOnlyForANumberEqualToOne) {
    for (const char16_t* on : {u"1", u"1.0", u" 1", u"1 ", u"+1", u"01"})
        EXPECT_TRUE(OptionOn(QString::fromUtf16(on))) << QString::fromUtf16(on).toStdString();
    for (const char16_t* off : {u"0", u"", u"2", u"abc", u"1abc", u"-1", u"0.5", u"1.01", u" "})
        EXPECT_FALSE(OptionOn(QString::fromUtf16(off))) << QString::fromUtf16(off).toStdString();
}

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

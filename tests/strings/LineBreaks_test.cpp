// A paste into a search box loses every line break.

#include "strings/TextHelpers.h"

#include <gtest/gtest.h>

using namespace tavelor;

TEST(LineBreaks, EveryKindOfLineBreakIsTakenOut) {
    struct Case {
        const char16_t* text;
        const char16_t* want;
    };
    const Case cases[] = {
        {u"妙法\r\n蓮華", u"妙法蓮華"},
        {u"妙法\n蓮華\n", u"妙法蓮華"},
        {u"妙法\r蓮華", u"妙法蓮華"},
        {u"妙法\u2028蓮華\u2029経", u"妙法蓮華経"},
        {u"\r\n\r\n", u""},
        {u"妙法　蓮華 経\t", u"妙法　蓮華 経\t"}, // blanks and tabs stay
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithoutLineBreaks(QString::fromUtf16(c.text)), QString::fromUtf16(c.want));
}

// The stored form of a memo: every line break a "／", and back.

#include "store/MemoForm.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace Qt::StringLiterals;

TEST(MemoForm, EveryLineBreakIsStoredAsTheSolidusAndNothingElseChanges) {
    struct Case {
        QString memo;
        QString stored;
    } cases[] = {
        {u"a\r\nb"_s, u"a／b"_s},
        {u"a\rb"_s, u"a／b"_s},
        {u"a\nb"_s, u"a／b"_s},
        // The memo editor's raw text gives each line break as U+2029.
        {u"a\u2029b"_s, u"a／b"_s},
        {u"a\u2028b"_s, u"a／b"_s},
        {u"a\u2028b\u2029c"_s, u"a／b／c"_s},
        {u"a\r\n\r\nb"_s, u"a／／b"_s},
        {u"a\n\rb"_s, u"a／／b"_s},
        {u"end\r"_s, u"end／"_s},
        {u"\u2029start"_s, u"／start"_s},
        {QString(), QString()},
        {u"a\u00A0b\tc／d"_s, u"a\u00A0b\tc／d"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MemoForStorage(c.memo), c.stored) << c.memo.toStdString();
        // A memo in its stored form stays as it is.
        EXPECT_EQ(MemoForStorage(c.stored), c.stored) << c.stored.toStdString();
    }
    // Every "／" opens as a line break, also one the user typed.
    EXPECT_EQ(MemoForEditing(u"a／b／"_s), u"a\nb\n"_s);
    EXPECT_EQ(MemoForStorage(MemoForEditing(u"a／b"_s)), u"a／b"_s);
}

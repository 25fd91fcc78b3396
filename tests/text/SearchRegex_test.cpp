/*
 * Pins down how SearchRegex compiles a pattern and applies it through test, matches and replace. A
 * pattern that fails to compile leaves an object that can still be called but finds nothing, while
 * an empty pattern is valid and matches everywhere. Matches are reported as start and length in
 * the searched text.
 */
#include "text/SearchRegex.h"

#include <gtest/gtest.h>

using namespace tavelor;

TEST(SearchRegex, APatternThatDoesNotCompileMatchesNothing) {
    for (const char* pattern : {"[", "(", "a)", "*a", "(?=", "[z-a]"}) {
        const SearchRegex regex(QString::fromLatin1(pattern));
        EXPECT_FALSE(regex.isValid()) << pattern;
        // The text contains "[", "(" and "a)" themselves, so falling back to a literal search
        // would show up as a hit.
        EXPECT_FALSE(regex.test(u"[(a)*z"));
        EXPECT_TRUE(regex.matches(u"[(a)*z").isEmpty());
        EXPECT_EQ(regex.replace(QStringLiteral("abc"), QStringLiteral("x")), QStringLiteral("abc"));
    }
    EXPECT_FALSE(SearchRegex().test(u"a"));
}

TEST(SearchRegex, IsCaseSensitiveAndMultiLine) {
    struct Case {
        const char* pattern;
        const char16_t* text;
        bool hit;
    };
    const Case cases[] = {
        {"a", u"A", false},
        {"A", u"A", true},
        {"^b", u"a\nb", true},
        {"a$", u"a\nb", true},
        {"a.b", u"a\nb", false},
        {"^b", u"a\rb", true}, // CR ends a line as well
        {"a.b", u"a\rb", false},
        {"^b", u"a\r\nb", true},
        {"^(?=.*a)(?=.*b)", u"a\nb", false},
        {"^(?=.*a)(?=.*b)", u"x\nba", true},
        {"", u"", true},
    };
    // test() looks for a hit anywhere in the text. The two lookaheads need a and b on one line, in
    // either order, because the dot stops at a line break.
    for (const Case& c : cases)
        EXPECT_EQ(SearchRegex(QString::fromLatin1(c.pattern)).test(c.text), c.hit) << c.pattern;
}

TEST(SearchRegex, FindsEveryMatchLeftToRight) {
    const SearchRegex regex(QString::fromUtf16(u"[法佛]"));
    const QList<SearchRegex::Match> found = regex.matches(u"妙法の佛法");
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].start, 1);
    EXPECT_EQ(found[1].start, 3);
    EXPECT_EQ(found[2].start, 4);
    for (const SearchRegex::Match& m : found)
        EXPECT_EQ(m.length, 1);

    // An empty pattern matches at every position without looping.
    EXPECT_EQ(SearchRegex(QString()).matches(u"abc").size(), 4);
}

TEST(SearchRegex, ReplacesEveryMatchLiterally) {
    // The plus makes a run of mixed blanks one match, so the two after "a" become a single "$1 ".
    const SearchRegex blanks(QString::fromUtf16(u"[ 　]+"));
    EXPECT_EQ(blanks.replace(QString::fromUtf16(u"a 　b　c"), QStringLiteral("$1 ")),
              QStringLiteral("a$1 b$1 c"));
}

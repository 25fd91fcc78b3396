#include "strings/SearchRegex.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tavelor;

TEST(SearchRegex, APatternThatDoesNotCompileMatchesNothing) {
    for (const char* pattern : {"[", "(", "a)", "*a", "(?=", "[z-a]"}) {
        const SearchRegex regex(QString::fromLatin1(pattern));
        EXPECT_FALSE(regex.isValid()) << pattern;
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
        {"^a$", u"x\ra\rb", true}, // CR, LF and CR LF each end a line
        {"^a$", u"x\na\nb", true},
        {"^a$", u"x\r\na\r\nb", true},
        {"a.b", u"a\r\nb", false},
        {"^(?=.*a)(?=.*b)", u"x\r\nab", true}, // two words on one line
        {"^(?=.*a)(?=.*b)", u"a\r\nb", false},
        {"^(?=.*a)(?=.*b)", u"b a", true},
    };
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
    const SearchRegex blanks(QString::fromUtf16(u"[ 　]+"));
    EXPECT_EQ(blanks.replace(QString::fromUtf16(u"a 　b　c"), QStringLiteral("$1 ")),
              QStringLiteral("a$1 b$1 c"));
}

// Characters outside the basic plane are one character each: a class or "."
// takes the whole surrogate pair.
TEST(SearchRegex, TakesASurrogatePairAsOneCharacter) {
    const QString pair = QString::fromUtf16(u"𠀋"); // U+2000B
    ASSERT_EQ(pair.size(), 2);
    struct Case {
        QString pattern;
        QString text;
        qsizetype start;
        qsizetype length; // -1: no match
    };
    const Case cases[] = {
        {QStringLiteral("[") + pair + QStringLiteral("法]"), QStringLiteral("a") + pair, 1, 2},
        {QStringLiteral("a.b"), QStringLiteral("a") + pair + QStringLiteral("b"), 0, 4},
        {QStringLiteral("a..b"), QStringLiteral("a") + pair + QStringLiteral("b"), 0, -1},
        {QStringLiteral("^.$"), pair, 0, 2},
        {QStringLiteral("[^a]"), pair, 0, 2},
    };
    for (const Case& c : cases) {
        const QList<SearchRegex::Match> found = SearchRegex(c.pattern).matches(c.text);
        if (c.length < 0) {
            EXPECT_TRUE(found.isEmpty()) << c.pattern.toStdString();
            continue;
        }
        ASSERT_EQ(found.size(), 1) << c.pattern.toStdString();
        EXPECT_EQ(found[0].start, c.start) << c.pattern.toStdString();
        EXPECT_EQ(found[0].length, c.length) << c.pattern.toStdString();
    }
}

// After an empty match the search goes one character on: never into the
// middle of a surrogate pair or of a CR LF.
TEST(SearchRegex, GoesOnOneCharacterAfterAnEmptyMatch) {
    const QString text = QString::fromUtf16(u"a𠀋\r\nb");
    std::vector<qsizetype> starts;
    for (const SearchRegex::Match& m : SearchRegex(QString()).matches(text)) {
        EXPECT_EQ(m.length, 0);
        starts.push_back(m.start);
    }
    EXPECT_EQ(starts, (std::vector<qsizetype>{0, 1, 3, 5, 6}));

    // An empty match before the pair, then the pair itself.
    const QList<SearchRegex::Match> found =
        SearchRegex(QString::fromUtf16(u"(?=𠀋)|𠀋")).matches(text);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].start, 1);
    EXPECT_EQ(found[0].length, 0);
    EXPECT_EQ(found[1].start, 1);
    EXPECT_EQ(found[1].length, 2);

    EXPECT_EQ(SearchRegex(QStringLiteral("x*")).replace(QString::fromUtf16(u"𠀋"), QStringLiteral("-")),
              QString::fromUtf16(u"-𠀋-"));
}

// A damaged text (a lone surrogate) is searched without a fault; no match
// crosses the invalid code unit, and the valid parts around it still match.
TEST(SearchRegex, SearchesTextsWithLoneSurrogates) {
    const QChar high(char16_t(0xD840));
    const QChar low(char16_t(0xDC0B));
    struct Case {
        const char* pattern;
        QString text;
        bool hit;
    };
    const Case cases[] = {
        {"ab", QStringLiteral("a") + high + QStringLiteral("b"), false},
        {"a.b", QStringLiteral("a") + high + QStringLiteral("b"), false},
        {"a.b", QStringLiteral("a") + low + QStringLiteral("b"), false},
        {"^(?=.*a)(?=.*b)", QStringLiteral("a") + low + QStringLiteral("b"), false},
        {"b", QStringLiteral("a") + high + QStringLiteral("b"), true},
        {"a", QString(high) + low + low + QStringLiteral("a"), true},
        {"^a", QString(low) + QStringLiteral("a"), false}, // the barrier starts no line
        {".", QString(high), false},
        {"[^x]", QString(low), false},
        {"", QString(high), true},
    };
    for (const Case& c : cases) {
        const SearchRegex regex(QString::fromLatin1(c.pattern));
        EXPECT_EQ(regex.test(c.text), c.hit) << c.pattern;
        EXPECT_EQ(!regex.matches(c.text).isEmpty(), c.hit) << c.pattern;
    }
    // Empty matches step over lone surrogates one code unit at a time.
    EXPECT_EQ(SearchRegex(QString()).matches(QString(high) + low + high).size(), 3);
    EXPECT_EQ(SearchRegex(QStringLiteral("b")).replace(QStringLiteral("b") + low + QStringLiteral("b"),
                                                       QStringLiteral("x")),
              QStringLiteral("x") + low + QStringLiteral("x"));
}

// Copies share the pattern and match on their own.
TEST(SearchRegex, CopiesMatchAlike) {
    const SearchRegex first(QStringLiteral("b+"));
    SearchRegex copy = first;
    EXPECT_TRUE(copy.test(u"abb"));
    EXPECT_EQ(first.matches(u"abba").size(), 1);
    SearchRegex moved = std::move(copy);
    EXPECT_EQ(moved.matches(u"ab ab").size(), 2);
    EXPECT_EQ(moved.pattern(), QStringLiteral("b+"));
    copy = first;
    EXPECT_TRUE(copy.isValid());
    EXPECT_FALSE(copy.test(u"a"));
}

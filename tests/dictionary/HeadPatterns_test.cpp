// Groups removed from queries and head patterns, and the head patterns as
// the search tests them: the same verdict as the regular expression.

#include "dictionary/HeadPatterns.h"

#include <gtest/gtest.h>

using namespace tavelor;

namespace {

QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

} // namespace

TEST(RemoveGroups, QueriesAndHeadPatterns) {
    // Query tokens are bare parentheses; HeadPattern tokens are the whole classes [(（] and [)）],
    // so the same text can give different results under each.
    struct Case {
        const char16_t* text;
        GroupTokens tokens;
        const char16_t* removed;
    };
    // Nesting counts: a(b(c)d)e loses everything between the outer pair and gives ade. An unclosed
    // group runs to the end of the text, while a stray closing parenthesis goes alone.
    const Case cases[] = {
        {u"経(きやう)文", GroupTokens::Query, u"経文"},
        {u"a(b", GroupTokens::Query, u"a"},
        {u"a(b(c)d)e", GroupTokens::Query, u"ade"},
        {u"(きやう)経", GroupTokens::Query, u"経"},
        {u"a)b", GroupTokens::Query, u"ab"},
        {u"経[(（]きや[うふ][)）]文", GroupTokens::HeadPattern, u"経文"},
        {u"a[(（]b[(（]c[)）]d[)）]e", GroupTokens::HeadPattern, u"ade"},
        {u"[(（]注[)）]経", GroupTokens::HeadPattern, u"経"},
        // A lone parenthesis in a pattern is no token.
        {u"a(b)c", GroupTokens::HeadPattern, u"a(b)c"},
        {u"", GroupTokens::Query, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoveGroups(QStringView(c.text), c.tokens), s(c.removed))
            << s(c.text).toStdString();
}

TEST(HeadPattern, TellsWhatTheRegularExpressionTells) {
    // No row states a verdict, because SearchRegex supplies it. A new pattern or subject therefore
    // needs only its own entry, and is tried against the whole other list.
    const char16_t* patterns[] = {
        u"[国囗圀國][富冨土]",
        u"経",
        u"み[なナ]もと",
        u"",
        u"a|b",
        u"[a-c]x",
        u"[^a]",
        u"a.",
        u"[]a]",
        u"a{2}",
        u"\\d",
        u"(a)",
        u"]",
        u"[(（]a[)）]",
        u"[a",
        u"a)",
        u"^a",
        u"b$",
        u"[-a]",
        u"[a-]",
        u"[[:alpha:]]",
        u"\U00020B9F",
    };
    // U+20B9F takes two UTF-16 units, so it shows whether a surrogate pair is compared whole.
    const char16_t* subjects[] = {u"衆生の國土", u"国", u"みなもと", u"ミナもと", u"",
                                  u"ab",         u"bx", u"aa",       u"a]",       u"1",
                                  u"(a)",        u"b",  u"-",        u"x\nb",     u"\U00020B9F"};
    for (const char16_t* p : patterns) {
        const HeadPattern head(s(p));
        const SearchRegex regex(s(p));
        // Malformed patterns such as [a belong here too: both sides must agree on validity and
        // still give the same verdicts below.
        EXPECT_EQ(head.isValid(), regex.isValid()) << s(p).toStdString();
        for (const char16_t* t : subjects) {
            const CharacterSet chars{QStringView(t)};
            EXPECT_EQ(head.test(QStringView(t)), regex.test(QStringView(t)))
                << s(p).toStdString() << " / " << s(t).toStdString();
            // The subject's character set is an optional aid; passing it must leave the verdict
            // unchanged.
            EXPECT_EQ(head.test(QStringView(t), &chars), regex.test(QStringView(t)))
                << s(p).toStdString() << " / " << s(t).toStdString();
        }
    }
    // One compiled pattern per text, shared.
    EXPECT_EQ(&HeadPatternOf(s(u"経")), &HeadPatternOf(s(u"経")));
    EXPECT_EQ(HeadPatternWithoutGroups(s(u"経[(（]きや[うふ][)）]")).pattern(), s(u"経"));
}

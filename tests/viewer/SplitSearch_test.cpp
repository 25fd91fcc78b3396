// The split search's tokens, their character sets and the number of tokens a
// unit must hold.

#include "strings/Query.h"
#include "viewer/SplitSearch.h"
#include "viewer/WritingsSearch.h"

#include <gtest/gtest.h>

using namespace tavelor;

namespace {

const SplitRules& writingsRules() {
    return WritingsSearchProfile().split;
}

QStringList patterns(const std::vector<SplitToken>& tokens) {
    QStringList out;
    for (const SplitToken& t : tokens)
        out.append(t.pattern);
    return out;
}

} // namespace

TEST(SplitSearch, TheNeedFollowsTheNumberOfTokens) {
    const struct {
        int n;
        double need;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {9, 4}, {10, 5}, {11, 5.5}, {12, 6}, {150, 75}};
    for (const auto& c : cases)
        EXPECT_EQ(SplitNeed(c.n, SplitNeedRule::HalfFromTen), c.need) << c.n;
    EXPECT_EQ(SplitNeed(3, SplitNeedRule::AtMostFour), 3);
    EXPECT_EQ(SplitNeed(12, SplitNeedRule::AtMostFour), 4);
}

TEST(SplitSearch, TheKanjiModeKeepsKanjiAndSingleByteCharacters) {
    // Dropped: katakana, hiragana, a full-width digit, punctuation, and the
    // six characters the mode removes; kept: kanji and ASCII.
    const auto tokens = SplitTokens(QStringLiteral("ア仏あ１、不令従哉ゝゞa法"), kSplitKanji,
                                    writingsRules(), true);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].pattern, ItaiExpand(QStringLiteral("仏"), true));
    EXPECT_EQ(tokens[1].pattern, ItaiExpand(QStringLiteral("a"), true));
    EXPECT_EQ(tokens[2].pattern, ItaiExpand(QStringLiteral("法"), true));
    // Every character counts in the other mode, blanks aside.
    EXPECT_EQ(SplitTokens(QStringLiteral("ア 仏　あ"), kSplitAll, writingsRules(), true).size(),
              3u);
    // A character outside the code page counts as single-byte.
    EXPECT_EQ(SplitTokens(QStringLiteral("𠮷"), kSplitKanji, writingsRules(), true).size(), 1u);
}

TEST(SplitSearch, VariantsAndRepeatsAreOneToken) {
    EXPECT_EQ(patterns(SplitTokens(QStringLiteral("仏佛仏"), kSplitAll, writingsRules(), true)),
              QStringList{ItaiExpand(QStringLiteral("仏"), true)});
    // Without the variant groups of the kanji, 仏 and 佛 are two.
    EXPECT_EQ(SplitTokens(QStringLiteral("仏佛"), kSplitAll, writingsRules(), false).size(), 2u);
    // The order is that of the first occurrence.
    EXPECT_EQ(patterns(SplitTokens(QStringLiteral("無南無"), kSplitAll, writingsRules(), false)),
              (QStringList{QStringLiteral("無"), QStringLiteral("南")}));
}

TEST(SplitSearch, TokensAreSetsOfCharacters) {
    struct Case {
        const char16_t* query;
        const char16_t* text;
        bool occurs;
    } cases[] = {
        {u"-", u"a-b", true},  {u"-", u"a－b", true}, {u"－", u"a-b", true}, {u"#", u"#1", true},
        {u"#", u"123", false}, {u"?", u"abc", false}, {u"?", u"a?c", true},  {u"]", u"〕", true},
        {u"］", u"x]y", true}, {u"[", u"〔", true},   {u"[", u"]", false},   {u"\\", u"￥", true},
        {u"*", u"abc", false}, {u"仏", u"佛", true},  {u"𠮷", u"a𠮷", true}, {u"𠮷", u"a吉", false},
    };
    for (const Case& c : cases) {
        const auto tokens =
            SplitTokens(QString::fromUtf16(c.query), kSplitAll, writingsRules(), true);
        ASSERT_EQ(tokens.size(), 1u);
        EXPECT_EQ(tokens[0].occursIn(QString::fromUtf16(c.text)), c.occurs)
            << QString::fromUtf16(c.query).toStdString() << " in "
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(SplitSearch, PatternCharactersReadEscapes) {
    EXPECT_EQ(PatternCharacters(QStringLiteral("[\\]］〕]")),
              (std::vector<char32_t>{U']', U'］', U'〕'}));
    EXPECT_EQ(PatternCharacters(QStringLiteral("[\\\\￥]")), (std::vector<char32_t>{U'\\', U'￥'}));
    EXPECT_EQ(PatternCharacters(QStringLiteral("#")), (std::vector<char32_t>{U'#'}));
}

#pragma once
// The pieces of the split search: a query cut into single characters
// (tokens), each folded with its variant characters, and the number of tokens
// a text unit must hold to be a hit.
//
// A token is tested as a set of characters: it occurs in a text when the text
// holds any character of its set. The characters with a meaning in patterns
// ("?", "*", "[", "]" ...) belong to variant groups, so a token of one is
// the bracket class of its group and stands for itself. "#" belongs to none:
// in the writings it stands for itself too; where a viewer's tokens are
// wildcard patterns (the sutra and documents viewers) it stands for any
// digit.

#include <QString>
#include <QStringView>
#include <vector>

namespace tavelor {

// How the number of tokens a unit must hold follows from the number of
// tokens n.
enum class SplitNeedRule {
    HalfFromTen, // n up to 3, 4 for 4 to 9, n / 2 from 10 on
    AtMostFour,  // n up to 4, 4 for more
};

// What differs between the viewers' split searches.
struct SplitRules {
    // Rewrites the (normalised, blank-free) query for the kanji mode first,
    // e.g. a reading into the characters it stands for; nullptr keeps it.
    QString (*rewrite)(const QString& query) = nullptr;
    // The characters the kanji mode then removes from the query before the
    // tokens are taken, one after the other.
    const char16_t* kanjiModeDrops = nullptr;
    // The kanji mode keeps single-byte characters (and characters without a
    // code) and two-byte characters from this code page 932 code on.
    unsigned firstKeptCode = 0x889F;
    // A token's pattern after its variant expansion; nullptr keeps it.
    QString (*tokenPattern)(const QString& expanded) = nullptr;
    // Tokens are wildcard patterns: a token "#" occurs where a digit does.
    bool wildcards = false;
    SplitNeedRule needRule = SplitNeedRule::HalfFromTen;
};

// One token: its pattern (the variant class of the character, as the hit
// list's words hold it) and the characters that count for it, in order.
struct SplitToken {
    QString pattern;
    std::vector<char32_t> chars;
    bool anyDigit = false; // the wildcard "#": any digit 0-9 counts
    bool occursIn(QStringView text) const;
};

// Split search modes.
inline constexpr int kSplitAll = 1;   // every character counts
inline constexpr int kSplitKanji = 2; // only kanji (and single-byte characters)

// The tokens of a query in the order of their first occurrence: the
// characters of the normalised query without blanks (the kanji mode first
// rewrites it and drops what it does not keep), expanded into their variant
// classes, repeated classes dropped.
std::vector<SplitToken> SplitTokens(const QString& query, int mode, const SplitRules& rules,
                                    bool itaiji);

// The characters a token pattern stands for: the members of a bracket class
// ("\" escapes the next character), or the pattern's own characters.
std::vector<char32_t> PatternCharacters(const QString& pattern);

// The number of tokens (of n) a unit must hold; may be a half.
double SplitNeed(int n, SplitNeedRule rule);

} // namespace tavelor

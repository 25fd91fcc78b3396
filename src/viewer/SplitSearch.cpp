/*
 * Cuts a query into distinct one-character tokens and says how many of them a text must hold.
 * SplitTokens normalises and filters the query, expands each character into a pattern and stores
 * with it the code points that PatternCharacters reads from that pattern. occursIn then tests a
 * text against those code points, or against the digits for a wildcard, without matching the
 * pattern again.
 */
#include "viewer/SplitSearch.h"

#include "platform/Cp932.h"
#include "strings/Query.h"

#include <algorithm>

namespace tavelor {

namespace {

// The code points of a text; a lone surrogate stands for itself.
template <class F> void forEachCodePoint(QStringView text, F f) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            f(QChar::surrogateToUcs4(c, text[i + 1]), text.mid(i, 2));
            ++i;
        } else {
            f(static_cast<char32_t>(c.unicode()), text.mid(i, 1));
        }
    }
}

// Whether the kanji mode keeps a character: single-byte codes (and a
// character without a code, which converts to "?") and two-byte codes from
// firstKept on.
bool keptInKanjiMode(char32_t cp, unsigned firstKept) {
    if (cp > 0xFFFF)
        return true; // no code in the code page
    // With the default firstKept of 0x889F, codes from 0x8000 to 0x889E are dropped.
    const unsigned code = cp932::code(QChar(static_cast<char16_t>(cp)));
    return code <= 0x7FFF || code >= firstKept;
}

} // namespace

bool SplitToken::occursIn(QStringView text) const {
    if (anyDigit)
        return std::any_of(text.begin(), text.end(),
                           [](QChar c) { return c >= u'0' && c <= u'9'; });
    // One BMP character can be searched for directly; larger sets and surrogate pairs need the
    // walk by code point below.
    if (chars.size() == 1 && chars[0] <= 0xFFFF)
        return text.contains(QChar(static_cast<char16_t>(chars[0])));
    bool found = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n && !found; ++i) {
        char32_t cp = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        found = std::find(chars.begin(), chars.end(), cp) != chars.end();
    }
    return found;
}

std::vector<char32_t> PatternCharacters(const QString& pattern) {
    std::vector<char32_t> chars;
    QStringView body(pattern);
    // Both brackets are required, so a lone "[" is an ordinary character.
    const bool isClass = body.size() >= 2 && body.front() == u'[' && body.back() == u']';
    if (isClass)
        body = body.mid(1, body.size() - 2);
    bool escaped = false;
    forEachCodePoint(body, [&](char32_t cp, QStringView) {
        // The backslash itself is not collected, but the character after it is, even another
        // backslash: [a\]b] gives a, ] and b.
        if (isClass && !escaped && cp == U'\\') {
            escaped = true;
            return;
        }
        escaped = false;
        if (std::find(chars.begin(), chars.end(), cp) == chars.end())
            chars.push_back(cp);
    });
    return chars;
}

std::vector<SplitToken> SplitTokens(const QString& query, int mode, const SplitRules& rules,
                                    bool itaiji) {
    QString q = NormQuery(query);
    q.remove(QLatin1Char(' '));
    // The rewrite must see the query before characters are dropped, and the drops then apply to
    // its result.
    if (mode == kSplitKanji && rules.rewrite)
        q = rules.rewrite(q);
    if (mode == kSplitKanji && rules.kanjiModeDrops) {
        for (const char16_t* c = rules.kanjiModeDrops; *c; ++c)
            q.remove(QChar(*c));
    }

    std::vector<SplitToken> tokens;
    forEachCodePoint(q, [&](char32_t cp, QStringView character) {
        if (mode == kSplitKanji && !keptInKanjiMode(cp, rules.firstKeptCode))
            return;
        QString pattern = ItaiExpand(character.toString(), itaiji);
        if (rules.tokenPattern)
            pattern = rules.tokenPattern(pattern);
        // Compares expanded patterns, not the characters typed, so two variants that expand to the
        // same class make one token and do not raise the count given to SplitNeed.
        const bool repeated = std::any_of(tokens.begin(), tokens.end(), [&](const SplitToken& t) {
            return t.pattern == pattern;
        });
        if (!repeated)
            tokens.push_back({pattern, PatternCharacters(pattern),
                              rules.wildcards && pattern == QStringLiteral("#")});
    });
    return tokens;
}

double SplitNeed(int n, SplitNeedRule rule) {
    if (n <= 3)
        return n;
    if (n <= 9 || rule == SplitNeedRule::AtMostFour)
        return 4;
    // Dividing by 2.0 keeps the half: 10 tokens need 5, while 11 need 5.5, which a whole count
    // first reaches at 6.
    return n / 2.0;
}

} // namespace tavelor

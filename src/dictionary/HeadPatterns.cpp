/*
 * Tests whether a head pattern occurs in a text, skipping the regular expression when a look at
 * single characters already rules a match out. The constructor splits a plain pattern into the
 * characters each position allows, and a test first needs one character of every part present.
 * Patterns with and without their groups live in two separate process-wide caches, both keyed by
 * the original pattern text.
 */
#include "dictionary/HeadPatterns.h"

#include <QHash>

namespace tavelor {

namespace {

struct Tokens {
    QStringView open;
    QStringView close;
};

Tokens tokensOf(GroupTokens tokens) {
    if (tokens == GroupTokens::Query)
        return {u"(", u")"};
    return {u"[(（]", u"[)）]"};
}

// Characters that mean more than themselves outside a bracket class, and
// inside one (where "-" may make a range and "^" a negation).
constexpr QStringView kSyntax = u"\\^$.|?*+(){}[]";
constexpr QStringView kClassSyntax = u"\\[^-";

// The parts of a pattern made only of characters and bracket classes of
// characters; false for any other pattern.
bool plainParts(const QString& pattern, std::vector<QString>& parts) {
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'[') {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            // Catches a missing closing bracket (-1) and an empty class alike.
            if (close <= i + 1)
                return false;
            const QString members = pattern.mid(i + 1, close - i - 1);
            for (QChar m : members) {
                if (kClassSyntax.contains(m))
                    return false;
            }
            // A class is one part with several alternatives: 経[文本] gives the parts 経 and 文本.
            parts.push_back(members);
            i = close + 1;
        } else {
            if (kSyntax.contains(c))
                return false;
            parts.emplace_back(c);
            ++i;
        }
    }
    return true;
}

using PatternCache = QHash<QString, std::shared_ptr<const HeadPattern>>;

template <typename MakePattern>
const HeadPattern& cached(PatternCache& cache, const QString& key, MakePattern makePattern) {
    // Values sit behind shared pointers so that references handed out earlier stay valid when a
    // later insert makes the hash move its entries.
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, std::make_shared<const HeadPattern>(makePattern()));
    return **it;
}

} // namespace

QString RemoveGroups(QStringView text, GroupTokens tokens) {
    const Tokens t = tokensOf(tokens);
    QString out;
    out.reserve(text.size());
    bool inGroup = false;
    qsizetype i = 0;
    while (i < text.size()) {
        const QStringView rest = text.sliced(i);
        // Tokens are compared as literal text, so in a head pattern the whole four-character class
        // is consumed at once.
        if (rest.startsWith(t.open)) {
            inGroup = true;
            i += t.open.size();
        } else if (rest.startsWith(t.close)) {
            // A flag, not a depth count: one closing token ends the group however many were
            // opened.
            inGroup = false;
            i += t.close.size();
        } else {
            if (!inGroup)
                out += text[i];
            ++i;
        }
    }
    return out;
}

CharacterSet::CharacterSet(QStringView text) {
    for (QChar c : text)
        m_bits.set(c.unicode());
}

HeadPattern::HeadPattern(const QString& pattern)
    : m_pattern(pattern) {
    m_plain = plainParts(pattern, m_parts);
    if (!m_plain)
        m_parts.clear();
}

const SearchRegex& HeadPattern::regex() const {
    // Compiled on the first test that gets past the character check, or by isValid().
    if (!m_regex)
        m_regex = std::make_unique<SearchRegex>(m_pattern);
    return *m_regex;
}

bool HeadPattern::test(QStringView subject, const CharacterSet* chars) const {
    if (m_plain) {
        for (const QString& part : m_parts) {
            bool present = false;
            for (QChar c : part) {
                if (chars ? chars->contains(c) : subject.contains(c)) {
                    present = true;
                    break;
                }
            }
            if (!present)
                return false;
        }
    }
    // Presence shows neither order nor adjacency: 経文 against 文経 passes the loop above and fails
    // only here.
    return regex().test(subject);
}

const HeadPattern& HeadPatternOf(const QString& headPattern) {
    static PatternCache cache;
    return cached(cache, headPattern, [&] { return headPattern; });
}

const HeadPattern& HeadPatternWithoutGroups(const QString& headPattern) {
    static PatternCache cache;
    return cached(cache, headPattern,
                  [&] { return RemoveGroups(headPattern, GroupTokens::HeadPattern); });
}

} // namespace tavelor

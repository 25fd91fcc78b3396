#pragma once
// Parenthesised groups in dictionary queries and head patterns, and the head
// patterns (Dic field 8) compiled once for the whole process.
//
// A headword's note stands in parentheses: 経(きやう). A query may carry such
// a group too; the dictionary search also looks for what stands outside the
// groups. In a head pattern the parentheses are the classes "[(（]" and
// "[)）]".

#include "strings/SearchRegex.h"

#include <QString>
#include <QStringView>
#include <bitset>
#include <memory>
#include <vector>

namespace tavelor {

// How a group opens and closes: in a query "(" and ")" (full-width ones
// changed to these first), in a head pattern the classes "[(（]" and "[)）]".
enum class GroupTokens { Query, HeadPattern };

// text without its groups: every stretch from an opening token up to, not
// including, the next opening or closing token is removed with that opening
// token, and every closing token is removed. 経(きやう)文 gives 経文, a(b gives
// a, a(b(c)d)e gives ade.
QString RemoveGroups(QStringView text, GroupTokens tokens);

// The code units a text holds, to tell quickly that a pattern cannot match it.
class CharacterSet {
public:
    explicit CharacterSet(QStringView text);
    bool contains(QChar c) const { return m_bits.test(c.unicode()); }

private:
    std::bitset<0x10000> m_bits;
};

// A head pattern as the search tests it. Most head patterns are a plain
// sequence of characters and bracket classes (the headword's characters and
// their variants); such a pattern cannot match a text that lacks every
// character of one of its parts, and is then not run at all. Every other test
// runs the regular expression, compiled on first use. A pattern that does not
// compile matches nothing.
class HeadPattern {
public:
    explicit HeadPattern(const QString& pattern);

    const QString& pattern() const { return m_pattern; }
    bool isValid() const { return regex().isValid(); }

    // Whether the pattern is found in subject; chars, when given, holds the
    // characters of subject.
    bool test(QStringView subject, const CharacterSet* chars = nullptr) const;

private:
    const SearchRegex& regex() const;

    QString m_pattern;
    bool m_plain = false;
    std::vector<QString> m_parts; // a plain pattern's parts: the characters each allows
    mutable std::unique_ptr<SearchRegex> m_regex;
};

// A head pattern kept for the life of the process, one per pattern text,
// shared by every dictionary window.
const HeadPattern& HeadPatternOf(const QString& headPattern);

// The same for the head pattern with its groups removed (wherever they
// stand).
const HeadPattern& HeadPatternWithoutGroups(const QString& headPattern);

} // namespace tavelor

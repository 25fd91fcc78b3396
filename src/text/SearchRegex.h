#pragma once
// The one regular-expression matcher of the searches: case-sensitive and
// multi-line ("^" and "$" at every line start and end, "." never crossing a
// line break). CR, LF and CR LF all end a line, as in the expressions of the
// search patterns. A pattern that does not compile matches nothing; it is
// never an error.
//
// Compile a pattern once per search and test every text unit with the same
// object: the pattern is compiled (and JIT-optimised where the engine can)
// when the object is made.

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

namespace tavelor {

class SearchRegex {
public:
    struct Match {
        qsizetype start = 0;  // index of the first code unit, from 0
        qsizetype length = 0; // in code units
    };

    SearchRegex() = default;
    explicit SearchRegex(const QString& pattern);

    const QString& pattern() const { return m_pattern; }
    bool isValid() const { return m_valid; }

    // Whether the pattern matches anywhere in text.
    bool test(QStringView text) const;

    // Every match, left to right, as a global search finds them (after an
    // empty match the search goes on from the next character).
    QList<Match> matches(QStringView text) const;

    // text with every match replaced by replacement, taken literally.
    QString replace(const QString& text, const QString& replacement) const;

private:
    QString m_pattern;
    QRegularExpression m_regex;
    bool m_valid = false;
};

} // namespace tavelor

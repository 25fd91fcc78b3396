#pragma once
// The one regular-expression matcher of the searches: case-sensitive and
// multi-line ("^" and "$" at every line start and end, "." never crossing a
// line break). CR, LF and CR LF all end a line, as in the expressions of the
// search patterns. A pattern that does not compile matches nothing; it is
// never an error.
//
// Compile a pattern once per search and test every text unit with the same
// object: the pattern is compiled (and JIT-compiled) when the object is made,
// and each object keeps one block for the results of its matches, so that a
// test allocates nothing. Texts are matched as they are, without a check of
// the whole text first: a text that is not valid UTF-16 (a lone surrogate in
// a damaged cache) is still searched, and nothing matches across the invalid
// code unit.
//
// A copy shares the compiled pattern and gets a result block of its own. One
// object is for one thread at a time (its result block is reused by every
// call, also by the const ones).

#include <QList>
#include <QString>
#include <QStringView>
#include <memory>

namespace tavelor {

class SearchRegex {
public:
    struct Match {
        qsizetype start = 0;  // index of the first code unit, from 0
        qsizetype length = 0; // in code units
    };

    SearchRegex();
    explicit SearchRegex(const QString& pattern);
    SearchRegex(const SearchRegex& other);
    SearchRegex& operator=(const SearchRegex& other);
    SearchRegex(SearchRegex&& other) noexcept;
    SearchRegex& operator=(SearchRegex&& other) noexcept;
    ~SearchRegex();

    const QString& pattern() const { return m_pattern; }
    bool isValid() const { return m_code != nullptr; }

    // Whether the pattern matches anywhere in text.
    bool test(QStringView text) const;

    // Every match, left to right, as a global search finds them: after an
    // empty match the search first looks for a non-empty match at the same
    // place, else goes on one character later (a surrogate pair, and a CR LF,
    // count as one character).
    QList<Match> matches(QStringView text) const;

    // text with every match replaced by replacement, taken literally.
    QString replace(const QString& text, const QString& replacement) const;

    struct Code;      // the compiled pattern, shared by copies
    struct MatchData; // the result block of one object

private:
    // One match at or after offset with the given match options; false when
    // there is none (an error of the engine counts as none).
    bool matchAt(QStringView text, qsizetype offset, unsigned options, Match* found) const;
    MatchData& data() const;

    QString m_pattern;
    std::shared_ptr<const Code> m_code;
    mutable std::unique_ptr<MatchData> m_data;
};

} // namespace tavelor

/*
 * Wraps QRegularExpression for the searches: the pattern is compiled once, and each method asks
 * m_valid first, so a pattern that does not compile gives no match and leaves a text unchanged.
 * The replacing is built on matches, so both work on the same hits.
 */
#include "text/SearchRegex.h"

namespace tavelor {
namespace {

// CR, LF and CR LF end a line, for "^", "$" and ".".
constexpr char16_t kLineBreaks[] = u"(*ANYCRLF)";

} // namespace

// The line-break verb counts only at the very start of a pattern, so it goes before the caller's
// text; m_pattern keeps the text without it.
SearchRegex::SearchRegex(const QString& pattern)
    : m_pattern(pattern)
    , m_regex(QString::fromUtf16(kLineBreaks) + pattern, QRegularExpression::MultilineOption) {
    m_valid = m_regex.isValid();
    if (m_valid)
        m_regex.optimize();
}

bool SearchRegex::test(QStringView text) const {
    if (!m_valid)
        return false;
    return m_regex.match(text).hasMatch();
}

QList<SearchRegex::Match> SearchRegex::matches(QStringView text) const {
    QList<Match> found;
    if (!m_valid)
        return found;
    QRegularExpressionMatchIterator it = m_regex.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        found.append(Match{m.capturedStart(), m.capturedLength()});
    }
    return found;
}

QString SearchRegex::replace(const QString& text, const QString& replacement) const {
    if (!m_valid)
        return text;
    QString out;
    qsizetype last = 0;
    // Copies the gap before each match, then the replacement: "a1b2" with the pattern "[0-9]" and
    // the replacement "-" gives "a-b-".
    for (const Match& m : matches(text)) {
        out += QStringView(text).mid(last, m.start - last);
        out += replacement;
        last = m.start + m.length;
    }
    out += QStringView(text).mid(last);
    return out;
}

} // namespace tavelor

#pragma once
// Marking words in the HTML text of a pane: every match of a word pattern is
// wrapped in "<span>" .. "</span>", and only text is ever matched or wrapped.
//
// The HTML is read as text and markup: a tag ("<" .. ">") is markup, and an
// entity ("&lt;", "&#12354;" ...) is the one character it stands for. Words
// match the text between two tags (a tag, such as a line break or a link,
// ends a stretch of text, so a word broken by it is not found), and a span
// always wraps whole characters of one stretch, entities included. A
// stretch once marked is out of reach of later words: a longer word marked
// first keeps a shorter word it contains from marking inside it.

#include "strings/SearchRegex.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tavelor {

class HtmlMarker {
public:
    explicit HtmlMarker(const QString& html);

    // Marks every match of the word in the text not yet marked (left to
    // right, not overlapping). Returns whether the word matched at least
    // once.
    bool mark(const SearchRegex& word);

    // The HTML with the spans.
    QString result() const;

private:
    QString m_html;
    QString m_text;                           // the characters of the text
    std::vector<int> m_from;                  // per character of m_text: its start in m_html
    std::vector<int> m_to;                    // and its end
    std::vector<std::pair<int, int>> m_free;  // unmarked stretches of m_text [a, b)
    std::vector<std::pair<int, int>> m_spans; // marked ranges of m_html [a, b)
};

// The text of an HTML fragment as a pane shows it, read the way HtmlMarker
// reads it, for a search over what the user sees: every tag reads as one
// blank, every entity as its character (an entity of no known character as
// a blank), every other character as itself.
QString HtmlShownText(const QString& html);

// The HTML with every match of each word pattern marked, the words in the
// order given (longest first, so that a shorter word never marks inside a
// longer one's match). A pattern that does not compile marks nothing.
QString MarkWords(const QString& html, const QStringList& patterns);

} // namespace tavelor

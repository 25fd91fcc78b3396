/*
 * Finds the tags of certain elements in stored markup and turns them into visible text by escaping
 * their opening "<". One pass runs from left to right: the character tests mark out a possible tag
 * name, and the name list decides whether the bracket is replaced. Text between replacements is
 * copied in blocks, so all other characters pass through unchanged.
 */
#include "strings/StoredMarkup.h"

#include <array>

namespace tavelor {

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isNameChar(QChar c) {
    return isAsciiLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           c == QLatin1Char('-');
}

bool endsName(QChar c) {
    return c == QLatin1Char('>') || c == QLatin1Char('/') || c == QLatin1Char(' ') ||
           c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\f');
}

} // namespace

bool IsDocumentTagName(QStringView name) {
    static const std::array<QLatin1StringView, 22> names = {
        QLatin1StringView("base"),     QLatin1StringView("meta"),     QLatin1StringView("link"),
        QLatin1StringView("style"),    QLatin1StringView("script"),   QLatin1StringView("noscript"),
        QLatin1StringView("title"),    QLatin1StringView("html"),     QLatin1StringView("head"),
        QLatin1StringView("body"),     QLatin1StringView("iframe"),   QLatin1StringView("frame"),
        QLatin1StringView("frameset"), QLatin1StringView("object"),   QLatin1StringView("embed"),
        QLatin1StringView("applet"),   QLatin1StringView("noembed"),  QLatin1StringView("noframes"),
        QLatin1StringView("textarea"), QLatin1StringView("xmp"),      QLatin1StringView("plaintext"),
        QLatin1StringView("template"),
    };
    for (QLatin1StringView n : names) {
        if (name.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString DocumentTagsAsText(QStringView html) {
    QString out;
    // Everything before this index has already been written to out.
    qsizetype copied = 0;
    for (qsizetype i = 0; i < html.size(); ++i) {
        if (html[i] != QLatin1Char('<'))
            continue;
        qsizetype start = i + 1;
        if (start < html.size() && html[start] == QLatin1Char('/'))
            ++start;
        if (start >= html.size() || !isAsciiLetter(html[start]))
            continue;
        qsizetype end = start;
        while (end < html.size() && isNameChar(html[end]))
            ++end;
        // A name must end cleanly: "<title_x>" stops at "_" and is left alone, while a name cut
        // off by the end of the text still counts.
        if (end < html.size() && !endsName(html[end]))
            continue;
        if (!IsDocumentTagName(html.sliced(start, end - start)))
            continue;
        if (out.isNull())
            out.reserve(html.size() + 16);
        out += html.sliced(copied, i - copied);
        out += QLatin1String("&lt;");
        // For "a<base>", i is 1: out receives "a" and "&lt;", copied becomes 2, and "base>"
        // follows with a later block.
        copied = i + 1;
    }
    // A replacement always adds text to out, so a null out means that none was made.
    if (out.isNull())
        return html.toString();
    out += html.sliced(copied);
    return out;
}

} // namespace tavelor

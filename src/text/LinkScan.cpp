#include "text/LinkScan.h"

#include <algorithm>

namespace tavelor {

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

// The end of the tag that opens at start: the index of its ">", text.size()
// when it has none. A quoted attribute value is read whole, so a ">" inside
// it does not end the tag.
qsizetype tagEnd(const QString& text, qsizetype start) {
    for (qsizetype k = start + 1; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c == QLatin1Char('>'))
            return k;
        if (c != QLatin1Char('='))
            continue;
        qsizetype v = k + 1;
        while (v < text.size() && isBlank(text[v]))
            ++v;
        if (v < text.size() && (text[v] == QLatin1Char('\'') || text[v] == QLatin1Char('"'))) {
            const qsizetype close = text.indexOf(text[v], v + 1);
            if (close < 0)
                return text.size();
            k = close;
        }
    }
    return text.size();
}

// Whether the tag at i opens an anchor: "<a" followed by a blank, ">" or "/".
bool opensAnchor(const QString& text, qsizetype i) {
    if (i + 1 >= text.size() || (text[i + 1] != QLatin1Char('a') && text[i + 1] != QLatin1Char('A')))
        return false;
    if (i + 2 >= text.size())
        return true;
    const QChar c = text[i + 2];
    return isBlank(c) || c == QLatin1Char('>') || c == QLatin1Char('/');
}

} // namespace

bool SkipMarkup(const QString& text, qsizetype& i) {
    const QChar c = text[i];
    if (c == QLatin1Char('<')) {
        const bool anchor = opensAnchor(text, i);
        qsizetype end = tagEnd(text, i);
        if (anchor && end < text.size()) {
            const qsizetype close = text.indexOf(QLatin1String("</a"), end + 1, Qt::CaseInsensitive);
            end = close < 0 ? text.size() : tagEnd(text, close);
        }
        i = std::min(end, text.size() - 1);
        return true;
    }
    if (c == QLatin1Char('&')) {
        // "&name;", "&#123;", "&#x1F;": letters, digits and "#" only.
        for (qsizetype k = i + 1; k < text.size() && k - i <= 10; ++k) {
            const char16_t u = text[k].unicode();
            if (u == ';') {
                if (k == i + 1)
                    return false;
                i = k;
                return true;
            }
            const bool nameChar = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                                  (u >= '0' && u <= '9') || u == '#';
            if (!nameChar)
                return false;
        }
    }
    return false;
}

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool MatchesAt(const QString& text, qsizetype i, QLatin1String pattern) {
    if (i < 0 || i + pattern.size() > text.size())
        return false;
    for (qsizetype k = 0; k < pattern.size(); ++k) {
        const QChar c = text[i + k];
        if (pattern[k] == QLatin1Char('#') ? !IsAsciiDigit(c) : c != QChar(pattern[k]))
            return false;
    }
    return true;
}

QString LinkHtml(const QString& target, const QString& shown) {
    return QStringLiteral("<a href='%1'>%2</a>").arg(target, shown);
}

QString ScanLinks(const QString& input, const LinkStep& step) {
    QString t = input;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (SkipMarkup(t, i))
            continue;
        const FoundLink link = step(t, i);
        if (link.length <= 0 || i >= t.size())
            continue;
        const QString chars = t.mid(i, link.length);
        const QString html = LinkHtml(link.target.isEmpty() ? chars : link.target,
                                      link.shown.isEmpty() ? chars : link.shown);
        t.replace(i, link.length, html);
        // On the link's last character; the loop moves on by one, onto the
        // character after the link or past it. Markup there is never passed
        // over as text.
        i += html.size() - 1;
        qsizetype next = i + 1;
        if (link.skipNext && next < t.size() && !SkipMarkup(t, next))
            ++i;
    }
    return t;
}

} // namespace tavelor

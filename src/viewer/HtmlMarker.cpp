/*
 * Marks words in HTML by searching the text it shows and carrying each match back to its place in
 * the source. The constructor reads the HTML once into the shown text, a source place for each
 * code unit, and the stretches between breaks that are still free. Each mark call searches the
 * free stretches and moves what it matched to the spans; result then writes the HTML with the
 * spans put in. The order of the mark calls matters, since text taken by one word is gone for the
 * next.
 */
#include "viewer/HtmlMarker.h"

#include <algorithm>

namespace tavelor {

namespace {

const QString kSpanOpen = QStringLiteral("<span>");
const QString kSpanClose = QStringLiteral("</span>");

// The end of the tag that starts at i (one past its ">"); quoted attribute
// values may hold ">". An unterminated tag runs to the end.
qsizetype tagEnd(const QString& html, qsizetype i) {
    QChar quote;
    for (qsizetype j = i + 1; j < html.size(); ++j) {
        const QChar c = html[j];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return j + 1;
        }
    }
    return html.size();
}

struct Entity {
    qsizetype length = 0; // 0: no entity here
    char32_t cp = 0;      // 0: an entity of no known character
};

// The entity that starts at i ("&" .. ";").
Entity entityAt(const QString& html, qsizetype i) {
    qsizetype j = i + 1;
    const bool numeric = j < html.size() && html[j] == u'#';
    if (numeric)
        ++j;
    const qsizetype nameStart = j;
    while (j < html.size() && j - nameStart < 32 &&
           (html[j].isLetterOrNumber() && html[j].unicode() < 0x80))
        ++j;
    // A stray ampersand, as in "a & b", has length 0 here, and readHtml passes it on as an
    // ordinary character.
    if (j == nameStart || j >= html.size() || html[j] != u';')
        return {};
    const QStringView name = QStringView(html).mid(nameStart, j - nameStart);
    Entity e{j + 1 - i, 0};
    if (numeric) {
        bool ok = false;
        uint value = 0;
        if (name.front() == u'x' || name.front() == u'X')
            value = name.mid(1).toUInt(&ok, 16);
        else
            value = name.toUInt(&ok, 10);
        // Zero, surrogates and numbers above 0x10FFFF name no character: cp stays 0 while the
        // length is kept, so the entity is skipped as a whole and ends the stretch.
        if (ok && value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
            e.cp = value;
        return e;
    }
    static const struct {
        const char* name;
        char32_t cp;
    } known[] = {{"amp", U'&'},  {"lt", U'<'},    {"gt", U'>'},
                 {"quot", U'"'}, {"apos", U'\''}, {"nbsp", 0xA0}};
    for (const auto& k : known) {
        if (name == QLatin1String(k.name))
            e.cp = k.cp;
    }
    return e;
}

// Reads html as a pane shows it: onBreak() for a tag and for an entity of
// no character we can name (each ends a stretch of text), onText(chars,
// from, to) for each other character and entity, with the code units it
// stands for and its place [from, to) in html.
template <typename OnBreak, typename OnText>
void readHtml(const QString& html, OnBreak onBreak, OnText onText) {
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        const QChar c = html[i];
        if (c == u'<') {
            onBreak();
            i = tagEnd(html, i);
            continue;
        }
        if (c == u'&') {
            const Entity e = entityAt(html, i);
            if (e.length > 0) {
                // onText gets a view of a temporary string here, so it must copy the characters
                // before it returns.
                if (e.cp == 0)
                    onBreak();
                else
                    onText(QString::fromUcs4(&e.cp, 1), i, i + e.length);
                i += e.length;
                continue;
            }
        }
        onText(QStringView(html).sliced(i, 1), i, i + 1);
        ++i;
    }
}

} // namespace

HtmlMarker::HtmlMarker(const QString& html)
    : m_html(html) {
    m_text.reserve(html.size());
    m_from.reserve(static_cast<size_t>(html.size()));
    m_to.reserve(static_cast<size_t>(html.size()));
    qsizetype stretchStart = 0;
    auto endStretch = [&] {
        // Tags that follow each other directly leave nothing between them, and no empty stretch is
        // stored.
        if (m_text.size() > stretchStart)
            m_free.emplace_back(static_cast<int>(stretchStart), static_cast<int>(m_text.size()));
        stretchStart = m_text.size();
    };
    readHtml(html, endStretch, [&](QStringView chars, qsizetype from, qsizetype to) {
        // The three containers grow together, one entry per code unit. A character beyond U+FFFF
        // written as an entity gives two units, both with the place of the whole entity, so a
        // match ending on either never cuts it.
        for (QChar c : chars) {
            m_text += c;
            m_from.push_back(static_cast<int>(from));
            m_to.push_back(static_cast<int>(to));
        }
    });
    // No break need follow the last text, so its stretch is closed here.
    endStretch();
}

bool HtmlMarker::mark(const SearchRegex& word) {
    bool found = false;
    std::vector<std::pair<int, int>> free;
    free.reserve(m_free.size());
    // Stretches are searched one by one, so a word with a tag inside it is not found, and a span
    // never encloses a tag. A match at 3 of length 2 in the stretch 0 to 10 leaves 0 to 3 and 5 to
    // 10 free.
    for (const auto& [a, b] : m_free) {
        int rest = a;
        const QList<SearchRegex::Match> matches = word.matches(QStringView(m_text).mid(a, b - a));
        for (const SearchRegex::Match& m : matches) {
            // An empty match counts as found but has nothing to mark.
            found = true;
            if (m.length == 0)
                continue;
            const int s = a + static_cast<int>(m.start);
            const int e = s + static_cast<int>(m.length);
            if (s > rest)
                free.emplace_back(rest, s);
            // In "a&amp;b" the shown text has three units; a match on the last two runs from
            // source place 1 to 7, taking in the whole entity.
            m_spans.emplace_back(m_from[static_cast<size_t>(s)], m_to[static_cast<size_t>(e - 1)]);
            rest = e;
        }
        if (b > rest)
            free.emplace_back(rest, b);
    }
    m_free = std::move(free);
    return found;
}

QString HtmlShownText(const QString& html) {
    QString text;
    text.reserve(html.size());
    // The blank keeps words on both sides of a break apart.
    readHtml(
        html, [&] { text += QLatin1Char(' '); },
        [&](QStringView chars, qsizetype, qsizetype) { text += chars; });
    return text;
}

QString MarkWords(const QString& html, const QStringList& patterns) {
    if (patterns.isEmpty())
        return html;
    HtmlMarker marker(html);
    // Earlier patterns win: after "ab" has been marked in "abc", only "c" is free and "abc" is no
    // longer found.
    for (const QString& p : patterns)
        marker.mark(SearchRegex(p));
    return marker.result();
}

QString HtmlMarker::result() const {
    if (m_spans.empty())
        return m_html;
    // Spans were added word by word, so they are sorted into source order for the single copying
    // pass below. They cannot overlap, because matched text leaves the free stretches.
    std::vector<std::pair<int, int>> spans = m_spans;
    std::sort(spans.begin(), spans.end());
    QString out;
    // 13 is the length of the opening and closing tags together, 6 + 7.
    out.reserve(m_html.size() + static_cast<qsizetype>(spans.size()) * 13);
    qsizetype last = 0;
    for (const auto& [a, b] : spans) {
        out += QStringView(m_html).mid(last, a - last);
        out += kSpanOpen;
        out += QStringView(m_html).mid(a, b - a);
        out += kSpanClose;
        last = b;
    }
    out += QStringView(m_html).mid(last);
    return out;
}

} // namespace tavelor

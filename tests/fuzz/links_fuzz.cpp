// Fuzz target of the link builders over corpus fields: a record's section
// (SiryoLink over the section text of a Mok field) and a dictionary entry's
// explanation (DicLink over DicNote). The first byte of the input chooses the
// builder (even: a record's section, its field by the byte; odd: the
// dictionary), the rest is the field's text in UTF-8.
//
// Promises checked:
//  - the result is the text with links added and nothing else: every
//    character of the text is kept in order, each link is
//    <a href='target'>shown</a> around characters of the text (shown as they
//    are, in their half-width form, or a sutra reference in its one form),
//    so no tag, entity or character comes from elsewhere;
//  - no link is put inside a tag, an entity or an anchor of the text;
//  - every link's target is one its window follows (not "does nothing").

#include "FuzzSupport.h"

#include "dictionary/EntryView.h"
#include "dictionary/Explanation.h"
#include "records/RecordLinks.h"
#include "records/RecordSections.h"
#include "records/RecordsFixture.h"
#include "store/Store.h"

#include <QRegularExpression>
#include <vector>

using namespace tavelor;
using namespace tavelor::fuzz;

namespace {

// The records of tests/records/RecordsFixture.h (units with system numbers
// 10001..10012), documents with 史料番号 123 and 8, document lines 50001 and
// 50002, and twenty sutra rows.
void buildLinkStore() {
    test::BuildRecords();
    CorpusStore& s = Store();
    const char* numbers[] = {"123", "7", "8"};
    for (int k = 1; k <= 3; ++k)
        s.SMok.set(2, k, QLatin1String(numbers[k - 1]));
    s.SMok.set(12, 2, QStringLiteral("1"));
    s.SMokItemCount = 3;
    s.SMokList.set(1, 1);
    s.SMokList.set(2, 3);
    s.SMokListCount = 2;
    const char* lines[][2] = {{"50001", "8"}, {"50002", "123"}};
    for (int r = 1; r <= 2; ++r) {
        s.SDat.set(2, r, QLatin1String(lines[r - 1][0]));
        s.SDat.set(4, r, QLatin1String(lines[r - 1][1]));
        s.SDatOrder.set(r, r);
    }
    s.SDatItemCount = 2;
    s.SDatOrderCount = 2;
    s.HokItemCount = 20;
}

// The match of the pattern starting at i. Matched in the whole text, not in a
// cut of it: a cut may split a surrogate pair, and a regular expression finds
// nothing in a string that is not valid UTF-16.
QRegularExpressionMatch anchoredAt(const QRegularExpression& re, const QString& text, qsizetype i) {
    return re.match(text, i, QRegularExpression::NormalMatch,
                    QRegularExpression::AnchorAtOffsetMatchOption);
}

// A blank as a browser's tokenizer reads one between a tag's parts: space,
// tab, line feed, form feed, carriage return. Not a vertical tab, nor any
// other space of Unicode ("<a\v" opens no anchor).
bool isHtmlBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\f') || c == QLatin1Char('\r');
}

// The end of the tag opening at start as a browser's tokenizer finds it: its
// ">" outside a quoted attribute value; the text's end when it has none.
qsizetype tagEndOf(const QString& text, qsizetype start) {
    for (qsizetype k = start + 1; k < text.size(); ++k) {
        if (text[k] == QLatin1Char('>'))
            return k;
        if (text[k] != QLatin1Char('='))
            continue;
        qsizetype v = k + 1;
        while (v < text.size() && isHtmlBlank(text[v]))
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

// Markup of the text as a browser reads it: tags, entities, and anchors with
// their content (an anchor runs to the first "</a" after it: one opened
// inside it closes it and is closed there).
std::vector<bool> markupOf(const QString& text) {
    std::vector<bool> markup(static_cast<size_t>(text.size()), false);
    const auto mark = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k <= to && k < text.size(); ++k)
            markup[static_cast<size_t>(k)] = true;
    };
    static const QRegularExpression anchor(QStringLiteral("<a[ \\t\\n\\f\\r>/]"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anchorEnd(QStringLiteral("</a"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = text.indexOf(QLatin1Char('<')); i >= 0 && i < text.size();
         i = text.indexOf(QLatin1Char('<'), i + 1)) {
        const qsizetype start = i;
        i = tagEndOf(text, i);
        if (anchoredAt(anchor, text, start).hasMatch() && i < text.size()) {
            const auto close = anchorEnd.match(text, i + 1);
            i = close.hasMatch() ? tagEndOf(text, close.capturedStart()) : text.size();
        }
        mark(start, i);
    }
    static const QRegularExpression entity(QStringLiteral("&[A-Za-z0-9#]{1,8};"));
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        mark(m.capturedStart(), m.capturedEnd() - 1);
    }
    return markup;
}

// A character as a link may show it: half-width, with the sutra brackets in
// one form.
QString shownForm(QChar c) {
    if (c == QLatin1Char('['))
        return QStringLiteral("〔");
    if (c == QLatin1Char(']'))
        return QStringLiteral("〕");
    return QString(c).normalized(QString::NormalizationForm_KC);
}

// How many characters of the text at i the shown text of a link stands for;
// -1 when it stands for none.
qsizetype sourceLength(const QString& text, qsizetype i, const QString& shown) {
    static const QRegularExpression sutraShown(QStringLiteral("^〔h([1-9][0-9]{0,3})〕$"));
    static const QRegularExpression sutraSource(
        QStringLiteral("[\\[〔]h([0-9]{1,4})[\\]〕]"));
    if (const auto s = sutraShown.match(shown); s.hasMatch()) {
        const auto m = anchoredAt(sutraSource, text, i);
        if (!m.hasMatch() || m.captured(1).toInt() != s.captured(1).toInt())
            return -1;
        return m.capturedLength();
    }
    if (shown.isEmpty() || i + shown.size() > text.size())
        return -1;
    for (qsizetype k = 0; k < shown.size(); ++k) {
        if (shownForm(text[i + k]) != QString(shown[k]))
            return -1;
    }
    return shown.size();
}

template <typename Follows>
void checkLinks(const QString& text, const QString& html, Follows follows) {
    static const QRegularExpression link(
        QStringLiteral("<a href='([^'<>&]*)'>([^<>&]*)</a>"));
    const std::vector<bool> markup = markupOf(text);
    qsizetype i = 0, j = 0;
    while (j < html.size()) {
        if (i < text.size() && html[j] == text[i]) {
            ++i;
            ++j;
            continue;
        }
        const auto m = anchoredAt(link, html, j);
        FUZZ_CHECK(m.hasMatch(), QStringLiteral("foreign text at %1: %2 / %3")
                                     .arg(j)
                                     .arg(html.mid(j, 40), text.mid(i, 40)));
        const qsizetype length = sourceLength(text, i, m.captured(2));
        FUZZ_CHECK(length > 0, QStringLiteral("a link shows what the text does not hold: ") +
                                   m.captured() + QStringLiteral(" / ") + text.mid(i, 20));
        for (qsizetype k = i; k < i + length; ++k)
            FUZZ_CHECK(!markup[static_cast<size_t>(k)],
                       QStringLiteral("a link inside markup at %1: ").arg(i) + text);
        FUZZ_CHECK(follows(m.captured(1)), QStringLiteral("a link that leads nowhere: ") +
                                               m.captured(1));
        i += length;
        j += m.capturedLength();
    }
    FUZZ_CHECK(i == text.size(), QStringLiteral("text lost after %1: ").arg(i) + text.mid(i, 40));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    static const bool built = (buildLinkStore(), true);
    (void)built;
    const QString field = QString::fromUtf8(InputBytes(data + 1, size - 1));
    CorpusStore& s = Store();
    if (data[0] % 2 == 0) {
        const int section = 1 + (data[0] / 2) % kRecordSectionCount;
        const int mokField = RecordSectionOf(section).mokField;
        const QString kept = OwnedCopy(s.Mok(mokField, 1));
        s.Mok.set(mokField, 1, field);
        const QString text = SectionOfRow(s, 1, section);
        UnitNumberIndex units(s);
        const QString html = SiryoLink(text, s, units);
        s.Mok.set(mokField, 1, kept);
        checkLinks(text, html, [&](const QString& target) {
            return RecordLinkActionFor(target, s).kind != RecordLinkAction::None;
        });
    } else {
        const QString text = DicNote(field);
        const QString html = DicLink(text, field, s);
        checkLinks(text, html, [&](const QString& target) {
            return DictionaryLinkActionFor(target, s).kind != DictionaryLinkAction::None;
        });
    }
    return 0;
}

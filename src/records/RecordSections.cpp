/*
 * Turns the stored commentary fields of a record into display texts and then into HTML with links.
 * A text passes through SectionOfRow, which tidies breaks, tags and reference spellings, and then
 * through SiryoLink, which scans it twice: the second scan reads the result of the first, so the
 * anchors for record numbers already stand there. Record numbers are resolved by a walk over the
 * table of contents, system numbers through an index that fills itself on first use. Positions
 * start at 1, so 0 serves throughout as "not found".
 */
#include "records/RecordSections.h"

#include "platform/NumberText.h"
#include "store/Store.h"
#include "strings/StoredMarkup.h"
#include "text/LinkScan.h"
#include "viewer/TextRules.h"

namespace tavelor {

namespace {

// Entry 0 is a blank one that RecordSectionOf hands out for a number outside 1..7, which is why
// the table is one longer than the count.
constexpr RecordSection kSections[kRecordSectionCount + 1] = {
    {u"", u"", 0},
    {u"解 題", u"", 14},
    {u"　書名", u"書 名", 16},
    {u"　系年", u"系 年", 18},
    {u"　対告", u"対 告", 20},
    {u"　真蹟", u"真 蹟", 21},
    {u"　写本", u"書 写", 23},
    {u"　其他", u"其 他", 24},
};

const QString kBangou = QStringLiteral("番号");
constexpr char16_t kNumero = u'№';

// The characters of a record number after "番号": digits in both widths,
// both hyphens, b x s in both widths, 新 加 対 追 編 and the Roman numerals
// Ⅰ..Ⅹ.
bool inRecordNumber(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= u'0' && u <= u'9') || (u >= u'０' && u <= u'９'))
        return true;
    if (u >= 0x2160 && u <= 0x2169) // Ⅰ..Ⅹ
        return true;
    return QStringView(u"－-bｂxｘsｓ新加対追編").contains(c);
}

// The half-width form of a run: full-width digits, "－", "ｂ", "ｘ", "ｓ".
QString narrowRun(const QString& run) {
    QString out = run;
    // Each character is replaced by exactly one other, so the run keeps its length. The digits are
    // contiguous in both ranges: "３" is 3 past "０" and becomes "3".
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９')
            c = QChar(static_cast<char16_t>(u - u'０' + u'0'));
        else if (u == u'－')
            c = QLatin1Char('-');
        else if (u == u'ｂ')
            c = QLatin1Char('b');
        else if (u == u'ｘ')
            c = QLatin1Char('x');
        else if (u == u'ｓ')
            c = QLatin1Char('s');
    }
    return out;
}

// First pass: "番号" and a record number.
FoundLink recordNumberAt(const QString& s, qsizetype& i, const CorpusStore& store) {
    FoundLink link;
    if (QStringView(s).mid(i, kBangou.size()) != kBangou)
        return link;
    const qsizetype start = i + kBangou.size();
    qsizetype end = start;
    while (end < s.size() && inRecordNumber(s[end]))
        ++end;
    if (end == start)
        return link;
    const RecordNumber number = RecordNumberOf(s.mid(start, end - start));
    const int position = RecordPositionOf(store, number.key);
    if (position == 0) {
        i = end - 1; // on after the run
        return link;
    }
    // The link starts after "番号", which stays plain text. The length covers the run as stored,
    // while the text shown is the narrow form: "番号１－２３" keeps "番号" and shows "1-23" as the link.
    i = start;
    link.length = end - start;
    link.target = NumText(position);
    link.shown = number.shown;
    link.skipNext = false; // the next "番号" may follow at once
    return link;
}

// Second pass: a system number in one of its four forms.
FoundLink systemNumberAt(const QString& s, qsizetype& i, UnitNumberIndex& units) {
    FoundLink link;
    qsizetype start = i;
    qsizetype length = 0;
    // The order matters: "№#####.#" is tried before "№#####", since the shorter form also fits the
    // start of the longer one and would leave ".#" out of the number.
    if (MatchesAt(s, i, QLatin1String("(#####)"))) {
        start = i + 1;
        length = 5;
    } else if (MatchesAt(s, i, QLatin1String("#####.#"))) {
        length = 7;
    } else if (s[i] == QChar(kNumero) && MatchesAt(s, i + 1, QLatin1String("#####.#"))) {
        start = i + 1;
        length = 7;
    } else if (s[i] == QChar(kNumero) && MatchesAt(s, i + 1, QLatin1String("#####"))) {
        start = i + 1;
        length = 5;
    }
    if (length == 0)
        return link;
    // The position moves to the first digit whether or not the number is known; for an unknown one
    // the length stays 0 and no link is made.
    i = start;
    // The look-up goes by value, not by spelling, so "12345" and "12345.0" lead to the same unit.
    const int position = units.positionOf(Val(QStringView(s).mid(start, length)));
    if (position > 0) {
        link.length = length;
        link.target = QStringLiteral("D") + NumText(position);
    }
    return link;
}

} // namespace

const RecordSection& RecordSectionOf(int section) {
    return kSections[section >= 1 && section <= kRecordSectionCount ? section : 0];
}

QString SectionOfRow(const CorpusStore& store, int row, int section) {
    if (row < 1 || section < 1 || section > kRecordSectionCount)
        return QString();
    QString t = DocumentTagsAsText(SlashesToBreaks(store.Mok(RecordSectionOf(section).mokField, row)));
    if (section <= 2) {
        // This must come first: "番号№1-23" becomes "№1-23" here and "番号1-23" in the next step.
        // Without it the next step would give "番号番号1-23".
        t.replace(QStringLiteral("番号№"), QStringLiteral("№"));
        t.replace(QStringLiteral("№1-"), QStringLiteral("番号1-"));
        t.replace(QStringLiteral("№3-"), QStringLiteral("番号3-"));
        t.replace(QStringLiteral("№4-"), QStringLiteral("番号4-"));
    }
    return t;
}

SectionTexts SectionsOfRow(const CorpusStore& store, int row) {
    SectionTexts texts;
    for (int i = 1; i <= kRecordSectionCount; ++i)
        texts[static_cast<size_t>(i)] = SectionOfRow(store, row, i);
    return texts;
}

SectionTexts SiryoSection(const CorpusStore& store, int pos) {
    return SectionsOfRow(store, store.MokList(pos));
}

int UnitNumberIndex::positionOf(double systemNumber) {
    // A flag tells that the index is built, not the size of the hash, so a store without units is
    // not walked again at each look-up.
    if (!m_built) {
        m_built = true;
        m_positions.reserve(m_store.DatOrderCount);
        for (int j = 1; j <= m_store.DatOrderCount; ++j) {
            const double n = m_store.Dat.num(2, m_store.DatOrder(j));
            // The first position wins: if positions 3 and 8 carry the same number, 3 is kept.
            if (!m_positions.contains(n))
                m_positions.insert(n, j);
        }
    }
    return m_positions.value(systemNumber, 0);
}

RecordNumber RecordNumberOf(const QString& run) {
    RecordNumber n;
    n.shown = narrowRun(run);
    n.key = n.shown;
    // The test runs on the narrow form, so a full-width hyphen counts too. "123" gets the key
    // "1-123", while "12" and "3-5" stay as they are.
    if (!n.key.contains(QLatin1Char('-')) && n.key.size() > 2)
        n.key.prepend(QStringLiteral("1-"));
    return n;
}

int RecordPositionOf(const CorpusStore& store, const QString& key) {
    // Both fields are compared at each position before the next is tried, so a match in field 5 at
    // position 10 beats one in field 4 at position 20.
    for (int i = 1; i <= store.MokListCount; ++i) {
        const int row = store.MokList(i);
        if (store.Mok(4, row) == key || store.Mok(5, row) == key)
            return i;
    }
    return 0;
}

QString SiryoLink(const QString& text, const CorpusStore& store, UnitNumberIndex& units) {
    const QString references = ScanLinks(
        text, [&](const QString& s, qsizetype& i) { return recordNumberAt(s, i, store); });
    return ScanLinks(references,
                     [&](const QString& s, qsizetype& i) { return systemNumberAt(s, i, units); });
}

} // namespace tavelor

#include "dictionary/EntryView.h"

#include "dictionary/Explanation.h"
#include "platform/NumberText.h"
#include "store/Orders.h"
#include "store/Store.h"
#include "text/LinkScan.h"
#include "text/Openers.h"
#include "text/ViewSide.h"
#include "viewer/ViewerKeys.h"

namespace tavelor {

namespace {

// The thresholds of the three kinds of number.
constexpr double kWritingsFrom = 2000;
constexpr double kDocumentLinesFrom = 50000;

const QString& documentNumberMark() {
    static const QString t = QStringLiteral("史料番号");
    return t;
}

// The character at i; a null character outside the text.
QChar charAt(const QString& t, qsizetype i) {
    return i >= 0 && i < t.size() ? t[i] : QChar();
}

// Removes half-width blanks at both ends.
QString trimBlanks(const QString& s) {
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && s[a] == QLatin1Char(' '))
        ++a;
    while (b > a && s[b - 1] == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

// The text cut before the first occurrence of mark (whole without one).
QString cutBefore(const QString& text, const QString& mark) {
    const qsizetype at = text.indexOf(mark);
    return at < 0 ? text : text.left(at);
}

// --- Targets of numbers -----------------------------------------------------------

// The document with that 史料番号: "r" and its SMokList position.
QString documentTarget(const CorpusStore& s, double v) {
    for (int j = 1; j <= s.SMokListCount; ++j) {
        if (s.SMok.num(2, s.SMokList(j)) == v)
            return QStringLiteral("r") + NumText(j);
    }
    return QString();
}

// The listed record with that system number in a shown category: -v.
QString recordTarget(const CorpusStore& s, double v) {
    for (int j = 1; j <= s.MokListCount; ++j) {
        const int row = s.MokList(j);
        if (s.Mok.num(3, row) == v && CategoryShown(s, s.Mok(9, row)))
            return QStringLiteral("-") + NumText(v);
    }
    return QString();
}

// The first unit with that system number in a shown category, when its
// writing is listed: its DatOrder position.
QString unitTarget(const CorpusStore& s, double v) {
    for (int j = 1; j <= s.DatOrderCount; ++j) {
        const int row = s.DatOrder(j);
        if (s.Dat.num(2, row) != v || !CategoryShown(s, s.Dat(7, row)))
            continue;
        return GetGosNo(j) != 0 ? NumText(j) : QString();
    }
    return QString();
}

// Whether some shown document has the number (SMok field 12 = 0).
bool documentShown(const CorpusStore& s, double number) {
    for (int k = 1; k <= s.SMokItemCount; ++k) {
        if (s.SMok.num(2, k) == number && s.SMok.num(12, k) == 0)
            return true;
    }
    return false;
}

// The first document line with that system number whose document is shown:
// "s" and its SDatOrder position.
QString lineTarget(const CorpusStore& s, double v) {
    for (int j = 1; j <= s.SDatOrderCount; ++j) {
        const int row = s.SDatOrder(j);
        if (s.SDat.num(2, row) == v && documentShown(s, s.SDat.num(4, row)))
            return QStringLiteral("s") + NumText(j);
    }
    return QString();
}

// Pass one: a number at i (see DicLink).
FoundLink numberAt(const QString& t, qsizetype& i, bool records, const CorpusStore& s) {
    FoundLink link;
    qsizetype n = 0;
    if (t.mid(i, documentNumberMark().size()) == documentNumberMark() &&
        MatchesAt(t, i + documentNumberMark().size(), QLatin1String("####"))) {
        i += documentNumberMark().size();
        n = 4;
    }
    if (MatchesAt(t, i, QLatin1String("#####")))
        n = 5;
    if (MatchesAt(t, i, QLatin1String("#####.#")))
        n = 7;
    if (MatchesAt(t, i, QLatin1String("######"))) {
        // Six digits are never a number here, and the character after them
        // starts nothing either, whatever it is; markup there is passed over
        // as markup, never read as text.
        qsizetype next = i + 6;
        i += next < t.size() && SkipMarkup(t, next) ? 5 : 6;
        return link;
    }
    if (n == 0)
        return link;
    const QString num = t.mid(i, n);
    const double v = Val(num);
    QString target;
    if (v < kWritingsFrom)
        target = documentTarget(s, v);
    else if (v < kDocumentLinesFrom)
        target = records ? recordTarget(s, v) : unitTarget(s, v);
    else
        target = lineTarget(s, v);
    if (!target.isEmpty()) {
        link.length = n;
        link.target = target;
    }
    return link;
}

bool opensReference(QChar c) {
    return c == QLatin1Char('[') || c == QChar(u'〔');
}

bool closesReference(QChar c) {
    return c == QLatin1Char(']') || c == QChar(u'〕');
}

// Pass two: a sutra reference at i.
FoundLink sutraReferenceAt(const QString& t, qsizetype i, const CorpusStore& s) {
    FoundLink link;
    // Each reference is wrapped, also one right after another.
    link.skipNext = false;
    if (!opensReference(t[i]) || charAt(t, i + 1) != QLatin1Char('h'))
        return link;
    qsizetype k = i + 2;
    while (k < t.size() && k - (i + 2) < 4 && IsAsciiDigit(t[k]))
        ++k;
    const qsizetype digits = k - (i + 2);
    if (digits == 0 || k >= t.size() || !closesReference(t[k]))
        return link;
    const int v = t.mid(i + 2, digits).toInt();
    if (v < 1 || v > s.HokItemCount)
        return link;
    link.length = k - i + 1;
    link.target = QStringLiteral("h") + NumText(v);
    link.shown = QStringLiteral("〔h") + NumText(v) + QStringLiteral("〕");
    return link;
}

// A number written with ASCII digits and at most one decimal point, as the
// links carry system numbers; false for anything else.
bool decimalNumber(QStringView text, double* value) {
    if (text.isEmpty() || text.front() == QLatin1Char('.') || text.back() == QLatin1Char('.'))
        return false;
    int points = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (!IsAsciiDigit(c))
            return false;
    }
    if (points > 1)
        return false;
    *value = Val(text);
    return true;
}

// A whole number written with ASCII digits only; false for anything else
// (and for a number too large for an int).
bool wholeNumber(QStringView text, int* value) {
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!IsAsciiDigit(c))
            return false;
    }
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

} // namespace

// --- Related entries ----------------------------------------------------------------

RelatedEntries SplitRelated(const QString& explanation) {
    RelatedEntries boxes;
    const qsizetype arrow = explanation.indexOf(QChar(u'⇒'));
    if (arrow < 0)
        return boxes;
    QString rest = explanation.mid(arrow + 1);
    const qsizetype br = rest.indexOf(QStringLiteral("<BR>"));
    if (br >= 0)
        rest.truncate(br);
    rest.remove(QChar(u'⇒'));
    if (rest.endsWith(QChar(u'。')))
        rest.chop(1);
    const QStringList items = rest.split(QChar(u'。'));
    for (int i = 1; i <= 8 && i <= items.size(); ++i) {
        const QString& item = items[i - 1];
        boxes[static_cast<size_t>(i)] = {trimBlanks(item), !item.isEmpty()};
    }
    return boxes;
}

QString HeadwordAt(const CorpusStore& store, int dpos) {
    if (dpos < 1 || dpos > store.DicListCount)
        return QString();
    return store.Dic(3, store.DicList(dpos));
}

std::optional<QString> RelatedTerm(const CorpusStore& store, int dpos, const QString& boxText) {
    if (boxText != kNextEntry)
        return boxText;
    if (dpos < 1 || dpos >= store.DicListCount)
        return std::nullopt;
    return HeadwordAt(store, dpos + 1);
}

QString ButtonTerm(const QString& selection, const QString& headword) {
    if (!selection.isEmpty())
        return selection;
    return cutBefore(headword, QStringLiteral("("));
}

// --- The entry ------------------------------------------------------------------------

EntryView BuildEntryView(const EntryViewState& state, const CorpusStore& store) {
    EntryView v;
    v.Label3 = NumText(state.SrnPos) + QLatin1Char('/') + NumText(state.Srn);
    if (state.Dpos < 1 || state.Dpos > store.DicListCount) {
        v.Caption = kDictionaryCaption;
        return v;
    }
    const int row = store.DicList(state.Dpos);
    const QString& stored = store.Dic(7, row);
    v.valid = true;
    v.Text4 = store.Dic(3, row);
    v.Caption = QStringLiteral("辞書「") + v.Text4 + QStringLiteral("」");
    v.Text2 = store.Dic(2, row);
    v.Text3 = store.Dic(12, row);
    v.Label1 = store.Dic(6, row);
    v.recordsButton = stored.contains(kRecordsReference);
    v.SectionText = DicNote(stored);
    v.Kanren = SplitRelated(v.SectionText);
    v.SectionHtml = DicLink(v.SectionText, stored, store);
    return v;
}

// --- Links ------------------------------------------------------------------------------

QString DicLink(const QString& text, const QString& stored, const CorpusStore& store) {
    const bool records = stored.contains(kRecordsReference);
    const QString numbers = ScanLinks(text, [&](const QString& t, qsizetype& i) {
        return numberAt(t, i, records, store);
    });
    return ScanLinks(numbers, [&](const QString& t, qsizetype& i) {
        return sutraReferenceAt(t, i, store);
    });
}

DictionaryLinkAction DictionaryLinkActionFor(const QString& targetArg, const CorpusStore& store) {
    QString target = targetArg;
    target.remove(QStringLiteral("about:"));
    const QStringView t(target);
    DictionaryLinkAction a;
    int n = 0;
    if (t.startsWith(QLatin1Char('h'))) {
        if (wholeNumber(t.mid(1), &n) && n >= 1 && n <= store.HokItemCount)
            a = {DictionaryLinkAction::OpenSutra, n};
    } else if (t.startsWith(QLatin1Char('r'))) {
        if (wholeNumber(t.mid(1), &n) && n >= 1 && n <= store.SMokListCount)
            a = {DictionaryLinkAction::OpenDocument, n};
    } else if (t.startsWith(QLatin1Char('s'))) {
        if (wholeNumber(t.mid(1), &n) && n >= 1 && n <= store.SDatOrderCount)
            a = {DictionaryLinkAction::OpenDocumentLine, n};
    } else if (t.startsWith(QLatin1Char('-'))) {
        // A system number: the first listed record that has it.
        double v = 0;
        if (decimalNumber(t.mid(1), &v) && v > 0) {
            for (int j = 1; j <= store.MokListCount; ++j) {
                if (store.Mok.num(3, store.MokList(j)) == v) {
                    a = {DictionaryLinkAction::OpenRecord, j};
                    break;
                }
            }
        }
    } else if (wholeNumber(t, &n) && n >= 1 && n <= store.DatOrderCount) {
        a = {DictionaryLinkAction::OpenUnit, n};
    }
    return a;
}

QString LinkHead(const QString& headword) {
    return cutBefore(headword, QStringLiteral("(①"));
}

QString LinkHead2(const QString& headword) {
    return cutBefore(headword, QStringLiteral("("));
}

void FollowDictionaryLink(const DictionaryLinkAction& action, const QString& headword,
                          const QString& family) {
    const QString head = LinkHead(headword);
    switch (action.kind) {
    case DictionaryLinkAction::None:
        return;
    case DictionaryLinkAction::OpenSutra:
        OpenHoke(head, action.value, family);
        return;
    case DictionaryLinkAction::OpenDocument:
        OpenSiryo(QString(), action.value, 0, 0, 0, family);
        return;
    case DictionaryLinkAction::OpenDocumentLine:
        OpenSiryo(head, 0, action.value, 0, 0, family);
        return;
    case DictionaryLinkAction::OpenUnit:
        OpenGosyo(head, 0, action.value, 0, 0, family);
        return;
    case DictionaryLinkAction::OpenRecord:
        OpenGosyoSiryo(LinkHead2(headword), action.value, family);
        return;
    }
}

// --- Keys ----------------------------------------------------------------------------

DictionaryKey DictionaryKeyAction(int key, int shift, int dpos, int count) {
    return static_cast<DictionaryKey>(ItemKeyAction(key, shift, dpos, count));
}

} // namespace tavelor

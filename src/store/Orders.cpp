#include "store/Orders.h"

#include "platform/NumberText.h"
#include "store/Lookups.h"
#include "store/Store.h"
#include "store/StoreMessages.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <unordered_map>

namespace tavelor {

namespace {

constexpr QChar kHeadingMark(0x25C6); // ◆

// Units whose system numbers start a writing in the system's own order only.
constexpr double kSystemOrderOnlyHeadings[] = {14611, 17450};

// Headings that lose their mark in the system's own order when they have no
// record of their own.
const QString& seiguMondou() {
    static const QString t = QStringLiteral("聖愚問答抄");
    return t;
}
const QString& ongiKuden() {
    static const QString t = QStringLiteral("御義口伝");
    return t;
}

// The introduction of a cross-reference record, before the number of the
// writing referred to: two "／", ten ideographic spaces and "番号".
const QString& crossReferenceIntro() {
    static const QString t = QStringLiteral("／／　　　　　　　　　　番号");
    return t;
}
const QString& crossReferenceTail() {
    static const QString t = QStringLiteral(" を参照");
    return t;
}

constexpr int kDateKeyWidth = 15;

bool isHeading(const QString& text) {
    return text.startsWith(kHeadingMark);
}

// Empty, or nothing but blanks (U+0020).
bool isBlank(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

// Without blanks (U+0020) at either end.
QString trimBlanks(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

QString withoutMarks(const QString& text) {
    QString t = text;
    t.remove(kHeadingMark);
    return t;
}

// The row formatted "00000", from its text in field 0.
QString rowKey(const QString& field0) {
    return FormatNumberText(field0, 5, 0);
}

// Appends a row number formatted "00000" (rows are never negative) to a key.
void appendRowKey(QString& key, qint32 row) {
    char digits[16];
    const qsizetype n = std::to_chars(digits, digits + sizeof digits, row).ptr - digits;
    key.reserve(key.size() + std::max<qsizetype>(n, 5));
    for (qsizetype z = n; z < 5; ++z)
        key.append(u'0');
    key.append(QLatin1StringView(digits, n));
}

QString padded(const QString& text, int width) {
    return text.size() >= width ? text : text + QString(width - text.size(), u' ');
}

// The element p of a view when p is one of its count entries, else 0 (no
// unit).
qint32 entryAt(const View& view, qint32 count, qint64 p) {
    return p >= 1 && p <= count ? view(static_cast<int>(p)) : 0;
}

// A field of a Dat unit; "" for no unit (0).
const QString& unitField(const CorpusStore& s, int field, qint32 u) {
    return u > 0 ? s.Dat(field, u) : Table::empty();
}

// Writes sorted payloads back into a view: entries 1..count, and 0 in the
// elements that the previous, longer content used.
void writeView(View& view, qint32& count, const SortArray& arr, qint32 n) {
    const qint32 old = count;
    for (qint32 i = 1; i <= n; ++i)
        view.set(i, arr[static_cast<size_t>(i)].payload);
    for (qint32 i = n + 1; i <= old; ++i)
        view.set(i, 0);
    count = n;
}

// Fills a sort array from a view's entries and a key per entry, sorts it and
// writes it back.
template <class KeyOf> void sortView(View& view, qint32& count, KeyOf keyOf) {
    const qint32 n = count;
    SortArray arr(static_cast<size_t>(n) + 1);
    for (qint32 i = 1; i <= n; ++i) {
        const qint32 entry = view(i);
        arr[static_cast<size_t>(i)] = {entry, keyOf(entry)};
    }
    クイックソート(arr, 1, n);
    writeView(view, count, arr, n);
}

// Appends to a list that keeps its entries from element 1.
void appendMark(std::vector<qint32>& list, qint32& count, qint32 row) {
    list.resize(static_cast<size_t>(count) + 1);
    list.push_back(row);
    ++count;
}

void clearMarks(std::vector<qint32>& list, qint32& count) {
    list.assign(1, 0);
    count = 0;
}

// The first row (1..last) of each text of a field; rows added later are
// recorded with add(), which keeps the first row of a text.
class FirstRowIndex {
public:
    FirstRowIndex(const Table& table, int field, qint32 last) {
        m_rows.reserve(static_cast<size_t>(std::max(0, last) + 64));
        for (qint32 r = 1; r <= last; ++r)
            add(table(field, r), r);
    }
    void add(const QString& key, qint32 row) { m_rows.try_emplace(key, row); }
    // 0 when no row holds the text.
    qint32 find(const QString& key) const {
        const auto hit = m_rows.find(key);
        return hit == m_rows.end() ? 0 : hit->second;
    }

private:
    // Not Qt's hash, which ends the process when memory runs out while it
    // grows: the proof's table is built where that must end in a message.
    std::unordered_map<QString, qint32> m_rows;
};

// The Mok field of the start page in the edition Gk; 0 for the system order.
int startField(const CorpusStore& s) {
    const Edition* e = FindEdition(s.Gk);
    return e ? e->mokCol : 0;
}

// Whether the record row r has a start position in the edition Gk (in the
// system order every row but the last loaded one, which is left out).
bool hasStart(const CorpusStore& s, qint32 r) {
    if (s.Gk == 0)
        return r != s.MokItemCount0;
    const int col = startField(s);
    return col > 0 && !s.Mok(col, r).isEmpty();
}


// Empties fields 1..MokColMax of a Mok row (rows never written stay as they
// are: they read as empty).
void emptyMokRow(CorpusStore& s, qint32 row) {
    if (row >= s.Mok.rowsAllocated())
        return;
    for (int f = 1; f <= s.MokColMax; ++f) {
        if (!s.Mok(f, row).isEmpty())
            s.Mok.set(f, row, QString());
    }
}

// A new Mok row after the last one in use, with field 0 set and the other
// fields empty; 0 when the records' capacity is reached.
qint32 appendMokRow(CorpusStore& s, ContentsBuildReport& report) {
    if (s.MokItemCount >= Def(TableId::Mok).lastRecordRow) {
        ++report.rowsNotAdded;
        return 0;
    }
    const qint32 row = ++s.MokItemCount;
    emptyMokRow(s, row);
    s.Mok.set(0, row, RowText(row));
    return row;
}

// Takes away the marks that the last build added (editions 31 and 35).
void undoAddedMarks(CorpusStore& s) {
    const qint32 n =
        std::min<qint32>(s.MokMarkOnCount, static_cast<qint32>(s.MokMarkOn.size()) - 1);
    for (qint32 k = 1; k <= n; ++k) {
        const qint32 row = s.MokMarkOn[static_cast<size_t>(k)];
        const QString& text = s.Dat(9, row);
        if (isHeading(text))
            s.Dat.set(9, row, text.mid(1));
    }
    clearMarks(s.MokMarkOn, s.MokMarkOnCount);
}

// Puts back the marks that the last build removed (system order).
void restoreRemovedMarks(CorpusStore& s) {
    const qint32 n =
        std::min<qint32>(s.MokMarkOffCount, static_cast<qint32>(s.MokMarkOff.size()) - 1);
    for (qint32 k = 1; k <= n; ++k) {
        const qint32 row = s.MokMarkOff[static_cast<size_t>(k)];
        const QString& text = s.Dat(9, row);
        if (!isHeading(text) && row >= 1 && row <= s.DatItemCount)
            s.Dat.set(9, row, kHeadingMark + text);
    }
    clearMarks(s.MokMarkOff, s.MokMarkOffCount);
}

// The Dat rows of the units that start a writing in the system order only
// (those that exist).
std::vector<qint32> systemOrderOnlyUnits(const CorpusStore& s) {
    std::vector<qint32> rows;
    for (double sysNo : kSystemOrderOnlyHeadings) {
        const qint32 row = SysNo(sysNo);
        if (row >= 1 && row <= s.DatItemCount)
            rows.push_back(row);
    }
    return rows;
}

// Editions other than 31 and 35: each heading in DatOrder gives its record
// the start position, or becomes a cross-reference record.
void placeHeadings(CorpusStore& s, ContentsBuildReport& report) {
    const int col = startField(s);
    FirstRowIndex records(s.Mok, 3, s.MokItemCount);
    clearMarks(s.MokMarkOff, s.MokMarkOffCount);
    for (qint32 p = 1; p <= s.DatOrderCount; ++p) {
        const qint32 u = s.DatOrder(p);
        const QString& heading = s.Dat(9, u);
        if (!isHeading(heading))
            continue;
        const QString& sysNo = s.Dat(2, u);
        const qint32 r = records.find(sysNo);
        if (r > 0 && r <= s.MokItemCount) {
            s.Mok.set(1, r, NumText(p));
            if (s.Gk > 0 && col > 0)
                s.Mok.set(col, r, s.Dat(s.Gk, u));
        } else if (s.Gk > 0) {
            // A heading without a record of its own: a record that refers to
            // the writing of the next unit.
            const qint32 row = appendMokRow(s, report);
            if (row == 0)
                continue;
            const qint32 next = entryAt(s.DatOrder, s.DatOrderCount, qint64(p) + 1);
            s.Mok.set(1, row, NumText(p));
            s.Mok.set(3, row, sysNo);
            s.Mok.set(9, row, unitField(s, 7, next));
            s.Mok.set(10, row, trimBlanks(withoutMarks(heading)));
            if (col > 0)
                s.Mok.set(col, row, s.Dat(s.Gk, u));
            s.Mok.set(14, row,
                      crossReferenceIntro() + unitField(s, 4, next) + crossReferenceTail());
            records.add(sysNo, row);
        } else if (heading.contains(seiguMondou()) || heading.contains(ongiKuden())) {
            s.Dat.set(9, u, withoutMarks(heading));
            appendMark(s.MokMarkOff, s.MokMarkOffCount, u);
        }
    }
}

// The key by which editions 31 and 35 group units: the unit's number, or,
// when it holds a blank, the text from two characters after the first blank.
QString groupKey(const QString& number) {
    const qsizetype blank = number.indexOf(u' ');
    if (blank < 0)
        return number;
    const qsizetype rest = number.size() - blank - 2;
    return rest > 0 ? number.right(rest) : QString();
}

using UnitGroups = std::vector<CorpusStore::StoredOrder::Group>;

// The units of DatOrder, walked backwards, in groups of the same number: a
// group ends at the first unit before it whose number does not hold its key.
UnitGroups scanGroups(const CorpusStore& s) {
    UnitGroups groups;
    qint32 p = s.DatOrderCount;
    while (p >= 1) {
        QString key = groupKey(s.Dat(4, s.DatOrder(p)));
        if (!key.isEmpty()) {
            while (p - 1 >= 1 && s.Dat(4, s.DatOrder(p - 1)).contains(key))
                --p;
        }
        groups.push_back({p, std::move(key)});
        --p;
    }
    return groups;
}

// The groups of DatOrder. They are kept with the edition's stored order (the
// walk reads a number of every unit, scattered over the whole table) while
// DatOrder is that order and no number changed.
const UnitGroups& unitGroups(CorpusStore& s, UnitGroups& scratch) {
    if (const Edition* e = FindEdition(s.Gk)) {
        CorpusStore::StoredOrder& kept =
            s.DatOrderRead[static_cast<size_t>(e - Editions().data())];
        const qint32 n = s.DatOrderCount;
        const bool isOrder = kept.read && static_cast<qint32>(kept.rows.size()) == n + 1 &&
                             std::equal(kept.rows.begin() + 1, kept.rows.end(),
                                        s.DatOrder.data() + 1);
        if (isOrder) {
            const quint64 stamp = s.Dat.stamp(4);
            if (!kept.grouped || kept.numberStamp != stamp) {
                kept.groups = scanGroups(s);
                kept.grouped = true;
                kept.numberStamp = stamp;
            }
            return kept.groups;
        }
    }
    scratch = scanGroups(s);
    return scratch;
}

// Editions 31 and 35: each group of units of the same number starts a
// contents entry of the record with that number. A record whose writing has a
// later group too is copied to a new row for it.
void placeGroups(CorpusStore& s, ContentsBuildReport& report) {
    report.edition = s.Gk;
    const int col = startField(s);
    FirstRowIndex records(s.Mok, 4, s.MokItemCount);
    UnitGroups scratch;
    for (const CorpusStore::StoredOrder::Group& g : unitGroups(s, scratch)) {
        if (g.key.isEmpty()) {
            // No number to group by: this unit alone, and no record for it.
            ++report.unmatchedGroups;
            continue;
        }
        const qint32 r = records.find(g.key);
        if (r == 0 || r > s.MokItemCount) {
            ++report.unmatchedGroups;
            continue;
        }
        if (col > 0 && !s.Mok(col, r).isEmpty()) {
            const qint32 copy = appendMokRow(s, report);
            if (copy > 0) {
                for (int f = 1; f <= s.MokColMax; ++f)
                    s.Mok.set(f, copy, s.Mok(f, r));
            }
        }
        s.Mok.set(1, r, NumText(g.first));
        if (col > 0)
            s.Mok.set(col, r, s.Dat(s.Gk, s.DatOrder(g.first)));
    }
}

// The records of the edition that have a start position, once per system
// number run; refine also leaves out records refined away.
void listContents(CorpusStore& s, bool refine, qint32* total) {
    qint32 n = 0, all = 0;
    const qint32 old = s.MokListCount;
    for (qint32 r = 1; r <= s.MokItemCount; ++r) {
        if (!hasStart(s, r) || s.Mok(3, r) == s.Mok(3, r - 1))
            continue;
        ++all;
        if (!CategoryShown(s, s.Mok(9, r)))
            continue;
        if (refine && s.Mok.num(41, r) != 0)
            continue;
        if (s.MokList.set(n + 1, r))
            ++n;
    }
    for (qint32 i = n + 1; i <= old; ++i)
        s.MokList.set(i, 0);
    s.MokListCount = n;
    if (total)
        *total = all;
}

void sortContents(const CorpusStore& s) {
    if (s.Kn == 1)
        SortMokKeinen();
    else
        SortMokGosyo();
}

} // namespace

bool CategoryShown(const CorpusStore& s, const QString& code) {
    const qint32 c = ValInt(code);
    return c >= 0 && c < static_cast<qint32>(s.CSel.size()) && s.CSel[static_cast<size_t>(c)] == 1;
}

// --- The sort -----------------------------------------------------------------

void クイックソート(SortArray& arr, qint32 lo, qint32 hi) {
    lo = std::max<qint32>(lo, 0);
    hi = std::min<qint32>(hi, static_cast<qint32>(arr.size()) - 1);
    // The ranges still to sort, taken in the order in which a recursion would
    // take them: the lower part first, then the upper.
    std::vector<std::pair<qint32, qint32>> pending{{lo, hi}};
    while (!pending.empty()) {
        const auto [l, h] = pending.back();
        pending.pop_back();
        if (l >= h)
            continue;
        const QString pivot = arr[static_cast<size_t>(l + (h - l) / 2)].key;
        qint32 i = l, j = h;
        for (;;) {
            while (i < h && arr[static_cast<size_t>(i)].key < pivot)
                ++i;
            while (j > l && arr[static_cast<size_t>(j)].key > pivot)
                --j;
            if (i >= j)
                break;
            std::swap(arr[static_cast<size_t>(i)], arr[static_cast<size_t>(j)]);
            ++i;
            --j;
        }
        if (h > j + 1)
            pending.emplace_back(j + 1, h);
        if (l < i - 1)
            pending.emplace_back(l, i - 1);
    }
}

// --- Unit and line orders -------------------------------------------------------

void SortDatGosyo() {
    CorpusStore& s = Store();
    const int gk = s.Gk;
    SortArray arr(1);
    arr.reserve(static_cast<size_t>(s.DatItemCount) + 1);
    for (qint32 i = 1; i <= s.DatItemCount; ++i) {
        if (isBlank(s.Dat(9, i)))
            s.Dat.set(9, i, s.Dat(8, i));
        const QString& page = s.Dat(gk, i);
        if (page.isEmpty() || s.Dat(8, i).isEmpty())
            continue;
        QString key = FormatNumberText(page, 5, 2);
        appendRowKey(key, i);
        arr.push_back({i, std::move(key)});
    }
    const qint32 n = static_cast<qint32>(arr.size()) - 1;
    クイックソート(arr, 1, n);
    writeView(s.DatOrder, s.DatOrderCount, arr, n);
}

void SortDatSiryo() {
    CorpusStore& s = Store();
    SortArray arr(1);
    arr.reserve(static_cast<size_t>(s.SDatItemCount) + 1);
    for (qint32 i = 1; i <= s.SDatItemCount; ++i) {
        if (s.SDat(11, i).isEmpty())
            continue;
        QString key = FormatNumberText(s.SDat(0, i), 5, 2);
        appendRowKey(key, i);
        arr.push_back({i, std::move(key)});
    }
    const qint32 n = static_cast<qint32>(arr.size()) - 1;
    クイックソート(arr, 1, n);
    writeView(s.SDatOrder, s.SDatOrderCount, arr, n);
}

namespace {

// The flags of an order: whether the row at each position holds "◆" in
// field 9.
void flagHeadings(std::vector<quint8>& flags, const Table& table, const View& order,
                  qint32 count) {
    flags.assign(static_cast<size_t>(std::max<qint32>(count, 0)) + 1, 0);
    for (qint32 p = 1; p <= count; ++p)
        flags[static_cast<size_t>(p)] = table(9, order(p)).contains(kHeadingMark) ? 1 : 0;
}

// The same, reading a row's text again only when its cell holds other
// characters than at the last reading (field 9 of a unit is often its whole
// text, and an edition change rewrites few of them).
void flagHeadings(std::vector<quint8>& flags, const Table& table, const View& order,
                  qint32 count, std::vector<CorpusStore::RowHeading>& known) {
    flags.assign(static_cast<size_t>(std::max<qint32>(count, 0)) + 1, 0);
    known.resize(static_cast<size_t>(table.rowCapacity()));
    for (qint32 p = 1; p <= count; ++p) {
        const qint32 row = order(p);
        const QString& text = table(9, row);
        if (row < 0 || row >= table.rowCapacity()) {
            flags[static_cast<size_t>(p)] = text.contains(kHeadingMark) ? 1 : 0;
            continue;
        }
        CorpusStore::RowHeading& k = known[static_cast<size_t>(row)];
        if (k.text.constData() != text.constData() || k.text.size() != text.size()) {
            k.text = text;
            k.heading = text.contains(kHeadingMark);
        }
        flags[static_cast<size_t>(p)] = k.heading ? 1 : 0;
    }
}

// Writes rows[1..n] into a view and 0 into the elements that the previous,
// longer content used.
void fillView(View& view, qint32& count, const std::vector<qint32>& rows, qint32 n) {
    const qint32 old = count;
    qint32* elements = view.data();
    std::copy(rows.begin() + 1, rows.begin() + 1 + n, elements + 1);
    if (old > n)
        std::fill(elements + n + 1, elements + old + 1, 0);
    count = n;
}

} // namespace

void FlagDatHeadings() {
    CorpusStore& s = Store();
    flagHeadings(s.DatHeading, s.Dat, s.DatOrder, s.DatOrderCount, s.DatRowHeading);
}

void FlagSDatHeadings() {
    CorpusStore& s = Store();
    flagHeadings(s.SDatHeading, s.SDat, s.SDatOrder, s.SDatOrderCount);
}

void ConvDat() {
    SortDatGosyo();
    Store().DatHeading.assign(1, 0); // the marks are set by the table of contents
}

void ConvSDat() {
    SortDatSiryo();
    FlagSDatHeadings();
}

void ConvDat2() {
    CorpusStore& s = Store();
    // The order changes: its flags come with the next table of contents.
    s.DatHeading.assign(1, 0);
    const Edition* e = FindEdition(s.Gk);
    if (!e) {
        fillView(s.DatOrder, s.DatOrderCount, {0}, 0);
        return;
    }
    CorpusStore::StoredOrder& kept =
        s.DatOrderRead[static_cast<size_t>(e - Editions().data())];
    const quint64 stamp = s.Dat.stamp(e->orderField);
    if (!kept.read || kept.stamp != stamp || kept.itemCount != s.DatItemCount) {
        const qint32 n = std::clamp<qint32>(s.Dat.intAt(e->orderField, 0), 0,
                                            std::min<qint32>(s.DatItemCount, s.DatOrder.capacity()));
        kept.rows.assign(static_cast<size_t>(n) + 1, 0);
        for (qint32 i = 1; i <= n; ++i)
            kept.rows[static_cast<size_t>(i)] = s.Dat.intAt(e->orderField, i);
        kept.read = true;
        kept.stamp = stamp;
        kept.itemCount = s.DatItemCount;
        kept.grouped = false;
    }
    fillView(s.DatOrder, s.DatOrderCount, kept.rows, static_cast<qint32>(kept.rows.size()) - 1);
}

void ConvSDat2() {
    CorpusStore& s = Store();
    const qint32 n = std::clamp<qint32>(s.SDat.intAt(1, 0), 0,
                                        std::min<qint32>(s.SDatItemCount, s.SDatOrder.capacity()));
    const qint32 old = s.SDatOrderCount;
    for (qint32 i = 1; i <= n; ++i)
        s.SDatOrder.set(i, s.SDat.intAt(1, i));
    for (qint32 i = n + 1; i <= old; ++i)
        s.SDatOrder.set(i, 0);
    s.SDatOrderCount = n;
    FlagSDatHeadings();
}

// --- Tables of contents -----------------------------------------------------------

void SortMokGosyo() {
    CorpusStore& s = Store();
    const int col = s.Gk == 0 ? 0 : startField(s);
    sortView(s.MokList, s.MokListCount,
             [&](qint32 r) { return FormatNumberText(s.Mok(col, r), 5, 3) + rowKey(s.Mok(0, r)); });
}

void SortMokKeinen() {
    CorpusStore& s = Store();
    sortView(s.MokList, s.MokListCount,
             [&](qint32 r) { return padded(s.Mok(26, r), kDateKeyWidth) + rowKey(s.Mok(0, r)); });
}

void SortMokSiryo() {
    CorpusStore& s = Store();
    sortView(s.SMokList, s.SMokListCount,
             [&](qint32 r) { return FormatNumberText(s.SMok(0, r), 5, 3) + rowKey(s.SMok(0, r)); });
}

void SortMokKeinenS() {
    CorpusStore& s = Store();
    sortView(s.SMokList, s.SMokListCount,
             [&](qint32 r) { return padded(s.SMok(8, r), kDateKeyWidth) + rowKey(s.SMok(0, r)); });
}

QString ContentsBuildMessage(const ContentsBuildReport& report) {
    QStringList lines;
    if (report.rowsNotAdded > 0)
        lines.append(msg::contentsRowsNotAdded(Def(TableId::Mok).lastRecordRow, report.rowsNotAdded));
    if (report.unmatchedGroups > 0) {
        const int gk = std::clamp(report.edition, 0, static_cast<int>(Store().GkName.size()) - 1);
        lines.append(msg::contentsGroupsUnmatched(Store().GkName[static_cast<size_t>(gk)],
                                                  report.unmatchedGroups));
    }
    return lines.join(QLatin1Char('\n'));
}

ContentsBuildReport ConvMok() {
    CorpusStore& s = Store();
    ContentsBuildReport report;

    undoAddedMarks(s);

    if (s.GkChanged != 0) {
        // The cross-reference and copy rows of the last build go (one row
        // beyond them too, but never the records window's scratch row).
        const qint32 last = std::min<qint32>(s.MokItemCount + 1, Def(TableId::Mok).lastRecordRow);
        for (qint32 r = s.MokItemCount0 + 1; r <= last; ++r)
            emptyMokRow(s, r);
        s.MokItemCount = s.MokItemCount0;

        const std::vector<qint32> systemOnly = systemOrderOnlyUnits(s);
        for (qint32 row : systemOnly)
            s.Dat.set(9, row, withoutMarks(s.Dat(9, row)));
        restoreRemovedMarks(s);

        const int col = startField(s);
        if (s.Gk > 0 && col > 0) {
            for (qint32 r = 1; r <= s.MokItemCount; ++r) {
                if (!s.Mok(col, r).isEmpty())
                    s.Mok.set(col, r, QString());
            }
        }

        if (s.Gk >= 31) {
            placeGroups(s, report);
        } else {
            if (s.Gk == 0) {
                for (qint32 row : systemOnly)
                    s.Dat.set(9, row, kHeadingMark + s.Dat(9, row));
            }
            placeHeadings(s, report);
        }
    }

    listContents(s, false, &s.MokListTotal);

    // Records without a dating take it, and the date, from the unit after
    // their first unit (when they have a first unit and it has a unit after
    // it).
    for (qint32 i = 1; i <= s.MokListCount; ++i) {
        const qint32 r = s.MokList(i);
        const qint32 first = s.Mok.intAt(1, r);
        if (!s.Mok(12, r).isEmpty() || first < 1)
            continue;
        const qint32 x = entryAt(s.DatOrder, s.DatOrderCount, qint64(first) + 1);
        if (x == 0)
            continue;
        s.Mok.set(12, r, s.Dat(20, x));
        s.Mok.set(26, r, s.Dat(19, x));
    }

    sortContents(s);

    if (s.Gk >= 31) {
        // The first unit of every entry starts a writing in these editions.
        for (qint32 i = 1; i <= s.MokListCount; ++i) {
            const qint32 u = entryAt(s.DatOrder, s.DatOrderCount, s.Mok.intAt(1, s.MokList(i)));
            if (u == 0 || isHeading(s.Dat(9, u)))
                continue;
            s.Dat.set(9, u, kHeadingMark + s.Dat(9, u));
            appendMark(s.MokMarkOn, s.MokMarkOnCount, u);
        }
    }

    FlagDatHeadings();
    s.GkChanged = 0;
    return report;
}

void ConvMok2() {
    CorpusStore& s = Store();
    listContents(s, true, nullptr);
    sortContents(s);
    FlagDatHeadings();
}

void ConvSMok() {
    CorpusStore& s = Store();
    const FirstRowIndex documents(s.SMok, 3, s.SMokItemCount);
    for (qint32 p = 1; p <= s.SDatOrderCount; ++p) {
        const qint32 u = s.SDatOrder(p);
        if (!isHeading(s.SDat(9, u)))
            continue;
        const qint32 r = documents.find(s.SDat(2, u));
        if (r > 0)
            s.SMok.set(1, r, NumText(p));
    }

    qint32 n = 0;
    const qint32 old = s.SMokListCount;
    for (qint32 r = 1; r <= s.SMokItemCount; ++r) {
        if (s.SMok.num(12, r) == 0 && s.SMokList.set(n + 1, r))
            ++n;
    }
    for (qint32 i = n + 1; i <= old; ++i)
        s.SMokList.set(i, 0);
    s.SMokListCount = n;

    if (s.SKn == 1)
        SortMokKeinenS();
    else
        SortMokSiryo();
}

} // namespace tavelor

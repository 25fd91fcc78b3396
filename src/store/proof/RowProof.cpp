#include "store/proof/RowProof.h"

#include "platform/NumberText.h"
#include "store/MemoTransfer.h"
#include "store/Store.h"
#include "store/Table.h"

#include <algorithm>

namespace tavelor::proof {

bool IsDigits(QStringView v) {
    return !v.isEmpty() && std::all_of(v.begin(), v.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

bool OrderShaped(QStringView v) {
    return v.isEmpty() ||
           (IsDigits(v) && v.size() <= 7 && (v.size() == 1 || v[0] != QLatin1Char('0')));
}

bool MemoShaped(QStringView v) {
    const qsizetype n = v.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = v[i].unicode();
        if (c == u'\r' || c == u'\n' || c == 0)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= n || !QChar::isLowSurrogate(v[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

ProofInputs::ProofInputs(TableId table, const QString& file, const QByteArray& content)
    : id(table)
    , def(Def(table))
    , path(file)
    , bytes(content)
    , memoFields(MemoFieldsOf(table))
    , keyField(FingerprintKeyField(table) > 0 ? FingerprintKeyField(table) : 1)
    , byRow(FingerprintKeyField(table) == 0) {
    lastMemo = memoFields.empty() ? 0 : *std::max_element(memoFields.begin(), memoFields.end());
    if (table == TableId::Dat) {
        for (const Edition& e : Editions())
            orderFields.insert(e.orderField);
    } else if (table == TableId::SDat) {
        orderFields.insert(1);
    } else if (table == TableId::Hok) {
        labelFields.insert(31); // the scroll label, from the row's place
    }
}

bool ProofInputs::spansOffAlignment(const CacheReading& r, qsizetype s, qsizetype n) {
    if (r.byteFrom() < 0 || s < 0 || s + n > r.count())
        return false;
    if (!m_lineEndsMade) {
        m_lineEndsMade = true;
        const QByteArray lineEnd("\r\0\n\0", 4);
        for (qsizetype at = bytes.indexOf(lineEnd); at >= 0; at = bytes.indexOf(lineEnd, at + 1))
            m_lineEnds[at % 2].push_back(at);
    }
    const std::vector<qsizetype>& other = m_lineEnds[(r.byteFrom() + 1) % 2];
    const auto hit = std::lower_bound(other.begin(), other.end(), r.byteOf(s));
    return hit != other.end() && *hit < r.byteOf(s + n);
}

qint32 ProofInputs::headerColMax() const {
    if (home < 0)
        return 0;
    const CacheReading& r = reading(home);
    if (r.count() == 0 || !IsDigits(r.line(0)) || r.line(0).size() > 4)
        return 0;
    return ValInt(r.line(0));
}

bool ProofInputs::tableWidth(qint32 w) const {
    return w >= std::max(def.firstCachedField, lastMemo) && w <= ListColMax(id);
}

bool ProofInputs::oddBytes() const {
    if (home < 0)
        return false;
    const CacheReading& r = reading(home);
    return r.byteFrom() >= 0 && (bytes.size() - r.byteFrom()) % 2 != 0;
}

RowProver::RowProver(ProofInputs& in, qint32 colMax)
    : m_in(in)
    , m_colMax(colMax)
    , m_perRow(colMax - in.def.firstCachedField + 1)
    , m_keyAt(in.keyField - in.def.firstCachedField)
    , m_memoSlots(MemoSlotsOf(in.id, colMax)) {
    m_kind.assign(static_cast<size_t>(m_perRow), Field::Compared);
    for (qsizetype k = 0; k < m_perRow; ++k) {
        const int f = in.def.firstCachedField + static_cast<int>(k);
        if (m_memoSlots[static_cast<size_t>(k)] >= 0) {
            m_kind[static_cast<size_t>(k)] = Field::Memo;
            m_lastMemoAt = k;
        } else if (in.orderFields.contains(f)) {
            m_kind[static_cast<size_t>(k)] = Field::Order;
        } else if (in.labelFields.contains(f)) {
            m_kind[static_cast<size_t>(k)] = Field::Label;
        }
    }
    for (const CacheFingerprint& e : in.prints) {
        if (e.colMax != colMax)
            continue;
        if (!m_print || e.rows.size() > m_print->rows.size())
            m_print = &e;
        Entry entry{&e, {}};
        if (!in.byRow) {
            entry.rowOfKey.reserve(e.keys.size());
            for (size_t i = 0; i < e.keys.size(); ++i)
                entry.rowOfKey.emplace(CacheLineHash(e.keys[i]), static_cast<int>(i));
        }
        m_entries.push_back(std::move(entry));
    }
    for (const Entry& e : m_entries) {
        if (e.print == m_print)
            m_printRowOfKey = e.rowOfKey;
    }
}

// --- Who a row is -----------------------------------------------------------------

// A value that looks like the table's keys: digits when every key of the
// built table is digits.
bool RowProver::keyLike(QStringView v) const {
    return keyShaped(v) && (!m_in.built || !m_in.built->keysAreDigits() || IsDigits(v));
}

// A value that may be a key: something, on one line.
bool RowProver::keyShaped(QStringView v) const {
    return !v.isEmpty() && v.size() <= 64 && !LineBreakIn(v);
}

// The row a key names: the built table's row of that key (for the sutra its
// 法華No.), and the fingerprint's.
Who RowProver::identify(QStringView key, quint64 h) const {
    Who who;
    if (!keyShaped(key))
        return who;
    if (m_in.built)
        who.builtRow = m_in.built->rowOfKey(key, h);
    if (m_in.byRow) {
        // The sutra's rows are their row numbers: the row its 法華No. names
        // in the built table (the number itself without one).
        const int row = who.builtRow > 0
                            ? who.builtRow
                            : (!m_in.built && IsDigits(key) && key.size() <= 6 ? ValInt(key) : 0);
        if (row < std::max(1, m_in.def.firstCachedRow) || row > m_in.def.lastRecordRow)
            return Who();
        return atRow(row);
    }
    who.printRow = printRowOfKey(key, h);
    who.known = who.builtRow > 0 || who.printRow >= 0;
    if (who.known)
        who.id = key.toString();
    return who;
}

// The sutra's row `row`, whatever its lines hold: the built row and the
// fingerprint's row of the same number.
Who RowProver::atRow(int row) const {
    Who who;
    who.id = RowText(row);
    if (m_in.built && row <= m_in.built->rows())
        who.builtRow = row;
    if (m_print && row - m_in.def.firstCachedRow < static_cast<int>(m_print->rows.size()))
        who.printRow = row - m_in.def.firstCachedRow;
    who.known = who.builtRow > 0 || who.printRow >= 0;
    return who;
}

// Who the row at the slot s of a grid is: its key says (the sutra's rows:
// their place).
Who RowProver::atSlot(const CacheReading& r, qsizetype s, int row) const {
    return m_in.byRow ? atRow(row) : identify(lineAt(r, s, m_keyAt));
}

QString RowProver::printIdentity(size_t i) const {
    if (m_in.byRow)
        return RowText(m_in.def.firstCachedRow + static_cast<int>(i));
    return i < m_print->keys.size() ? m_print->keys[i] : QString();
}

Who RowProver::whoIs(const QString& id) const {
    return m_in.byRow ? atRow(static_cast<int>(id.toLongLong())) : identify(id);
}

int RowProver::printRowOfKey(QStringView key) const {
    return printRowOfKey(key, CacheLineHash(key));
}

int RowProver::printRowOfKey(QStringView key, quint64 hash) const {
    if (!m_print)
        return -1;
    const auto hit = m_printRowOfKey.find(hash);
    if (hit == m_printRowOfKey.end() || m_print->keys[static_cast<size_t>(hit->second)] != key)
        return -1;
    return hit->second;
}

// --- The shape of a row -------------------------------------------------------------

bool RowProver::memosShaped(const CacheReading& r, qsizetype s) const {
    for (qsizetype k = 0; k < m_perRow; ++k) {
        if (kind(k) == Field::Memo && !MemoShaped(lineAt(r, s, k)))
            return false;
    }
    return true;
}

bool RowProver::ordersShaped(const CacheReading& r, qsizetype s) const {
    for (qsizetype k = 0; k < m_perRow; ++k) {
        if (kind(k) == Field::Order && !OrderShaped(lineAt(r, s, k)))
            return false;
    }
    return true;
}

bool RowProver::noLineBreaks(const CacheReading& r, qsizetype s) const {
    for (qsizetype k = 0; k < m_perRow; ++k) {
        if (LineBreakIn(lineAt(r, s, k)))
            return false;
    }
    return true;
}

// The form of a row: no line breaks inside its lines, its memos memos, its
// orders numbers (all that a row whose key is not, or no longer, in the
// table can be checked for).
bool RowProver::rowShaped(const CacheReading& r, qsizetype s) const {
    return noLineBreaks(r, s) && memosShaped(r, s) && ordersShaped(r, s);
}

// Row 0 of the writings and the documents: the counts of the stored orders,
// nothing else.
bool RowProver::countsRow(CacheReading& r, qsizetype s) const {
    if (m_print && !m_print->rows.empty() &&
        HashRow(r.lineHashes(), s, m_perRow, m_memoSlots).row == m_print->rows[0])
        return true;
    for (qsizetype k = 0; k < m_perRow; ++k) {
        const QStringView v = lineAt(r, s, k);
        if (kind(k) == Field::Order ? !OrderShaped(v) : !v.isEmpty())
            return false;
    }
    return true;
}

// The counts of the stored orders (row 0) and their rows, in a file of
// `rows` stored rows: each order names rows of the file.
bool RowProver::ordersWithinFile(const CacheReading& r, qsizetype rows) const {
    if (m_in.def.firstCachedRow != 0 || rows < 1)
        return true;
    const qint64 lastRow = rows - 1;
    for (qsizetype k = 0; k < m_perRow; ++k) {
        if (kind(k) != Field::Order)
            continue;
        const QStringView count = r.line(1 + k);
        if (count.isEmpty())
            continue;
        const qint64 n = count.toLongLong();
        if (n > lastRow)
            return false;
        for (qint64 i = 1; i <= n; ++i) {
            const QStringView v = r.line(1 + static_cast<qsizetype>(i) * m_perRow + k);
            if (!IsDigits(v) || v.toLongLong() < 1 || v.toLongLong() > lastRow)
                return false;
        }
    }
    return true;
}

// --- Where rows begin and end -------------------------------------------------------

// How many of a built row's values, from its first on, the lines of the
// reading hold one after the other (fields whose value says nothing skipped,
// the first value that differs ending the count), when the row begins at
// line e (shift 0), at line e - 1 with its first line run into the line
// before (-1), or at line e + 1 after a line end too many (+1).
int RowProver::prefixMatch(const CacheReading& r, qsizetype e, int shift, int row,
                           bool withKey) const {
    const int first = m_in.def.firstCachedField;
    int matched = 0;
    if (shift < 0) {
        // The row's first value run into the line before: that line ends
        // with it.
        const QStringView head = built(first, row);
        if (e < 1 || (!head.isEmpty() && !r.line(e - 1).endsWith(head)))
            return 0;
    }
    for (qsizetype k = shift < 0 ? 1 : 0; k < m_perRow; ++k) {
        const qsizetype at = e + k + (shift < 0 ? -1 : shift);
        if (at >= r.count())
            break;
        if (kind(k) != Field::Compared || (!withKey && k == m_keyAt))
            continue;
        const QStringView value = built(first + static_cast<int>(k), row);
        if (r.line(at) != value)
            break;
        // (An empty line holds what any empty field holds: it says nothing.)
        matched += value.isEmpty() ? 0 : 1;
    }
    return matched;
}

// Whether a row of the built table begins at line e of the reading: the file
// ends there, or the lines from e on hold a built row's first values (its
// key's row, or the row after `builtRow` when the key line itself was
// damaged) better than they would if the line end before line e were lost.
// (What follows may be damaged: that is that row's damage. A row followed by
// a next row whose first line is damaged is not proven: nothing tells where
// it ends.)
bool RowProver::rowBeginsAt(const CacheReading& r, qsizetype e, int builtRow,
                            bool unknownTaken) const {
    if (e == r.count() && r.torn().isEmpty())
        return true;
    if (!m_in.built || e >= r.count())
        return false;
    // The rows the next one may be: its key's, the one after builtRow.
    std::vector<std::pair<int, bool>> rows;
    if (e + m_keyAt < r.count()) {
        const Who next = identify(r.line(e + m_keyAt));
        if (next.builtRow > 0)
            rows.emplace_back(next.builtRow, true);
    }
    if (builtRow > 0 && builtRow < m_in.built->rows())
        rows.emplace_back(builtRow + 1, false);
    for (const auto& [row, withKey] : rows) {
        // Its first value run into the line before would make that line end
        // with it (a line end lost there); a line end too many in the line
        // before would leave that line's tail here, and the row would begin
        // a line further on.
        // (Two values at least: a single one, a number, may be any field's,
        // as a sutra row's 真読字数 is another row's 法華No.)
        const int here = prefixMatch(r, e, 0, row, withKey);
        if (here >= 2 && here > prefixMatch(r, e, -1, row, withKey) &&
            here > prefixMatch(r, e, 1, row, withKey))
            return true;
    }
    // A row of a unit the export no longer has, its key shaped and as long
    // as the table's keys: a row begins there when a row of the built table
    // begins a row's length further on.
    if (!unknownTaken && !m_in.byRow && e + m_keyAt < r.count()) {
        const QStringView key = r.line(e + m_keyAt);
        if (keyLike(key) && key.size() >= m_in.built->shortestKey() &&
            key.size() <= m_in.built->longestKey() && identify(key).builtRow <= 0)
            return rowBeginsAt(r, e + m_perRow, builtRow, true);
    }
    return false;
}

bool RowProver::rowEndsAt(CacheReading& r, qsizetype e, const Who& who) const {
    if (e == r.count() && r.torn().isEmpty())
        return true;
    if (m_in.built)
        return rowBeginsAt(r, e, who.builtRow);
    // With the fingerprint only: the next row's lines as written.
    if (m_print && who.printRow >= 0 && e + m_perRow <= r.count()) {
        const size_t next = static_cast<size_t>(who.printRow) + 1;
        if (next < m_print->rows.size()) {
            const RowHashes h = HashRow(r.lineHashes(), e, m_perRow, m_memoSlots);
            return h.row == m_print->rows[next] || h.plain == m_print->plains[next];
        }
    }
    return false;
}

// Whether the window of the reading at s holds a value after the last memo
// that the built row has there too (so the memos end where they should), and
// that no value line beside it holds as well (else a line added or taken out
// before it may have put it there: a memo that is the row's next value would
// make the row's lines a line off read as in place).
bool RowProver::tailAgrees(const CacheReading& r, qsizetype s, int builtRow) const {
    const auto valueLineHolds = [&](qsizetype k, QStringView v) {
        return k >= 0 && k < m_perRow && s + k < r.count() && kind(k) != Field::Memo &&
               lineAt(r, s, k) == v;
    };
    for (qsizetype k = m_lastMemoAt + 1; k < m_perRow; ++k) {
        if (kind(k) != Field::Compared)
            continue;
        const QStringView v = built(m_in.def.firstCachedField + static_cast<int>(k), builtRow);
        if (!v.isEmpty() && lineAt(r, s, k) == v && !valueLineHolds(k - 1, v) &&
            !valueLineHolds(k + 1, v))
            return true;
    }
    return false;
}

// Whether two rows proven one after the other (prev before next, either the
// file's edge: empty) leave no room for a row of the built table or the
// fingerprint between them: a row of the file that stands there is one that
// neither knows (a unit the export no longer has), not a known row whose key
// was damaged.
bool RowProver::noRoomBetween(const std::optional<Who>& prev,
                              const std::optional<Who>& next) const {
    if (m_in.built) {
        const int before = prev ? prev->builtRow : 0;
        const int after = next ? next->builtRow : m_in.built->rows() + 1;
        if ((prev && before <= 0) || (next && after <= 0) || after != before + 1)
            return false;
    }
    if (m_print) {
        const int first = m_in.def.firstCachedRow == 0 ? 1 : 0; // the counts row
        const int before = prev ? prev->printRow : first - 1;
        const int after = next ? next->printRow : static_cast<int>(m_print->rows.size());
        if ((prev && before < 0) || (next && after < 0) || after != before + 1)
            return false;
    }
    return true;
}

// A row the export no longer has (nor the fingerprint, when there is one):
// the rows around it are known, with no room for a known row between them,
// and it has a row's form (and a key's, but for the sutra).
bool RowProver::unknownRowBetween(const CacheReading& r, qsizetype s,
                                  const std::optional<Who>& prev,
                                  const std::optional<Who>& next) const {
    return m_in.built && rowShaped(r, s) && (m_in.byRow || keyLike(lineAt(r, s, m_keyAt))) &&
           noRoomBetween(prev, next);
}

// --- The proof of a window -----------------------------------------------------------

std::optional<How> RowProver::proveWindow(CacheReading& r, qsizetype s, const Who& who,
                                          int* score) const {
    if (s < (r.header() ? 1 : 0) || s + m_perRow > r.count() || who.id.isEmpty())
        return std::nullopt;
    if (const std::optional<How> how = byFingerprint(r, s, who)) {
        if (score)
            *score = *how == How::Exact ? kExactScore : kEditedScore;
        return how;
    }
    // By its structure: a row that some version wrote, from whatever export,
    // with whatever memos. Its key stands where it starts (the caller found
    // it there), it has a row's form, no value stands a line off its field
    // and most values that say something are its key's row's (a key line
    // that holds another row's key holds that row's values no more), and it
    // ends where the next row begins.
    if (!m_in.built || who.builtRow <= 0 || !rowShaped(r, s))
        return std::nullopt;
    // No line the program writes holds a NUL that its export's value has
    // not: a range of the file zeroed (a disk's or a copy's fault) that ran
    // two rows into one window is no row.
    for (qsizetype k = 0; k < m_perRow; ++k) {
        const QStringView line = lineAt(r, s, k);
        if (line.contains(QChar(0)) &&
            line != built(m_in.def.firstCachedField + static_cast<int>(k), who.builtRow))
            return std::nullopt;
    }
    int agreement = 0;
    if (!alignedWithBuilt(r, s, who.builtRow, true, -1, &agreement) ||
        nearRowAgreesBetter(r, s, who.builtRow, agreement))
        return std::nullopt;
    // (Where the memo is not the row's last field, a value after the memos
    // that the built row has there too ends them where they should end.)
    const bool memoLast = m_lastMemoAt == m_perRow - 1;
    if (!(!memoLast && tailAgrees(r, s, who.builtRow)) && !rowEndsAt(r, s + m_perRow, who))
        return std::nullopt;
    if (score)
        *score = agreement;
    return How::Structure;
}

// By the hashes of an entry of the fingerprint at this width that knows the
// row (by its key; the sutra's by its place): the whole row as written, or
// the row but for its memo lines as written. In the second case the memos
// were edited by hand (or are a backup's, another folder's) and are taken
// as they stand, whatever they say; only a memo the program cannot have
// written (a line break, NUL, half a surrogate pair) is no memo, and a
// memo that is the row's last line needs the next row right after it (else
// a line end lost there would run the next row's first value into it).
std::optional<How> RowProver::byFingerprint(CacheReading& r, qsizetype s, const Who& who) const {
    if (m_entries.empty())
        return std::nullopt;
    const RowHashes h = HashRow(r.lineHashes(), s, m_perRow, m_memoSlots);
    const quint64 keyHash = m_in.byRow ? 0 : CacheLineHash(who.id);
    bool plain = false;
    for (const Entry& e : m_entries) {
        int i = -1;
        if (m_in.byRow) {
            i = who.id.toInt() - m_in.def.firstCachedRow;
        } else {
            const auto hit = e.rowOfKey.find(keyHash);
            if (hit != e.rowOfKey.end() && e.print->keys[static_cast<size_t>(hit->second)] == who.id)
                i = hit->second;
        }
        if (i < 0 || static_cast<size_t>(i) >= e.print->rows.size())
            continue;
        if (h.row == e.print->rows[static_cast<size_t>(i)])
            return How::Exact;
        plain = plain || h.plain == e.print->plains[static_cast<size_t>(i)];
    }
    if (!plain)
        return std::nullopt;
    for (qsizetype k = 0; k < m_perRow; ++k) {
        if (kind(k) == Field::Memo && !MemoShaped(lineAt(r, s, k)))
            return std::nullopt;
    }
    if (m_lastMemoAt == m_perRow - 1 && !rowEndsAt(r, s + m_perRow, who))
        return std::nullopt;
    return How::Edited;
}

// Whether a row the build makes near the key's row holds more of the
// window's values than the key's row: the key line holds a neighbouring
// unit's key. (The units of one writing or document stand next to each
// other in the table and share most of their values, the title, the dates,
// the kinds, so that most of them agree with either; two units whose key
// lines were exchanged keep their own texts and pages, which agree with the
// unit the values are of. A row far off holds other values, and most of the
// row disagrees with it.) agreement: the window's values that are the key's
// row's, its key counted.
bool RowProver::nearRowAgreesBetter(const CacheReading& r, qsizetype s, int builtRow,
                                    int agreement) const {
    const auto agreeing = [&](int row) {
        int agree = 0;
        for (qsizetype k = 0; k < m_perRow; ++k) {
            if (kind(k) != Field::Compared || k == m_keyAt)
                continue;
            const QStringView w = lineAt(r, s, k);
            agree += !w.isEmpty() && w == built(m_in.def.firstCachedField + static_cast<int>(k), row)
                         ? 1
                         : 0;
        }
        return agree;
    };
    for (const int other : {builtRow - 2, builtRow - 1, builtRow + 1, builtRow + 2}) {
        if (other >= 1 && other <= m_in.built->rows() && agreeing(other) > agreement)
            return true;
    }
    return false;
}

// (The export's own text where a correction of the program makes another:
// the file was written before the correction, or by a version without it,
// from the same export.)
bool RowProver::builtGives(qsizetype k, QStringView text, int builtRow) const {
    const int field = m_in.def.firstCachedField + static_cast<int>(k);
    return text == built(field, builtRow) || m_in.built->exportGives(field, builtRow, text);
}

bool RowProver::valueOfRow(qsizetype k, QStringView text, int builtRow) const {
    if (text.isEmpty())
        return true;
    return m_in.built && builtRow > 0 && kind(k) != Field::Memo && builtGives(k, text, builtRow);
}

bool RowProver::differsFromBuilt(const CacheReading& r, qsizetype s, int builtRow,
                                 bool everyLine) const {
    if (!m_in.built || builtRow <= 0)
        return true;
    for (qsizetype k = 0; k < m_perRow; ++k) {
        if (kind(k) == Field::Memo || (!everyLine && kind(k) != Field::Compared))
            continue;
        if (!builtGives(k, lineAt(r, s, k), builtRow))
            return true;
    }
    return false;
}

} // namespace tavelor::proof

// Lines exchanged between a memo line and a value line where no fingerprint
// knows the row's memos (MemoCacheProof.h): what the build makes of the
// export tells a value that stands in a memo line while its own line holds
// another text, and a text that stands in a value line where the build
// makes none.

#include "store/proof/RowProof.h"

#include <algorithm>

namespace tavelor::proof {

namespace {

// Whether a line is a value of the same length with at most two letters
// changed (written over in place).
bool nearlyTheSame(QStringView line, QStringView value) {
    if (line.size() != value.size())
        return false;
    int changed = 0;
    for (qsizetype i = 0; i < line.size() && changed <= 2; ++i)
        changed += line[i] != value[i] ? 1 : 0;
    return changed <= 2;
}

// Whether a line is the value with a piece of it changed, lost or added
// (damage of that line): what the two share at their start and end, or the
// one the other holds, is at least half of the longer one.
bool resembles(QStringView line, QStringView value) {
    if (line.isEmpty() || value.isEmpty())
        return false;
    const qsizetype shorter = std::min(line.size(), value.size());
    if ((line.contains(value) || value.contains(line)) &&
        2 * shorter >= std::max(line.size(), value.size()))
        return true;
    qsizetype head = 0;
    while (head < shorter && line[head] == value[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && line[line.size() - 1 - tail] == value[value.size() - 1 - tail])
        ++tail;
    return head + tail > 0 && 2 * (head + tail) >= std::max(line.size(), value.size());
}

} // namespace

const std::vector<BuiltValue>& ProofInputs::builtValues() {
    if (m_builtValuesMade || !built)
        return m_builtValues;
    m_builtValuesMade = true;
    std::vector<bool> compared(static_cast<size_t>(def.fields), true);
    for (int f = 0; f < def.fields; ++f) {
        const bool memo = std::find(memoFields.begin(), memoFields.end(), f) != memoFields.end();
        compared[static_cast<size_t>(f)] = f >= def.firstCachedField && !memo &&
                                           !orderFields.contains(f) && !labelFields.contains(f);
    }
    size_t count = 0;
    for (int row = 1; row <= built->rows(); ++row) {
        for (int f = def.firstCachedField; f < def.fields; ++f)
            count += compared[static_cast<size_t>(f)] && !built->value(f, row).isEmpty() ? 1 : 0;
    }
    m_builtValues.reserve(count);
    for (int row = 1; row <= built->rows(); ++row) {
        for (int f = def.firstCachedField; f < def.fields; ++f) {
            const QStringView v = built->value(f, row);
            if (compared[static_cast<size_t>(f)] && !v.isEmpty())
                m_builtValues.push_back({CacheLineHash(v), row, f});
        }
    }
    std::sort(m_builtValues.begin(), m_builtValues.end(),
              [](const BuiltValue& a, const BuiltValue& b) { return a.hash < b.hash; });
    return m_builtValues;
}

// Whether the built table holds this text in field `field` of some row.
bool RowProver::builtColumnHolds(int field, QStringView text) const {
    const std::vector<BuiltValue>& values = m_in.builtValues();
    const quint64 h = CacheLineHash(text);
    auto it = std::lower_bound(values.begin(), values.end(), h,
                               [](const BuiltValue& v, quint64 x) { return v.hash < x; });
    for (; it != values.end() && it->hash == h; ++it) {
        if (it->field == field)
            return true;
    }
    return false;
}

// Whether the built row holds this text in one of its compared fields
// whose line (the row's window at `at`) does not: a value standing off its
// field (a value the row holds at its own place as well says nothing of it).
bool RowProver::builtRowHoldsElsewhere(const CacheReading& r, qsizetype at, int row,
                                       QStringView text) const {
    for (qsizetype x = 0; x < m_perRow; ++x) {
        if (kind(x) == Field::Compared &&
            built(m_in.def.firstCachedField + static_cast<int>(x), row) == text &&
            lineAt(r, at, x) != text)
            return true;
    }
    return false;
}

// Where the row of the built table `builtRow` begins in reading r, by its
// key: the first place whose values are the row's (a memo may hold the key
// too), else the first place; or -1.
qsizetype RowProver::placeOfBuiltRow(const CacheReading& r, int builtRow) const {
    const std::vector<qsizetype>* all = placesOfBuiltRow(r, builtRow);
    if (!all)
        return -1;
    for (const qsizetype at : *all) {
        if (alignedWithBuilt(r, at, builtRow, true))
            return at;
    }
    return all->front();
}

// Every place where a line holds the key of the row of the built table
// `builtRow`, taken as its key line (null: none).
const std::vector<qsizetype>* RowProver::placesOfBuiltRow(const CacheReading& r,
                                                          int builtRow) const {
    auto [it, added] = m_placesOfRows.try_emplace(&r);
    std::unordered_map<int, std::vector<qsizetype>>& places = it->second;
    if (added) {
        CacheReading& reading = const_cast<CacheReading&>(r);
        for (qsizetype j = m_keyAt; j < r.count(); ++j) {
            if (!m_in.byRow && !mayBeKey(reading.hash(j)))
                continue;
            const int row = identify(r.line(j), reading.hash(j)).builtRow;
            if (row > 0 && j - m_keyAt + m_perRow <= r.count())
                places[row].push_back(j - m_keyAt);
        }
    }
    const auto hit = places.find(builtRow);
    return hit == places.end() ? nullptr : &hit->second;
}

// Where the row of the built table `builtRow` begins in reading r by the
// rows before and after it (its own key line may hold another text), or -1.
qsizetype RowProver::placeBesideNeighbours(const CacheReading& r, int builtRow) const {
    const std::vector<qsizetype>* before =
        builtRow > 1 ? placesOfBuiltRow(r, builtRow - 1) : nullptr;
    const std::vector<qsizetype>* after =
        builtRow < m_in.built->rows() ? placesOfBuiltRow(r, builtRow + 1) : nullptr;
    if (before && after) {
        for (const qsizetype b : *before) {
            if (std::find(after->begin(), after->end(), b + 2 * m_perRow) != after->end())
                return b + m_perRow;
        }
        return -1;
    }
    if (before)
        return placeOfBuiltRow(r, builtRow - 1) + m_perRow;
    return after ? placeOfBuiltRow(r, builtRow + 1) - m_perRow : -1;
}

// Whether the line of field x of the row `row` (its window at `at`) holds,
// instead of the value `value` the build makes there, a text that a memo
// could be and that its row would not hold otherwise: the value went to a
// memo line in exchange for it. (A line that holds a value of that row, or
// the value with a letter or two changed, says nothing, nor does the key line
// when it holds a key; and a row whose values stand off their fields or that
// does not end where the next row begins is damaged itself: its lines say
// nothing of another row's memo, and so does a line that is the value
// with a piece of it damaged.)
bool RowProver::holdsTheOtherEnd(const CacheReading& r, qsizetype at, int row, qsizetype x,
                                 QStringView value, bool far) const {
    const QStringView line = lineAt(r, at, x);
    if (line == value || !MemoShaped(line) || nearlyTheSame(line, value) ||
        resembles(line, value))
        return false;
    // (The sutra's rows stand by their numbers: its key line holding another
    // number is no key of this row.)
    if (x == m_keyAt && keyLike(line) && !m_in.byRow)
        return false;
    if (!line.isEmpty() && builtRowHoldsElsewhere(r, at, row, line))
        return false;
    // Far off, an empty line or a value that the export gives this field
    // elsewhere may be the export's change since (not so a key line, which
    // no row is without).
    if (far && x != m_keyAt &&
        (line.isEmpty() || builtColumnHolds(m_in.def.firstCachedField + static_cast<int>(x), line)))
        return false;
    if (!alignedWithBuilt(r, at, row, x != m_keyAt))
        return false;
    Who who;
    who.builtRow = row;
    return rowEndsAt(const_cast<CacheReading&>(r), at + m_perRow, who);
}

// Whether the number `value` is missing from the stored order of field x
// while one line of that order holds a text no order is (or none), its lines
// read in the grid of the window at s, every row of it at its place (its
// key line a key): an order names rows of the file by their numbers, each
// once, in the lines of its first rows (as many as the counts row says),
// and the line that held this number holds another text.
bool RowProver::orderTakenAway(const CacheReading& r, qsizetype s, qsizetype x,
                               QStringView value) const {
    if (m_in.def.firstCachedRow != 0)
        return false; // no counts row
    const qint64 wanted = value.toLongLong();
    const qsizetype counts = r.header() ? 1 : 0;
    if ((s - counts) % m_perRow != 0 || counts + m_perRow > r.count())
        return false; // the grid is not the file's
    const QStringView count = lineAt(r, counts, x);
    if (!IsDigits(count))
        return false;
    const qint64 listed = count.toLongLong();
    qint64 rows = 0, others = 0;
    bool own = false;
    for (qsizetype at = counts + m_perRow; at + m_perRow <= r.count(); at += m_perRow) {
        if (!m_in.byRow && !keyLike(lineAt(r, at, m_keyAt)))
            return false; // a row off its place: the grid tells nothing
        const QStringView line = lineAt(r, at, x);
        if (line == value)
            return false;
        ++rows;
        if (rows <= listed && (line.isEmpty() || !OrderShaped(line))) {
            ++others;
            own = at == s;
        }
    }
    // An order of only some rows lacks many numbers: there only a line of
    // the memo's own row tells.
    return others == 1 && listed <= rows && (listed == rows || own) && wanted >= 1 &&
           wanted <= rows;
}

// Whether the order line x of the window at `at` (the built row `row`) does
// not hold the order the build makes there while the other order lines of
// the row do (the export's orders as the file's): its number went
// elsewhere. far: the line holds a text no order is besides.
bool RowProver::orderLineEmptied(const CacheReading& r, qsizetype at, int row, qsizetype x,
                                 bool far) const {
    const int first = m_in.def.firstCachedField;
    const QStringView line = lineAt(r, at, x);
    if (line == built(first + static_cast<int>(x), row) || (far && OrderShaped(line)))
        return false;
    // (One other line may differ: the line that a run of lines one off
    // moved into this one's place.)
    int others = 0;
    for (qsizetype y = 0; y < m_perRow; ++y) {
        if (y != x && kind(y) == Field::Order &&
            lineAt(r, at, y) != built(first + static_cast<int>(y), row) && ++others > 1)
            return false;
    }
    return true;
}

// Whether a number in a memo line of the window at s (the built row
// builtRow) is the order the build makes at an order line of its row while
// that line does not hold it, or at an order line of another row while that
// line holds a text no order is.
bool RowProver::orderValueInMemoLine(const CacheReading& r, qsizetype s, int builtRow,
                                     QStringView memo) const {
    const int first = m_in.def.firstCachedField;
    for (int row = 1; row <= m_in.built->rows(); ++row) {
        for (qsizetype x = 0; x < m_perRow; ++x) {
            if (kind(x) != Field::Order || built(first + static_cast<int>(x), row) != memo)
                continue;
            // Another row's order line holds a text no order is besides.
            const bool far = row != builtRow;
            const qsizetype at = far ? placeOfBuiltRow(r, row) : s;
            if (at >= (r.header() ? 1 : 0) && at + m_perRow <= r.count() &&
                orderLineEmptied(r, at, row, x, far))
                return true;
        }
    }
    return false;
}

// Whether a memo line of the window at s holds what the build makes of
// another field, of its row, of the row before or after it or of a row far
// off, while that field's line holds a text the build does not make there:
// the lines were exchanged, and the value is no memo. (A memo that is a
// value of the table while that value stands in its own line is the user's;
// so is one that the fingerprint knows at this very memo line, row printRow,
// whatever the other lines hold.)
bool RowProver::valueInMemoLine(const CacheReading& r, qsizetype s, int builtRow,
                                int printRow) const {
    const int first = m_in.def.firstCachedField;
    for (qsizetype k = 0; k < m_perRow; ++k) {
        if (kind(k) != Field::Memo)
            continue;
        const QStringView memo = lineAt(r, s, k);
        if (memo.isEmpty() || knownAtItsPlace(r, s, k, printRow))
            continue;
        // A stored order no table knows: a number in the memo line that the
        // order lacks while a line of it holds a text no order is.
        if (IsDigits(memo) && OrderShaped(memo)) {
            for (qsizetype x = 0; x < m_perRow; ++x) {
                if (kind(x) == Field::Order && orderTakenAway(r, s, x, memo))
                    return true;
            }
            if (orderValueInMemoLine(r, s, builtRow, memo))
                return true;
        }
        std::vector<int> near;
        for (const int d : {0, -1, 1}) {
            const qsizetype at = s + d * m_perRow;
            if (at < (r.header() ? 1 : 0) || at + m_perRow > r.count())
                continue;
            int row = builtRow + d;
            if (d != 0 && !m_in.byRow) {
                const int named = identify(lineAt(r, at, m_keyAt)).builtRow;
                row = named > 0 ? named : row;
            }
            if (row < 1 || row > m_in.built->rows())
                continue;
            near.push_back(row);
            for (qsizetype x = 0; x < m_perRow; ++x) {
                if (kind(x) != Field::Compared)
                    continue;
                const QStringView value = built(first + static_cast<int>(x), row);
                if (value != memo || lineAt(r, at, x) == value)
                    continue;
                if (d == 0 || holdsTheOtherEnd(r, at, row, x, value, false)) {
                    return true;
                }
            }
        }
        // A row far off whose field holds another text than this value.
        const std::vector<BuiltValue>& values = m_in.builtValues();
        const quint64 h = CacheLineHash(memo);
        const auto [from, to] = std::equal_range(
            values.begin(), values.end(), BuiltValue{h, 0, 0},
            [](const BuiltValue& a, const BuiltValue& b) { return a.hash < b.hash; });
        for (auto it = from; it != to; ++it) {
            if (std::find(near.begin(), near.end(), it->row) != near.end())
                continue;
            const qsizetype x = it->field - first;
            if (x < 0 || x >= m_perRow || kind(x) != Field::Compared)
                continue;
            const QStringView value = built(it->field, it->row);
            if (value != memo)
                continue;
            // The sutra's rows stand by their numbers: the place in the grid
            // (its key line may be the very line that was exchanged), or
            // where its number stands, a line end lost or added between.
            qsizetype places[2] = {-1, -1};
            if (m_in.byRow) {
                places[0] = s + (it->row - builtRow) * m_perRow;
                places[1] = placeOfBuiltRow(r, it->row);
            } else {
                places[0] = x == m_keyAt ? placeBesideNeighbours(r, it->row)
                                         : placeOfBuiltRow(r, it->row);
            }
            for (const qsizetype at : places) {
                if (at >= (r.header() ? 1 : 0) && at + m_perRow <= r.count() &&
                    lineAt(r, at, x) != value && holdsTheOtherEnd(r, at, it->row, x, value, true))
                    return true;
            }
        }
    }
    return false;
}

// A text in a value line of the window at s where the build makes none: a
// memo exchanged with that (empty) line. Next to a memo line it is a memo
// that a run of lines moved one line on (Shifted: the row's memos stand off
// their fields); elsewhere it is a memo that stays in the file (Stray).
Stray RowProver::strayText(const CacheReading& r, qsizetype s, int builtRow) const {
    Stray found = Stray::None;
    for (qsizetype k = 0; k < m_perRow; ++k) {
        if (kind(k) != Field::Compared || k == m_keyAt)
            continue;
        const QStringView line = lineAt(r, s, k);
        const int field = m_in.def.firstCachedField + static_cast<int>(k);
        // (The export's own text where a correction of the program empties
        // the field is this row's value, not a memo.)
        if (line.isEmpty() || !MemoShaped(line) || !built(field, builtRow).isEmpty() ||
            m_in.built->exportGives(field, builtRow, line))
            continue;
        const bool nextToMemo = (k > 0 && kind(k - 1) == Field::Memo) ||
                                (k + 1 < m_perRow && kind(k + 1) == Field::Memo);
        if (nextToMemo)
            return Stray::Shifted;
        found = Stray::Stray;
    }
    return found;
}

} // namespace tavelor::proof

// Lines exchanged between a memo line and a value line where no fingerprint
// knows the row's memos (MemoCacheProof.h): what the build makes of the
// export tells a value that stands in a memo line while its own line holds
// another text, and a text that stands in a value line where the build
// makes none.

#include "store/MemoRowProof.h"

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
// (damage of that line): what the two share at their start and end is at
// least half of the longer one, or one holds the other.
bool resembles(QStringView line, QStringView value) {
    if (line.isEmpty() || value.isEmpty())
        return false;
    if (line.contains(value) || value.contains(line))
        return true;
    const qsizetype shorter = std::min(line.size(), value.size());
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

// Whether the built row holds this text in one of its compared fields.
bool RowProver::builtRowHolds(int row, QStringView text) const {
    for (qsizetype x = 0; x < m_perRow; ++x) {
        if (kind(x) == Field::Compared &&
            built(m_in.def.firstCachedField + static_cast<int>(x), row) == text)
            return true;
    }
    return false;
}

// Where the row of the built table `builtRow` begins in reading r, by its
// key (the first place), or -1.
qsizetype RowProver::placeOfBuiltRow(const CacheReading& r, int builtRow) const {
    auto [it, added] = m_placesOfRows.try_emplace(&r);
    std::unordered_map<int, qsizetype>& places = it->second;
    if (added) {
        CacheReading& reading = const_cast<CacheReading&>(r);
        for (qsizetype j = m_keyAt; j < r.count(); ++j) {
            if (!m_in.byRow && !mayBeKey(reading.hash(j)))
                continue;
            const int row = identify(r.line(j), reading.hash(j)).builtRow;
            if (row > 0 && j - m_keyAt + m_perRow <= r.count())
                places.try_emplace(row, j - m_keyAt);
        }
    }
    const auto hit = places.find(builtRow);
    return hit == places.end() ? -1 : hit->second;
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
    if (line == value || !MemoShaped(line) || nearlyTheSame(line, value) || resembles(line, value))
        return false;
    if (x == m_keyAt && keyLike(line))
        return false;
    if (!line.isEmpty() && builtRowHolds(row, line))
        return false;
    // Far off, an empty line or a value that the export gives this field
    // elsewhere may be the export's change since.
    if (far &&
        (line.isEmpty() || builtColumnHolds(m_in.def.firstCachedField + static_cast<int>(x), line)))
        return false;
    if (!alignedWithBuilt(r, at, row, x != m_keyAt))
        return false;
    Who who;
    who.builtRow = row;
    return rowEndsAt(const_cast<CacheReading&>(r), at + m_perRow, who);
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
                if (d == 0 || holdsTheOtherEnd(r, at, row, x, value, false))
                    return true;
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
            const qsizetype at = placeOfBuiltRow(r, it->row);
            if (at >= 0 && lineAt(r, at, x) != value &&
                holdsTheOtherEnd(r, at, it->row, x, value, true))
                return true;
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
        if (line.isEmpty() || !MemoShaped(line) ||
            !built(m_in.def.firstCachedField + static_cast<int>(k), builtRow).isEmpty())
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

#include "store/proof/LineExchanges.h"

#include "store/proof/ProofSteps.h"
#include "store/Table.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace tavelor::proof {

namespace {

// The hash of the window at s without its memo lines, line k's hash taken
// as `hash`.
quint64 plainWith(const RowProver& rows, CacheReading& r, qsizetype s, qsizetype k, quint64 hash) {
    const std::vector<quint64>& all = r.lineHashes();
    std::vector<quint64> lines(all.begin() + s, all.begin() + s + rows.perRow());
    lines[static_cast<size_t>(k)] = hash;
    return HashRow(lines, 0, rows.perRow(), rows.memoSlots()).plain;
}

class Finder {
public:
    Finder(const ProofInputs& in, const RowProver& rows, CacheReading& r,
           const std::vector<GridRow>& grid)
        : m_in(in)
        , m_rows(rows)
        , m_r(r)
        , m_grid(grid)
        , m_print(*rows.print())
        , m_empty(CacheLineHash(QStringView())) {}

    std::vector<std::pair<qsizetype, qsizetype>> find() {
        for (size_t g = 0; g < m_grid.size(); ++g)
            putBackMovedLine(g);
        looseMemoLines();
        if (!m_loose.empty()) {
            indexHolders();
            for (const Loose& l : m_loose)
                pairMemoLine(l);
        }
        pairKeyLines();
        return m_pairs;
    }

private:
    // A memo line that does not hold what the fingerprint knows there.
    struct Loose {
        size_t row; // in the grid
        qsizetype k;
        quint64 expected;
    };
    // A line of the grid.
    struct Place {
        size_t row;
        qsizetype k;
    };

    const Who& whoOf(size_t g) const {
        const GridRow& row = m_grid[g];
        return row.bySlot.known ? row.bySlot : row.who;
    }
    qsizetype lineOf(size_t g, qsizetype k) const { return m_grid[g].at + k; }

    void looseMemoLines() {
        for (size_t g = 0; g < m_grid.size(); ++g) {
            const Who& who = whoOf(g);
            if (who.printRow < 0)
                continue;
            for (qsizetype k = 0; k < m_rows.perRow(); ++k) {
                const int m = m_rows.memoSlots()[static_cast<size_t>(k)];
                if (m < 0)
                    continue;
                const quint64 expected = m_print.memoHash(static_cast<size_t>(who.printRow), m);
                if (m_r.hash(lineOf(g, k)) != expected)
                    m_loose.push_back({g, k, expected});
            }
        }
    }

    // The lines that hold what a loose memo line should (a text); and, for
    // loose memo lines whose memo was empty, the empty lines where the
    // fingerprint or the export places their text.
    void indexHolders() {
        std::unordered_set<quint64> emptied;
        for (const Loose& l : m_loose) {
            if (l.expected != m_empty)
                m_holders.emplace(l.expected, std::vector<Place>());
            else
                emptied.insert(m_r.hash(lineOf(l.row, l.k)));
        }
        for (size_t g = 0; g < m_grid.size(); ++g) {
            const Who& who = whoOf(g);
            // A row not as the fingerprint knows it without its memos: an
            // empty line of it may be one that no table knows (a stored
            // order) emptied by the exchange, told by the row's hash.
            const bool unlike = !emptied.empty() && who.printRow >= 0 &&
                                plainWith(m_rows, m_r, m_grid[g].at, 0,
                                          m_r.hash(lineOf(g, 0))) !=
                                    m_print.plains[static_cast<size_t>(who.printRow)];
            for (qsizetype k = 0; k < m_rows.perRow(); ++k) {
                const quint64 h = m_r.hash(lineOf(g, k));
                if (!m_holders.empty()) {
                    const auto hit = m_holders.find(h);
                    if (hit != m_holders.end())
                        hit->second.push_back({g, k});
                }
                if (emptied.empty() || h != m_empty)
                    continue;
                // An empty line: what belongs here, if it is one of the
                // emptied texts.
                const quint64 own = ownHash(g, who, k);
                if (own != m_empty && emptied.count(own)) {
                    m_emptyHolders[own].push_back({g, k});
                } else if (own == m_empty && unlike &&
                           m_rows.memoSlots()[static_cast<size_t>(k)] < 0) {
                    for (const quint64 e : emptied) {
                        if (plainWith(m_rows, m_r, m_grid[g].at, k, e) ==
                            m_print.plains[static_cast<size_t>(who.printRow)])
                            m_emptyHolders[e].push_back({g, k});
                    }
                }
            }
        }
    }

    // The hash of what the fingerprint or the export puts at line k of a
    // row (m_empty where it tells nothing).
    quint64 ownHash(size_t g, const Who& who, qsizetype k) const {
        Q_UNUSED(g);
        const int m = m_rows.memoSlots()[static_cast<size_t>(k)];
        if (m >= 0)
            return who.printRow >= 0 ? m_print.memoHash(static_cast<size_t>(who.printRow), m)
                                     : m_empty;
        if (k == m_rows.keyAt() && !m_in.byRow && who.printRow >= 0)
            return CacheLineHash(m_print.keys[static_cast<size_t>(who.printRow)]);
        if (m_in.built && who.builtRow > 0 && m_rows.kind(k) == Field::Compared)
            return CacheLineHash(
                m_in.built->value(m_in.def.firstCachedField + static_cast<int>(k), who.builtRow));
        return m_empty;
    }

    // Whether the fingerprint (or the export's table) places `text` at line
    // k of grid row g.
    bool placedAt(size_t g, qsizetype k, QStringView text, quint64 hash) const {
        const Who& who = whoOf(g);
        // A row not proven: only where the text makes it the row written.
        if (!m_grid[g].proven)
            return who.printRow >= 0 && m_rows.memoSlots()[static_cast<size_t>(k)] < 0 &&
                   plainWith(m_rows, m_r, m_grid[g].at, k, hash) ==
                       m_print.plains[static_cast<size_t>(who.printRow)];
        const int m = m_rows.memoSlots()[static_cast<size_t>(k)];
        if (m >= 0)
            return who.printRow >= 0 &&
                   m_print.memoHash(static_cast<size_t>(who.printRow), m) == hash;
        if (k == m_rows.keyAt() && !m_in.byRow && who.printRow >= 0 &&
            m_print.keys[static_cast<size_t>(who.printRow)] == text)
            return true;
        if (m_in.built && who.builtRow > 0 && m_rows.kind(k) == Field::Compared &&
            m_in.built->value(m_in.def.firstCachedField + static_cast<int>(k), who.builtRow) ==
                text)
            return true;
        return who.printRow >= 0 && plainWith(m_rows, m_r, m_grid[g].at, k, hash) ==
                                        m_print.plains[static_cast<size_t>(who.printRow)];
    }

    bool used(qsizetype line) const { return m_used.count(line) > 0; }
    void pair(qsizetype a, qsizetype b) {
        m_pairs.emplace_back(a, b);
        m_used.insert(a);
        m_used.insert(b);
    }

    // The other end of a loose memo line: the one line that holds what the
    // fingerprint knows at the memo line and whose own place the memo
    // line's text is.
    void pairMemoLine(const Loose& l) {
        const qsizetype a = lineOf(l.row, l.k);
        if (used(a))
            return;
        const QStringView text = m_r.line(a);
        const quint64 hash = m_r.hash(a);
        const std::vector<Place>* places = nullptr;
        if (l.expected != m_empty) {
            const auto hit = m_holders.find(l.expected);
            places = hit != m_holders.end() ? &hit->second : nullptr;
        } else {
            const auto hit = m_emptyHolders.find(hash);
            places = hit != m_emptyHolders.end() ? &hit->second : nullptr;
        }
        if (!places)
            return;
        qsizetype found = -1;
        for (const Place& p : *places) {
            const qsizetype b = lineOf(p.row, p.k);
            if (b == a || used(b) || !placedAt(p.row, p.k, text, hash))
                continue;
            if (found >= 0)
                return; // either of two: neither
            found = b;
        }
        if (found >= 0)
            pair(a, found);
    }

    // A line of a row moved to another place in it (the lines between one
    // line off): a memo the fingerprint knows stands at another line of its
    // row, and moving one line back makes the row the fingerprint's.
    void putBackMovedLine(size_t g) {
        const Who& who = whoOf(g);
        if (who.printRow < 0)
            return;
        const size_t i = static_cast<size_t>(who.printRow);
        const qsizetype s = m_grid[g].at, P = m_rows.perRow();
        const std::vector<quint64>& all = m_r.lineHashes();
        std::vector<quint64> lines(all.begin() + s, all.begin() + s + P);
        if (HashRow(lines, 0, P, m_rows.memoSlots()).row == m_print.rows[i])
            return;
        bool memoElsewhere = false;
        for (qsizetype k = 0; k < P && !memoElsewhere; ++k) {
            const int m = m_rows.memoSlots()[static_cast<size_t>(k)];
            if (m < 0 || lines[static_cast<size_t>(k)] == m_print.memoHash(i, m))
                continue;
            const quint64 memo = m_print.memoHash(i, m);
            memoElsewhere =
                memo != m_empty && std::find(lines.begin(), lines.end(), memo) != lines.end();
        }
        if (!memoElsewhere)
            return;
        std::vector<quint64> moved(lines.size());
        for (qsizetype a = 0; a < P; ++a) {
            for (qsizetype b = a + 1; b < P; ++b) {
                for (const bool back : {true, false}) {
                    // back: line a goes to b (the lines after it one up);
                    // else line b goes to a.
                    moved = lines;
                    if (back)
                        std::rotate(moved.begin() + a, moved.begin() + a + 1,
                                    moved.begin() + b + 1);
                    else
                        std::rotate(moved.begin() + a, moved.begin() + b, moved.begin() + b + 1);
                    if (HashRow(moved, 0, P, m_rows.memoSlots()).row != m_print.rows[i])
                        continue;
                    for (qsizetype k = a; k < b; ++k) {
                        const qsizetype x = back ? k : a + b - 1 - k;
                        m_pairs.emplace_back(s + x, s + x + 1);
                    }
                    for (qsizetype k = a; k <= b; ++k)
                        m_used.insert(s + k);
                    return;
                }
            }
        }
    }

    // Two rows' key lines exchanged: each row known by its place and its
    // lines but the key, each key line holding the other row's key.
    void pairKeyLines() {
        if (m_in.byRow)
            return;
        std::unordered_map<QString, size_t> slotOfKey; // by the key the row should hold
        for (size_t g = 0; g < m_grid.size(); ++g) {
            if (m_grid[g].bySlot.known && !used(lineOf(g, m_rows.keyAt())))
                slotOfKey.emplace(m_grid[g].bySlot.id, g);
        }
        for (const auto& [key, g] : slotOfKey) {
            const qsizetype a = lineOf(g, m_rows.keyAt());
            if (used(a))
                continue;
            const auto other = slotOfKey.find(m_r.line(a).toString());
            if (other == slotOfKey.end() || other->second == g)
                continue;
            const qsizetype b = lineOf(other->second, m_rows.keyAt());
            if (!used(b) && m_r.line(b) == key)
                pair(a, b);
        }
    }

    const ProofInputs& m_in;
    const RowProver& m_rows;
    CacheReading& m_r;
    const std::vector<GridRow>& m_grid;
    const CacheFingerprint& m_print;
    const quint64 m_empty;
    std::vector<Loose> m_loose;
    std::unordered_map<quint64, std::vector<Place>> m_holders;
    std::unordered_map<quint64, std::vector<Place>> m_emptyHolders;
    std::unordered_set<qsizetype> m_used;
    std::vector<std::pair<qsizetype, qsizetype>> m_pairs;
};

} // namespace

Who RowOfSlotWithAnotherKey(const RowProver& rows, CacheReading& r, qsizetype s, int printRow) {
    const CacheFingerprint* print = rows.print();
    if (!print || printRow < 0 || static_cast<size_t>(printRow) >= print->keys.size() ||
        s + rows.perRow() > r.count())
        return Who();
    const QString& key = print->keys[static_cast<size_t>(printRow)];
    if (r.line(s + rows.keyAt()) == key ||
        plainWith(rows, r, s, rows.keyAt(), CacheLineHash(key)) !=
            print->plains[static_cast<size_t>(printRow)])
        return Who();
    Who who = rows.identify(key);
    if (who.printRow != printRow)
        return Who();
    return who;
}

std::vector<std::pair<qsizetype, qsizetype>> FindExchangedLines(const ProofInputs& in,
                                                                const RowProver& rows,
                                                                CacheReading& r,
                                                                const std::vector<GridRow>& grid) {
    if (!rows.print())
        return {};
    return Finder(in, rows, r, grid).find();
}

bool PutBackAmongProvenRows(ProofInputs& in, const RowProver& rows, const Proof& proof) {
    if (!rows.print())
        return false;
    const auto whoIs = [&](const QString& id) {
        return in.byRow ? rows.atRow(static_cast<int>(id.toLongLong())) : rows.identify(id);
    };
    std::vector<std::vector<GridRow>> grids(in.readings.size());
    std::vector<std::unordered_set<qsizetype>> taken(in.readings.size());
    for (const auto& [id, p] : proof.places) {
        if (proof.ambiguous.count(id))
            continue;
        GridRow g;
        g.who = whoIs(id);
        g.at = p.at;
        if (g.who.known) {
            grids[static_cast<size_t>(p.reading)].push_back(g);
            taken[static_cast<size_t>(p.reading)].insert(p.at);
        }
    }
    // The rows not proven right before and after proven rows, where their
    // key (the sutra's: their place) says they stand: a line exchanged with
    // another row's may be what keeps such a row from being proven.
    for (size_t ri = 0; ri < grids.size(); ++ri) {
        const CacheReading& r = in.readings[ri];
        const size_t proven = grids[ri].size();
        for (size_t g = 0; g < proven; ++g) {
            for (const qsizetype at : {grids[ri][g].at - rows.perRow(),
                                       grids[ri][g].at + rows.perRow()}) {
                if (at < (r.header() ? 1 : 0) || at + rows.perRow() > r.count() ||
                    taken[ri].count(at))
                    continue;
                GridRow n;
                if (in.byRow) {
                    const int beside = grids[ri][g].who.id.toInt();
                    n.who = rows.atRow(beside + (at < grids[ri][g].at ? -1 : 1));
                } else {
                    n.who = rows.identify(rows.lineAt(r, at, rows.keyAt()));
                }
                if (!n.who.known || n.who.printRow < 0 || proof.places.count(n.who.id))
                    continue;
                n.at = at;
                n.proven = false;
                grids[ri].push_back(n);
                taken[ri].insert(at);
            }
        }
    }
    bool exchanged = false;
    for (size_t ri = 0; ri < grids.size(); ++ri) {
        if (grids[ri].empty())
            continue;
        CacheReading& r = in.readings[ri];
        for (const auto& [a, b] : FindExchangedLines(in, rows, r, grids[ri])) {
            r.exchange(a, b);
            exchanged = true;
        }
    }
    return exchanged;
}

namespace {

// The rows near a row of the fingerprint (two before, two after) whose
// lines a memo line's text may have come from.
constexpr int kNearRows = 2;

} // namespace

void DropMemosFromUnprovenPlaces(ProofInputs& in, const RowProver& rows, Proof& proof) {
    const CacheFingerprint* print = rows.print();
    if (!print)
        return;
    const int printRows = static_cast<int>(print->rows.size());
    // Where each row of the fingerprint was proven.
    std::vector<const Place*> placeOf(static_cast<size_t>(printRows), nullptr);
    const auto whoIs = [&](const QString& id) {
        return in.byRow ? rows.atRow(static_cast<int>(id.toLongLong())) : rows.identify(id);
    };
    std::vector<Who> whoOf(static_cast<size_t>(printRows));
    for (int j = 0; j < printRows; ++j)
        whoOf[static_cast<size_t>(j)] = whoIs(rows.printIdentity(static_cast<size_t>(j)));
    for (const auto& [id, p] : proof.places) {
        if (proof.ambiguous.count(id))
            continue;
        const Who who = whoIs(id);
        if (who.printRow >= 0 && who.printRow < printRows)
            placeOf[static_cast<size_t>(who.printRow)] = &p;
    }
    // A row proven by its values alone (damaged where the fingerprint knew
    // it) whose memo line holds, not its own memo, but one the fingerprint
    // knows in a row that is not proven anywhere: the damage may have run
    // that row's lines into this one's.
    std::unordered_multimap<quint64, int> rowsOfMemo;
    const quint64 empty = CacheLineHash(QStringView());
    for (int j = 0; j < printRows; ++j) {
        if (placeOf[static_cast<size_t>(j)])
            continue;
        for (const int m : rows.memoSlots()) {
            if (m >= 0 && print->memoHash(static_cast<size_t>(j), m) != empty)
                rowsOfMemo.emplace(print->memoHash(static_cast<size_t>(j), m), j);
        }
    }
    const auto holdsAMemoOfARowNotProven = [&](int i, const Place& p) {
        const CacheReading& r = in.reading(p.reading);
        for (qsizetype k = 0; k < rows.perRow(); ++k) {
            const int m = rows.memoSlots()[static_cast<size_t>(k)];
            if (m < 0 || p.at + k >= r.count())
                continue;
            const quint64 hash = CacheLineHash(r.line(p.at + k));
            if (hash == empty || hash == print->memoHash(static_cast<size_t>(i), m))
                continue;
            const auto [from, to] = rowsOfMemo.equal_range(hash);
            for (auto it = from; it != to; ++it) {
                if (it->second != i)
                    return true;
            }
        }
        return false;
    };
    std::vector<QString> dropped;
    for (int i = 0; i < printRows; ++i) {
        const Place* p = placeOf[static_cast<size_t>(i)];
        if (p && p->how == How::Structure && holdsAMemoOfARowNotProven(i, *p)) {
            dropped.push_back(rows.printIdentity(static_cast<size_t>(i)));
            continue;
        }
        // Only rows the fingerprint proved (its hash of the row without its
        // memos): a fingerprint of another folder knows other memos.
        if (!p || p->how != How::Edited)
            continue;
        CacheReading& r = in.reading(p->reading);
        // Line x of the fingerprint's row j: where that row was proven, else
        // its place in the grid beside row i; null past the file.
        const auto lineOf = [&](int j, qsizetype x) -> std::optional<QStringView> {
            const Place* q = placeOf[static_cast<size_t>(j)];
            const CacheReading& o = q ? in.reading(q->reading) : r;
            const qsizetype at = (q ? q->at : p->at + (j - i) * rows.perRow()) + x;
            if (at < 0 || at >= o.count())
                return std::nullopt;
            return o.line(at);
        };
        bool drop = false;
        for (qsizetype k = 0; k < rows.perRow() && !drop; ++k) {
            const int m = rows.memoSlots()[static_cast<size_t>(k)];
            if (m < 0)
                continue;
            const QStringView text = r.line(p->at + k);
            const quint64 hash = r.hash(p->at + k);
            const quint64 own = print->memoHash(static_cast<size_t>(i), m);
            if (text.isEmpty() || hash == own)
                continue;
            for (int j = std::max(0, i - kNearRows); j <= std::min(printRows - 1, i + kNearRows);
                 ++j) {
                const Who& who = whoOf[static_cast<size_t>(j)];
                for (qsizetype x = 0; x < rows.perRow() && !drop; ++x) {
                    // (Memo lines exchanged with each other were put back;
                    // a memo line's text elsewhere is one-ended, a memo
                    // typed twice or another folder's fingerprint's.)
                    if (rows.memoSlots()[static_cast<size_t>(x)] >= 0)
                        continue;
                    const std::optional<QStringView> other = lineOf(j, x);
                    if (!other || *other == text || CacheLineHash(*other) != own)
                        continue;
                    // The other end holds this row's memo, and its own text
                    // is the one in the memo line.
                    if (x == rows.keyAt() && !in.byRow)
                        drop = print->keys[static_cast<size_t>(j)] == text;
                    else if (in.built && who.builtRow > 0 && rows.kind(x) == Field::Compared)
                        drop = in.built->value(in.def.firstCachedField + static_cast<int>(x),
                                               who.builtRow) == text;
                    else if (rows.kind(x) == Field::Order)
                        // No table knows a stored order.
                        drop = OrderShaped(text);
                }
            }
        }
        if (drop)
            dropped.push_back(rows.printIdentity(static_cast<size_t>(i)));
    }
    for (const QString& id : dropped)
        proof.places.erase(id);
}

} // namespace tavelor::proof

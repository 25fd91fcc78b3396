#include "store/proof/LineExchanges.h"

#include "store/proof/ProofSteps.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tavelor::proof {

namespace {

class Finder {
public:
    Finder(const RowProver& rows, CacheReading& r, const std::vector<GridRow>& grid)
        : m_rows(rows)
        , m_r(r)
        , m_grid(grid)
        , m_print(*rows.print())
        , m_empty(CacheLineHash(QStringView())) {}

    std::vector<std::pair<qsizetype, qsizetype>> find() {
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
    // A memo line that does not hold the memo the fingerprint's row `print`
    // knows there, while both that memo and the line's text are something.
    struct Loose {
        size_t row; // in the grid
        int print;
        qsizetype k;
        quint64 expected;
    };
    struct Place {
        size_t row;
        qsizetype k;
    };

    qsizetype lineOf(size_t g, qsizetype k) const { return m_grid[g].at + k; }
    int memoOf(qsizetype k) const { return m_rows.memoSlots()[static_cast<size_t>(k)]; }
    bool validPrint(int i) const { return i >= 0 && static_cast<size_t>(i) < m_print.rows.size(); }
    // The fingerprint's rows grid row g may be.
    std::vector<int> printsOf(size_t g) const {
        std::vector<int> out;
        for (const int i : {m_grid[g].byKey, m_grid[g].bySlot}) {
            if (validPrint(i) && std::find(out.begin(), out.end(), i) == out.end())
                out.push_back(i);
        }
        return out;
    }
    quint64 memoHash(int i, int m) const { return m_print.memoHash(static_cast<size_t>(i), m); }

    // The hash of grid row g without its memo lines, line k's hash taken as
    // `hash` (k < 0: each line as it stands).
    quint64 plainWith(size_t g, qsizetype k, quint64 hash) const {
        const std::vector<quint64>& all = m_r.lineHashes();
        const qsizetype s = m_grid[g].at;
        std::vector<quint64> lines(all.begin() + s, all.begin() + s + m_rows.perRow());
        if (k >= 0)
            lines[static_cast<size_t>(k)] = hash;
        return HashRow(lines, 0, m_rows.perRow(), m_rows.memoSlots()).plain;
    }

    // Whether grid row g is the fingerprint's row i by all its lines but
    // line `but` (and line `also` of the same row, when given): its lines
    // but the memo lines hash as the fingerprint's, `but` taken as a text of
    // hash `as` where it is a value line, and its other memo lines hold the
    // memos the fingerprint knows there.
    bool provenBut(size_t g, int i, qsizetype but, quint64 as, qsizetype also = -1) const {
        const quint64 plain = memoOf(but) >= 0 ? plainWith(g, -1, 0) : plainWith(g, but, as);
        if (plain != m_print.plains[static_cast<size_t>(i)])
            return false;
        for (qsizetype k = 0; k < m_rows.perRow(); ++k) {
            const int m = memoOf(k);
            if (m >= 0 && k != but && k != also && m_r.hash(lineOf(g, k)) != memoHash(i, m))
                return false;
        }
        return true;
    }

    void looseMemoLines() {
        for (size_t g = 0; g < m_grid.size(); ++g) {
            for (const int i : printsOf(g)) {
                for (qsizetype k = 0; k < m_rows.perRow(); ++k) {
                    const int m = memoOf(k);
                    if (m < 0)
                        continue;
                    const quint64 expected = memoHash(i, m);
                    const quint64 here = m_r.hash(lineOf(g, k));
                    if (expected != m_empty && here != m_empty && here != expected)
                        m_loose.push_back({g, i, k, expected});
                }
            }
        }
    }

    // The lines that hold what a loose memo line should.
    void indexHolders() {
        for (const Loose& l : m_loose)
            m_holders.emplace(l.expected, std::vector<Place>());
        for (size_t g = 0; g < m_grid.size(); ++g) {
            for (qsizetype k = 0; k < m_rows.perRow(); ++k) {
                const auto hit = m_holders.find(m_r.hash(lineOf(g, k)));
                if (hit != m_holders.end())
                    hit->second.push_back({g, k});
            }
        }
    }

    bool used(qsizetype line) const { return m_used.count(line) > 0; }
    void pair(qsizetype a, qsizetype b) {
        m_pairs.emplace_back(a, b);
        m_used.insert(a);
        m_used.insert(b);
    }

    // Whether the loose memo line l and line k of grid row g are two ends:
    // line k holds what the fingerprint has for l (its holder), and l's
    // text (of hash `text`) is what it has for line k, both rows proven by
    // their lines but the two.
    bool ends(const Loose& l, quint64 text, size_t g, qsizetype k) const {
        const qsizetype a = l.k;
        for (const int i : printsOf(g)) {
            const bool sameRow = g == l.row;
            if (sameRow && i != l.print)
                continue;
            const int m = memoOf(k);
            if (m >= 0 && memoHash(i, m) != text)
                continue;
            const quint64 as = m >= 0 ? 0 : text;
            if (sameRow ? provenBut(g, i, k, as, a)
                        : provenBut(l.row, l.print, a, 0) && provenBut(g, i, k, as))
                return true;
        }
        return false;
    }

    void pairMemoLine(const Loose& l) {
        const qsizetype a = lineOf(l.row, l.k);
        if (used(a))
            return;
        const auto hit = m_holders.find(l.expected);
        if (hit == m_holders.end())
            return;
        const quint64 text = m_r.hash(a);
        qsizetype found = -1;
        for (const Place& p : hit->second) {
            const qsizetype b = lineOf(p.row, p.k);
            if (b == a || b == found || used(b) || !ends(l, text, p.row, p.k))
                continue;
            if (found >= 0)
                return; // either of two: neither
            found = b;
        }
        if (found >= 0)
            pair(a, found);
    }

    // Two rows' key lines exchanged: each row the fingerprint's row of its
    // slot by all its lines but the key line, each key line holding the
    // other row's key.
    void pairKeyLines() {
        if (m_print.keys.empty())
            return;
        const qsizetype keyAt = m_rows.keyAt();
        std::unordered_map<QString, size_t> slotOfKey; // by the key the row should hold
        for (size_t g = 0; g < m_grid.size(); ++g) {
            const int i = m_grid[g].bySlot;
            if (!validPrint(i) || used(lineOf(g, keyAt)))
                continue;
            const QString& key = m_print.keys[static_cast<size_t>(i)];
            if (m_r.line(lineOf(g, keyAt)) != key && provenBut(g, i, keyAt, CacheLineHash(key)))
                slotOfKey.emplace(key, g);
        }
        for (const auto& [key, g] : slotOfKey) {
            const qsizetype a = lineOf(g, keyAt);
            const auto other = slotOfKey.find(m_r.line(a).toString());
            if (used(a) || other == slotOfKey.end() || other->second == g)
                continue;
            const qsizetype b = lineOf(other->second, keyAt);
            if (!used(b) && m_r.line(b) == key)
                pair(a, b);
        }
    }

    const RowProver& m_rows;
    CacheReading& m_r;
    const std::vector<GridRow>& m_grid;
    const CacheFingerprint& m_print;
    const quint64 m_empty;
    std::vector<Loose> m_loose;
    std::unordered_map<quint64, std::vector<Place>> m_holders;
    std::unordered_set<qsizetype> m_used;
    std::vector<std::pair<qsizetype, qsizetype>> m_pairs;
};

} // namespace

std::vector<std::pair<qsizetype, qsizetype>> FindExchangedLines(const RowProver& rows,
                                                                CacheReading& r,
                                                                const std::vector<GridRow>& grid) {
    if (!rows.print())
        return {};
    return Finder(rows, r, grid).find();
}

bool PutBackAmongProvenRows(ProofInputs& in, const RowProver& rows, const Proof& proof) {
    if (!rows.print())
        return false;
    std::vector<std::vector<GridRow>> grids(in.readings.size());
    std::vector<std::unordered_set<qsizetype>> taken(in.readings.size());
    std::vector<std::vector<QString>> ids(in.readings.size());
    for (const auto& [id, p] : proof.places) {
        const Who who = rows.whoIs(id);
        if (proof.ambiguous.count(id) || who.printRow < 0)
            continue;
        grids[static_cast<size_t>(p.reading)].push_back({p.at, who.printRow, -1});
        ids[static_cast<size_t>(p.reading)].push_back(id);
        taken[static_cast<size_t>(p.reading)].insert(p.at);
    }
    // The rows not proven right before and after proven rows, where their
    // key (the sutra's: their place) says they stand: a line exchanged with
    // another row's may be what keeps such a row from being proven.
    for (size_t ri = 0; ri < grids.size(); ++ri) {
        const CacheReading& r = in.readings[ri];
        const size_t proven = grids[ri].size();
        for (size_t g = 0; g < proven; ++g) {
            const qsizetype at0 = grids[ri][g].at;
            for (const qsizetype at : {at0 - rows.perRow(), at0 + rows.perRow()}) {
                if (at < (r.header() ? 1 : 0) || at + rows.perRow() > r.count() ||
                    taken[ri].count(at))
                    continue;
                const Who who =
                    in.byRow ? rows.atRow(ids[ri][g].toInt() + (at < at0 ? -1 : 1))
                             : rows.identify(rows.lineAt(r, at, rows.keyAt()));
                if (!who.known || who.printRow < 0 || proof.places.count(who.id))
                    continue;
                grids[ri].push_back({at, who.printRow, -1});
                taken[ri].insert(at);
            }
        }
    }
    bool exchanged = false;
    for (size_t ri = 0; ri < grids.size(); ++ri) {
        if (grids[ri].empty())
            continue;
        CacheReading& r = in.readings[ri];
        for (const auto& [a, b] : FindExchangedLines(rows, r, grids[ri])) {
            r.exchange(a, b);
            exchanged = true;
        }
    }
    return exchanged;
}

} // namespace tavelor::proof

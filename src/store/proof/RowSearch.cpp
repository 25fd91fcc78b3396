// The rows of a damaged memo cache, wherever the damage moved them: by the
// fingerprint's hashes of whole rows in every reading of the bytes, by the
// key where a row begins, the sutra's rows at their places in the grid, and
// rows of units the export no longer has between two proven rows; then the
// table of the rows found.

#include "store/proof/ProofSteps.h"

#include "store/Table.h"

#include <QSet>
#include <algorithm>
#include <limits>

namespace tavelor::proof {

namespace {

// Keeps the first place found for a row, unless a later one proves it
// better: a row proven at two places keeps the one that proves it better
// (at its own place when both prove it as well); two places that prove it
// equally well by values alone leave it unproven (one of them is another
// row whose key was damaged, and nothing tells which).
void place(const ProofInputs& in, const RowProver& rows, Proof& proof, const QString& id, Place p,
           bool ownPlace) {
    auto [it, added] = proof.places.emplace(id, p);
    if (added) {
        proof.order.push_back(id);
        return;
    }
    Place& kept = it->second;
    if (kept.reading == p.reading && kept.at == p.at)
        return;
    if (p.score > kept.score) {
        kept = p;
    } else if (p.score == kept.score) {
        if (p.how == How::Exact || p.how == How::Edited) {
            if (ownPlace && !IsOwnPlace(in, rows, id, kept))
                kept = p; // the same lines twice: their own place
        } else {
            proof.ambiguous.insert(id);
        }
    }
}

// By the fingerprint's hashes of whole rows, in every reading.
void byRowHashes(ProofInputs& in, const RowProver& rows, Proof& proof) {
    for (const CacheFingerprint& e : in.prints) {
        if (e.colMax != rows.colMax())
            continue;
        std::unordered_map<quint64, std::vector<size_t>> rowsOf;
        rowsOf.reserve(e.rows.size());
        for (size_t i = 0; i < e.rows.size(); ++i)
            rowsOf[e.rows[i]].push_back(i);
        for (size_t ri = 0; ri < in.readings.size(); ++ri) {
            CacheReading& r = in.readings[ri];
            const std::vector<quint64> windows = RollingRowHashes(r.lineHashes(), rows.perRow());
            for (size_t at = 0; at < windows.size(); ++at) {
                const auto hit = rowsOf.find(windows[at]);
                if (hit == rowsOf.end())
                    continue;
                for (size_t i : hit->second) {
                    if (in.def.firstCachedRow + static_cast<int>(i) == 0)
                        continue; // the counts row holds no memo
                    const QString id = in.byRow || &e == rows.print()
                                           ? rows.printIdentity(i)
                                           : (i < e.keys.size() ? e.keys[i] : QString());
                    if (id.isEmpty())
                        continue;
                    const Place p{static_cast<int>(ri), static_cast<qsizetype>(at), How::Exact,
                                  kExactScore};
                    place(in, rows, proof, id, p, IsOwnPlace(in, rows, id, p));
                }
            }
        }
    }
}

// By the key where each row begins, outside the rows the fingerprint's
// hashes proved (a row never begins inside another). The home reading goes
// first; in another UTF-16 reading, the bytes of rows proven already hold
// nothing in the other byte alignment.
void byKeys(ProofInputs& in, const RowProver& rows, Proof& proof) {
    const qsizetype perRow = rows.perRow();
    std::vector<std::vector<bool>> covered(in.readings.size());
    for (size_t ri = 0; ri < in.readings.size(); ++ri)
        covered[ri].assign(static_cast<size_t>(in.readings[ri].count()), false);
    for (const auto& [id, p] : proof.places) {
        std::vector<bool>& c = covered[static_cast<size_t>(p.reading)];
        for (qsizetype k = 0; k < perRow && p.at + k < static_cast<qsizetype>(c.size()); ++k)
            c[static_cast<size_t>(p.at + k)] = true;
    }
    std::vector<std::pair<qsizetype, qsizetype>> provenBytes;
    const auto noteProvenBytes = [&] {
        provenBytes.clear();
        for (const auto& [id, p] : proof.places) {
            const CacheReading& r = in.reading(p.reading);
            if (r.byteFrom() >= 0 && p.at + perRow <= r.count())
                provenBytes.emplace_back(r.byteOf(p.at), r.byteOf(p.at + perRow - 1) +
                                                             2 * r.line(p.at + perRow - 1).size());
        }
        std::sort(provenBytes.begin(), provenBytes.end());
    };
    const auto inProvenBytes = [&](qsizetype byte) {
        auto it = std::upper_bound(provenBytes.begin(), provenBytes.end(),
                                   std::make_pair(byte, std::numeric_limits<qsizetype>::max()));
        return it != provenBytes.begin() && byte < std::prev(it)->second;
    };
    std::vector<size_t> order;
    if (in.home >= 0)
        order.push_back(static_cast<size_t>(in.home));
    for (size_t ri = 0; ri < in.readings.size(); ++ri) {
        if (static_cast<int>(ri) != in.home)
            order.push_back(ri);
    }
    Progress progress(in.progress, 1024);
    for (size_t ri : order) {
        CacheReading& r = in.readings[ri];
        const qsizetype n = r.count();
        const bool pruned = static_cast<int>(ri) != in.home && r.byteFrom() >= 0;
        if (pruned)
            noteProvenBytes();
        for (qsizetype j = rows.keyAt(); j < n; ++j) {
            progress.tick();
            const qsizetype s = j - rows.keyAt();
            if (s + perRow > n || covered[ri][static_cast<size_t>(j)])
                continue;
            // (The sutra's 法華No. names a row by itself, without the export.)
            if (!in.byRow && !rows.mayBeKey(r.hash(j)))
                continue;
            if (!rows.keyShaped(r.line(j)))
                continue;
            if (pruned && inProvenBytes(r.byteOf(j)))
                continue;
            const Who who = rows.identify(r.line(j), r.hash(j));
            if (!who.known)
                continue;
            const auto have = proof.places.find(who.id);
            if (have != proof.places.end() && have->second.how == How::Exact)
                continue;
            // (A window that spans a stretch this reading reads a byte off
            // holds lines of other rows read back in line.)
            if (in.spansOffAlignment(r, s, rows.perRow()))
                continue;
            int score = 0;
            if (const std::optional<How> how = rows.proveWindow(r, s, who, &score)) {
                const Place p{static_cast<int>(ri), s, *how, score};
                place(in, rows, proof, who.id, p, IsOwnPlace(in, rows, who.id, p));
            }
        }
    }
}

// The sutra's rows at their places in the home reading's grid, also those
// whose 法華No. says nothing.
void sutraRowsInPlace(ProofInputs& in, const RowProver& rows, Proof& proof) {
    if (!in.byRow || in.home < 0)
        return;
    CacheReading& r = in.reading(in.home);
    for (qsizetype s = 1; s + rows.perRow() <= r.count(); s += rows.perRow()) {
        const int row = in.def.firstCachedRow + static_cast<int>((s - 1) / rows.perRow());
        const Who who = rows.atRow(row);
        if (!who.known)
            continue;
        const auto have = proof.places.find(who.id);
        if (have != proof.places.end() && IsOwnPlace(in, rows, who.id, have->second))
            continue;
        int score = 0;
        if (in.spansOffAlignment(r, s, rows.perRow()))
            continue;
        if (const std::optional<How> how = rows.proveWindow(r, s, who, &score)) {
            const Place p{in.home, s, *how, score};
            place(in, rows, proof, who.id, p, true);
        }
    }
}

// Rows whose key the export no longer has, between two proven rows a row
// apart (the sutra's: past the built table's last row, at its place in the
// home reading's grid).
void rowsBetween(ProofInputs& in, const RowProver& rows, Proof& proof) {
    if (!in.built)
        return;
    const qsizetype perRow = rows.perRow();
    std::vector<std::unordered_map<qsizetype, QString>> provenAt(in.readings.size());
    for (const auto& [id, p] : proof.places)
        provenAt[static_cast<size_t>(p.reading)].emplace(p.at, id);
    std::vector<std::pair<QString, Place>> between;
    for (size_t ri = 0; ri < in.readings.size(); ++ri) {
        const CacheReading& r = in.readings[ri];
        const bool home = static_cast<int>(ri) == in.home;
        if (in.byRow && !home)
            continue;
        const qsizetype n = r.count();
        // The first row's place: after the first line (and the counts row)
        // of the home reading.
        const qsizetype firstAt = 1 + (in.def.firstCachedRow == 0 ? perRow : 0);
        std::vector<qsizetype> candidates;
        if (home && !provenAt[ri].count(firstAt))
            candidates.push_back(firstAt);
        for (const auto& [at, id] : provenAt[ri])
            candidates.push_back(at + perRow);
        for (const qsizetype at : candidates) {
            if (at + perRow > n || provenAt[ri].count(at))
                continue;
            if (in.byRow && (at - 1) % perRow != 0)
                continue;
            const bool first = home && at == firstAt;
            const bool last = at + perRow == n && r.torn().isEmpty();
            const auto before = provenAt[ri].find(at - perRow);
            const auto after = provenAt[ri].find(at + perRow);
            if ((!first && before == provenAt[ri].end()) || (!last && after == provenAt[ri].end()))
                continue;
            const int row = in.def.firstCachedRow + static_cast<int>((at - 1) / perRow);
            const Who who =
                in.byRow ? rows.atRow(row) : rows.identify(rows.lineAt(r, at, rows.keyAt()));
            if (who.known)
                continue;
            const std::optional<Who> prev =
                first ? std::nullopt : std::optional<Who>(rows.whoIs(before->second));
            const std::optional<Who> next =
                last ? std::nullopt : std::optional<Who>(rows.whoIs(after->second));
            if (!rows.unknownRowBetween(r, at, prev, next))
                continue;
            const QString id =
                in.byRow ? RowText(row) : rows.lineAt(r, at, rows.keyAt()).toString();
            between.emplace_back(id, Place{static_cast<int>(ri), at, How::Between, 0});
        }
    }
    for (const auto& [id, p] : between)
        place(in, rows, proof, id, p, IsOwnPlace(in, rows, id, p));
}

} // namespace

bool IsOwnPlace(const ProofInputs& in, const RowProver& rows, const QString& id, const Place& p) {
    if (p.reading != in.home || p.at < 1 || (p.at - 1) % rows.perRow() != 0)
        return false;
    const qsizetype slot = (p.at - 1) / rows.perRow();
    if (in.byRow)
        return in.def.firstCachedRow + slot == id.toLongLong();
    const int printRow = rows.printRowOfKey(id);
    return printRow < 0 || printRow == slot;
}

Proof ProveEverywhere(ProofInputs& in, const RowProver& rows) {
    Proof proof;
    proof.colMax = rows.colMax();
    proof.perRow = rows.perRow();
    byRowHashes(in, rows, proof);
    byKeys(in, rows, proof);
    sutraRowsInPlace(in, rows, proof);
    rowsBetween(in, rows, proof);
    return proof;
}

} // namespace tavelor::proof

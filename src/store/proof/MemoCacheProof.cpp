#include "store/proof/MemoCacheProof.h"

#include "store/proof/LineExchanges.h"
#include "store/proof/ProofSteps.h"
#include "store/Store.h"

#include <unordered_set>
#include <algorithm>
#include <atomic>

namespace tavelor {

namespace {

using namespace proof;

std::atomic<int> g_proofsMade{0};

// The rows of a reading's grid of perRow lines a row under its first line,
// or -1 when its lines are not whole rows or more rows than the table holds.
qsizetype wholeRows(const ProofInputs& in, const CacheReading& r, qsizetype perRow) {
    if (!r.torn().isEmpty() || r.count() == 0)
        return -1;
    const qsizetype body = r.count() - 1;
    if (body % perRow != 0)
        return -1;
    const qsizetype n = body / perRow;
    if ((n == 0 && in.def.firstCachedRow == 0) ||
        in.def.firstCachedRow + n - 1 > in.def.lastRecordRow)
        return -1;
    return n;
}

// A file that an entry describes is taken whole only when its form is a
// cache's: its first line a ColMax of the table, whole rows of it, no lone
// line break, no more rows than the table holds.
bool wholeAsWritten(const ProofInputs& in, const CacheFingerprint& e) {
    const CacheReading& r = in.reading(0);
    const qint32 w = in.headerColMax();
    if (!in.tableWidth(w) || in.oddBytes() || (e.hasRows() && e.colMax != w))
        return false;
    return wholeRows(in, r, w - in.def.firstCachedField + 1) >= 0 && NoLineBreakInLines(r);
}

// The grid of the home reading at this width: its rows, or -1 when its
// lines are not whole rows under the first line.
qsizetype gridRows(const ProofInputs& in, const RowProver& rows) {
    if (in.headerColMax() != rows.colMax())
        return -1;
    return wholeRows(in, in.reading(in.home), rows.perRow());
}

// Every row of the home reading's grid proven at its own place, once lines
// exchanged with each other are put back: the file is whole (a sound file of
// some version, from some export, whatever its memos say), and its memos are
// taken as they stand.
bool wholeAtPlaces(ProofInputs& in, const RowProver& rp, MemoCacheProof& out);

// Lines put back stay only in a file proven whole with them: in any other,
// the grid the exchanges were told by is no grid of rows.
bool wholeAt(ProofInputs& in, const RowProver& rp, MemoCacheProof& out) {
    if (wholeAtPlaces(in, rp, out))
        return true;
    if (in.home >= 0)
        in.reading(in.home).undoExchanges();
    return false;
}

bool wholeAtPlaces(ProofInputs& in, const RowProver& rp, MemoCacheProof& out) {
    if ((!in.built && in.prints.empty()) || in.oddBytes())
        return false;
    const qsizetype rows = gridRows(in, rp);
    if (rows < 0)
        return false;
    CacheReading& r = in.reading(in.home);
    const qsizetype perRow = rp.perRow();
    const auto slotOf = [&](qsizetype t) { return 1 + t * perRow; };
    const auto rowOf = [&](qsizetype t) { return in.def.firstCachedRow + static_cast<int>(t); };
    // (Qt's hashes end the process when memory runs out while they grow;
    // the standard ones throw.)
    std::unordered_set<QString> seen;
    seen.reserve(static_cast<size_t>(rows));
    std::vector<Who> whos(static_cast<size_t>(rows));
    for (qsizetype t = 0; t < rows; ++t)
        whos[static_cast<size_t>(t)] = rp.atSlot(r, slotOf(t), rowOf(t));
    // Beside a fingerprint, lines exchanged with each other are put back
    // first (LineExchanges.h): each row is the fingerprint's row its key
    // names, or that of its slot (its key line may be one end).
    std::vector<bool> putBack(static_cast<size_t>(rows), false);
    if (rp.print()) {
        std::vector<GridRow> grid;
        for (qsizetype t = 0; t < rows; ++t) {
            if (rowOf(t) >= 1)
                grid.push_back({slotOf(t), whos[static_cast<size_t>(t)].printRow,
                                static_cast<int>(t)});
        }
        for (const auto& [a, b] : FindExchangedLines(rp, r, grid)) {
            r.exchange(a, b);
            for (const qsizetype line : {a, b}) {
                const qsizetype t = (line - 1) / perRow;
                putBack[static_cast<size_t>(t)] = true;
                whos[static_cast<size_t>(t)] = rp.atSlot(r, slotOf(t), rowOf(t));
            }
        }
    }
    int differing = 0;
    MemoCacheProof::MovedMemos moved;
    Progress progress(in.progress, 1);
    for (qsizetype t = 0; t < rows; ++t) {
        progress.tick();
        const qsizetype s = slotOf(t);
        const int row = rowOf(t);
        if (row == 0) {
            if (!rp.countsRow(r, s))
                return false;
            continue;
        }
        const Who& who = whos[static_cast<size_t>(t)];
        std::optional<How> how;
        if (who.known) {
            how = rp.proveWindow(r, s, who);
            if (!how)
                return false;
        } else {
            // A row the export no longer has, its count of lines right.
            const bool first = row == std::max(1, in.def.firstCachedRow);
            const bool last = t == rows - 1;
            const std::optional<Who> prev =
                first ? std::nullopt : std::optional<Who>(whos[static_cast<size_t>(t) - 1]);
            const std::optional<Who> next =
                last ? std::nullopt : std::optional<Who>(whos[static_cast<size_t>(t) + 1]);
            if (!rp.unknownRowBetween(r, s, prev, next))
                return false;
            how = How::Between;
        }
        // A key stands once in the file.
        const QString id = in.byRow ? RowText(row) : rp.lineAt(r, s, rp.keyAt()).toString();
        if (!id.isEmpty() && seen.count(id) != 0)
            return false;
        seen.insert(id);
        // A row differs from what the fingerprint knows (without one: from
        // what the build makes of today's export).
        const bool same = rp.print() ? *how == How::Exact
                                     : *how == How::Structure &&
                                           !rp.differsFromBuilt(r, s, who.builtRow);
        differing += same && !putBack[static_cast<size_t>(t)] ? 0 : 1;
        if (putBack[static_cast<size_t>(t)])
            AddMovedMemos(rp, r, s, id, moved);
    }
    // The stored orders name rows of the file only: a file that lost its
    // last rows (cut at a row's end) leaves them naming rows it has not.
    if (!rp.ordersWithinFile(r, rows))
        return false;
    if (in.byRow) {
        // The sutra's rows are known by their places alone: one that lost
        // its last rows is told by its fingerprint, which knew more rows,
        // and by its outline caches, which name rows past its end.
        if ((rp.print() && static_cast<qsizetype>(rp.print()->rows.size()) > rows) ||
            OutlinesPastTheEnd(in, rp))
            return false;
        // Rows the build makes past the file's end (an export that gained
        // rows since) differ too.
        if (!rp.print() && in.built)
            differing += std::max(0, in.built->rows() - rowOf(rows - 1));
    } else if (const CacheFingerprint* print = rp.print()) {
        // Rows the fingerprint knows that the file has not (an older file,
        // from before the export gained them) differ too.
        for (size_t i = 0; i < print->rows.size(); ++i) {
            const int row = in.def.firstCachedRow + static_cast<int>(i);
            differing += row >= 1 && seen.count(rp.printIdentity(i)) == 0 ? 1 : 0;
        }
    } else if (in.built) {
        // So do the rows the build makes that the file has not.
        for (int row = 1; row <= in.built->rows(); ++row)
            differing += seen.count(in.built->value(in.keyField, row).toString()) == 0 ? 1 : 0;
    }
    out.verdict = MemoCacheProof::Verdict::Whole;
    out.rowsDiffering = differing;
    out.byExport = !rp.print();
    moved.putBack = !r.exchanges().empty();
    out.moved = std::move(moved);
    return true;
}

// Without a usable fingerprint and without the export files nothing proves
// a row: a file whose form is whole, in the program's own form, is taken as
// before.
bool unprovenWhole(ProofInputs& in, const RowProver& rp, MemoCacheProof& out) {
    if (in.home != 0 || !StartsWithUtf16Mark(in.bytes) || in.reading(0).lf() || in.oddBytes())
        return false;
    if (gridRows(in, rp) < 0 || !NoLineBreakInLines(in.reading(0)))
        return false;
    out.verdict = MemoCacheProof::Verdict::Unproven;
    return true;
}

void prove(ProofInputs& in, const MemoCacheProofOptions& options, MemoCacheProof& out) {
    out.fileSize = in.bytes.size();
    out.fileHash = options.fileHashKnown ? options.fileHash
                                         : CacheFileHash(in.bytes.constData(), in.bytes.size());
    std::vector<CacheFingerprint> prints;
    ReadFingerprints(FingerprintPath(in.path), in.id, prints);
    out.fingerprinted = !prints.empty();

    const bool mark = StartsWithUtf16Mark(in.bytes);
    in.readings.push_back(CacheReading::aligned(in.bytes));
    if (!mark) {
        if (std::optional<CacheReading> other = CacheReading::otherEncoding(in.bytes))
            in.readings.push_back(std::move(*other));
    }
    // The reading whose first line is the file's first line: the aligned one
    // of a file with the mark, else the other encoding's, else the aligned
    // one (a file that lost its mark).
    in.home = mark || in.readings.size() == 1 ? 0 : 1;
    out.ownForm = in.home == 0 && mark && !in.reading(0).lf();

    for (const CacheFingerprint& e : prints) {
        if (e.describes(out.fileHash, out.fileSize) && out.ownForm && wholeAsWritten(in, e)) {
            out.verdict = MemoCacheProof::Verdict::Sound;
            return;
        }
    }
    // From here on the rows are proven.
    ++g_proofsMade;
    if (in.progress)
        in.progress();
    for (CacheFingerprint& e : prints) {
        if (e.hasRows())
            in.prints.push_back(std::move(e));
    }
    const QString folder = options.exportFolder.isEmpty() ? Store().DataPath : options.exportFolder;
    in.built = BuiltMemoTable::build(in.id, folder, options.corrections, in.keyField);

    // The widths a row may have: as the first line says, as the fingerprint
    // knows it, as the program writes it.
    std::vector<qint32> widths;
    const auto addWidth = [&](qint32 w) {
        if (in.tableWidth(w) && std::find(widths.begin(), widths.end(), w) == widths.end())
            widths.push_back(w);
    };
    addWidth(in.headerColMax());
    for (const CacheFingerprint& e : in.prints)
        addWidth(e.colMax);
    addWidth(ListColMax(in.id));

    // The whole file, each row at its place.
    for (qint32 w : widths) {
        const RowProver rows(in, w);
        if (wholeAt(in, rows, out))
            return;
    }
    if (!in.built && in.prints.empty()) {
        for (qint32 w : widths) {
            const RowProver rows(in, w);
            if (unprovenWhole(in, rows, out))
                return;
        }
    }

    // Damaged: each row where it is proven, also in the file read from one
    // byte further, where a line end stands a byte off (a lost or added odd
    // count of bytes before it).
    if (in.bytes.size() > 2 && LineEndOffAlignment(in.bytes, 1, 0))
        in.readings.push_back(CacheReading::shifted(in.bytes));
    out.verdict = MemoCacheProof::Verdict::Damaged;
    out.named = in.built.has_value() || !in.prints.empty();
    Proof best;
    std::optional<qint32> bestWidth;
    for (qint32 w : widths) {
        const RowProver rows(in, w);
        Proof p = ProveEverywhere(in, rows);
        if (!bestWidth || p.places.size() > best.places.size()) {
            best = std::move(p);
            bestWidth = w;
        }
    }
    if (bestWidth) {
        const RowProver rows(in, *bestWidth);
        // Lines put back may prove rows that were not: the rows are proven
        // again, until no more lines go back (each line goes back once: a
        // line at the place the fingerprint knows is no end of another
        // exchange, so there are no more rounds than lines).
        qsizetype lines = 0;
        for (const CacheReading& r : in.readings)
            lines += r.count();
        for (qsizetype round = 0; round < lines && PutBackAmongProvenRows(in, rows, best); ++round)
            best = ProveEverywhere(in, rows);
        AssembleDamaged(in, &rows, best, out);
    } else {
        AssembleDamaged(in, nullptr, best, out);
    }
}

} // namespace

int MemoCacheProofsMade() {
    return g_proofsMade.load();
}

void ProveMemoCache(TableId id, const QByteArray& bytes, const MemoCacheProofOptions& options,
                    MemoCacheProof& out) {
    out = MemoCacheProof();
    LineFileText text;
    {
        ProofInputs in(id, options.path, bytes);
        in.progress = options.progress;
        prove(in, options, out);
        in.releaseBuilt();
        if (out.verdict != MemoCacheProof::Verdict::Damaged) {
            // The lines' places and hashes go before the text is copied.
            for (CacheReading& r : in.readings) {
                if (&r != &in.reading(in.home))
                    r = CacheReading();
            }
            const CacheReading& home = in.reading(std::max(in.home, 0));
            if (options.source && out.ownForm && home.exchanges().empty() &&
                options.source->bytes().size() == bytes.size())
                text = std::move(*options.source);
            else
                text = CanonicalText(home, out.ownForm);
        }
        if (in.home >= 0)
            out.putBack = in.reading(in.home).exchanges();
    }
    out.text = std::move(text);
}

} // namespace tavelor

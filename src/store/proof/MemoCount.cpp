// The one place that counts: whether a damaged memo cache gives every memo
// it holds, taken from the file alone, and which memos putting lines back
// moves.
//
// A row the proof could not read stands somewhere between the rows it read:
// in a stretch of the file between two rows proven (or before the first,
// after the last). Any text there that is neither nothing nor the value of
// the row at its place (a memo line's text, a value moved or broken by the
// damage) may be a memo the rebuild does not keep. The places are counted
// from both ends of the stretch, a row's length at a time: from the row
// before, in the reading that proved it, and back from the row after, in
// its own (the damage may have moved the lines between by a line, or put
// the rest of the file in the other byte alignment); a line is such a text
// only where it is one read both ways. What a fingerprint says of a row it does not prove
// (its memos empty, say) counts for nothing: the fingerprint may be another
// folder's, an older one, or one written for a cache that never reached the
// disk.

#include "store/proof/ProofSteps.h"

#include <algorithm>

namespace tavelor::proof {

namespace {

// A stretch of lines of one reading that the proof read: a row proven, or
// the first lines of the file (its ColMax, and the counts row of the
// writings and the documents).
struct Read {
    int reading;
    qsizetype from; // its first line
    qsizetype to;   // the line after it
    int row = 0;    // the sutra's row number (its place)
};

// Where line i of a reading begins in the file: its byte for a UTF-16LE
// reading, its line for a reading of another encoding (the only reading
// such a file is proven in).
qsizetype positionOf(const CacheReading& r, qsizetype i) {
    return r.byteFrom() >= 0 ? r.byteOf(i) : i;
}

// Line i's text; the text after the last line end as line count().
QStringView textAt(const CacheReading& r, qsizetype i) {
    return i == r.count() ? r.torn() : r.line(i);
}

} // namespace

bool EveryMemoKept(const ProofInputs& in, const RowProver& rows, const Proof& proof,
                   const std::vector<QString>& table) {
    if (in.home < 0)
        return false;
    const auto proven = [&](const QString& id) {
        return proof.places.count(id) > 0 && proof.ambiguous.count(id) == 0;
    };
    // The rows of the table that are not proven, and the last that is.
    qsizetype unproven = 0, lastProven = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        if (proven(table[i]))
            lastProven = static_cast<qsizetype>(i);
        else
            ++unproven;
    }
    const bool anyRowUnproven = unproven > 0;
    std::vector<Read> read;
    for (const auto& [id, p] : proof.places) {
        if (!proof.ambiguous.count(id))
            read.push_back({p.reading, p.at, p.at + rows.perRow(), in.byRow ? id.toInt() : 0});
    }
    // Nothing read: whatever the file held is not kept.
    if (read.empty())
        return false;
    // A reading of another encoding has no bytes to compare with the
    // others': the stretches are counted in it alone.
    const auto otherEncoding = std::find_if(read.begin(), read.end(), [&](const Read& x) {
        return in.reading(x.reading).byteFrom() < 0;
    });
    const int only = otherEncoding != read.end() ? otherEncoding->reading : -1;
    if (only >= 0)
        read.erase(std::remove_if(read.begin(), read.end(),
                                  [&](const Read& x) { return x.reading != only; }),
                   read.end());
    const int start = only >= 0 ? only : in.home;
    const qsizetype firstRow = 1 + (in.def.firstCachedRow == 0 ? rows.perRow() : 0);
    read.push_back({start, 0, std::min(firstRow, in.reading(start).count())});
    const auto begins = [&](const Read& x) { return positionOf(in.reading(x.reading), x.from); };
    const auto ends = [&](const Read& x) { return positionOf(in.reading(x.reading), x.to); };
    std::sort(read.begin(), read.end(),
              [&](const Read& a, const Read& b) { return begins(a) < begins(b); });

    const qsizetype perRow = rows.perRow();
    // The rows the stretches can hold, and whether the file ends where the
    // last row read ends.
    qsizetype room = 0;
    bool endsAfterARow = false;
    for (size_t n = 0; n < read.size(); ++n) {
        const Read& before = read[n];
        const CacheReading& a = in.reading(before.reading);
        // The stretch after this row, to the next row read or the file's end
        // (read back from there in the reading of the row before).
        // (The text after the last line end is a line of its own there.)
        const bool last = n + 1 == read.size();
        const qsizetype endLine = a.count() + (a.torn().isEmpty() ? 0 : 1);
        const Read after = last ? Read{before.reading, endLine, endLine,
                                       static_cast<int>(table.size()) + 1}
                                : read[n + 1];
        const CacheReading& b = in.reading(after.reading);
        const qsizetype gapFrom = ends(before);
        const qsizetype gapTo =
            last ? (a.byteFrom() >= 0 ? in.bytes.size() : endLine) : begins(after);
        if (gapTo <= gapFrom) {
            endsAfterARow = endsAfterARow || last;
            continue;
        }
        // Its lines, from the row before on and back from the row after.
        qsizetype forward = 0;
        while (before.to + forward <= a.count() && positionOf(a, before.to + forward) < gapTo)
            ++forward;
        qsizetype backward = 0;
        while (after.from - backward - 1 >= 0 &&
               positionOf(b, after.from - backward - 1) >= gapFrom)
            ++backward;
        const qsizetype lines = std::max(forward, backward);
        if (lines == 0)
            continue;
        // The rows that may stand there: as many as its lines make, at least
        // one where a row is not proven; fewer lines than a row, where every
        // row is, are lines the damage put in.
        qsizetype count = (lines + perRow - 1) / perRow;
        if (!anyRowUnproven)
            count = lines / perRow;
        room += count;
        // Each line, read as a line of the row the stretch holds at its
        // place, counted from the row before (`ahead`) and back from the row
        // after: a text that is neither nothing nor its field's value for
        // that row (a memo line's text, a value the damage moved or broke, a
        // row no table knows) may be a memo.
        const auto rowAhead = [&](qsizetype x) {
            if (in.byRow)
                return rows.atRow(before.row + 1 + static_cast<int>(x)).builtRow;
            const qsizetype key = before.to + x * perRow + rows.keyAt();
            return key < before.to + forward ? rows.identify(textAt(a, key)).builtRow : 0;
        };
        const auto rowBack = [&](qsizetype x) {
            if (in.byRow)
                return rows.atRow(after.row - 1 - static_cast<int>(x)).builtRow;
            const qsizetype key = after.from - (x + 1) * perRow + rows.keyAt();
            return key >= after.from - backward ? rows.identify(textAt(b, key)).builtRow : 0;
        };
        std::vector<char> strayAhead(static_cast<size_t>(forward), 0),
            strayBack(static_cast<size_t>(backward), 0);
        for (qsizetype x = 0; x < count; ++x) {
            const int ahead = rowAhead(x), back = rowBack(x);
            for (qsizetype k = 0; k < perRow; ++k) {
                const qsizetype i = x * perRow + k;
                if (i < forward)
                    strayAhead[static_cast<size_t>(i)] =
                        !rows.valueOfRow(k, textAt(a, before.to + i), ahead);
                const qsizetype j = (x + 1) * perRow - k; // lines back from the row after
                if (j <= backward && after.from - j <= b.count())
                    strayBack[static_cast<size_t>(j - 1)] =
                        !rows.valueOfRow(k, textAt(b, after.from - j), back);
            }
        }
        // A line that neither way reads as a value of its row. (Read two
        // ways in one reading, a line is the same line both ways, and both
        // are asked of it in the first loop; in two, each way counts alone.)
        const bool oneReading = before.reading == after.reading;
        const auto bothWays = [&](qsizetype i, qsizetype j) {
            return oneReading && i >= 0 && i < forward && j >= 0 && j < backward;
        };
        for (qsizetype i = 0; i < forward; ++i) {
            const qsizetype j = after.from - 1 - (before.to + i);
            if (strayAhead[static_cast<size_t>(i)] &&
                (!bothWays(i, j) || strayBack[static_cast<size_t>(j)]))
                return false;
        }
        for (qsizetype j = 0; j < backward; ++j) {
            if (strayBack[static_cast<size_t>(j)] && !bothWays(after.from - 1 - j - before.to, j))
                return false;
        }
    }
    // A row that is not proven and has no room in the file is not there any
    // more (lines taken out, or the file cut short), or the export gained it
    // since: nothing tells which, and its memos are not kept. But for the
    // writings and the documents a file that ends right after a row, its
    // stored orders naming no row past it, ended there when it was written:
    // the rows after it are units the export gained since.
    if (endsAfterARow && in.def.firstCachedRow == 0 && !in.byRow && only < 0) {
        const CacheReading& home = in.reading(in.home);
        if (home.torn().isEmpty() && home.count() >= 1 &&
            rows.ordersWithinFile(home, (home.count() - 1) / perRow)) {
            for (size_t i = static_cast<size_t>(lastProven + 1); i < table.size(); ++i)
                unproven -= proven(table[i]) ? 0 : 1;
        }
    }
    return unproven <= room;
}

void AddMovedMemos(const RowProver& rows, const CacheReading& r, qsizetype at, const QString& id,
                   MemoCacheProof::MovedMemos& out) {
    if (r.exchanges().empty())
        return;
    // A memo moves where its text comes from another line, and where its
    // row's key line was put back (the memo stood at another unit).
    const qsizetype key = at + rows.keyAt();
    const bool keyPutBack = !rows.byRow() && r.line(key) != r.lineAsFound(key);
    bool here = false;
    for (qsizetype k = 0; k < rows.perRow(); ++k) {
        if (rows.memoSlots()[static_cast<size_t>(k)] < 0)
            continue;
        const QStringView now = r.line(at + k);
        if (!now.isEmpty() && (keyPutBack || now != r.lineAsFound(at + k))) {
            ++out.count;
            here = true;
        }
    }
    if (here && !out.units.contains(id))
        out.units << id;
}

} // namespace tavelor::proof

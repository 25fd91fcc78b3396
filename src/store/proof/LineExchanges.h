#pragma once
// The one place that decides the other end of an exchange: two lines of a
// memo cache that hold each other's texts, put back on the fingerprint's
// own evidence alone.
//
// Two lines go back to their places only where each holds a text, not
// empty, whose hash the fingerprint has for the other line, in rows that the
// fingerprint proves by all their lines but those two: a memo line's text
// by its hash, a value or key line's by the row's hash without its memo
// lines (the line's text put in, the row hashes as written). Never on a
// text of the export (the one input a backup is expected to differ from),
// never with an empty line as an end (an empty memo line, a field the
// export empties or fills since, says nothing of where a text came from),
// never because a text looks like an order, a key or another text. A line
// whose other end is not found, or could be either of two, stays where the
// file holds it. (A line moved within its row, the lines between one line
// off, is no exchange of two lines: the row is not proven by the
// fingerprint, and its structure tells the lines off their fields.)

#include "store/proof/RowProof.h"

#include <utility>
#include <vector>

namespace tavelor::proof {

// A row of one reading that exchanges are looked for in: where it begins,
// and the fingerprint's rows it may be (by the key it holds; by its slot in
// the grid of a whole file, where its key line may be one end).
struct GridRow {
    qsizetype at = 0;
    int byKey = -1;  // the fingerprint's row its key (the sutra: its place) names
    int bySlot = -1; // the fingerprint's row of its slot in a whole file's grid
};

// The pairs of lines of the grid's rows (lines of r) to exchange, in order,
// to put them back. A line is put back once at most.
std::vector<std::pair<qsizetype, qsizetype>> FindExchangedLines(const RowProver& rows,
                                                                CacheReading& r,
                                                                const std::vector<GridRow>& grid);

struct Proof;

// In a damaged file: the lines exchanged among the rows proven in each
// reading, and the rows right beside them (where their keys, or the sutra's
// places, say they stand), put back in that reading; whether any were.
bool PutBackAmongProvenRows(ProofInputs& in, const RowProver& rows, const Proof& proof);

} // namespace tavelor::proof

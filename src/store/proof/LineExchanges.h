#pragma once
// Lines of a memo cache exchanged with each other, told by both their ends
// beside a fingerprint: two memo lines, a memo line and a value line, or two
// rows' key lines, of one row or of two rows, near or far. Each of the two
// lines holds what the fingerprint (or the table the build makes of the
// export) places at the other: the fingerprint knows each memo line's text
// by its hash, each row's key, and each row's lines without its memos by one
// hash, which tells whether a value line holds a given text when the row's
// other lines are as written. Such lines are put back, and so is a line
// moved within its row (the lines between one line off) when a memo stands
// at another line of its row and moving one line back makes the row what
// the fingerprint knows. A line whose text belongs elsewhere while that
// other place does not hold its own text (a memo typed twice, a number or a
// table value typed as a memo, a backup's memo) is one-ended and stays as it
// is.

#include "store/proof/RowProof.h"

#include <utility>
#include <vector>

namespace tavelor::proof {

// A row of a grid of one reading: who it is and the line it begins at.
struct GridRow {
    Who who;
    qsizetype at = 0;
    // Who the fingerprint says stands at this place when its key line is
    // put back (the key line holds another text); unknown otherwise.
    Who bySlot;
    // Proven at this place (else a row beside proven ones, where its key
    // says it stands).
    bool proven = true;
};

// Who the fingerprint's row `printRow` is, when the window of r at s holds
// its lines but for the key line (and the memo lines); an unknown Who
// otherwise (also for the sutra, whose rows are known by their places).
Who RowOfSlotWithAnotherKey(const RowProver& rows, CacheReading& r, qsizetype s, int printRow);

// The pairs of lines of the grid's rows (lines of r) to exchange, in order,
// to put them back: lines exchanged with each other, each pair told by both
// its ends, and the steps that move a moved line back. A line is put back
// once at most, and a line whose other end is not found, or could be any of
// two, is not.
std::vector<std::pair<qsizetype, qsizetype>> FindExchangedLines(const ProofInputs& in,
                                                                const RowProver& rows,
                                                                CacheReading& r,
                                                                const std::vector<GridRow>& grid);

struct Proof;

// In a damaged file: the lines exchanged among the rows proven in each
// reading, and the rows right beside them, put back (in that reading),
// beside a fingerprint; whether any were.
bool PutBackAmongProvenRows(ProofInputs& in, const RowProver& rows, const Proof& proof);

// In a damaged file, beside a fingerprint, rows proven are not taken where
// a memo line may hold what the damage moved there: a row the fingerprint
// proved whose memo line holds, not the memo the fingerprint knows there,
// but a text that the fingerprint or the export places at a value line of
// its row or of a row near it, while that line holds this row's memo (the
// two exchanged); and a row proven by its values alone whose memo line
// holds a memo the fingerprint knows in a row that is proven nowhere.
void DropMemosFromUnprovenPlaces(ProofInputs& in, const RowProver& rows, Proof& proof);

} // namespace tavelor::proof

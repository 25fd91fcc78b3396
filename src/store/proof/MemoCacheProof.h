#pragma once
// What the bytes of a memo cache (the writings, the sutra, the documents)
// prove, row by row, when no fingerprint describes them.
//
// What a memo taken by the proof is: a text that stood in this unit's memo
// field when some version of the program wrote the file, or one the user
// put there by hand (a backup's, another folder's, an edit), at that unit
// and field; never a text that the file or the fingerprint places in a value
// line or in another memo line. Every rule below serves that statement:
// beside a fingerprint the memo lines' hashes tell each memo at its place,
// and two lines exchanged are put back where each holds what the
// fingerprint places at the other; without one, a memo line that holds what
// the build makes of another line while that line holds another text is no
// memo, and a text in a value line where the build makes none is a memo not
// kept. (tests/store/MemoExchanges_test.cpp and MemoBackupsAcrossExports_test.cpp
// check it.)
//
// A cache holds one value per line. Its fingerprint (CacheFingerprint.h)
// describes it as the program wrote it: when an entry has the file's hash,
// the file is sound. Otherwise each row is proven by itself, wherever it
// stands (a lost or added line end moves every value after it, a lost or
// added odd count of bytes puts the rest in the other byte alignment, and
// an editor may have saved the file as UTF-8, as big-endian UTF-16 or with
// LF line ends; CacheReadings.h), row by row (RowProof.h):
//  - by its fingerprint: the hash of a window of as many lines as a row
//    holds is one of the rows' hashes: the row holds the very values it was
//    written with;
//  - by its fingerprint without its memo lines: the row's key stands where
//    it starts and its lines but the memos hash as written: its memos were
//    edited by hand (or are a backup's) and are taken as they stand,
//    whatever they say;
//  - by its structure, where the fingerprint does not prove it or there is
//    none: its key (a key of the table that the build makes of today's
//    export files, or of the fingerprint) stands where its row starts, its
//    row ends where the next row's key stands, the file ends, or values of
//    the row after its memos say so, and no value stands a line off its
//    field against the built row of its key (a value the export or a
//    correction changed since is no damage; the orders the build spreads
//    over the table prove nothing, they are only checked to be numbers). Its
//    memos are taken whatever they say (another memo's text, a number, a
//    key), but for a memo line that holds what the build makes of another
//    field of its row, a neighbour's or a row's far off (its key line
//    included) while that field holds a text the build does not make there
//    (lines exchanged), unless the fingerprint knows that very memo there
//    (StrayTexts.cpp). A row whose key is not there any more stands
//    between two proven rows, a row apart.
// Before the rows of a file whose lines make whole rows are proven, lines
// exchanged with each other, and a line moved within its row, are put back
// where the fingerprint tells both ends (LineExchanges.h); they stay
// put back only when the file is then whole.
// A memo holding a line break, NUL or a lone surrogate is never taken.
//
// The file is whole when every row of its grid is proven at its own place
// (the sutra's rows in their order, the others' keys each once), its stored
// orders and the sutra's outline caches name rows it has, its count of bytes
// is even, no value line holds a text where the build makes none and the
// export gives none (without a fingerprint that knows the row), and nothing else is there: it is then
// taken with all its memos (a file written by some version of the program
// from some export, whatever fingerprint stands beside it; where the
// fingerprint knows rows otherwise, or lines were put back, the start asks
// first). Otherwise it is damaged: each row of the table gets the values of
// the place that proves it, and a row that is not proven gives nothing.

#include "platform/LineFile.h"
#include "store/Table.h"
#include "store/Tables.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace tavelor {

struct CorrectionSteps;

struct MemoCacheProofOptions {
    QString path;         // the cache's file (its fingerprint stands beside it)
    QString exportFolder; // the store's DataPath when empty
    // The corrections the build applies (the program's when null).
    const CorrectionSteps* corrections = nullptr;
    // The file's hash, when the caller knows it already (0: computed).
    quint64 fileHash = 0;
    bool fileHashKnown = false;
    // Called when the rows begin to be proven (not for a file that a
    // fingerprint describes), and now and then while they are (a window
    // repaints).
    std::function<void()> progress;
    // The file's text as read whole, when the bytes proven are its bytes
    // (ReadLineFileTextAsIs, no byte left out): a file in the program's
    // form, its lines where they belong, is that text (moved, not copied).
    LineFileText* source = nullptr;
};

struct MemoCacheProof {
    enum class Verdict {
        Sound,    // a usable fingerprint describes the bytes
        Whole,    // every row proven, the file whole (in its own form or not)
        Unproven, // nothing to prove it by (no usable fingerprint, no export
                  // files), and its form is whole: taken as before
        Damaged,  // a row not proven, or the file not whole
    };
    Verdict verdict = Verdict::Damaged;
    // A usable fingerprint was there (and, but for Sound, did not describe
    // the file).
    bool fingerprinted = false;
    // UTF-16LE with its mark and CR LF line ends, as the program writes it.
    bool ownForm = true;
    // Whole: rows whose lines the fingerprint does not know as they stand.
    int rowsDiffering = 0;
    // Lines of the file (of its text in the program's form) that were
    // exchanged with each other and are put back, in this order, in text
    // and cells.
    std::vector<std::pair<qsizetype, qsizetype>> putBack;
    // Damaged: every memo the file holds is kept, at its own unit and field
    // (every row proven, or known by the fingerprint to hold no memo, and no
    // memo left in a value line).
    bool allKept = false;
    // Damaged: a row whose memos were edited by hand is taken (the user is
    // asked first, even when every memo is kept).
    bool edited = false;
    // Damaged: what is wrong, as a message naming the file.
    QString damage;
    // Damaged: the damage was found by a fingerprint or the export files
    // (else by the form alone).
    bool named = false;
    // Sound, Whole, Unproven: the file's text in the program's own form
    // (mark, CR LF), for the loader.
    LineFileText text;
    // Damaged: one row for every row of the table, each with its key, and
    // the values of the proven rows; the last row and ColMax.
    Table::Cells cells;
    int lastRow = 0;
    qint32 colMax = 0;
    quint64 fileHash = 0;
    qint64 fileSize = 0;
};

// What the bytes of table id's cache (options.path) prove, with its
// fingerprint beside it and the export files of options.exportFolder.
void ProveMemoCache(TableId id, const QByteArray& bytes, const MemoCacheProofOptions& options,
                    MemoCacheProof& out);

// How many files this process has proven row by row (a start proves each
// memo cache that no fingerprint describes once).
int MemoCacheProofsMade();

} // namespace tavelor

#pragma once
// What the bytes of a memo cache (the writings, the sutra, the documents)
// prove, row by row, when no fingerprint describes them.
//
// The one principle: a memo is taken at the unit and field where the file
// holds it, when its row is proven. Nothing moves a memo but the
// fingerprint's own evidence, and nothing drops one but a row that cannot be
// proven. Each rule below serves it, and says why beside its code:
//  - a row is proven by a fingerprint (RowProof.cpp) where its hash, or its
//    hash without its memo lines, is that of a row of an entry of the .sum
//    beside the file (the folder's own, an older one, another folder's):
//    it is that row wherever it stands, its memos as they stand (asked
//    about where the fingerprint knows them otherwise);
//  - two lines are put back (LineExchanges.h) only where each holds a text,
//    not empty, whose hash that fingerprint has for the other line, in rows
//    it proves by all their lines but the two;
//  - a row no entry proves is proven by its structure against the table the
//    build makes of today's export (RowProof.cpp, RowAlignment.cpp): its key
//    where it starts, its end where the next row begins (or the file ends,
//    or a value after its memos says so), no value a line off its field, and
//    most of its values that say something its key's row's. A value the
//    export changed since is the export's change: it proves and disproves
//    nothing. What this cannot tell (a memo line exchanged with a value line
//    or with another memo line) is taken as the file holds it, after the
//    question (where such rows differ from the build's), the file as found
//    kept;
//  - the counts (MemoCount.cpp) are taken from the file: a damaged file
//    gives every memo only where, in the stretch where a row not proven may
//    stand, every line is empty or a value of the row at its place.
//
// A cache holds one value per line. When an entry of its fingerprint
// (CacheFingerprint.h) has the file's hash, the file is sound. Otherwise
// each row is proven by itself, in each way the file may be read
// (CacheReadings.h: a lost or added line end moves every value after it, a
// lost or added odd count of bytes puts the rest in the other byte
// alignment, an editor may have saved it as UTF-8, as big-endian UTF-16 or
// with LF line ends). The file is whole when every row of its grid is
// proven at its own place (the sutra's rows in their order, the others'
// keys each once), its stored orders and the sutra's outline caches name
// rows it has, its count of bytes is even and nothing else is there: it is
// then taken with all its memos, and the start asks first where rows differ
// from the fingerprint (or, without one, from what the build makes) or lines
// were put back. Otherwise it is damaged (RowSearch.cpp, DamagedFile.cpp):
// each row of the table gets the values of the place that proves it, and a
// row that is not proven gives nothing.

#include "platform/LineFile.h"
#include "store/Table.h"
#include "store/Tables.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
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
    // Whole: the rows that differ from what the fingerprint knows (without
    // one: from what the build makes of today's export), and those it knows
    // that the file lacks. Damaged: the rows taken on their structure alone
    // that differ from what the build makes (or that it makes no more): an
    // export changed since, or lines exchanged that nothing here tells from
    // that; the user is asked first, even when every memo is kept.
    int rowsDiffering = 0;
    // Whole (and damaged): they were compared with what the build makes (no
    // fingerprint of this width there).
    bool byExport = false;
    // Lines of the file (of its text in the program's form) that were
    // exchanged with each other and are put back, in this order, in text
    // and cells.
    std::vector<std::pair<qsizetype, qsizetype>> putBack;
    // Whether lines were put back, the memos that putting them back moves
    // (to another unit or field), and the units (the keys, the sutra's row
    // numbers) they move to, in the file's order.
    struct MovedMemos {
        bool putBack = false;
        int count = 0;
        QStringList units;
    };
    MovedMemos moved;
    // Damaged: every memo the file holds is kept, at its own unit and field
    // (MemoCount.cpp).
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

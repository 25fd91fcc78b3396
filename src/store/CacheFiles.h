#pragma once
// The cache files: one per table, DataPath + stem + ".dax". UTF-16LE with a
// byte-order mark, every line ended by CR LF; line 1 is the table's ColMax,
// then one line per cell, row by row and field by field, unescaped. Dat and
// SDat are stored from row 0 (row 0 holds the counts of the stored orders),
// the others from row 1; Mok and SMok store fields 2..ColMax (field 1 is
// computed at every start), the others 1..ColMax. A file of R rows holds
// exactly 1 + R * F lines.
//
// ReadData(group) loads a group of tables once per process:
//   0 Dat, Mok (then MokItemCount0)   1 Dic (then ConvDic2)
//   2 Hok, Sok, Kam                   3 Nen ("@" -> line feed in the rulers)
//   4 Tyu   5 Hon   6 SDat, SMok      Nek belongs to no group.
// A file that is missing, truncated, malformed or larger than its table stops
// the group with a message naming the file; the table keeps what it held and
// is marked incomplete, and WriteCache refuses a table so marked. A memo
// cache (Dat, Hok, SDat) that its fingerprint does not describe is proven
// row by row against the export files of the data folder (MemoCacheProof.h):
// whole, it is loaded; damaged, it stops the group with the cause found.
// Either way what was found is kept in Store().MemoCacheFindings for the
// start (its questions, and the memo save of a rebuild, which does not prove
// the same file again). A cache that nothing could prove (no usable
// fingerprint, no export files) is loaded as it stands and written back
// without a fingerprint.

#include "store/StartupMessages.h"
#include "store/Store.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

namespace tavelor {

// Chronology fields holding ruler notes: lines joined by "@" in the cache, by
// line feeds in memory.
constexpr std::array<int, 5> kNenRulerFields = {9, 12, 16, 18, 21};

// The cache file of a table in the store's DataPath.
QString CachePath(TableId id);

// What the proofs of memo caches (by the loader and by SalvageCache) use
// while a MemoProofScope lives: the build's corrections to prove rows
// against (the program's when null), and what to call when a file begins to
// be proven (its path) and now and then while it is, so that a window can
// say so and repaint.
struct CorrectionSteps;
struct MemoProofSettings {
    const CorrectionSteps* corrections = nullptr;
    std::function<void(const QString& path)> begin;
    std::function<void()> progress;
};
class MemoProofScope {
public:
    explicit MemoProofScope(MemoProofSettings settings);
    ~MemoProofScope();
    MemoProofScope(const MemoProofScope&) = delete;
    MemoProofScope& operator=(const MemoProofScope&) = delete;

private:
    MemoProofSettings m_before;
};

// Loads a group (0..6) the first time it is asked for; later calls read
// nothing and give the first call's result. Any other number does nothing.
// Returns false with the message in error when a file could not be loaded.
bool ReadData(int group, QString* error = nullptr);

// The memo save before a rebuild reads a memo table's cache (Dat, Hok, SDat)
// on its own, and so do the tools that count memos. A file that is missing
// gives there = false and leaves the table alone. Otherwise the file is
// proven as MemoCacheProof.h describes, against the export files of
// options.exportFolder:
//  - sound (its fingerprint describes it), or whole (every row proven):
//    every row, as the loader takes it; differs tells a whole file that is
//    not what the program last wrote (its fingerprint there but not
//    describing it, or the file in another form);
//  - damaged: a table marked incomplete (never written back) that holds a
//    row for every row the table had, each with its key (so that a
//    journal's memo finds its unit), and the values of the rows that are
//    proven each by itself. damaged is set when a row is not proven (its
//    memos are lost), and the cause is in damage also when every row was.
// What the load of the same start found of the same bytes, against the same
// export folder and corrections (Store().MemoCacheFindings), is taken as it
// is: a start proves a file once. Returns false, with the message in error,
// only for a cache that cannot be read at all: no regular file, too large,
// unreadable, more than the memory holds.
//
// The cause names what was found: "ファイルの途中で行がずれています" when rows
// stand off their places, "ファイルが途中で切れています" only for a file that
// is cut short and otherwise whole, "ファイルの形式が正しくありません" for any
// other damage (or the loader's own message when nothing could tell more).
struct CacheSalvage {
    bool there = false;
    // Not every memo of the file can be taken (the table is then marked
    // incomplete).
    bool damaged = false;
    // What is wrong with the file: set for a damaged one, and for one whose
    // rows are all proven though the file is not whole.
    QString damage;
    // Whether the damage was found and named by a fingerprint or the export
    // files (else only by the file's form).
    bool proven = false;
    // A damaged file's memos edited by hand were taken: the user is asked
    // first, even when every memo is kept (and where rows taken on their
    // structure differ, differing.rows).
    bool edited = false;
    // A whole file that is not the one the program last wrote: its
    // fingerprint is there and does not describe it, or it is in another
    // form (UTF-8, big-endian, LF line ends). differing.rows rows are not as
    // the fingerprint knows them; ownForm is false for another form.
    bool differs = false;
    bool ownForm = true;
    // What the start asks of a whole or a damaged file: the rows that
    // differ, whether against its fingerprint or what the build makes, and
    // the memos that lines put back move.
    msg::DifferingCache differing;
    // Taking it writes it again, the file as found kept: another form, or
    // lines exchanged with each other put back.
    bool rewritten = false;
};
struct SalvageOptions {
    QString exportFolder; // the store's DataPath when empty
    // The corrections the build applies (the program's when null).
    const CorrectionSteps* corrections = nullptr;
};
bool SalvageCache(TableId id, CacheSalvage& result, QString* error = nullptr,
                  const SalvageOptions& options = SalvageOptions());

// What the start asks of a memo cache whose load found it whole but not
// what the program last wrote (CorpusStore::MemoCacheFinding::differs).
inline msg::DifferingCache DifferingCacheOf(TableId id) {
    const CorpusStore::MemoCacheFinding& found = Store().MemoCacheFindings[static_cast<size_t>(id)];
    return {CachePath(id), found.rowsDiffering, found.memos, found.byExport,
            {found.linesPutBack, found.movedMemos, found.movedUnits}};
}

// A memo cache that a load proved whole though no fingerprint described it
// (Store().MemoCacheFindings): its fingerprint is written for it, and, for
// a file in another form than the program's or whose exchanged lines were
// put back, the cache is written again in its form; the file as found is
// kept first ("<file>.damaged", its name in keptAs) for those and for one
// that differs from what the program last wrote. False with a message when
// a file could not be written (the cache is as it was) or the file changed
// since it was loaded.
bool AdoptProvenMemoCache(TableId id, QString* keptAs, QString* error);

// The name under which a file is (or will be) kept as found: a copy beside
// it with the same bytes, else "<file>.damaged" or "-2", "-3"... after it.
QString DamagedCopyName(const QString& path, const QByteArray& bytes);
// The same for the file as it stands, read only where a copy of its size
// stands at one of those names: a start names the copy in its question
// without reading a large cache again.
QString DamagedCopyName(const QString& path);

// The memos a table of `s` holds now (its non-empty memo fields).
int MemosInTable(const CorpusStore& s, TableId id);
// Keeps a file as found under that name (written whole before it is
// named; nothing when such a copy is there already). False with a message.
bool KeepDamagedCopy(const QString& path, QString* keptAs, QString* error);

// After a build has replaced the caches: every group is read again from the
// new caches at its next ReadData, and what was derived from the old tables
// is forgotten: the heading marks remembered by the last table-of-contents
// build, the heading flags and the unit orders read back.
void ForgetLoadedGroups();

// Writes a table's cache file from its cells and counts, through an atomic
// replace; a memo table's with its fingerprint (CacheFingerprint.h). Refuses,
// writing nothing, a table marked incomplete, one that was never filled
// (ColMax 0), one whose ItemCount passes its capacity, and a cell holding CR
// or LF (chronology rulers are written with "@").
bool WriteCache(TableId id, QString* error = nullptr);
// The same into another file (the cache build writes into a staging folder);
// replacing names the cache that this one will replace (path when empty).
// describeReplaced false: the cache on the disk is not described meanwhile
// (one that is written again because it is not what the program wrote: a
// start after a kill proves it again).
bool WriteCacheFile(TableId id, const QString& path, QString* error = nullptr,
                    const QString& replacing = QString(), bool describeReplaced = true);

} // namespace tavelor

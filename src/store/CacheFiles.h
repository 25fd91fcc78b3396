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
// cache (Dat, Hok, SDat) with a fingerprint must be the very bytes it
// describes; one without must at least reach its memo fields. Its damage is
// named as the salvage names it (MemoCacheDamage).

#include "store/Store.h"

#include <QString>
#include <array>

namespace tavelor {

// Chronology fields holding ruler notes: lines joined by "@" in the cache, by
// line feeds in memory.
constexpr std::array<int, 5> kNenRulerFields = {9, 12, 16, 18, 21};

// The cache file of a table in the store's DataPath.
QString CachePath(TableId id);

// Loads a group (0..6) the first time it is asked for; later calls read
// nothing and give the first call's result. Any other number does nothing.
// Returns false with the message in error when a file could not be loaded.
bool ReadData(int group, QString* error = nullptr);

// The memo save before a rebuild reads a memo table's cache (Dat, Hok, SDat)
// on its own. A file that is missing gives there = false and leaves the
// table alone. A sound one gives every row, as the loader would: one whose
// fingerprint (CacheFingerprint.h) describes its bytes, or, without a
// fingerprint, one whose form is whole (and, with proveUnfingerprinted, whose
// every row is proven as below).
//
// A damaged one gives damaged, the cause in damage, and a table marked
// incomplete (never written back) that holds a row for every row the table
// had, each with its key (so that a journal's memo finds its unit), and the
// values of the rows that are proven each by itself, wherever the damage
// moved them (also in the other byte alignment after an odd count of bytes
// was lost or added, and after a damaged first line): by its own hash in the
// fingerprint, or, without a fingerprint, by every value that is not a memo
// being what the build makes of the export's row of its key. A row that is
// not proven gives no memo to any unit or field. Without a fingerprint and
// without a readable export in exportFolder nothing proves a row, and no row
// is given. Returns false, with the message in error, only for a cache that
// cannot be read at all: no regular file, too large, unreadable, more than
// the memory holds.
//
// The cause names what was found: "ファイルの途中で行がずれています" when rows
// stand off their places, "ファイルが途中で切れています" only for a file that
// is cut short and otherwise whole, "書き出しファイル（.dat）と合わない行があります"
// for a cache without a fingerprint, whole in form, whose rows are not all
// the export's, "ファイルの形式が正しくありません" for any other damage.
struct CacheSalvage {
    bool there = false;
    // Not every memo of the file can be taken (the table is then marked
    // incomplete).
    bool damaged = false;
    // What is wrong with the file: set for a damaged one, and for one whose
    // bytes changed though every row is there as it was written.
    QString damage;
    // Whether the damage was found and named by a fingerprint or the export
    // files (else only by the file's form).
    bool proven = false;
};
struct CorrectionSteps;
struct SalvageOptions {
    QString exportFolder; // the store's DataPath when empty
    // The corrections the build applies (the program's when null).
    const CorrectionSteps* corrections = nullptr;
    // Before a rebuild: a cache without a fingerprint is proven row by row
    // even when its form is whole.
    bool proveUnfingerprinted = false;
};
bool SalvageCache(TableId id, CacheSalvage& result, QString* error = nullptr,
                  const SalvageOptions& options = SalvageOptions());

// Why a memo cache that the loader refused is damaged, as the salvage names
// it by a fingerprint or the export files (the store is not changed); the
// loader's own message when neither is there to tell more.
QString MemoCacheDamage(TableId id, const QString& loaderMessage);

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
bool WriteCacheFile(TableId id, const QString& path, QString* error = nullptr,
                    const QString& replacing = QString());

// The row number as text (one shared text per row number).
QString RowText(int row);

} // namespace tavelor

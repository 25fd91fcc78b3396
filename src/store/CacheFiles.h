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
// is marked incomplete, and WriteCache refuses a table so marked.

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
// table alone. A sound one gives every row, as the loader would. A damaged
// one (no byte-order mark, cut short, a lone line break, a line end lost or
// added, more fields or rows than the table takes) gives damaged, the cause
// in damage, and a table marked incomplete (never written back) that holds
// one row per row of the table's export file in exportFolder (the store's
// DataPath when empty), each with its key, and the values of every row of
// the cache whose place the export proves (see CacheSalvage.cpp): its memos,
// and no value ever from another field or row. Without a readable export
// nothing proves a row, and no row is given. Returns false, with the message
// in error, only for a cache that cannot be read at all: no regular file,
// too large, unreadable, more than the memory holds.
struct CacheSalvage {
    bool there = false;
    bool damaged = false;
    QString damage;
};
bool SalvageCache(TableId id, CacheSalvage& result, QString* error = nullptr,
                  const QString& exportFolder = QString());

// After a build has replaced the caches: every group is read again from the
// new caches at its next ReadData, and what was derived from the old tables
// is forgotten: the heading marks remembered by the last table-of-contents
// build, the heading flags and the unit orders read back.
void ForgetLoadedGroups();

// Writes a table's cache file from its cells and counts, through an atomic
// replace. Refuses, writing nothing, a table marked incomplete, one that was
// never filled (ColMax 0), one whose ItemCount passes its capacity, and a cell
// holding CR or LF (chronology rulers are written with "@").
bool WriteCache(TableId id, QString* error = nullptr);
// The same into another file (the cache build writes into a staging folder).
bool WriteCacheFile(TableId id, const QString& path, QString* error = nullptr);

// The row number as text (one shared text per row number).
QString RowText(int row);

} // namespace tavelor

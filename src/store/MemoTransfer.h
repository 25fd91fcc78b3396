#pragma once
// The memo transfer files: before a rebuild the user's memos are written out
// of the old caches, and after it they are read back into the new tables.
//
//   "memo2.dat"  Dat field 48, key = the unit's system number (Dat field 2)
//   "memo3.dat"  Dat field 49, key = the unit's system number
//   "memoh.dat"  Hok field 36, key = the row number
//   "memos.dat"  SDat field 8, key = the line's system number (SDat field 2)
//
// One line per non-empty memo, in row order: the key as a decimal number, a
// comma, and the memo in its stored form (store/MemoForm.h) between double
// quotes, each double quote inside it doubled. The files are written as
// UTF-16LE with a byte-order mark and CR LF line ends; files without the
// mark are read as code page 932 (the older form, whose memos held no double
// quote). A lone LF or CR also ends a line when a file is read: no memo
// holds a line break.
//
// The set of files is "pending" from the moment all four are written until
// the restored memos are in the caches: a marker file says so. While it is
// there, a new rebuild keeps the files as they are (the old caches may
// already be the new, memo-less ones) and the next load restores them.
//
// A memo whose key names no unit, row or line of the new tables is not
// dropped: RestoreMemos reports it, and KeepOrphanMemos appends it to
// "memo-orphans.txt" in the data folder.

#include "store/Tables.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <vector>

namespace tavelor {

// How a memo file's key finds its row.
enum class MemoKey {
    SystemNumber, // the text form of the number equals the system-number field
    RowNumber,    // the row itself
};

struct MemoFileDef {
    const char16_t* name;
    TableId table;
    int memoField;
    MemoKey key;
    int keyField; // the system-number field (SystemNumber only)
};

// The four files, in the order they are written and read.
const std::array<MemoFileDef, 4>& MemoFiles();
// The file that carries a memo field of a table, or the file of a name;
// nullptr when there is none.
const MemoFileDef* MemoFileOf(TableId table, int memoField);
const MemoFileDef* MemoFileNamed(QStringView name);
// The memo fields of a table, in the files' order (none for a table
// without memos).
std::vector<int> MemoFieldsOf(TableId table);

class RowIndex;
class Table;
// The key under which a file writes the memo of a row.
QString MemoKeyOf(const MemoFileDef& def, const Table& table, qint32 row);
// The row of rows 1..last that a key names, or 0 (index: the file's
// system-number index over the table, or nullptr to search).
qint32 MemoRowOfKey(const MemoFileDef& def, const QString& key, const Table& table, qint32 last,
                    const RowIndex* index = nullptr);

// The marker of a pending set, and the file that keeps memos without a home.
QString MemoPendingMarkerName();
QString MemoOrphansFileName();

// One line of a memo file, without its line end.
QString MemoLine(QStringView key, QStringView memo);
// The key and memo of a line. The memo runs from the first double quote after
// the comma to the last one on the line, doubled quotes read as one. Returns
// false for a line without a comma.
bool ParseMemoLine(QStringView line, QString& key, QString& memo);

// The bytes of a memo file and back (by byte-order mark, else code page 932).
QByteArray EncodeMemoFile(const QStringList& lines);
QStringList DecodeMemoFile(const QByteArray& bytes);

// Writes the four files from the tables of the store into folder, then the
// marker. A table that was not loaded gives a file without lines.
bool WriteMemoFiles(const QString& folder, QString* error);

// Whether a set of memo files waits to be restored in folder.
bool MemoRestorePending(const QString& folder);
// Ends the pending state (removes the marker).
bool ClearMemoRestorePending(const QString& folder, QString* error);

// A memo that found no row.
struct OrphanMemo {
    QString file; // "memo2.dat"
    QString key;
    QString memo;
};

struct MemoRestoreReport {
    int restored = 0;
    QList<OrphanMemo> orphans;
};

// Reads the four files from folder into the tables of the store (a missing
// file is skipped). Returns false when a file is there but cannot be read.
bool RestoreMemos(const QString& folder, MemoRestoreReport& report, QString* error);

// How many memos of the files in folder belong to a table and how many of
// them would find no row of the store's table (RestoreMemos without writing).
struct MemoHomes {
    TableId table;
    int memos = 0;
    int homeless = 0;
};
// One entry per table that a memo file carries, in the files' order. False
// when a file is there but cannot be read.
bool CountMemoHomes(const QString& folder, QList<MemoHomes>& homes, QString* error);

// Appends the orphans to "memo-orphans.txt" in folder (same line form, the
// file's name first: memo2.dat,1234,"text"); a line the file holds already
// is not added again. Returns the file's path in path.
bool KeepOrphanMemos(const QString& folder, const QList<OrphanMemo>& orphans, QString* path,
                     QString* error);

} // namespace tavelor

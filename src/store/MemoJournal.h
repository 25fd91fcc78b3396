#pragma once
// The memo journal "memo-journal.dat" in the data folder: every memo change
// that an editor commits is appended to it, and on the disk, before the
// commit returns. The caches are written whole only at the end of the
// program; until then (and when that write-back is killed half way, or ends
// without writing every cache) the journal holds what the caches lack.
//
//   commit:      JournalMemoChange(Store(), TableId::Dat, 48, row, &error);
//   write-back:  every changed cache written, then EndMemoJournal(folder);
//   start:       after the load (and any pending memo restore), while the
//                tables are as the caches keep them:
//                MemoJournalReplay r; ReplayMemoJournal(folder, r, &error);
//   rebuild:     ApplyMemoJournal(folder) into the old tables, the memo files
//                written from them, then RetireMemoJournal(folder, r, &error).
//
// The file is a line file (UTF-16LE with a byte-order mark, CR LF), one
// record a line:
//
//   memo2.dat,10102,"the memo",1A2B3C4D
//
// the memo file that carries the field (MemoFiles(): table, field and key
// kind), the key and the text as those files write them (MemoLine), and the
// CRC-32 of the UTF-16LE bytes before the last comma, in hexadecimal. The
// records are applied in order, so the last one of a key wins. A key whose
// unit, row or line no longer exists is kept in "memo-orphans.txt".
//
// A journal that cannot be read whole (garbage, a torn or damaged record, a
// record of an unknown file, a folder, a FIFO or a file larger than any
// journal in its place) gives every good record it holds, before and after
// the damage, in order; the file is then kept as "memo-journal.dat.damaged"
// (after it "-2", "-3"...) instead of being removed. The start's replay
// keeps the newest kDamagedJournalsKept of them and removes the older ones.

#include "store/MemoTransfer.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace tavelor {

QString MemoJournalName();

// How many damaged journals the start's replay keeps beside the journal.
inline constexpr int kDamagedJournalsKept = 3;
QString MemoJournalPath(const QString& folder);

struct MemoJournalRecord {
    QString file; // "memo2.dat"
    QString key;
    QString memo;
    bool operator==(const MemoJournalRecord&) const = default;
};

// One line of the journal, and back: false for a line that is not a whole,
// undamaged record of a known memo file.
QString EncodeJournalRecord(const MemoJournalRecord& record);
bool ParseJournalRecord(QStringView line, MemoJournalRecord& record);

// The records of a journal's bytes, in order: every line that reads as a
// record and ends with its line end, wherever it stands (after a damaged or
// missing mark, after stray bytes at either byte alignment, after a damaged
// record); unreadable counts the stretches of bytes between them that are
// none (0 for a sound journal). unitsParsed, when given, counts the UTF-16
// units of the lines it read as records, for the tests of its cost.
QList<MemoJournalRecord> ReadMemoJournalBytes(const QByteArray& bytes, int& unreadable,
                                              qsizetype* unitsParsed = nullptr);

// Appends records and returns once they are on the disk.
bool AppendMemoJournal(const QString& folder, const QList<MemoJournalRecord>& records,
                       QString* error);

class CorpusStore;
// Journals the memo that (table, field, row) of the store holds now, in the
// store's data folder. True when it is on the disk, and also when there is
// nothing to journal (no data folder, a field that no memo file carries).
// A cell whose change could not be journaled is listed in the store's
// UnjournaledMemos until a later change of it is journaled or its table's
// cache is written (ForgetUnjournaledMemos).
bool JournalMemoChange(CorpusStore& store, TableId table, int field, int row, QString* error);

// A table's cache holds its memos now: none of its cells waits any longer.
void ForgetUnjournaledMemos(CorpusStore& store, TableId table);

// What a replay found and did.
struct MemoJournalReplay {
    bool present = false;   // there was a journal
    bool damaged = false;   // it could not be read whole
    int records = 0;        // the good records applied
    int unreadable = 0;     // the pieces that were no good record (the
                            // whole file as one when it could not be read)
    int changed = 0;        // memos whose text the records changed
    QList<TableId> changedTables;
    QList<OrphanMemo> orphans; // records of keys without a row (last per key)
    QString damagedPath;       // where a damaged journal was kept
    QString orphansPath;       // where the orphans were kept
};

// Reads the journal of folder and applies its good records to the tables of
// the store (no file is written). Tables that are not loaded have no rows:
// their records become orphans.
MemoJournalReplay ApplyMemoJournal(const QString& folder);

// Once what the records hold is safe elsewhere (caches or memo files):
// keeps the orphans, syncs the folder and removes the journal (a damaged one
// is renamed, the name going into damagedPath), then syncs again.
bool RetireMemoJournal(const QString& folder, MemoJournalReplay& replay, QString* error);

// The start's replay: ApplyMemoJournal, the caches of the changed tables
// written at once, RetireMemoJournal (a damaged journal kept, and only the
// newest kDamagedJournalsKept damaged ones beside it). On failure the journal stays (the
// next start replays it again) and the changed tables are marked as changed,
// so that the end of the program writes them.
bool ReplayMemoJournal(const QString& folder, MemoJournalReplay& replay, QString* error);

// After a write-back that wrote every changed cache: the folder synced, the
// journal removed, the folder synced again.
bool EndMemoJournal(const QString& folder, QString* error);

} // namespace tavelor

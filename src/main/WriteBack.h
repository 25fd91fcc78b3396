#pragma once
// The write-back of the memos when the program ends: the caches of the
// tables whose memos changed since the start ("御書本文.dax", "法華経.dax",
// "史料本文.dax") are written again from the store, through the store's cache
// writer, which replaces a file only once its new content is complete on
// disk. Once every changed cache is written the memo journal
// (store/MemoJournal.h) goes: the caches hold all it held. A file that
// cannot be written keeps its old content and the journal stays, so that the
// next start puts its memos back; the user decides whether to try again, to
// end without it, or not to end (the memos stay in memory).
//
//   WriteBackRun run = RunWriteBack([](const WriteBackOutcome& o) {
//       return AskTheUser(WriteBackFailureMessage(o));
//   });
//   if (run.cancelled) { RestoreEditionAfterWriteBack(run); ConvGos(); }
//
// Before the writings are written their heading marks go back to the state
// the cache keeps: the store is switched to the edition "新修" (29) and its
// orders rebuilt, without any window being refreshed.

#include "store/Store.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace tavelor {

// A table whose memo fields the user edits, and the flag that says they
// changed.
struct MemoCache {
    TableId table;
    int CorpusStore::*dirty;
    QList<int> memoFields;
};
// The three, in the order they are written.
const std::array<MemoCache, 3>& MemoCaches();

// The edition whose state of the heading marks the writings' cache keeps.
inline constexpr int kCacheEdition = 29;

// The tables whose memos changed (their flag is 1), in write order.
QList<TableId> ChangedMemoTables();

// A stored value never holds a line break: the memo fields of the table take
// their stored form (store/MemoForm.h), each line break a "／". Returns the
// number of cells changed.
int FoldMemoLineBreaks(TableId id);

// The writings' heading marks back to the state the cache keeps: Gk := 29,
// GkChanged := 1, the unit order and the table of contents rebuilt on the
// store. No window is refreshed.
void NormaliseHeadingMarks();

// Writes one table's cache; false with a message naming the file on failure.
using CacheWriter = std::function<bool(TableId, QString* error)>;

// A memo of a table left unwritten whose last change the memo journal could
// not take either (a read-only or full data folder): only memory holds it.
struct MemoOnlyInMemory {
    TableId table;
    int field = 0;
    int row = 0;
    QString text; // as the cell holds it now ("" for a memo that was removed)
};

// Those of the tables, in the store's order.
QList<MemoOnlyInMemory> MemosOnlyInMemory(const QList<TableId>& tables);

// How the question names one: the family, the writing or chapter, the key
// and the beginning of the text.
QString DescribeMemoOnlyInMemory(const MemoOnlyInMemory& memo);

// The bytes of a file that keeps them: UTF-16LE with a byte-order mark, one
// memo a line as "memo-orphans.txt" keeps memos ('memo2.dat,10102,"text"').
QByteArray MemosOnlyInMemoryFile(const QList<MemoOnlyInMemory>& memos);

struct WriteBackOutcome {
    QList<TableId> written;
    QList<TableId> failed;
    QStringList errors; // one per failed table, naming its file
    // The memos of the failed tables that only memory holds: an end without
    // them loses them, and the question says so.
    QList<MemoOnlyInMemory> onlyInMemory;
    bool ok() const { return failed.isEmpty(); }
};

// Writes the tables one after the other, their memo line breaks folded
// first; a failure does not stop the next table. An empty writer is the
// store's (WriteCache). A written table's memos no longer wait
// (ForgetUnjournaledMemos); the failed ones' that only memory holds are
// listed in the outcome.
WriteBackOutcome WriteMemoCaches(const QList<TableId>& tables, const CacheWriter& writer = {});

// What the user chose after some caches could not be written.
enum class WriteBackChoice {
    Retry,      // write the failed ones again
    QuitAnyway, // end without them
    CancelQuit, // do not end: the memos stay in memory
};
using WriteBackAsk = std::function<WriteBackChoice(const WriteBackOutcome&)>;

struct WriteBackRun {
    bool normalised = false; // the store was switched to edition 29
    int previousGk = 0;      // the edition before that
    QList<TableId> written;
    QList<TableId> failed;  // still unwritten at the end
    bool cancelled = false; // the user chose CancelQuit
    bool journalEnded = false; // every cache written and the journal removed
};

// The write-back at the end: nothing at all (no file, no rebuild) when no
// memo changed; else, with the writings among the changed tables,
// NormaliseHeadingMarks, then every changed table written and, when all
// were, the memo journal of the store's data folder ended (EndMemoJournal).
// While some could not be written, ask (an empty one: QuitAnyway) decides
// what happens; the journal then stays.
WriteBackRun RunWriteBack(const WriteBackAsk& ask, const CacheWriter& writer = {});

// After a write-back that did not end the program: the edition of before the
// normalisation back in Gk, with GkChanged := 1, for the caller's refresh
// (ConvGos). Nothing when the run did not normalise.
void RestoreEditionAfterWriteBack(const WriteBackRun& run);

// The question after a failed write-back.
namespace write_back_text {
inline const QString Title = QStringLiteral("メモの保存");
inline const QString Failed = QStringLiteral(
    "次のファイルにメモを書き込めませんでした。元のファイルはそのまま残っています。");
inline const QString Choices =
    QStringLiteral("「再試行」でもう一度書き込みます。\n"
                   "「保存せずに終了」で終了します。書き込めなかったメモは記録に残り、次の起動時に戻します。\n"
                   "「キャンセル」で終了を取りやめます（メモはそのまま残ります）。");
inline const QString Retry = QStringLiteral("再試行");
inline const QString QuitAnyway = QStringLiteral("保存せずに終了");
inline const QString Cancel = QStringLiteral("キャンセル");
// When some memos are neither in a cache nor in the journal.
inline const QString OnlyInMemory =
    QStringLiteral("次のメモはメモの記録にも書き込めなかったため、このまま終了すると失われます:");
inline const QString MoreOnlyInMemory = QStringLiteral("ほか %1 件");
inline const QString OnlyInMemoryChoices =
    QStringLiteral("「再試行」でもう一度書き込みます。\n"
                   "「ファイルに保存して終了」で、これらのメモを選んだファイルに書き出してから終了します"
                   "（ほかのメモは記録に残り、次の起動時に戻します）。\n"
                   "「キャンセル」で終了を取りやめます（メモはそのまま残ります）。");
inline const QString SaveToFile = QStringLiteral("ファイルに保存して終了");
inline const QString SaveToFileTitle = QStringLiteral("書き込めなかったメモの保存先");
inline const QString SaveToFileName = QStringLiteral("tavelor-memos.txt");
inline const QString RemovedMemo = QStringLiteral("（メモを消した変更）");
inline QString SaveToFileFailed(const QString& error) {
    return QStringLiteral("メモをファイルに保存できませんでした。別の保存先を選んでください:\n%1")
        .arg(error);
}
// On the error output, for a signal to end that comes while the question
// waits for the user about memos that only memory holds.
inline const QString SignalWaitsForTheQuestion = QStringLiteral(
    "終了の合図を受けましたが、書き込めなかったメモの扱いを画面で尋ねているため、答えを待ちます。");
// The most memos the question lists by name.
inline constexpr int MemosListed = 10;
} // namespace write_back_text

// The message of that question: the files' errors, then the memos that only
// memory holds (when there are any), then the choices.
QString WriteBackFailureMessage(const WriteBackOutcome& outcome);

} // namespace tavelor

// tavelor-tool writeback DATA [--memo TEXT] [--edits N]: the write-back of
// the memos that the program runs when it ends, on the data folder DATA.
//
// As the program's start: the folder lock is taken, a killed writer's
// leftovers removed, the caches read at start loaded, the memo steps run
// (DataFolderStart.h; a replay prints "replayed <n> memos") and the views of
// the start built. With --memo, TEXT ("\n" a line break) becomes the first
// memo of each of the three tables (Dat field 48 of row 1, Hok field 36 of
// row 1, SDat field 8 of row 1), in memory only. With --edits N, N memo
// changes are committed as a memo editor commits them, each through the
// memo journal: change k (from 1) goes to the memo field of MemoFiles()
// entry (k - 1) mod 4, row k + 1 (distinct rows; counted round within the
// table's rows), with the text "<TEXT or edit>-<k>". Then the three tables
// are marked as changed and written back as at the end of the program, and
// the journal ends. Prints
//   loaded in <integer> ms
//   committed <k>                 (--edits: once change k is on the disk)
//   writing <file name>           (per cache, in write order: before it is
//   <file name> written            written and after)
//   written in <integer> ms
// and fails, naming the file on stderr, when a cache could not be written
// or a change could not be journaled. As the start, it first deals with a
// memo cache that no fingerprint describes: one that is not what the
// program last wrote is refused with the start's words (nothing is written
// until the start has asked), one proven whole gets its fingerprint (one in
// another form is written again, the file as found kept as .damaged), and
// one that nothing could prove (no fingerprint, no export files) is written
// without a fingerprint, which stderr says. Every line but the last is flushed at
// once, so that a caller can time the writing or kill it at a known point.

#include "DataFolderStart.h"
#include "ToolCommands.h"

#include "corpus/StartViews.h"
#include "main/WriteBack.h"
#include "store/CacheFiles.h"
#include "store/MemoTransfer.h"
#include "store/StartupMessages.h"
#include "store/Store.h"
#include "viewer/MemoEditing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace tavelor::tool {

namespace {

const char* const kUsage = "writeback DATA [--memo TEXT] [--edits N]";
const QString kCommand = QStringLiteral("writeback");

int usageError(const QString& message) {
    return Fail(
        QStringLiteral("writeback: %1\nusage: %2").arg(message, QString::fromLatin1(kUsage)), 2);
}

// Commits the edits through a memo editor's store step: each is in the
// journal when "committed <k>" is printed.
int commitEdits(int count, const QString& prefix) {
    CorpusStore& s = Store();
    for (int k = 1; k <= count; ++k) {
        const MemoFileDef& def = MemoFiles()[static_cast<size_t>((k - 1) % 4)];
        const qint32 rows = s.itemCount(def.table);
        if (rows < 1)
            return Fail(QStringLiteral("writeback: no rows to edit in %1")
                            .arg(QString::fromUtf16(Def(def.table).stem)));
        const qint32 row = 1 + k % rows;
        MemoEditing editing(def.table, {{1, def.memoField}}, [] {});
        editing.open(s, 1, row);
        const QString text = prefix + QLatin1Char('-') + QString::number(k);
        editing.save(s, text);
        if (!editing.journalError().isEmpty())
            return Fail(QStringLiteral("writeback: %1").arg(editing.journalError()));
        Out(QStringLiteral("committed %1").arg(k));
        std::fflush(stdout);
    }
    return 0;
}

// As the start does with the memo caches just loaded: one that is not what
// the program last wrote is refused with the start's words (the start asks
// about it); one proven whole gets its fingerprint, and one in another form
// is written again in the program's form, the file as found kept, and said.
// Returns how many were refused.
int TellMemoCacheFindingsBeforeWriting() {
    CorpusStore& s = Store();
    int refused = 0;
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat}) {
        const CorpusStore::MemoCacheFinding& found = s.MemoCacheFindings[static_cast<size_t>(id)];
        if (found.differs()) {
            Fail(QStringLiteral("writeback: %1%2")
                     .arg(msg::memoCacheDiffersFinding(DifferingCacheOf(id)),
                          msg::kNothingWrittenUntilStarted));
            ++refused;
        }
    }
    if (refused > 0)
        return refused;
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat}) {
        const CorpusStore::MemoCacheFinding found = s.MemoCacheFindings[static_cast<size_t>(id)];
        if (found.kind != CorpusStore::MemoCacheFinding::Proven)
            continue;
        QString reason, copy;
        if (!AdoptProvenMemoCache(id, &copy, &reason))
            Fail(QStringLiteral("writeback: %1").arg(msg::memoCacheNotRecorded(reason)), 0);
        else if (!found.ownForm)
            Fail(QStringLiteral("writeback: %1")
                     .arg(msg::memoCacheInAnotherForm(CachePath(id), found.memos, copy)),
                 0);
    }
    return 0;
}

int RunWriteBack(const QStringList& args) {
    QString dir;
    QString memo;
    bool withMemo = false;
    int edits = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--memo")) {
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("--memo needs a text"));
            memo = args[++i];
            memo.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            withMemo = true;
        } else if (arg == QLatin1String("--edits")) {
            bool ok = false;
            edits = i + 1 < args.size() ? args[++i].toInt(&ok) : 0;
            if (!ok || edits < 0)
                return usageError(QStringLiteral("--edits needs a count"));
        } else if (arg.startsWith(QLatin1String("--")) || !dir.isEmpty()) {
            return usageError(QStringLiteral("unexpected argument: %1").arg(arg));
        } else {
            dir = arg;
        }
    }
    if (dir.isEmpty())
        return usageError(QStringLiteral("no data folder given"));
    if (!QDir(dir).exists())
        return Fail(QStringLiteral("writeback: no such folder: %1").arg(dir));

    if (const int code = ClaimDataFolderForTool(kCommand, dir))
        return code;
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!LoadStartGroups(dir, &error))
        return Fail(error);
    // A memo cache the start would ask about is left for the start: nothing
    // is written until the user has answered there.
    if (TellMemoCacheFindingsBeforeWriting() != 0)
        return 1;
    if (const int code = RunMemoStepsForTool(kCommand))
        return code;
    BuildStartViews();
    CorpusStore& s = Store();
    if (withMemo) {
        s.Dat.set(48, 1, memo);
        s.Hok.set(36, 1, memo);
        s.SDat.set(8, 1, memo);
    }
    Out(QStringLiteral("loaded in %1 ms").arg(timer.elapsed()));
    std::fflush(stdout);
    if (edits > 0)
        NoteMemoChangesJournaled(s.DataPath);
    if (const int code = commitEdits(edits, withMemo ? memo : QStringLiteral("edit")))
        return code;
    s.DatMemoDirty = 1;
    s.HokMemoDirty = 1;
    s.SDatMemoDirty = 1;

    timer.restart();
    QStringList errors;
    // Each file is told before and after it is written, at once.
    const CacheWriter writer = [](TableId id, QString* error) {
        const QString name = QFileInfo(CachePath(id)).fileName();
        Out(QStringLiteral("writing %1").arg(name));
        std::fflush(stdout);
        const bool unproven = Store().MemoCacheFindings[static_cast<size_t>(id)].kind ==
                              CorpusStore::MemoCacheFinding::Unproven;
        const bool ok = WriteCache(id, error);
        if (ok) {
            Out(QStringLiteral("%1 written").arg(name));
            std::fflush(stdout);
            if (unproven)
                Fail(QStringLiteral("writeback: %1")
                         .arg(msg::memoCacheWrittenUnproven(CachePath(id))),
                     0);
        }
        return ok;
    };
    const WriteBackRun run = tavelor::RunWriteBack(
        [&errors](const WriteBackOutcome& outcome) {
            errors = outcome.errors;
            return WriteBackChoice::QuitAnyway;
        },
        writer);
    if (!run.failed.isEmpty())
        return Fail(
            QStringLiteral("writeback: %1").arg(errors.join(QStringLiteral("\nwriteback: "))));
    Out(QStringLiteral("written in %1 ms").arg(timer.elapsed()));
    return 0;
}

Registration reg("writeback", kUsage, &RunWriteBack);

} // namespace

} // namespace tavelor::tool

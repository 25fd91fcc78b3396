/*
 * Claims a data folder, runs the memo steps on the loaded store and reports what the load found
 * out about the memo caches. The memos subcommand shows the order: claim, load, ask for the
 * findings, then run the memo steps only if the count is 0. The last two work on the shared
 * Store(), so they need a finished load.
 */
#include "DataFolderStart.h"

#include "ToolCommands.h"

#include "store/CacheFiles.h"
#include "store/DataFolder.h"
#include "store/Loader.h"
#include "store/MemoTransfer.h"
#include "store/StartupMessages.h"
#include "store/StoreMessages.h"
#include "store/Store.h"

#include <QDir>
#include <cstdio>

namespace tavelor::tool {

int ClaimDataFolderForTool(const QString& command, const QString& dir) {
    QString holder;
    DataFolderLockProblem problem;
    switch (ClaimDataFolder(dir, &holder, &problem)) {
    case DataFolderClaim::Elsewhere:
        return Fail(QStringLiteral("%1: the data folder is in use by %2: %3")
                        .arg(command, holder, QDir(dir).absolutePath()));
    case DataFolderClaim::Unusable:
        return Fail(QStringLiteral("%1: the data folder's lock file cannot be used (%2); remove it "
                                   "once no program uses the folder: %3")
                        .arg(command, problem.reason, problem.lockFile));
    case DataFolderClaim::Ours: {
        // Only a folder that is this process's own: a writer's unfinished
        // file of another program's folder may still be written.
        const QStringList removed = RemoveDataFolderLeftovers(dir);
        // A notice, not an error: the result of Fail is dropped and the claim still ends with 0.
        if (!removed.isEmpty())
            Fail(QStringLiteral("%1: %2").arg(command, msg::unfinishedWritesRemoved(
                                                           QDir(dir).absolutePath(), removed)),
                 0);
        break;
    }
    // Goes on without a lock and removes nothing; the caller gets 0, as for Ours.
    case DataFolderClaim::NoLock:
        break;
    }
    return 0;
}

int RunMemoStepsForTool(const QString& command) {
    CorpusStore& s = Store();
    if (MemoRestorePending(s.DataPath))
        s.MemoRestore = 1;
    LoaderServices services;
    services.message = [&command](const QString& text, MessageKind) {
        Fail(QStringLiteral("%1: %2").arg(command, text), 0);
    };
    StartMemoSteps steps;
    QString reason;
    if (!RunStartMemoSteps(services, steps, reason))
        return Fail(QStringLiteral("%1: %2").arg(command, reason));
    // A journal that changed no text still prints "replayed 0 memos".
    if (steps.journal.present) {
        Out(QStringLiteral("replayed %1 memos").arg(steps.journal.changed));
        // Redirected stdout is buffered, so without the flush later stderr text could come out
        // before this line.
        std::fflush(stdout);
    }
    return 0;
}

int TellMemoCacheFindings(const QString& command) {
    const CorpusStore& s = Store();
    int asked = 0;
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat}) {
        const CorpusStore::MemoCacheFinding& found = s.MemoCacheFindings[static_cast<size_t>(id)];
        if (found.kind != CorpusStore::MemoCacheFinding::Proven)
            continue;
        // A differing cache is counted and its form is not looked at, so a table gives one message
        // at most. With Dat differing and Hok only in another form, two messages go out and 1 is
        // returned.
        if (found.differs()) {
            Fail(QStringLiteral("%1: %2").arg(
                     command,
                     msg::memoCacheDiffersFinding(DifferingCacheOf(id))),
                 0);
            ++asked;
        } else if (!found.ownForm) {
            Fail(QStringLiteral("%1: %2").arg(
                     command, msg::memoCacheInAnotherFormFinding(CachePath(id), found.memos)),
                 0);
        }
    }
    return asked;
}

} // namespace tavelor::tool

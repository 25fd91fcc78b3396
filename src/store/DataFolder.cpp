#include "store/DataFolder.h"

#include "platform/DurableFiles.h"
#include "platform/InstanceLock.h"
#include "store/ExportFiles.h"
#include "store/MemoJournal.h"
#include "store/MemoTransfer.h"
#include "store/RegInit.h"
#include "store/StagedFiles.h"
#include "store/Tables.h"
#include "store/Version.h"

#include <QDir>
#include <QFile>


namespace tavelor {

QStringList DataFolderOwnFiles() {
    QStringList names;
    for (const TableDef& def : TableDefs()) {
        const QString stem = QString::fromUtf16(def.stem);
        names << stem + QStringLiteral(".dax") << stem + QStringLiteral(".dat");
    }
    for (const MemoFileDef& def : MemoFiles())
        names << QString::fromUtf16(def.name);
    names << MemoPendingMarkerName() << MemoOrphansFileName() << MemoJournalName()
          << VersionFileName() << BookmarkFileName();
    return names;
}

QStringList RemoveDataFolderLeftovers(const QString& folder) {
    // A cache build killed while it replaced the caches: the old ones back.
    FinishInterruptedCommit(folder);
    return RemoveWriterLeftovers(folder, DataFolderOwnFiles());
}

DataFolderClaim ClaimDataFolder(const QString& folder, QString* holder) {
    const FolderLockAttempt attempt = AcquireFolderLock(folder);
    switch (attempt.result) {
    case FolderLockAttempt::Result::Taken:
        return DataFolderClaim::Ours;
    case FolderLockAttempt::Result::Held:
        if (holder)
            *holder = attempt.holder.isEmpty() ? QStringLiteral("不明") : attempt.holder;
        return DataFolderClaim::Elsewhere;
    case FolderLockAttempt::Result::Unavailable:
        break;
    }
    return DataFolderClaim::NoLock;
}

void RemoveCreatedDataFolder(const QString& folder) {
    ReleaseFolderLock(folder);
    QFile::remove(QDir(folder).filePath(FolderLockName()));
    QDir().rmdir(folder); // only when nothing else is in it
}

} // namespace tavelor

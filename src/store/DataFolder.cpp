#include "store/DataFolder.h"

#include "platform/DurableFiles.h"
#include "platform/InstanceLock.h"
#include "store/CacheFiles.h"
#include "store/CacheFingerprint.h"
#include "store/ExportFiles.h"
#include "store/MemoJournal.h"
#include "store/MemoTransfer.h"
#include "store/RegInit.h"
#include "store/StagedFiles.h"
#include "store/Tables.h"
#include "store/Version.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace tavelor {

QStringList DataFolderOwnFiles() {
    QStringList names;
    for (const TableDef& def : TableDefs()) {
        const QString stem = QString::fromUtf16(def.stem);
        names << stem + QStringLiteral(".dax") << stem + QStringLiteral(".dat");
        if (HasFingerprint(def.id))
            names << FingerprintFileName(def.id);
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
    // Also what a start killed while it kept a file as found left: the
    // temporary file of the unfinished "<name>.damaged" (or "-2", "-3"...)
    // of one of the folder's own files (the file itself is still there as it
    // was).
    const QStringList names = DataFolderOwnFiles();
    static const QRegularExpression damagedCopy(QStringLiteral("^(.+)\\.damaged(-[0-9]+)?$"));
    return RemoveWriterLeftovers(folder, [&](const QString& stem) {
        if (names.contains(stem))
            return true;
        const QRegularExpressionMatch m = damagedCopy.match(stem);
        return m.hasMatch() && names.contains(m.captured(1));
    });
}

DataFolderClaim ClaimDataFolder(const QString& folder, QString* holder,
                                DataFolderLockProblem* problem) {
    const FolderLockAttempt attempt = AcquireFolderLock(folder);
    switch (attempt.result) {
    case FolderLockAttempt::Result::Taken:
        return DataFolderClaim::Ours;
    case FolderLockAttempt::Result::Held:
        if (holder)
            *holder = attempt.holder.isEmpty() ? QStringLiteral("不明") : attempt.holder;
        return DataFolderClaim::Elsewhere;
    case FolderLockAttempt::Result::Unusable:
        if (problem)
            *problem = {attempt.path, attempt.reason};
        return DataFolderClaim::Unusable;
    case FolderLockAttempt::Result::Unavailable:
        break;
    }
    return DataFolderClaim::NoLock;
}

bool CountDataFolderMemos(const QString& folder, int* memos, QString* error) {
    CorpusStore& s = Store();
    *memos = 0;
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat}) {
        s.table(id).clear();
        s.itemCount(id) = 0;
        CacheSalvage salvage;
        if (!SalvageCache(id, salvage, error))
            return false;
        // Memos may stand past the damage, where no count can reach.
        if (salvage.damaged) {
            if (error)
                *error = salvage.damage;
            return false;
        }
    }
    MemoJournalReplay journal = ApplyMemoJournal(folder);
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat})
        *memos += MemosInTable(s, id);
    *memos += static_cast<int>(journal.orphans.size());
    if (MemoRestorePending(folder)) {
        QList<MemoHomes> homes;
        if (!CountMemoHomes(folder, homes, error))
            return false;
        for (const MemoHomes& h : std::as_const(homes))
            *memos += h.memos;
    }
    return true;
}

void RemoveCreatedDataFolder(const QString& folder) {
    ReleaseFolderLock(folder);
    QFile::remove(QDir(folder).filePath(FolderLockName()));
    QDir().rmdir(folder); // only when nothing else is in it
}

} // namespace tavelor

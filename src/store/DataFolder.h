#pragma once
// The data folder as one program's own: the files the program writes there,
// the leftovers of a writer that was killed, and the lock that keeps a second
// program out (platform/InstanceLock.h).
//
//   switch (ClaimDataFolder(folder, &holder)) { ... }   // after the instance lock
//   RemoveDataFolderLeftovers(folder);                  // once the folder is ours

#include <QString>
#include <QStringList>

namespace tavelor {

// The names of the files the program writes into the data folder: the
// caches, the ".dat" exports, the four memo files, "memo-restore.pending",
// "memo-orphans.txt", the memo journal, "ver.dax" and "vovaz.ini".
QStringList DataFolderOwnFiles();

// Undoes a cache build's commit that was killed half way (the old caches
// back: StagedFiles.h), then removes the whole-file writer's temporary files
// (DurableFiles.h) of those files and of the copies the start keeps of
// damaged ones ("<name>.damaged", "<name>.damaged-2"...):
// "<name>.tavelor-write-XXXXXX" and "<name>.damaged.tavelor-write-XXXXXX".
// Nothing else: a user's copy beside them ("御書本文.dax.bak001",
// "memo2.dat.171226", "<name>.damaged.copy01") stays, and so does an earlier
// version's unfinished "<name>.XXXXXX", which no name tells from such a
// copy. Only for a folder whose lock this process holds (ClaimDataFolder).
// Returns the names removed.
QStringList RemoveDataFolderLeftovers(const QString& folder);

enum class DataFolderClaim {
    Ours,      // the folder lock is this process's now
    NoLock,    // there is no lock file and none can be made (no folder yet,
               // a read-only one)
    Elsewhere, // another process holds it; holder names it
    Unusable   // its file is there but cannot be locked (a folder, a link,
               // a FIFO...): no program may use the folder until it is gone
};

// Why the lock file of a folder cannot be used.
struct DataFolderLockProblem {
    QString lockFile;
    QString reason;
};

// Takes the folder lock of the data folder. holder receives, for Elsewhere,
// who holds it as the lock file says ("不明" when it says nothing yet);
// problem, for Unusable, the lock file and why.
DataFolderClaim ClaimDataFolder(const QString& folder, QString* holder = nullptr,
                                DataFolderLockProblem* problem = nullptr);

// The user's memos that a data folder holds: those of the three memo caches,
// with the memo journal applied to them, and the memos of a pending restore.
// The store's DataPath must name the folder; its memo tables are
// overwritten. False with a message naming the file when a memo cache is
// damaged, or a memo cache or memo file is there but cannot be read at all
// (then nobody can tell what it holds).
bool CountDataFolderMemos(const QString& folder, int* memos, QString* error);

// A start or build that created the data folder and stops: the folder lock
// is given back, its file removed, and the folder removed when nothing else
// is in it.
void RemoveCreatedDataFolder(const QString& folder);

} // namespace tavelor

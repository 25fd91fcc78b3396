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
// "<name>.XXXXXX" of those files (nothing else); returns the names removed.
QStringList RemoveDataFolderLeftovers(const QString& folder);

enum class DataFolderClaim {
    Ours,     // the folder lock is this process's now
    NoLock,   // no lock can be taken there (no folder yet, a read-only one)
    Elsewhere // another process holds it; holder names it
};

// Takes the folder lock of the data folder. holder receives, for Elsewhere,
// who holds it as the lock file says ("不明" when it says nothing yet).
DataFolderClaim ClaimDataFolder(const QString& folder, QString* holder = nullptr);

// A start or build that created the data folder and stops: the folder lock
// is given back, its file removed, and the folder removed when nothing else
// is in it.
void RemoveCreatedDataFolder(const QString& folder);

} // namespace tavelor

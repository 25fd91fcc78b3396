#pragma once
// One running program per data folder, by two locks:
//  - the instance lock, a file outside the data folder (in $XDG_RUNTIME_DIR,
//    else in a folder of this user's own in the temporary folder) named after
//    the data folder's absolute path: it works before the data folder exists
//    and on a read-only one, and it tells a second start of the same user in
//    the same session;
//  - the folder lock "tavelor.lock" in the data folder itself, held by flock
//    while the program (or a tool that writes the folder) runs: it holds
//    across users, sessions and, as a POSIX lock, machines sharing the folder
//    over NFS. The file names the holder (user, host, process).
// Both are flocks, which the kernel frees when the holder dies: a lock file
// that a program left behind is taken over by the next one, whatever it says
// (nothing at all when the program was killed before it wrote itself in). A lock
// file that is there but cannot be locked (a folder, a symbolic link, a
// FIFO, a file that cannot be opened) keeps every program out: going on
// without the lock would let two programs write the same memos.
// The temporary folder is every user's: there the instance lock lies in the
// folder "TavelorViewer-<user number>", which is used only when it is this
// user's own folder that no one else may enter (made so when missing), so
// that no file of another user ever counts as this user's lock.
// Where the file system cannot lock files at all, the start goes on without
// the instance lock: the folder lock still keeps a second program off the
// data folder.

#include <QString>

namespace tavelor {

// The instance lock file of a data folder: in $XDG_RUNTIME_DIR when it is
// this user's own folder that no one else may use; else in the folder of this
// user's own in the temporary folder, "<temporary folder>/TavelorViewer-<user
// number>/".
QString InstanceLockPath(const QString& dataFolder);

struct InstanceLockAttempt {
    enum class Result {
        Taken,             // held by this process from now on (or already)
        Held,              // another running process holds it
        Unavailable,       // there is no lock file and none can be made
        Unusable,          // the lock file is there but cannot be locked: reason
        NotLockable,       // the file system cannot lock it (an error other than
                           // "held"): the program goes on without it
        FolderOfOtherUser, // the name of this user's folder in the temporary
                           // folder is taken by another user's entry (path
                           // names it, owner the user)
        FolderUnusable,    // this user's entry there is no folder only this
                           // user may use (path names it, reason why)
    };
    Result result = Result::Unavailable;
    QString path;   // the lock file (the folder for the last two results)
    QString reason; // Unusable, FolderUnusable: why (no regular file, cannot be opened...)
    QString owner;  // FolderOfOtherUser: the user's name (or number)
};

// Takes the instance lock of the data folder for the rest of the process,
// without waiting, and writes this process into it. Taking it again in the
// same process succeeds.
InstanceLockAttempt AcquireInstanceLock(const QString& dataFolder);

// Gives the instance lock of the data folder back, its file removed: the
// name goes while the lock is still held, so that a start that opened the
// file meanwhile finds the name gone and takes a new file (tests that start
// the program more than once in one process).
void ReleaseInstanceLock(const QString& dataFolder);

// Tests: from now on the instance lock's flock fails with this error, as on
// a file system that cannot lock files (0: it locks again).
void FailInstanceLockForTests(int error);

// The folder lock's file name in the data folder.
QString FolderLockName();

struct FolderLockAttempt {
    enum class Result {
        Taken,       // held by this process from now on (or already)
        Held,        // another process holds it: holder names it
        Unavailable, // there is no lock file and none can be made (no
                     // folder yet, a read-only folder)
        Unusable,    // the lock file is there but cannot be locked: reason
    };
    Result result = Result::Unavailable;
    QString holder; // "user@host (process N)" as the holder wrote it
    QString path;   // the lock file
    QString reason; // Unusable: why (no regular file, cannot be opened...)
};

// Takes the folder lock of the data folder for the rest of the process,
// without waiting, and writes this process into it. Taking it again in the
// same process succeeds.
FolderLockAttempt AcquireFolderLock(const QString& dataFolder);

// Gives it back (tests; a tool before it removes a folder it created).
void ReleaseFolderLock(const QString& dataFolder);

// Gives it back and leaves the lock file as this process found it: removed
// when taking the lock created it, else with what it said before (a command
// that took the lock and then refused to touch the folder).
void GiveBackFolderLock(const QString& dataFolder);

// Who this process is, as a lock names it: "user@host (process N)".
QString FolderLockHolderText();

// The program's end, once nothing more is written into the data folder:
// every folder lock this process holds is given back (its file stays), then
// every instance lock (its file removed, as ReleaseInstanceLock does).
void ReleaseAllLocks();

} // namespace tavelor

#pragma once
// One running program per data folder. The lock is a file outside the data
// folder (in $XDG_RUNTIME_DIR, else the temporary folder), named after the
// data folder's absolute path, so that taking it writes nothing into the data
// folder, which may not exist yet. A program that died leaves a lock that the
// next one takes over (its process is gone).

#include <QString>

namespace tavelor {

// The lock file of a data folder.
QString InstanceLockPath(const QString& dataFolder);

// Takes the lock of the data folder for the rest of the process. False when
// another running process holds it. Taking it again in the same process
// succeeds.
bool AcquireInstanceLock(const QString& dataFolder);

// Gives the lock of the data folder back (tests that start the program more
// than once in one process).
void ReleaseInstanceLock(const QString& dataFolder);

} // namespace tavelor

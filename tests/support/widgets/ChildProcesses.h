#pragma once
// Watching and pacing a child process from outside (through /proc and
// signals), for the tests that start the program or this binary as a child.

#include <QString>
#include <functional>

namespace tavelor::test {

// Waits until the process has gone idle: its main thread asleep and no
// processor time added over several looks in a row. A started program is
// so once its start has ended and it waits in its event loop.
bool WaitUntilIdle(qint64 pid);

// Paces the process: stops it, then lets it run in steps of about a
// millisecond, stopped between them, until done() (asked while it is
// stopped) holds or the deadline (times the time scale) has passed; it is
// left stopped (SIGCONT lets it go on). Whatever a signal sent meanwhile
// starts, the process does step by step, and done() sees every stage that
// lasts longer than a step. False when done() never held.
bool StepUntil(qint64 pid, const std::function<bool()>& done, int timeoutMs = 30000);

// The inode of a file (0 when it is not there): a file replaced by a rename
// has a new one.
quint64 Inode(const QString& path);

} // namespace tavelor::test

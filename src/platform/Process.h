#pragma once
// Running processes and running the outside database program.

#include <QString>
#include <QStringList>
#include <functional>

namespace tavelor {

// The program names of the running processes, read from /proc: for each
// process the base name of its executable and the base name of its first
// argument (a Windows program under wine shows there, with "\" separators).
QStringList RunningProcessNames();

// Whether a process of that program name (for example "KIRI10.EXE") runs;
// names compare without regard to case.
bool IsProcessRunning(const QString& programName);

// Whether the file is a native executable (ELF, or a script with "#!") that
// may run directly.
bool IsNativeExecutable(const QString& path);

struct RunResult {
    bool started = false;
    int exitCode = -1;
    QString error;
};

// Runs the program with its arguments and waits for it to end: directly when
// it is a native executable, else through "wine". The arguments go to the
// program as a list, never through a shell. workingDir may be empty.
RunResult RunAndWait(const QString& program, const QStringList& arguments,
                     const QString& workingDir = QString(), int timeoutMs = -1);

// The same, calling whileWaiting about every pollMs milliseconds until the
// program has ended (the caller's window repaints meanwhile), with no limit
// on the time.
RunResult RunAndWait(const QString& program, const QStringList& arguments,
                     const QString& workingDir, const std::function<void()>& whileWaiting,
                     int pollMs = 50);

} // namespace tavelor

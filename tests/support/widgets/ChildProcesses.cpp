/*
 * Observes a process through /proc and paces it with signals. WaitUntilIdle compares successive
 * readings of state and processor time while this process goes on handling its own events.
 * StepUntil alternates SIGCONT and SIGSTOP and reads the state to learn when a stop has taken
 * hold. A stat file that cannot be opened counts as an ended process there, but does not count as
 * idle.
 */
#include "support/widgets/ChildProcesses.h"

#include "support/TestSupport.h"
#include "support/widgets/WindowTestSupport.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QThread>

#include <csignal>
#include <sys/stat.h>

namespace tavelor::test {

namespace {

// The fields of /proc/<pid>/stat after the name: the state first; empty
// when the process is gone.
QList<QByteArray> StatFields(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.readAll();
    // The name may itself hold spaces and brackets, so the fields are counted from the last
    // bracket: "7 (a) b) S 1" gives S and 1.
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ');
}

// Whether the process is stopped (by SIGSTOP) or has ended.
bool StoppedOrEnded(qint64 pid) {
    const QList<QByteArray> fields = StatFields(pid);
    return fields.isEmpty() || fields[0].isEmpty() || QByteArray("TtZX").contains(fields[0][0]);
}

} // namespace

bool WaitUntilIdle(qint64 pid) {
    QByteArray last;
    int quiet = 0;
    QElapsedTimer sinceLook;
    return WaitFor([&] {
        // WaitFor asks every few milliseconds; looks that close together could find equal times
        // even in a busy process.
        if (sinceLook.isValid() && sinceLook.elapsed() < 50)
            return false;
        sinceLook.start();
        // The state, ..., utime (the 12th field), stime (the 13th).
        const QList<QByteArray> fields = StatFields(pid);
        if (fields.size() < 13)
            return false;
        const QByteArray cpu = fields[11] + ' ' + fields[12];
        // The first look has nothing to compare with, so four matches take five looks, at least
        // 200 ms; a change in between starts the count again.
        quiet = fields[0] == "S" && cpu == last ? quiet + 1 : 0;
        last = cpu;
        return quiet >= 4;
    });
}

bool StepUntil(qint64 pid, const std::function<bool()>& done, int timeoutMs) {
    const auto id = static_cast<pid_t>(pid);
    const qint64 deadline = Scaled(timeoutMs);
    QElapsedTimer timer;
    timer.start();
    ::kill(id, SIGSTOP);
    // kill() can return before the stop has taken effect, and done() must not be asked while the
    // process still runs.
    while (!StoppedOrEnded(pid))
        QThread::usleep(50);
    while (!done()) {
        if (timer.elapsed() > deadline)
            return false;
        ::kill(id, SIGCONT);
        QThread::usleep(1000);
        ::kill(id, SIGSTOP);
        while (!StoppedOrEnded(pid))
            QThread::usleep(50);
    }
    return true;
}

quint64 Inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

} // namespace tavelor::test

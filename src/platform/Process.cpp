/*
 * Looks up running programs by name in /proc, and starts programs and waits for them. Both
 * RunAndWait forms go through startProcess, which runs a native executable directly and hands
 * anything else to wine. They differ in the wait: one ends the program after a time limit, the
 * other polls without a limit and calls back in between.
 */
#include "platform/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace tavelor {
namespace {

// Turning the separators first lets one search serve both path styles: "C:\K3\app.exe" gives
// "app.exe".
QString baseNameOfCommand(QString cmd) {
    cmd.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = cmd.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 ? cmd.mid(slash + 1) : cmd;
}

} // namespace

// A process can add up to three names, because each source has gaps: the exe link may be
// unreadable and names the loader for a program run by an interpreter, and the kernel cuts comm to
// 15 characters.
QStringList RunningProcessNames() {
    QStringList names;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString base = QStringLiteral("/proc/") + entry;
        const QString exe = QFileInfo(base + QStringLiteral("/exe")).symLinkTarget();
        if (!exe.isEmpty())
            names.append(baseNameOfCommand(exe));
        QFile cmdline(base + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly)) {
            const QByteArray raw = cmdline.read(4096);
            // Arguments in cmdline are separated by NUL, so the program is what precedes the first
            // one; kernel threads have an empty cmdline.
            const QByteArray first = raw.left(raw.indexOf('\0') >= 0 ? raw.indexOf('\0') : raw.size());
            if (!first.isEmpty())
                names.append(baseNameOfCommand(QString::fromLocal8Bit(first)));
        }
        QFile comm(base + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly)) {
            const QString c = QString::fromLocal8Bit(comm.readAll()).trimmed();
            if (!c.isEmpty())
                names.append(c);
        }
    }
    names.removeDuplicates();
    return names;
}

bool IsProcessRunning(const QString& programName) {
    const QStringList names = RunningProcessNames();
    for (const QString& n : names) {
        if (n.compare(programName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool IsNativeExecutable(const QString& path) {
    QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    // The literal is split because "\x7fE" would read the E as another hex digit.
    return head.startsWith("\x7f" "ELF") || head.startsWith("#!");
}

namespace {

void startProcess(QProcess& process, const QString& program, const QStringList& arguments,
                  const QString& workingDir) {
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    if (IsNativeExecutable(program)) {
        process.setProgram(program);
        process.setArguments(arguments);
    } else {
        // The program becomes wine's first argument, ahead of its own. A path that is missing or
        // not executable also ends up here.
        process.setProgram(QStringLiteral("wine"));
        process.setArguments(QStringList{program} + arguments);
    }
    process.start();
}

void finish(QProcess& process, RunResult& result) {
    // A crashed program has no meaningful exit code, so it gives -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

RunResult RunAndWait(const QString& program, const QStringList& arguments,
                     const QString& workingDir, int timeoutMs) {
    RunResult result;
    QProcess process;
    startProcess(process, program, arguments, workingDir);
    if (!process.waitForStarted()) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        // The second wait lets the killed process be collected before the QProcess is destroyed.
        // The result then has started true and an error text, and its exitCode is left untouched.
        process.kill();
        process.waitForFinished();
        result.error = process.errorString();
        return result;
    }
    finish(process, result);
    return result;
}

RunResult RunAndWait(const QString& program, const QStringList& arguments,
                     const QString& workingDir, const std::function<void()>& whileWaiting,
                     int pollMs) {
    RunResult result;
    QProcess process;
    startProcess(process, program, arguments, workingDir);
    if (!process.waitForStarted()) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    // waitForFinished returns false on a timeout but also when nothing runs any more, so the state
    // is checked first. The callback runs on this thread, and a slow one delays noticing the end.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(pollMs)) {
        if (whileWaiting)
            whileWaiting();
    }
    finish(process, result);
    return result;
}

} // namespace tavelor

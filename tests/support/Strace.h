#pragma once
// Runs a program under strace, for the tests that kill a writer at each of
// its calls of a kind (strace -e inject=<call>:signal=KILL:when=<n>) and
// then look at what it left.

#include "support/TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace tavelor::test {

// strace, or empty when it is not installed.
inline QString StracePath() {
    for (const char* p : {"/usr/bin/strace", "/bin/strace"}) {
        if (QFileInfo(QString::fromLatin1(p)).isExecutable())
            return QString::fromLatin1(p);
    }
    return QString();
}

// The arguments of strace for a program: traced (its calls of the kinds
// listed in trace, one a line, written to traceFile), or killed at the
// when-th call of kill (children and threads followed).
inline QStringList StraceArguments(const QString& traceFile, const QString& trace,
                                   const QString& kill, int when) {
    QStringList args{QStringLiteral("-f"), QStringLiteral("-qq")};
    if (kill.isEmpty())
        args << QStringLiteral("-o") << traceFile << QStringLiteral("-e")
             << (QStringLiteral("trace=") + trace);
    else
        args << QStringLiteral("-o") << QStringLiteral("/dev/null") << QStringLiteral("-e")
             << (QStringLiteral("trace=") + kill) << QStringLiteral("-e")
             << QStringLiteral("inject=%1:signal=KILL:when=%2").arg(kill).arg(when);
    // The leak checker of a sanitizer build cannot run in a traced process
    // (it stops the threads with ptrace itself): it is off there.
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    args << QStringLiteral("-E")
         << (QStringLiteral("ASAN_OPTIONS=") + asan + (asan.isEmpty() ? QString() : QStringLiteral(":")) +
             QStringLiteral("detect_leaks=0"));
    return args;
}

// How many calls of a kind a trace written by strace holds.
inline int CountTracedCalls(const QString& trace, const QString& call) {
    const QRegularExpression at(QStringLiteral("^(\\d+ +)?") + call + QStringLiteral("\\("),
                                QRegularExpression::MultilineOption);
    return static_cast<int>(trace.count(at));
}

} // namespace tavelor::test

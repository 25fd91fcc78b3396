#pragma once
// The kill tests' child: a test of this binary run under strace, which
// traces the calls that change the data folder and kills the child at one
// of them (support/Strace.h).

#include "support/Strace.h"
#include "tools/ToolRun.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace tavelor::test {

// The calls at which the kill tests kill their child.
inline const QString kKilledCalls = QStringLiteral("rename,renameat,renameat2,unlink,unlinkat");

// This binary's test `test` (suite.name) in a child under strace, which
// traces kKilledCalls into traceFile and kills the child (SIGKILL) at the
// `when`th call of `kill` (none when it is empty). The child finds the data
// folder `data` in the variable `childData`; its temporary folders (left by
// a kill) stay in `temp`.
inline ToolRun RunTracedChild(const char* childData, const QString& data, const QString& test,
                              const QString& traceFile, const QString& temp, const QString& kill,
                              int when) {
    EXPECT_TRUE(QDir().mkpath(temp));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(childData), data);
    env.insert(QStringLiteral("TMPDIR"), temp);
    QStringList args = StraceArguments(traceFile, kKilledCalls, kill, when);
    args << QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()
         << QStringLiteral("--gtest_filter=") + test;
    return RunProgram(StracePath(), args, env);
}

} // namespace tavelor::test

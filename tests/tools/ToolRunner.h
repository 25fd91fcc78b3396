#pragma once
// Runs tavelor-tool (built beside the tests) and collects what it printed.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace tavelor::test {

struct ToolResult {
    int exitCode = -1;
    QStringList out; // stdout, one entry per non-empty line
    QString err;
};

inline ToolResult RunTool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TAVELOR_TOOL_PATH), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    ToolResult r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out =
        QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace tavelor::test

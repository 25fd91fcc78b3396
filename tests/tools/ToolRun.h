#pragma once
// Runs the built tavelor-tool, as a reviewer would, for the tool tests
// (core_tests knows its path as TAVELOR_TOOL_PATH).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace tavelor::test {

struct ToolRun {
    int exitCode = -1; // -1 when the tool did not end normally
    QString out;       // stdout, UTF-8
    QString err;       // stderr, UTF-8
    // The non-empty lines of out.
    QStringList lines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

inline ToolRun RunTool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TAVELOR_TOOL_PATH), args);
    EXPECT_TRUE(p.waitForFinished(120000)) << args.join(QLatin1Char(' ')).toStdString();
    ToolRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace tavelor::test

#pragma once
// Runs the built tavelor-tool, as a reviewer would, for the tool tests
// (core_tests knows its path as TAVELOR_TOOL_PATH).

#include "support/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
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

// Runs a program (a script, or the tool under another one) the same way, in
// the environment given (default: this process's).
inline ToolRun RunProgram(const QString& program, const QStringList& args,
                          const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(Scaled(120000))) << args.join(QLatin1Char(' ')).toStdString();
    ToolRun r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline ToolRun RunTool(const QStringList& args) {
    return RunProgram(QStringLiteral(TAVELOR_TOOL_PATH), args);
}

// The lines of a search's output before its last, which must read "<n> hits
// in <ms> ms"; n goes to hits (-1 when the last line is missing or other).
inline QStringList LinesBeforeHitCount(const ToolRun& r, int* hits) {
    QStringList lines = r.lines();
    *hits = -1;
    if (lines.isEmpty()) {
        ADD_FAILURE() << "no output";
        return lines;
    }
    const QString last = lines.takeLast();
    static const QRegularExpression summary(QStringLiteral("^(\\d+) hits in \\d+ ms$"));
    const QRegularExpressionMatch m = summary.match(last);
    EXPECT_TRUE(m.hasMatch()) << last.toStdString();
    if (m.hasMatch())
        *hits = m.captured(1).toInt();
    return lines;
}

} // namespace tavelor::test

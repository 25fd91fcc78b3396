// tavelor-tool writeback: the write-back of the program's end from the
// command line, its output, and a child killed in the middle of it (each
// cache is then the old file or the new one, never a broken one). The long
// run of the kill test on a full-size corpus is tests/tools/writeback_kill.sh.

#include "store/CacheFiles.h"
#include "store/Store.h"
#include "support/TestSupport.h"
#include "tools/ToolRun.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

const QStringList kFiles = {QStringLiteral("御書本文.dax"), QStringLiteral("法華経.dax"),
                            QStringLiteral("史料本文.dax")};

class WriteBackTool : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new ScratchDir;
        const ToolRun gen = RunTool({QStringLiteral("gen"), dir->path(), QStringLiteral("--scale"),
                                     QStringLiteral("0.05")});
        ASSERT_EQ(gen.exitCode, 0) << gen.err.toStdString();
    }
    static void TearDownTestSuite() { delete dir; }

    static QString path(const QString& file) { return dir->file(file); }
    static QMap<QString, QByteArray> caches() {
        QMap<QString, QByteArray> bytes;
        for (const QString& f : kFiles)
            bytes[f] = ReadBytes(path(f));
        return bytes;
    }
    static ToolRun writeBack(const QString& memo) {
        return RunTool({QStringLiteral("writeback"), dir->path(), QStringLiteral("--memo"), memo});
    }

    static ScratchDir* dir;
};

ScratchDir* WriteBackTool::dir = nullptr;

TEST_F(WriteBackTool, WritesTheThreeCachesWithTheMemo) {
    const ToolRun run = writeBack(QStringLiteral("甲\\n乙"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.lines();
    ASSERT_EQ(lines.size(), 8) << run.out.toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^loaded in \\d+ ms$")).match(lines[0]).hasMatch());
    EXPECT_EQ(lines.mid(1, 6),
              (QStringList{
                  QStringLiteral("writing 御書本文.dax"), QStringLiteral("御書本文.dax written"),
                  QStringLiteral("writing 法華経.dax"), QStringLiteral("法華経.dax written"),
                  QStringLiteral("writing 史料本文.dax"), QStringLiteral("史料本文.dax written")}));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^written in \\d+ ms$")).match(lines[7]).hasMatch());

    ResetStore();
    Store().DataPath = dir->path() + QLatin1Char('/');
    for (int group : {0, 2, 6}) {
        QString error;
        ASSERT_TRUE(ReadData(group, &error)) << error.toStdString();
    }
    const QString stored = QStringLiteral("甲／乙");
    EXPECT_EQ(Store().Dat(48, 1), stored);
    EXPECT_EQ(Store().Hok(36, 1), stored);
    EXPECT_EQ(Store().SDat(8, 1), stored);
    ResetStore();
}

TEST_F(WriteBackTool, NamesWhatIsWrong) {
    const ToolRun missing =
        RunTool({QStringLiteral("writeback"), dir->file(QStringLiteral("none"))});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.err.contains(dir->file(QStringLiteral("none"))));
    const ToolRun usage =
        RunTool({QStringLiteral("writeback"), dir->path(), QStringLiteral("--x")});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(usage.err.contains(QStringLiteral("--x")));
}

TEST_F(WriteBackTool, AChildKilledWhileWritingLeavesTheOldOrTheNewFile) {
    // The caches as a run with memo A and with memo B leaves them.
    ASSERT_EQ(writeBack(QStringLiteral("A")).exitCode, 0);
    const QMap<QString, QByteArray> a = caches();
    ASSERT_EQ(writeBack(QStringLiteral("B")).exitCode, 0);
    const QMap<QString, QByteArray> b = caches();
    for (const QString& f : kFiles)
        ASSERT_NE(a[f], b[f]) << f.toStdString();
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(writeBack(QStringLiteral("A")).exitCode, 0);
    const qint64 runMs = std::max<qint64>(timer.elapsed(), 20);
    ASSERT_EQ(caches(), a) << "the same memos give the same files";

    QRandomGenerator random(20240613);
    for (int i = 0; i < 6; ++i) {
        const bool toB = i % 2 == 0;
        QProcess child;
        child.start(QStringLiteral(TAVELOR_TOOL_PATH),
                    {QStringLiteral("writeback"), dir->path(), QStringLiteral("--memo"),
                     toB ? QStringLiteral("B") : QStringLiteral("A")});
        ASSERT_TRUE(child.waitForStarted());
        // Killed at a random point of the writing.
        while (!child.readAllStandardOutput().contains("writing") &&
               child.state() == QProcess::Running)
            child.waitForReadyRead(100);
        QThread::msleep(random.bounded(static_cast<quint32>(runMs)));
        child.kill();
        child.waitForFinished(10000);

        const QMap<QString, QByteArray> now = caches();
        for (const QString& f : kFiles)
            EXPECT_TRUE(now[f] == a[f] || now[f] == b[f]) << f.toStdString() << " run " << i;
        // The next run starts from a known state.
        ASSERT_EQ(writeBack(toB ? QStringLiteral("B") : QStringLiteral("A")).exitCode, 0);
        ASSERT_EQ(caches(), toB ? b : a);
    }
}

} // namespace

/*
 * Checks how the program finds its folders from environment variables, how it turns Windows paths
 * into local ones, and how it starts and looks up other programs. The path tests set variables
 * through EnvVar objects and compare whole path strings. The process tests use a small shell
 * script, a file with an EXE's first bytes and the running test program itself, so no Windows
 * program is needed.
 */
#include "platform/Paths.h"
#include "platform/Process.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tavelor;
using tavelor::test::EnvVar;
using tavelor::test::ReadBytes;
using tavelor::test::ScratchDir;
using tavelor::test::WriteBytes;

TEST(Paths, DriveCRootFollowsTheEnvironment) {
    {
        EnvVar drive("TAVELOR_DRIVE_C", "/x/drive/");
        EXPECT_EQ(DriveCRoot(), QStringLiteral("/x/drive"));
    }
    {
        // An empty value counts as not set, so the search falls through: TAVELOR_DRIVE_C itself,
        // then drive_c under WINEPREFIX, then .wine/drive_c in the home folder.
        EnvVar drive("TAVELOR_DRIVE_C", QByteArray());
        EnvVar prefix("WINEPREFIX", "/p/wine");
        EXPECT_EQ(DriveCRoot(), QStringLiteral("/p/wine/drive_c"));
    }
    {
        EnvVar drive("TAVELOR_DRIVE_C", QByteArray());
        EnvVar prefix("WINEPREFIX", QByteArray());
        EXPECT_EQ(DriveCRoot(), QDir::homePath() + QStringLiteral("/.wine/drive_c"));
    }
}

TEST(Paths, WindowsPathsMapUnderTheRootWithoutRegardToCase) {
    ScratchDir dir;
    EnvVar drive("TAVELOR_DRIVE_C", dir.path().toUtf8());
    QDir(dir.path()).mkpath(QStringLiteral("k3/DATA"));
    WriteBytes(dir.file(QStringLiteral("k3/DATA/御書資料.tbl")), "x");
    struct Case {
        const char* windows;
        const char* local; // under the root
    };
    // Parts are matched one at a time: for the missing K3.cmd, the folders still take their
    // spelling on disk, k3/DATA, and only the last part stays as given. A closing backslash is
    // dropped.
    const Case cases[] = {
        {"C:\\K3\\Data\\御書資料.TBL", "/k3/DATA/御書資料.tbl"},
        {"c:\\k3\\data\\", "/k3/DATA"},
        {"C:\\K3\\Data\\K3.cmd", "/k3/DATA/K3.cmd"}, // missing: kept as written
        {"C:\\Program Files (x86)\\K3\\KIRI10.EXE", "/Program Files (x86)/K3/KIRI10.EXE"},
        {"C:\\..\\..\\etc\\passwd", "/etc/passwd"}, // never climbs out of the root
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapWindowsPath(QString::fromUtf8(c.windows)), dir.path() + QString::fromUtf8(c.local))
            << c.windows;
    // Without a drive letter only the separators change, and the path is not put under the root.
    EXPECT_EQ(MapWindowsPath(QStringLiteral("a\\b")), QStringLiteral("a/b"));
}

TEST(Paths, DataFolderAndTestMode) {
    {
        EnvVar data("TAVELOR_DATA_DIR", "/tmp/corpus");
        // The result ends in a slash even though the variable does not.
        EXPECT_EQ(DataFolder(), QStringLiteral("/tmp/corpus/"));
    }
    {
        EnvVar mode("TAVELOR_TEST_MODE", "1");
        EXPECT_TRUE(TestModeFromEnvironment());
    }
    {
        EnvVar mode("TAVELOR_TEST_MODE", "0");
        EXPECT_FALSE(TestModeFromEnvironment());
    }
}

TEST(Process, RunsANativeProgramWithItsArgumentsUnchanged) {
    ScratchDir dir;
    const QString script = dir.file(QStringLiteral("stand-in.sh"));
    const QString out = dir.file(QStringLiteral("args.txt"));
    // The script writes each argument on its own line; "$@" in quotes keeps one with blanks whole.
    // The exit code 3 shows that a program ending with an error still counts as started.
    WriteBytes(script, QByteArray("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"") +
                           out.toUtf8() + "\"\nexit 3\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(IsNativeExecutable(script));

    // If a shell took these apart, the blank would split the path, the quotes would vanish and
    // $(echo no) would be replaced, so the written lines would differ.
    const QStringList args{QStringLiteral("-R"), QStringLiteral("C:\\K3\\Data\\K3 cmd.cmd"),
                           QStringLiteral("it's \"quoted\""), QStringLiteral("$(echo no); rm -rf x")};
    const RunResult r = RunAndWait(script, args);
    ASSERT_TRUE(r.started) << r.error.toStdString();
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(QString::fromUtf8(ReadBytes(out)), args.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

TEST(Process, OnlyExecutablesOfThisSystemRunDirectly) {
    ScratchDir dir;
    const QString exe = dir.file(QStringLiteral("KIRI10.EXE"));
    WriteBytes(exe, "MZ\x90\x00");
    // The execute permission is set, so permission alone must not make a file count as native.
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(IsNativeExecutable(exe));
    EXPECT_TRUE(IsNativeExecutable(QStringLiteral("/bin/sh")));
    EXPECT_FALSE(IsNativeExecutable(dir.file(QStringLiteral("missing"))));
}

TEST(Process, ListsRunningProcessesByName) {
    // On Linux this link leads to the running test binary, a name certain to be in the process
    // list. The upper-case lookup below shows that case is ignored.
    const QString self = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    EXPECT_TRUE(IsProcessRunning(self));
    EXPECT_TRUE(IsProcessRunning(self.toUpper()));
    EXPECT_FALSE(IsProcessRunning(QStringLiteral("KIRI10.EXE-not-running")));
}

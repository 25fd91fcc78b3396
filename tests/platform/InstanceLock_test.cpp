// One running program per data folder.

#include "platform/InstanceLock.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tavelor;
using tavelor::test::EnvVar;
using tavelor::test::ReadBytes;
using tavelor::test::ScratchDir;
using tavelor::test::WriteBytes;

TEST(InstanceLock, OneLockPerDataFolderOutsideIt) {
    using Result = InstanceLockAttempt::Result;
    ScratchDir a, b, runtime;
    EnvVar runtimeDir("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString data = a.path() + QStringLiteral("/Data");
    // The same folder however it is written; another folder has its own.
    EXPECT_EQ(InstanceLockPath(data), InstanceLockPath(data + QStringLiteral("/")));
    EXPECT_EQ(InstanceLockPath(data), InstanceLockPath(a.path() + QStringLiteral("/x/../Data")));
    EXPECT_NE(InstanceLockPath(data), InstanceLockPath(b.path() + QStringLiteral("/Data")));
    EXPECT_FALSE(InstanceLockPath(data).startsWith(data));
    EXPECT_EQ(QFileInfo(InstanceLockPath(data)).path(), runtime.path());

    ASSERT_EQ(AcquireInstanceLock(data).result, Result::Taken);
    EXPECT_EQ(AcquireInstanceLock(data).result, Result::Taken); // again in this process
    EXPECT_TRUE(QFileInfo::exists(InstanceLockPath(data)));
    EXPECT_FALSE(QFileInfo::exists(data)); // nothing written into the data folder
    // Another holder is refused while the lock is held.
    QLockFile other(InstanceLockPath(data));
    EXPECT_FALSE(other.tryLock(0));
    ReleaseInstanceLock(data);
    EXPECT_FALSE(QFileInfo::exists(InstanceLockPath(data)));
    EXPECT_TRUE(other.tryLock(0));
    other.unlock();
}

// Without a runtime folder the lock lies in the temporary folder, which
// every user shares: the name carries the user's number.
TEST(InstanceLock, InTheSharedTemporaryFolderTheNameIsTheUsers) {
    ScratchDir temp;
    EnvVar runtimeDir("XDG_RUNTIME_DIR", QByteArray());
    EnvVar tempDir("TEMP", temp.path().toUtf8());
    const QString path = InstanceLockPath(QStringLiteral("/srv/Data"));
    EXPECT_EQ(QFileInfo(path).path(), temp.path());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(
        QStringLiteral("TavelorViewer-%1-").arg(::geteuid())))
        << path.toStdString();
}

// A lock file that no running program holds is taken over, whatever it
// says: a program killed between making the file and writing itself in
// leaves it empty, and a process number in it may be gone or reused.
TEST(InstanceLock, ALockFileThatNoProgramHoldsIsTakenOver) {
    using Result = InstanceLockAttempt::Result;
    ScratchDir scratch, runtime;
    EnvVar runtimeDir("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString data = scratch.path() + QStringLiteral("/Data");
    const QString path = InstanceLockPath(data);
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"garbage", QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10)},
        {"a process that is gone", "2147483647\ntavelor-viewer\n" + host + "\n"},
        {"a process that is no program of this", "1\ntavelor-viewer\n" + host + "\n"},
        {"a live process of this name that does not hold it",
         QByteArray::number(::getpid()) + "\n" +
             QFileInfo(QString::fromLocal8Bit(program_invocation_name)).fileName().toUtf8() +
             "\n" + host + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        const InstanceLockAttempt attempt = AcquireInstanceLock(data);
        EXPECT_EQ(attempt.result, Result::Taken);
        EXPECT_EQ(attempt.path, path);
        EXPECT_TRUE(ReadBytes(path).startsWith(QByteArray::number(::getpid()) + "\n"));
        ReleaseInstanceLock(data);
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// A live holder in another process keeps the lock; killed, it leaves its
// file, which the next start takes over.
TEST(InstanceLock, AnotherProcessHoldsItUntilItDies) {
    using Result = InstanceLockAttempt::Result;
    ScratchDir scratch, runtime;
    EnvVar runtimeDir("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString data = scratch.path() + QStringLiteral("/Data");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const char byte = AcquireInstanceLock(data).result == Result::Taken ? 'y' : 'n';
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &byte, 1);
        for (;;)
            ::pause();
    }
    // The child goes with the test, whatever happens in it.
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    } reaper{child};
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(byte, 'y');
    EXPECT_EQ(ReadBytes(InstanceLockPath(data)).split('\n').value(0), QByteArray::number(child));

    EXPECT_EQ(AcquireInstanceLock(data).result, Result::Held);
    EXPECT_EQ(AcquireInstanceLock(data).result, Result::Held);

    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    reaper.pid = 0;
    EXPECT_TRUE(QFileInfo::exists(InstanceLockPath(data)));
    EXPECT_EQ(AcquireInstanceLock(data).result, Result::Taken);
    ReleaseInstanceLock(data);
}

// A lock file that is there but cannot be locked, or that cannot be made,
// is told as such (the start says so; it never ends in silence).
TEST(InstanceLock, ALockFileThatCannotBeLockedOrMadeIsTold) {
    using Result = InstanceLockAttempt::Result;
    ScratchDir scratch, runtime;
    EnvVar runtimeDir("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString data = scratch.path() + QStringLiteral("/Data");
    const QString lock = InstanceLockPath(data);
    const QByteArray path = QFile::encodeName(lock);
    struct Case {
        const char* what;
        std::function<void()> make;
        QString reason;
    };
    const Case cases[] = {
        {"folder", [&] { ASSERT_TRUE(QDir().mkpath(lock)); }, QStringLiteral("フォルダーになっています")},
        {"link", [&] { ASSERT_EQ(::symlink("nowhere", path.constData()), 0); },
         QStringLiteral("シンボリックリンクになっています")},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.constData(), 0600), 0); },
         QStringLiteral("通常のファイルではありません")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(lock).removeRecursively();
        QFile::remove(lock);
        c.make();
        const InstanceLockAttempt attempt = AcquireInstanceLock(data);
        EXPECT_EQ(attempt.result, Result::Unusable);
        EXPECT_EQ(attempt.reason, c.reason);
        EXPECT_EQ(attempt.path, lock);
        EXPECT_TRUE(QFileInfo(lock).isSymLink() || QFileInfo::exists(lock)); // left alone
    }
    // A temporary folder that is not there: no file can be made.
    EnvVar noRuntime("XDG_RUNTIME_DIR", QByteArray());
    EnvVar tempDir("TEMP", scratch.file(QStringLiteral("gone")).toUtf8());
    const InstanceLockAttempt attempt = AcquireInstanceLock(data);
    EXPECT_EQ(attempt.result, Result::Unavailable);
    EXPECT_EQ(attempt.path, InstanceLockPath(data));
}

// A "tavelor.lock" that is there but cannot be locked keeps every program
// out, naming why; a lock file that a program left behind is taken over.
TEST(InstanceLock, ALockFileThatCannotBeLockedIsUnusableAndAStaleOneIsTaken) {
    using Result = FolderLockAttempt::Result;
    ScratchDir dir;
    const QString lock = dir.file(FolderLockName());
    const QByteArray path = QFile::encodeName(lock);
    struct Case {
        const char* what;
        std::function<void()> make;
        QString reason;
    };
    const Case cases[] = {
        {"folder", [&] { ASSERT_TRUE(QDir().mkpath(lock)); }, QStringLiteral("フォルダーになっています")},
        {"link to a file",
         [&] {
             WriteBytes(dir.file(QStringLiteral("target")), "x");
             ASSERT_EQ(::symlink("target", path.constData()), 0);
         },
         QStringLiteral("シンボリックリンクになっています")},
        {"dangling link", [&] { ASSERT_EQ(::symlink("nowhere", path.constData()), 0); },
         QStringLiteral("シンボリックリンクになっています")},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.constData(), 0600), 0); },
         QStringLiteral("通常のファイルではありません")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(lock).removeRecursively();
        QFile::remove(lock);
        c.make();
        const QFileInfo before(lock);
        const FolderLockAttempt attempt = AcquireFolderLock(dir.path());
        EXPECT_EQ(attempt.result, Result::Unusable);
        EXPECT_EQ(attempt.reason, c.reason);
        EXPECT_EQ(attempt.path, lock);
        // Asked again (another program), the same.
        EXPECT_EQ(AcquireFolderLock(dir.path()).result, Result::Unusable);
        EXPECT_EQ(QFileInfo(lock).isSymLink(), before.isSymLink());
        EXPECT_EQ(QFileInfo(lock).isDir(), before.isDir());
    }

    // A regular file that a program left behind (nobody holds it) is taken
    // over; given back unused, it says again what it said.
    QDir(lock).removeRecursively();
    QFile::remove(lock);
    WriteBytes(lock, "hanako@yamadera のプロセス 4242\n");
    ASSERT_EQ(AcquireFolderLock(dir.path()).result, Result::Taken);
    EXPECT_EQ(QString::fromUtf8(ReadBytes(lock)).trimmed(), FolderLockHolderText());
    GiveBackFolderLock(dir.path());
    EXPECT_EQ(ReadBytes(lock), "hanako@yamadera のプロセス 4242\n");
    // One that taking the lock created goes with it.
    QFile::remove(lock);
    ASSERT_EQ(AcquireFolderLock(dir.path()).result, Result::Taken);
    EXPECT_TRUE(QFileInfo::exists(lock));
    GiveBackFolderLock(dir.path());
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_EQ(AcquireFolderLock(dir.path()).result, Result::Taken);
    ReleaseFolderLock(dir.path());
}

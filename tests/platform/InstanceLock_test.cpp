// One running program per data folder.

#include "platform/InstanceLock.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavelor;
using tavelor::test::ReadBytes;
using tavelor::test::ScratchDir;
using tavelor::test::WriteBytes;

TEST(InstanceLock, OneLockPerDataFolderOutsideIt) {
    ScratchDir a, b;
    const QString data = a.path() + QStringLiteral("/Data");
    // The same folder however it is written; another folder has its own.
    EXPECT_EQ(InstanceLockPath(data), InstanceLockPath(data + QStringLiteral("/")));
    EXPECT_EQ(InstanceLockPath(data), InstanceLockPath(a.path() + QStringLiteral("/x/../Data")));
    EXPECT_NE(InstanceLockPath(data), InstanceLockPath(b.path() + QStringLiteral("/Data")));
    EXPECT_FALSE(InstanceLockPath(data).startsWith(data));

    ASSERT_TRUE(AcquireInstanceLock(data));
    EXPECT_TRUE(AcquireInstanceLock(data)); // again in this process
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

// One running program per data folder.

#include "platform/InstanceLock.h"
#include "support/OtherUser.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <new>
#include <sched.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace tavelor;
using tavelor::test::CanActAsOtherUser;
using tavelor::test::EnvVar;
using tavelor::test::kOtherUser;
using tavelor::test::OtherUserName;
using tavelor::test::OtherUserProcess;
using tavelor::test::ReadBytes;
using tavelor::test::ScratchDir;
using tavelor::test::WriteBytes;

namespace {

// Removes what stands under a name: a folder with what it holds, else the
// entry itself (a link is not followed).
void RemoveEntry(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode))
        QDir(path).removeRecursively();
    else
        ::unlink(QFile::encodeName(path).constData());
}

} // namespace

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
// every user shares: in a folder named with the user's number, made on the
// first start as this user's own that no one else may enter. It stays for
// the next start; the lock file goes with the lock.
TEST(InstanceLock, InTheSharedTemporaryFolderTheNameIsTheUsers) {
    ScratchDir temp;
    EnvVar runtimeDir("XDG_RUNTIME_DIR", QByteArray());
    EnvVar tempDir("TEMP", temp.path().toUtf8());
    const QString data = QStringLiteral("/srv/Data");
    const QString folder = temp.path() + QStringLiteral("/TavelorViewer-%1").arg(::geteuid());
    const QString path = InstanceLockPath(data);
    EXPECT_EQ(QFileInfo(path).path(), folder);
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("TavelorViewer-")));
    EXPECT_FALSE(QFileInfo::exists(folder));

    // Made so whatever the process's mask for new files allows.
    const mode_t mask = ::umask(0);
    const InstanceLockAttempt attempt = AcquireInstanceLock(data);
    ::umask(mask);
    ASSERT_EQ(attempt.result, InstanceLockAttempt::Result::Taken);
    EXPECT_EQ(attempt.path, path);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_TRUE(QFileInfo::exists(path));

    ReleaseInstanceLock(data);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(AcquireInstanceLock(data).result, InstanceLockAttempt::Result::Taken);
    ReleaseInstanceLock(data);
}

// What stands under the name of that folder and is this user's own, but no
// folder that only this user may use, is told: the start names it and asks
// for it to be removed. It is left as it is.
TEST(InstanceLock, ThisUsersEntryInPlaceOfItsOwnFolderThatIsNotPrivateIsTold) {
    using Result = InstanceLockAttempt::Result;
    ScratchDir temp, elsewhere;
    EnvVar runtimeDir("XDG_RUNTIME_DIR", QByteArray());
    EnvVar tempDir("TEMP", temp.path().toUtf8());
    const QString data = temp.path() + QStringLiteral("/Data");
    const QString folder = temp.path() + QStringLiteral("/TavelorViewer-%1").arg(::geteuid());
    const QByteArray path = QFile::encodeName(folder);
    const QByteArray target = QFile::encodeName(elsewhere.path());
    ASSERT_EQ(::chmod(target.constData(), 0700), 0);
    const auto folderWithMode = [&](mode_t mode) {
        return [&, mode] {
            ASSERT_EQ(::mkdir(path.constData(), 0700), 0);
            ASSERT_EQ(::chmod(path.constData(), mode), 0);
        };
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        QString reason;
    };
    const Case cases[] = {
        {"file", [&] { WriteBytes(folder, "x"); }, QStringLiteral("フォルダーではありません")},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.constData(), 0600), 0); },
         QStringLiteral("フォルダーではありません")},
        {"link to a folder of this user's",
         [&] { ASSERT_EQ(::symlink(target.constData(), path.constData()), 0); },
         QStringLiteral("シンボリックリンクになっています")},
        {"folder that others may enter", folderWithMode(0711),
         QStringLiteral("ほかのユーザーも使えるアクセス権（711）になっています")},
        {"folder that others may write in", folderWithMode(0777),
         QStringLiteral("ほかのユーザーも使えるアクセス権（777）になっています")},
        {"folder that its group may read", folderWithMode(0740),
         QStringLiteral("ほかのユーザーも使えるアクセス権（740）になっています")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveEntry(folder);
        c.make();
        struct stat before {};
        ASSERT_EQ(::lstat(path.constData(), &before), 0);
        const InstanceLockAttempt attempt = AcquireInstanceLock(data);
        EXPECT_EQ(attempt.result, Result::FolderUnusable);
        EXPECT_EQ(attempt.path, folder);
        EXPECT_EQ(attempt.reason, c.reason);
        struct stat after {};
        ASSERT_EQ(::lstat(path.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList());
    }
}

// Another user's files and folders in the temporary folder are never this
// user's lock: one under the name the lock had before it moved into a folder
// of this user's own (whoever holds it) is not looked at, and the start goes
// on; one that takes the name of that folder is told, naming the user, and
// never counts as a program that runs. Another user is the user nobody, which
// only root can act as.
TEST(InstanceLock, AnotherUsersEntriesNeverServeAsThisUsersLock) {
    using Result = InstanceLockAttempt::Result;
    if (!CanActAsOtherUser())
        GTEST_SKIP() << "acting as a second user needs root";
    ScratchDir temp;
    // Shared as the system's temporary folder is.
    ASSERT_EQ(::chmod(QFile::encodeName(temp.path()).constData(), 01777), 0);
    EnvVar runtimeDir("XDG_RUNTIME_DIR", QByteArray());
    EnvVar tempDir("TEMP", temp.path().toUtf8());
    const QString data = temp.path() + QStringLiteral("/Data");
    const QByteArray hash =
        QCryptographicHash::hash(data.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString folder = temp.path() + QStringLiteral("/TavelorViewer-%1").arg(::geteuid());
    const QString lock = folder + QStringLiteral("/TavelorViewer-") + QString::fromLatin1(hash) +
                         QStringLiteral(".lock");
    const QString oldName = temp.path() + QStringLiteral("/TavelorViewer-%1-").arg(::geteuid()) +
                            QString::fromLatin1(hash) + QStringLiteral(".lock");
    const QByteArray oldPath = QFile::encodeName(oldName);
    const QByteArray folderPath = QFile::encodeName(folder);
    const QByteArray lockPath = QFile::encodeName(lock);
    const QByteArray thisUsers = QFile::encodeName(temp.path() + QStringLiteral("/mine"));
    ASSERT_TRUE(QDir().mkpath(temp.path() + QStringLiteral("/mine")));
    ASSERT_EQ(::chmod(thisUsers.constData(), 0700), 0);
    // Made as the other user: system calls only.
    const auto heldFile = [](const QByteArray& path) {
        return [path] {
            const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        };
    };
    struct Case {
        const char* what;
        std::function<bool()> make;
        bool stay;        // the other user's process holds what it made
        bool startGoesOn; // else: the folder's name is told as taken
    };
    const Case cases[] = {
        {"a file held under the old name", heldFile(oldPath), true, true},
        {"a folder under the old name", [&] { return ::mkdir(oldPath.constData(), 0755) == 0; },
         false, true},
        {"a FIFO under the old name", [&] { return ::mkfifo(oldPath.constData(), 0644) == 0; },
         false, true},
        {"a folder in place of this user's own",
         [&] { return ::mkdir(folderPath.constData(), 0700) == 0; }, false, false},
        {"a folder open to all in its place, with a held lock file in it",
         [&] {
             return ::mkdir(folderPath.constData(), 0777) == 0 &&
                    ::chmod(folderPath.constData(), 0777) == 0 && heldFile(lockPath)();
         },
         true, false},
        {"a file in its place",
         [&] {
             const int fd = ::open(folderPath.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
             return fd >= 0 && ::close(fd) == 0;
         },
         false, false},
        {"a FIFO in its place", [&] { return ::mkfifo(folderPath.constData(), 0644) == 0; }, false,
         false},
        {"a link in its place to a folder of this user's",
         [&] { return ::symlink(thisUsers.constData(), folderPath.constData()) == 0; }, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveEntry(oldName);
        RemoveEntry(folder);
        OtherUserProcess other(c.make, c.stay);
        ASSERT_TRUE(other.ok());
        const QString made = c.startGoesOn ? oldName : folder;
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(made).constData(), &before), 0);
        ASSERT_EQ(before.st_uid, kOtherUser);

        const InstanceLockAttempt attempt = AcquireInstanceLock(data);
        if (c.startGoesOn) {
            EXPECT_EQ(attempt.result, Result::Taken);
            EXPECT_EQ(attempt.path, lock);
            ReleaseInstanceLock(data);
            EXPECT_FALSE(QFileInfo::exists(lock));
        } else {
            EXPECT_EQ(attempt.result, Result::FolderOfOtherUser);
            EXPECT_EQ(attempt.path, folder);
            EXPECT_EQ(attempt.owner, OtherUserName());
        }
        // The other user's entry is left as it was.
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(made).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, kOtherUser);
    }
}

// A runtime folder is used only when it is this user's alone, as it should
// be: one that others may write in (set to the shared temporary folder) or
// enter, or one of another user's (the variable kept from that user's
// session after a switch of user), is passed over for this user's own
// folder in the temporary folder, so that another user's file there never
// keeps the program out.
TEST(InstanceLock, ARuntimeFolderThatIsNotPrivateIsPassedOver) {
    using Result = InstanceLockAttempt::Result;
    ScratchDir temp, runtime;
    EnvVar tempDir("TEMP", temp.path().toUtf8());
    EnvVar runtimeDir("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString data = temp.path() + QStringLiteral("/Data");
    const QString name =
        QStringLiteral("TavelorViewer-") +
        QString::fromLatin1(
            QCryptographicHash::hash(data.toUtf8(), QCryptographicHash::Sha1).toHex().left(16)) +
        QStringLiteral(".lock");
    const QString own = temp.path() + QStringLiteral("/TavelorViewer-%1/").arg(::geteuid()) + name;
    const QByteArray runtimePath = QFile::encodeName(runtime.path());
    const QByteArray inRuntime = QFile::encodeName(runtime.path() + QLatin1Char('/') + name);
    struct Case {
        const char* what;
        mode_t mode;
        bool otherUsers;     // the folder is the user nobody's
        bool otherUserHolds; // the user nobody holds the lock file there
        QString lock;        // where the lock is taken
    };
    const Case cases[] = {
        {"private", 0700, false, false, QString::fromLocal8Bit(inRuntime)},
        {"shared as the temporary folder is, another user holding the lock there", 01777, false,
         true, own},
        {"another user's own, that user holding the lock there", 0700, true, true, own},
        {"open to its group", 0770, false, false, own},
        {"others may enter", 0711, false, false, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.otherUsers || c.otherUserHolds) && !CanActAsOtherUser()) {
            std::printf("skipped (acting as a second user needs root): %s\n", c.what);
            continue;
        }
        ASSERT_EQ(::chown(runtimePath.constData(), c.otherUsers ? kOtherUser : ::geteuid(),
                          static_cast<gid_t>(-1)),
                  0);
        ASSERT_EQ(::chmod(runtimePath.constData(), c.mode), 0);
        std::unique_ptr<OtherUserProcess> other;
        if (c.otherUserHolds) {
            other = std::make_unique<OtherUserProcess>(
                [&] {
                    const int fd =
                        ::open(inRuntime.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
                    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
                },
                true);
            ASSERT_TRUE(other->ok());
        }
        EXPECT_EQ(InstanceLockPath(data), c.lock);
        const InstanceLockAttempt attempt = AcquireInstanceLock(data);
        EXPECT_EQ(attempt.result, Result::Taken);
        EXPECT_EQ(attempt.path, c.lock);
        EXPECT_TRUE(QFileInfo::exists(c.lock));
        ReleaseInstanceLock(data);
        EXPECT_FALSE(QFileInfo::exists(c.lock));
        other.reset();
        ::unlink(inRuntime.constData());
    }
}

// Where the file system cannot lock files (flock fails with an error other
// than "held": a temporary folder over NFS without its lock service), the
// instance lock says so, and the start goes on without it; the file that the
// attempt made goes again. The data folder's own lock is not touched by it.
TEST(InstanceLock, AFileSystemThatCannotLockIsToldAndLeavesNoFile) {
    using Result = InstanceLockAttempt::Result;
    ScratchDir scratch, runtime;
    EnvVar runtimeDir("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString data = scratch.path() + QStringLiteral("/Data");
    ASSERT_TRUE(QDir().mkpath(data));
    struct LockAgain {
        ~LockAgain() { FailInstanceLockForTests(0); }
    } lockAgain;
    for (const int error : {ENOLCK, EOPNOTSUPP, EINVAL}) {
        SCOPED_TRACE(std::strerror(error));
        FailInstanceLockForTests(error);
        const InstanceLockAttempt attempt = AcquireInstanceLock(data);
        EXPECT_EQ(attempt.result, Result::NotLockable);
        EXPECT_EQ(attempt.path, InstanceLockPath(data));
        EXPECT_EQ(
            QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList());
        ReleaseInstanceLock(data); // nothing to give back
        EXPECT_EQ(AcquireFolderLock(data).result, FolderLockAttempt::Result::Taken);
        ReleaseFolderLock(data);
    }
    FailInstanceLockForTests(0);
    EXPECT_EQ(AcquireInstanceLock(data).result, Result::Taken);
    ReleaseInstanceLock(data);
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

// Programs of the same user that start and end at the same moments on one
// data folder: never do two of them hold the lock at once. The end removes
// the file while it still holds the lock, so that a start that opened the
// file before finds the name gone and makes a new one; removed after the
// lock was given back, the name would go from under a start that had just
// taken it, and the next start would take a new file beside it.
TEST(InstanceLock, AtMostOneProcessHoldsItWhileOthersTakeAndGiveItBack) {
    using Result = InstanceLockAttempt::Result;
    ScratchDir scratch, runtime;
    EnvVar runtimeDir("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    const QString data = scratch.path() + QStringLiteral("/Data");
    // What the processes count together.
    struct Counts {
        std::atomic<int> holding{0}; // processes between taking and giving back
        std::atomic<int> most{0};    // the most seen at once
        std::atomic<int> taken{0};
        std::atomic<int> held{0};   // refused: another one held it
        std::atomic<int> failed{0}; // any other answer
    };
    void* memory =
        ::mmap(nullptr, sizeof(Counts), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* counts = new (memory) Counts;
    constexpr int kProcesses = 6;
    constexpr int kRounds = 2000;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int round = 0; round < kRounds; ++round) {
                switch (AcquireInstanceLock(data).result) {
                case Result::Taken: {
                    const int now = ++counts->holding;
                    int most = counts->most.load();
                    while (now > most && !counts->most.compare_exchange_weak(most, now)) {
                    }
                    ++counts->taken;
                    // Held a little while, so that other processes try.
                    for (int i = 0; i < 20; ++i)
                        ::sched_yield();
                    --counts->holding;
                    ReleaseInstanceLock(data);
                    break;
                }
                case Result::Held:
                    ++counts->held;
                    break;
                default:
                    ++counts->failed;
                    break;
                }
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(counts->most.load(), 1);
    EXPECT_EQ(counts->failed.load(), 0);
    // They met: some took the lock, some found it held.
    EXPECT_GT(counts->taken.load(), 0);
    EXPECT_GT(counts->held.load(), 0);
    EXPECT_EQ(counts->taken.load() + counts->held.load(), kProcesses * kRounds);
    // The last one to give it back removed the file.
    EXPECT_FALSE(QFileInfo::exists(InstanceLockPath(data)));
    EXPECT_EQ(
        QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
        QStringList());
    ::munmap(memory, sizeof(Counts));
}

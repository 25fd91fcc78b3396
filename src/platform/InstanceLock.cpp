#include "platform/InstanceLock.h"

#include "platform/Messages.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <map>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelor {

namespace {

QString absoluteFolder(const QString& dataFolder) {
    const QFileInfo info(dataFolder);
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

// The instance locks held by this process: their open descriptors.
std::map<QString, int>& heldInstanceLocks() {
    static std::map<QString, int> locks;
    return locks;
}

// A folder lock held by this process: its open descriptor, and the file as
// it was before (to leave it so when the lock is given back unused).
struct HeldFolderLock {
    int fd = -1;
    bool created = false; // taking the lock made the file
    QByteArray before;    // else what it said
};
std::map<QString, HeldFolderLock>& heldFolderLocks() {
    static std::map<QString, HeldFolderLock> locks;
    return locks;
}

// Why a lock file that stands there cannot be locked (st: what lstat or
// fstat found).
QString unusableReason(const struct stat& st) {
    if (S_ISLNK(st.st_mode))
        return msg::lockIsLink();
    if (S_ISDIR(st.st_mode))
        return msg::lockIsFolder();
    if (!S_ISREG(st.st_mode))
        return msg::lockIsNoRegularFile();
    return msg::lockCannotBeOpened();
}

QString folderLockPath(const QString& dataFolder) {
    return absoluteFolder(dataFolder) + QLatin1Char('/') + FolderLockName();
}

QString userName() {
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QString::number(::geteuid()) : user;
}

// The first line of what the holder wrote (it may not have written yet).
QString readHolder(int fd) {
    QByteArray bytes(256, Qt::Uninitialized);
    const ssize_t n = ::pread(fd, bytes.data(), static_cast<size_t>(bytes.size()), 0);
    if (n <= 0)
        return QString();
    bytes.truncate(n);
    const qsizetype end = bytes.indexOf('\n');
    return QString::fromUtf8(end >= 0 ? bytes.left(end) : bytes).trimmed();
}

// A lock file opened (made when missing) and flocked, without waiting and
// never through a link or into a FIFO.
struct OpenedLock {
    enum class State {
        Locked,   // fd holds the lock
        Held,     // another open file holds it; fd is still open to read it
        Missing,  // no file, and none can be made
        Unusable, // reason says why
    };
    State state = State::Missing;
    int fd = -1;
    bool writable = false; // opened for writing
    bool existed = false;  // the file was there before
    QString reason;
};

OpenedLock openLock(const QByteArray& name) {
    OpenedLock lock;
    // A holder that gives its lock back may remove the file between this
    // open and the lock: what is locked then is a file nobody else can find.
    // The name is opened again until it names the file locked (a few rounds
    // at most: each one means another program took or gave back the lock).
    constexpr int kRounds = 16;
    for (int round = 0; round < kRounds; ++round) {
        struct stat before {};
        lock.existed = ::lstat(name.constData(), &before) == 0;
        constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
        lock.writable = true;
        int fd = ::open(name.constData(), O_RDWR | O_CREAT | kFlags, 0644);
        if (fd < 0) {
            // A folder that does not let the file be written still lets it
            // be locked.
            lock.writable = false;
            fd = ::open(name.constData(), O_RDONLY | kFlags);
        }
        if (fd < 0) {
            struct stat st {};
            if (::lstat(name.constData(), &st) != 0) {
                lock.state = OpenedLock::State::Missing;
                return lock;
            }
            lock.state = OpenedLock::State::Unusable;
            lock.reason = unusableReason(st);
            return lock;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            lock.state = OpenedLock::State::Unusable;
            lock.reason = unusableReason(st);
            return lock;
        }
        int rc;
        do {
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        const bool held = rc != 0 && errno == EWOULDBLOCK;
        if (rc != 0 && !held) {
            ::close(fd);
            lock.state = OpenedLock::State::Unusable;
            lock.reason = msg::lockCannotBeTaken();
            return lock;
        }
        struct stat now {};
        if (::lstat(name.constData(), &now) != 0 || now.st_dev != st.st_dev ||
            now.st_ino != st.st_ino) {
            ::close(fd); // removed or replaced meanwhile
            continue;
        }
        lock.fd = fd;
        lock.state = held ? OpenedLock::State::Held : OpenedLock::State::Locked;
        return lock;
    }
    lock.state = OpenedLock::State::Unusable;
    lock.reason = msg::lockCannotBeTaken();
    return lock;
}

} // namespace

QString InstanceLockPath(const QString& dataFolder) {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString user;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = TempFolder();
        user = QString::number(::geteuid()) + QLatin1Char('-');
    }
    const QByteArray hash =
        QCryptographicHash::hash(absoluteFolder(dataFolder).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return folder + QStringLiteral("/TavelorViewer-") + user + QString::fromLatin1(hash) +
           QStringLiteral(".lock");
}

InstanceLockAttempt AcquireInstanceLock(const QString& dataFolder) {
    using Result = InstanceLockAttempt::Result;
    InstanceLockAttempt attempt;
    const QString path = InstanceLockPath(dataFolder);
    attempt.path = path;
    auto& locks = heldInstanceLocks();
    if (locks.count(path)) {
        attempt.result = Result::Taken;
        return attempt;
    }
    const OpenedLock lock = openLock(QFile::encodeName(path));
    switch (lock.state) {
    case OpenedLock::State::Missing:
        attempt.result = Result::Unavailable;
        return attempt;
    case OpenedLock::State::Unusable:
        attempt.result = Result::Unusable;
        attempt.reason = lock.reason;
        return attempt;
    case OpenedLock::State::Held:
        ::close(lock.fd);
        attempt.result = Result::Held;
        return attempt;
    case OpenedLock::State::Locked:
        break;
    }
    if (lock.writable) {
        // Who holds it, for a person who looks: the lock itself is the flock.
        const QByteArray holder = QByteArray::number(::getpid()) + '\n' +
                                  QCoreApplication::applicationName().toUtf8() + '\n' +
                                  QSysInfo::machineHostName().toUtf8() + '\n';
        if (::ftruncate(lock.fd, 0) == 0) {
            [[maybe_unused]] const ssize_t n =
                ::pwrite(lock.fd, holder.constData(), static_cast<size_t>(holder.size()), 0);
        }
    }
    locks.emplace(path, lock.fd);
    attempt.result = Result::Taken;
    return attempt;
}

void ReleaseInstanceLock(const QString& dataFolder) {
    auto& locks = heldInstanceLocks();
    const QString path = InstanceLockPath(dataFolder);
    const auto it = locks.find(path);
    if (it == locks.end())
        return;
    // Removed while still held, so that no other program finds it in between
    // (one that opened it before finds the name gone and opens it again).
    ::unlink(QFile::encodeName(path).constData());
    ::close(it->second);
    locks.erase(it);
}

} // namespace tavelor

namespace tavelor {

QString FolderLockName() {
    return QStringLiteral("tavelor.lock");
}

QString FolderLockHolderText() {
    return QStringLiteral("%1@%2 のプロセス %3")
        .arg(userName(), QSysInfo::machineHostName())
        .arg(::getpid());
}

FolderLockAttempt AcquireFolderLock(const QString& dataFolder) {
    using Result = FolderLockAttempt::Result;
    FolderLockAttempt attempt;
    const QString path = folderLockPath(dataFolder);
    attempt.path = path;
    auto& locks = heldFolderLocks();
    if (locks.count(path)) {
        attempt.result = Result::Taken;
        return attempt;
    }
    const OpenedLock opened = openLock(QFile::encodeName(path));
    switch (opened.state) {
    case OpenedLock::State::Missing:
        return attempt; // no file, and none can be made here
    case OpenedLock::State::Unusable:
        attempt.result = Result::Unusable;
        attempt.reason = opened.reason;
        return attempt;
    case OpenedLock::State::Held:
        attempt.holder = readHolder(opened.fd);
        ::close(opened.fd);
        attempt.result = Result::Held;
        return attempt;
    case OpenedLock::State::Locked:
        break;
    }
    const int fd = opened.fd;
    HeldFolderLock lock;
    lock.fd = fd;
    lock.created = !opened.existed;
    if (opened.existed) {
        // What the last holder wrote: a line, as this one writes it.
        QByteArray bytes(4096, Qt::Uninitialized);
        const ssize_t n = ::pread(fd, bytes.data(), static_cast<size_t>(bytes.size()), 0);
        bytes.truncate(n > 0 ? n : 0);
        lock.before = bytes;
    }
    if (opened.writable) {
        const QByteArray holder = FolderLockHolderText().toUtf8() + '\n';
        if (::ftruncate(fd, 0) == 0 &&
            ::pwrite(fd, holder.constData(), static_cast<size_t>(holder.size()), 0) == holder.size())
            ::fdatasync(fd);
    }
    locks.emplace(path, lock);
    attempt.result = Result::Taken;
    return attempt;
}

void ReleaseFolderLock(const QString& dataFolder) {
    auto& locks = heldFolderLocks();
    const auto it = locks.find(folderLockPath(dataFolder));
    if (it == locks.end())
        return;
    ::close(it->second.fd); // frees the lock
    locks.erase(it);
}

void GiveBackFolderLock(const QString& dataFolder) {
    auto& locks = heldFolderLocks();
    const QString path = folderLockPath(dataFolder);
    const auto it = locks.find(path);
    if (it == locks.end())
        return;
    const HeldFolderLock& lock = it->second;
    if (lock.created) {
        // Removed while still held: no other process took it meanwhile.
        ::unlink(QFile::encodeName(path).constData());
    } else if (::ftruncate(lock.fd, 0) == 0) {
        if (::pwrite(lock.fd, lock.before.constData(), static_cast<size_t>(lock.before.size()),
                     0) == lock.before.size())
            ::fdatasync(lock.fd);
    }
    ReleaseFolderLock(dataFolder);
}

} // namespace tavelor

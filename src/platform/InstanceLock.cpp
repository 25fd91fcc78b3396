#include "platform/InstanceLock.h"

#include "platform/Messages.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <map>
#include <memory>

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

std::map<QString, std::unique_ptr<QLockFile>>& heldLocks() {
    static std::map<QString, std::unique_ptr<QLockFile>> locks;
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

} // namespace

QString InstanceLockPath(const QString& dataFolder) {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = TempFolder();
    const QByteArray hash =
        QCryptographicHash::hash(absoluteFolder(dataFolder).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return folder + QStringLiteral("/TavelorViewer-") + QString::fromLatin1(hash) +
           QStringLiteral(".lock");
}

bool AcquireInstanceLock(const QString& dataFolder) {
    const QString path = InstanceLockPath(dataFolder);
    auto& locks = heldLocks();
    if (locks.count(path))
        return true;
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0); // stale only when its process is gone
    if (!lock->tryLock(0))
        return false;
    locks.emplace(path, std::move(lock));
    return true;
}

void ReleaseInstanceLock(const QString& dataFolder) {
    heldLocks().erase(InstanceLockPath(dataFolder));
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
    const auto unusable = [&](const QString& reason) {
        attempt.result = Result::Unusable;
        attempt.reason = reason;
        return attempt;
    };
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    const bool existed = ::lstat(name.constData(), &before) == 0;
    // Never through a link, and never waiting on a FIFO.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    bool writable = true;
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | kFlags, 0644);
    if (fd < 0) {
        // A read-only folder that holds the file still lets it be locked.
        writable = false;
        fd = ::open(name.constData(), O_RDONLY | kFlags);
    }
    if (fd < 0) {
        struct stat st {};
        if (::lstat(name.constData(), &st) == 0)
            return unusable(unusableReason(st));
        return attempt; // no file, and none can be made here
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return unusable(unusableReason(st));
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool held = errno == EWOULDBLOCK;
        if (held)
            attempt.holder = readHolder(fd);
        ::close(fd);
        if (!held)
            return unusable(msg::lockCannotBeTaken());
        attempt.result = Result::Held;
        return attempt;
    }
    HeldFolderLock lock;
    lock.fd = fd;
    lock.created = !existed;
    if (existed) {
        // What the last holder wrote: a line, as this one writes it.
        QByteArray bytes(4096, Qt::Uninitialized);
        const ssize_t n = ::pread(fd, bytes.data(), static_cast<size_t>(bytes.size()), 0);
        bytes.truncate(n > 0 ? n : 0);
        lock.before = bytes;
    }
    if (writable) {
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

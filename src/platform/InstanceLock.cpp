#include "platform/InstanceLock.h"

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

// The folder locks held by this process: their open descriptors.
std::map<QString, int>& heldFolderLocks() {
    static std::map<QString, int> locks;
    return locks;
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
    auto& locks = heldFolderLocks();
    if (locks.count(path)) {
        attempt.result = Result::Taken;
        return attempt;
    }
    const QByteArray name = QFile::encodeName(path);
    bool writable = true;
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        // A read-only folder that holds the file still lets it be locked.
        writable = false;
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0)
        return attempt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return attempt;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        attempt.result = errno == EWOULDBLOCK ? Result::Held : Result::Unavailable;
        if (attempt.result == Result::Held)
            attempt.holder = readHolder(fd);
        ::close(fd);
        return attempt;
    }
    if (writable) {
        const QByteArray holder = FolderLockHolderText().toUtf8() + '\n';
        if (::ftruncate(fd, 0) == 0 &&
            ::pwrite(fd, holder.constData(), static_cast<size_t>(holder.size()), 0) == holder.size())
            ::fdatasync(fd);
    }
    locks.emplace(path, fd);
    attempt.result = Result::Taken;
    return attempt;
}

void ReleaseFolderLock(const QString& dataFolder) {
    auto& locks = heldFolderLocks();
    const auto it = locks.find(folderLockPath(dataFolder));
    if (it == locks.end())
        return;
    ::close(it->second); // frees the lock
    locks.erase(it);
}

} // namespace tavelor

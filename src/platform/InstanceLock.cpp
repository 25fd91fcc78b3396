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

// An instance lock held by this process: the locked file's descriptor, and
// its name in the folder it lies in (folder: that folder's descriptor, or
// AT_FDCWD with the whole path as the name).
struct HeldInstanceLock {
    int fd = -1;
    int folder = AT_FDCWD;
    QByteArray name;
};
std::map<QString, HeldInstanceLock>& heldInstanceLocks() {
    static std::map<QString, HeldInstanceLock> locks;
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

// The name of the user with this number, else the number.
QString userNameOf(uid_t uid) {
    if (const passwd* pw = ::getpwuid(uid); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(uid);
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
        Locked,      // fd holds the lock
        Held,        // another open file holds it; fd is still open to read it
        Missing,     // no file, and none can be made
        Unusable,    // reason says why
        NotLockable, // the file system cannot lock it (flock's error other
                     // than "held"); the file is closed
    };
    State state = State::Missing;
    int fd = -1;
    bool writable = false; // opened for writing
    bool existed = false;  // the file was there before
    QString reason;
};

// Tests: the error every instance lock's flock fails with (0: none).
int g_instanceLockError = 0;

// The lock file name in the folder open as folderFd (AT_FDCWD: name is the
// path); injectedError: the error flock fails with (tests; 0: flock itself).
OpenedLock openLock(int folderFd, const QByteArray& name, int injectedError = 0) {
    OpenedLock lock;
    // A holder that gives its lock back may remove the file between this
    // open and the lock: what is locked then is a file nobody else can find.
    // The name is opened again until it names the file locked (a few rounds
    // at most: each one means another program took or gave back the lock).
    constexpr int kRounds = 16;
    for (int round = 0; round < kRounds; ++round) {
        struct stat before {};
        lock.existed = ::fstatat(folderFd, name.constData(), &before, AT_SYMLINK_NOFOLLOW) == 0;
        constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
        lock.writable = true;
        int fd = ::openat(folderFd, name.constData(), O_RDWR | O_CREAT | kFlags, 0644);
        if (fd < 0) {
            // A folder that does not let the file be written still lets it
            // be locked.
            lock.writable = false;
            fd = ::openat(folderFd, name.constData(), O_RDONLY | kFlags);
        }
        if (fd < 0) {
            struct stat st {};
            if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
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
        if (injectedError != 0) {
            rc = -1;
            errno = injectedError;
        } else {
            do {
                rc = ::flock(fd, LOCK_EX | LOCK_NB);
            } while (rc != 0 && errno == EINTR);
        }
        const bool held = rc != 0 && errno == EWOULDBLOCK;
        if (rc != 0 && !held) {
            ::close(fd);
            lock.state = OpenedLock::State::NotLockable;
            return lock;
        }
        struct stat now {};
        if (::fstatat(folderFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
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

// Whether st is of a folder of this user's that no one else may enter, read
// or write: only this user can then make or replace what lies in it.
bool privateFolder(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Where a data folder's instance lock lies.
struct InstanceLockPlace {
    QString folder;         // the folder it lies in
    QByteArray name;        // its file name there
    bool ownFolder = false; // folder is this user's own in the temporary folder
    QString path() const { return folder + QLatin1Char('/') + QFile::decodeName(name); }
};

// $XDG_RUNTIME_DIR when it is a private folder as it should be; a runtime
// folder that others may write in (set to /tmp, say) is passed over, since
// another user could hold the lock file there.
InstanceLockPlace instanceLockPlace(const QString& dataFolder) {
    InstanceLockPlace place;
    const QByteArray hash =
        QCryptographicHash::hash(absoluteFolder(dataFolder).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    place.name = "TavelorViewer-" + hash + ".lock";
    place.folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    struct stat st {};
    if (place.folder.isEmpty() || ::stat(QFile::encodeName(place.folder).constData(), &st) != 0 ||
        !privateFolder(st)) {
        place.folder = QDir::cleanPath(TempFolder() + QStringLiteral("/TavelorViewer-") +
                                       QString::number(::geteuid()));
        place.ownFolder = true;
    }
    return place;
}

// The runtime folder open, when it is (still) private; -1 else.
int openRuntimeFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !privateFolder(st))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// This user's own folder in the temporary folder, open: made when missing,
// and used only when it is a folder (no link) of this user's that no one else
// may enter, read or write, as programs that keep their sockets in the
// temporary folder check theirs. Only this user can then make or replace
// what lies in it.
struct OwnFolder {
    int fd = -1;
    bool missing = false; // none can be made
    QString owner;        // another user's entry holds its name: who
    QString reason;       // this user's entry is not such a folder: why
};

OwnFolder openOwnFolder(const QString& folder) {
    OwnFolder own;
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        own.missing = true;
        return own;
    }
    const int fd =
        ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd >= 0 ? ::fstat(fd, &st) != 0 : ::lstat(path.constData(), &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        own.missing = true; // removed meanwhile
        return own;
    }
    if (st.st_uid != ::geteuid()) {
        if (fd >= 0)
            ::close(fd);
        own.owner = userNameOf(st.st_uid);
        return own;
    }
    if (fd < 0) {
        own.reason = S_ISLNK(st.st_mode)   ? msg::lockIsLink()
                     : S_ISDIR(st.st_mode) ? msg::lockCannotBeOpened()
                                           : msg::lockFolderIsNoFolder();
        return own;
    }
    if (!privateFolder(st)) {
        ::close(fd);
        own.reason = msg::lockFolderOpenToOthers(
            QStringLiteral("%1").arg(st.st_mode & 0777, 3, 8, QLatin1Char('0')));
        return own;
    }
    own.fd = fd;
    return own;
}

void closeFolder(int folderFd) {
    if (folderFd != AT_FDCWD)
        ::close(folderFd);
}

// Removed while still held, so that no other program finds it in between
// (one that opened it before finds the name gone and opens it again).
void giveBack(const HeldInstanceLock& lock) {
    ::unlinkat(lock.folder, lock.name.constData(), 0);
    ::close(lock.fd);
    closeFolder(lock.folder);
}

} // namespace

QString InstanceLockPath(const QString& dataFolder) {
    return instanceLockPlace(dataFolder).path();
}

InstanceLockAttempt AcquireInstanceLock(const QString& dataFolder) {
    using Result = InstanceLockAttempt::Result;
    InstanceLockAttempt attempt;
    const InstanceLockPlace place = instanceLockPlace(dataFolder);
    const QString path = place.path();
    attempt.path = path;
    auto& locks = heldInstanceLocks();
    if (locks.count(path)) {
        attempt.result = Result::Taken;
        return attempt;
    }
    int folderFd = AT_FDCWD;
    const QByteArray name = place.name;
    if (!place.ownFolder) {
        folderFd = openRuntimeFolder(place.folder);
        if (folderFd < 0) {
            attempt.result = Result::Unavailable; // gone or opened up meanwhile
            return attempt;
        }
    } else {
        const OwnFolder own = openOwnFolder(place.folder);
        if (own.fd < 0) {
            if (own.missing) {
                attempt.result = Result::Unavailable;
            } else if (!own.owner.isEmpty()) {
                attempt.result = Result::FolderOfOtherUser;
                attempt.path = place.folder;
                attempt.owner = own.owner;
            } else {
                attempt.result = Result::FolderUnusable;
                attempt.path = place.folder;
                attempt.reason = own.reason;
            }
            return attempt;
        }
        folderFd = own.fd;
    }
    const OpenedLock lock = openLock(folderFd, name, g_instanceLockError);
    switch (lock.state) {
    case OpenedLock::State::Missing:
        closeFolder(folderFd);
        attempt.result = Result::Unavailable;
        return attempt;
    case OpenedLock::State::Unusable:
        closeFolder(folderFd);
        attempt.result = Result::Unusable;
        attempt.reason = lock.reason;
        return attempt;
    case OpenedLock::State::NotLockable:
        // A file that this attempt made and cannot lock is of no use to
        // anyone.
        if (!lock.existed)
            ::unlinkat(folderFd, name.constData(), 0);
        closeFolder(folderFd);
        attempt.result = Result::NotLockable;
        return attempt;
    case OpenedLock::State::Held:
        ::close(lock.fd);
        closeFolder(folderFd);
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
    locks.emplace(path, HeldInstanceLock{lock.fd, folderFd, name});
    attempt.result = Result::Taken;
    return attempt;
}

void FailInstanceLockForTests(int error) {
    g_instanceLockError = error;
}

void ReleaseInstanceLock(const QString& dataFolder) {
    auto& locks = heldInstanceLocks();
    const auto it = locks.find(InstanceLockPath(dataFolder));
    if (it == locks.end())
        return;
    giveBack(it->second);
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
    const OpenedLock opened = openLock(AT_FDCWD, QFile::encodeName(path));
    switch (opened.state) {
    case OpenedLock::State::Missing:
        return attempt; // no file, and none can be made here
    case OpenedLock::State::Unusable:
        attempt.result = Result::Unusable;
        attempt.reason = opened.reason;
        return attempt;
    case OpenedLock::State::NotLockable:
        // Going on without it would let two programs write the same memos.
        attempt.result = Result::Unusable;
        attempt.reason = msg::lockCannotBeTaken();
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

void ReleaseAllLocks() {
    auto& folderLocks = heldFolderLocks();
    for (const auto& [path, lock] : folderLocks)
        ::close(lock.fd); // frees the lock; the file stays
    folderLocks.clear();
    auto& instanceLocks = heldInstanceLocks();
    for (const auto& [path, lock] : instanceLocks)
        giveBack(lock);
    instanceLocks.clear();
}

} // namespace tavelor

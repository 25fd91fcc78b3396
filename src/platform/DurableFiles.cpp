/*
 * Replaces, appends to, renames and removes files, syncing the change before a call reports
 * success. A replacement is written to a temporary file in the same folder, synced, closed and
 * renamed over the target; an append goes to the file itself and is cut back when it fails. System
 * errors become messages through the saved errno, and g_changes counts each change once it is
 * made, even if a folder sync after it fails. The clean-up of leftovers recognises temporary files
 * by the same mark and suffix constants the writer uses.
 */
#include "platform/DurableFiles.h"

#include "platform/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavelor {

namespace {

// The writer and IsWriterLeftover share this length: after a change, temporary files left with the
// old length are no longer recognised.
constexpr int kLeftoverSuffixLength = 6;

// The files changed through this writer (DurableChangesMade).
std::atomic<quint64> g_changes{0};

void countChange() {
    ++g_changes;
}
const char kSuffixCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// What stands between a file's name and the six random letters or digits of
// its temporary file: a name no user gives a copy by chance.
constexpr QLatin1StringView kTemporaryMark(".tavelor-write-");

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

// A failed write, told by the error number the system gave for it.
bool failWrite(QString* error, const QString& path, int number) {
    return fail(error, WriteErrorMessage(path, number));
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// The descriptor is closed with the object.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now; false when the close reports an error (a late write error).
    bool close() {
        // The member is cleared before the close, so the destructor can't close the same number
        // again, which may by then belong to another open file.
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

// write may take only part of the data, so the loop goes on from the first byte not yet written; a
// call interrupted by a signal is repeated. On false, errno still holds the cause.
bool writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// fdatasync also writes the metadata needed to read the data back, such as a grown file size, so
// it is enough for appends too.
bool syncData(int fd) {
    while (::fdatasync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool syncFolder(const QByteArray& folder) {
    Descriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return false;
    while (::fsync(fd.get()) != 0) {
        if (errno == EINTR)
            continue;
        // Some file systems have nothing to sync for a folder.
        return errno == EINVAL || errno == ENOTSUP;
    }
    return true;
}

// The array holds 62 characters and a closing zero; sizeof gives 63, so the bound of 62 draws
// indexes 0 to 61 and never the zero.
QString randomSuffix() {
    QString suffix;
    for (int i = 0; i < kLeftoverSuffixLength; ++i)
        suffix += QLatin1Char(kSuffixCharacters[QRandomGenerator::global()->bounded(
            int(sizeof kSuffixCharacters - 1))]);
    return suffix;
}

} // namespace

QString WriteErrorMessage(const QString& path, int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return msg::diskFull(path);
    case EACCES:
    case EPERM:
    case EROFS:
        return msg::writeNotPermitted(path);
    default:
        return msg::writeFailed(path, error);
    }
}

quint64 DurableChangesMade() {
    return g_changes;
}

QString FolderOfPath(const QString& path) {
    const QFileInfo info(path);
    return info.absolutePath();
}

bool SyncFolder(const QString& folder) {
    return syncFolder(encoded(folder));
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    // The new file takes the old one's permissions; a new name (or a link
    // that is replaced) takes the usual ones.
    struct stat old {};
    // lstat looks at the name itself: a symbolic link is not regular here, so the mode of its
    // target is not taken over.
    const bool oldRegular = ::lstat(encoded(path).constData(), &old) == 0 && S_ISREG(old.st_mode);

    // Every name is made before the temporary file is: memory running out
    // from there on leaves none behind.
    const QByteArray target = encoded(path);
    const QByteArray folder = encoded(FolderOfPath(path));
    QByteArray tempName;
    int raw = -1;
    // O_EXCL refuses a name that already exists, so no other file is ever opened or overwritten.
    // Only that case draws a new suffix; another error, such as a missing folder, ends the loop at
    // once.
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        tempName = encoded(path + kTemporaryMark + randomSuffix());
        raw = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     0666);
        if (raw < 0 && errno != EEXIST)
            break;
    }
    const int openError = errno;
    Descriptor fd(raw);
    if (!fd.valid())
        return failWrite(error, path, openError);
    const auto discard = [&] {
        // errno is read first, because close and unlink may overwrite it and the message would
        // then name the wrong cause.
        const int number = errno;
        fd.close();
        ::unlink(tempName.constData());
        return failWrite(error, path, number);
    };
    // The mode passed to open is reduced by the umask, that of fchmod is not: with umask 022 a new
    // file gets 0644, but an old 0664 is kept as 0664. The mask 07777 drops the file type bits.
    if (oldRegular && ::fchmod(fd.get(), old.st_mode & 07777) != 0)
        return discard();
    // The data must be on the disk before the rename; otherwise a power cut could leave the name
    // pointing to a file with missing content.
    if (!writeAll(fd.get(), bytes.constData(), bytes.size()) || !syncData(fd.get()))
        return discard();
    if (!fd.close()) {
        const int number = errno;
        ::unlink(tempName.constData());
        return failWrite(error, path, number);
    }
    // rename swaps the name in one step, so a reader opening the path finds either the old file or
    // the whole new one.
    if (::rename(tempName.constData(), target.constData()) != 0) {
        const int number = errno;
        ::unlink(tempName.constData());
        return failWrite(error, path, number);
    }
    countChange();
    if (!syncFolder(folder))
        return failWrite(error, path, errno);
    return true;
}

bool AppendDurably(const QString& path, const QByteArray& header, const QByteArray& bytes,
                   const QByteArray& tail, QString* error) {
    const QByteArray name = encoded(path);
    bool created = false;
    // The first open does not create, so that created is true only for a new name. Should another
    // process create the file between the two opens, O_EXCL makes the second one fail.
    int raw = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (raw < 0 && errno == ENOENT) {
        raw = ::open(name.constData(),
                     O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        created = raw >= 0;
    }
    const int openError = errno;
    Descriptor fd(raw);
    if (!fd.valid())
        return failWrite(error, path, openError);
    // The size taken here decides about the header, places the tail check and is the length a
    // failed write is cut back to, so two appends to one file must not run at the same time.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail(error, msg::fileUnwritable(path));

    QByteArray out;
    // Size 0 covers a file created just above as well as one that a failed first append left
    // empty; both get the header.
    if (st.st_size == 0) {
        out = header + bytes;
    } else {
        // The end of the file must be the end of a whole record.
        if (st.st_size < tail.size())
            return fail(error, msg::fileMalformed(path));
        QByteArray end(tail.size(), Qt::Uninitialized);
        // The first descriptor is write-only, so the tail is read through a second one. With a
        // 2-byte tail and a file of 100 bytes, pread reads 2 bytes at offset 98.
        Descriptor reader(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (!reader.valid() || ::pread(reader.get(), end.data(), static_cast<size_t>(end.size()),
                                       st.st_size - end.size()) != end.size())
            return fail(error, msg::fileUnreadable(path));
        if (end != tail)
            return fail(error, msg::fileMalformed(path));
        out = bytes;
    }
    if (!writeAll(fd.get(), out.constData(), out.size()) || !syncData(fd.get())) {
        // Saved before the truncation and its sync, which may change errno.
        const int number = errno;
        // Nothing half written stays behind.
        if (::ftruncate(fd.get(), st.st_size) == 0)
            syncData(fd.get());
        return failWrite(error, path, number);
    }
    countChange();
    // Only a new name changes the folder; an append to an existing file needs no folder sync.
    if (created && !SyncFolder(FolderOfPath(path)))
        return failWrite(error, path, errno);
    return true;
}

bool RemoveDurably(const QString& path, QString* error) {
    if (::unlink(encoded(path).constData()) == 0)
        countChange();
    else if (errno != ENOENT)
        return failWrite(error, path, errno);
    // The folder is synced even when the file was already gone, as an earlier removal may not have
    // reached the disk yet.
    if (!SyncFolder(FolderOfPath(path)))
        return failWrite(error, path, errno);
    return true;
}

bool RenameDurably(const QString& from, const QString& to, QString* error) {
    if (::rename(encoded(from).constData(), encoded(to).constData()) != 0)
        return failWrite(error, to, errno);
    countChange();
    // Only the folder of the new name is synced, which is enough as long as both names are in one
    // folder.
    if (!SyncFolder(FolderOfPath(to)))
        return failWrite(error, to, errno);
    return true;
}

// For "a.ini.tavelor-write-Ab3dE9" (26 characters) random is 20, the 15-character mark ends there,
// stem is 5 and own() is asked about "a.ini".
bool IsWriterLeftover(const QString& name, const std::function<bool(const QString&)>& own) {
    const qsizetype random = name.size() - kLeftoverSuffixLength;
    if (random <= 0 || !QStringView(name).left(random).endsWith(kTemporaryMark))
        return false;
    for (qsizetype i = random; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // strchr would find the closing zero for c == 0, and the cast would turn U+0141 into "A",
        // so both ranges are refused first.
        if (c == 0 || c > 0x7F || !std::strchr(kSuffixCharacters, static_cast<char>(c)))
            return false;
    }
    const qsizetype stem = random - kTemporaryMark.size();
    return stem > 0 && own(name.left(stem));
}

// A write still under way has a temporary file of the same form, and its rename fails if that is
// removed here. Call this only while no such write is running in the folder. Files that can't be
// removed are left out of the result without an error.
QStringList RemoveWriterLeftovers(const QString& folder,
                                  const std::function<bool(const QString&)>& own) {
    QStringList removed;
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!IsWriterLeftover(entry.fileName(), own))
            continue;
        if (::unlink(encoded(entry.absoluteFilePath()).constData()) == 0)
            removed.append(entry.fileName());
    }
    if (!removed.isEmpty())
        SyncFolder(folder);
    return removed;
}

} // namespace tavelor

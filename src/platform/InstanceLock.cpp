#include "platform/InstanceLock.h"

#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <map>
#include <memory>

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

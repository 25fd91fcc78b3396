#include "store/StagedFiles.h"

#include "platform/DurableFiles.h"
#include "platform/LineFile.h"
#include "store/BuildMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tavelor {

namespace fs = std::filesystem;

namespace {

fs::path toPath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

} // namespace

QString StagedFiles::stagingFolderName() {
    return QStringLiteral(".staging");
}

StagedFiles::~StagedFiles() {
    discard();
}

bool StagedFiles::begin(const QString& targetFolder, QString* error) {
    discard();
    m_target = withSlash(QDir(targetFolder).absolutePath());
    // A commit killed half way is undone before its staging folder goes.
    FinishInterruptedCommit(m_target);
    m_staging = m_target + stagingFolderName() + QLatin1Char('/');
    m_names.clear();
    m_createdTarget = !QDir(m_target).exists();
    if (m_createdTarget && !QDir().mkpath(m_target))
        return fail(error, msg::folderUnwritable(m_target));
    m_active = true;
    std::error_code ec;
    fs::remove_all(toPath(m_staging), ec);
    if (ec || !QDir().mkpath(m_staging)) {
        discard();
        return fail(error, msg::folderUnwritable(m_staging));
    }
    return true;
}

QString StagedFiles::stagingPath(const QString& name) const {
    return m_staging + name;
}

void StagedFiles::add(const QString& name) {
    m_names.append(name);
}

QString StagedFiles::rollbackListName() {
    return QStringLiteral(".rollback");
}

bool StagedFiles::commit(QString* error, const CommitHooks& hooks) {
    if (!m_active)
        return fail(error, msg::cachesNotReplaced(m_target));
    const QString backupFolder = m_staging + QStringLiteral(".old/");
    if (!QDir().mkpath(backupFolder))
        return fail(error, msg::folderUnwritable(backupFolder));
    // Made before the files move: nothing is allocated between the last
    // move and the list's removal.
    const fs::path listPath = toPath(backupFolder + rollbackListName());

    // The list first: a process killed from here on is undone by the next
    // start or build (FinishInterruptedCommit), and so is a commit that an
    // exception stops (discard leaves the list).
    QByteArray list;
    for (const QString& name : std::as_const(m_names)) {
        std::error_code ec;
        const bool hadOld = fs::exists(fs::symlink_status(toPath(m_target + name), ec));
        list += (hadOld ? "old " : "new ") + name.toUtf8() + '\n';
    }
    if (!SyncFolder(m_staging) ||
        !WriteFileAtomically(backupFolder + rollbackListName(), list, error))
        return fail(error, msg::cachesNotReplaced(m_target));
    m_committing = true;
    if (!moveAll(backupFolder, error, hooks.moved)) {
        m_committing = false; // every old file is back
        return false;
    }

    m_createdTarget = false; // the folder now holds the committed files
    // The list goes first: the new files stay, whatever happens next.
    std::error_code ec;
    fs::remove(listPath, ec);
    m_committing = false;
    if (hooks.committed)
        hooks.committed();
    SyncFolder(backupFolder);
    discard();
    return true;
}

bool StagedFiles::moveAll(const QString& backupFolder, QString* error,
                          const std::function<void()>& movedHook) {
    struct Moved {
        QString name;
        bool hadOld;
    };
    std::vector<Moved> moved;
    const auto rollBack = [&] {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            std::error_code ec;
            const fs::path target = toPath(m_target + it->name);
            if (it->hadOld)
                fs::rename(toPath(backupFolder + it->name), target, ec);
            else
                fs::remove(target, ec);
        }
        SyncFolder(m_target);
    };

    for (const QString& name : std::as_const(m_names)) {
        const fs::path target = toPath(m_target + name);
        const fs::path backup = toPath(backupFolder + name);
        std::error_code ec;
        const bool hadOld = fs::exists(fs::symlink_status(target, ec));
        if (hadOld) {
            // A second name for the old file, so that it can be put back.
            fs::create_hard_link(target, backup, ec);
            if (ec) {
                ec.clear();
                if (!fs::is_regular_file(target, ec) ||
                    !fs::copy_file(target, backup, fs::copy_options::overwrite_existing, ec)) {
                    rollBack();
                    return fail(error, msg::cachesNotReplaced(m_target + name));
                }
            }
            SyncFolder(backupFolder);
        }
        fs::rename(toPath(m_staging + name), target, ec);
        if (ec) {
            rollBack();
            return fail(error, msg::cachesNotReplaced(m_target + name));
        }
        moved.push_back({name, hadOld});
        if (movedHook)
            movedHook();
    }
    SyncFolder(m_target);
    return true;
}

bool FinishInterruptedCommit(const QString& targetFolder) {
    const QString target = withSlash(QDir(targetFolder).absolutePath());
    const QString staging = target + StagedFiles::stagingFolderName() + QLatin1Char('/');
    const QString backupFolder = staging + QStringLiteral(".old/");
    QByteArray list;
    if (!QFileInfo::exists(backupFolder + StagedFiles::rollbackListName()) ||
        !ReadFileBytes(backupFolder + StagedFiles::rollbackListName(), list, nullptr)) {
        // A build killed before its commit: nothing of it was moved.
        std::error_code ec;
        fs::remove_all(toPath(staging), ec);
        return false;
    }
    const QList<QByteArray> lines = list.split('\n');
    bool complete = true;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->size() < 5)
            continue;
        const QString name = QString::fromUtf8(it->mid(4));
        // Only plain names of the folder itself.
        if (name.contains(QLatin1Char('/')) || name == QLatin1String("..") ||
            name == QLatin1String("."))
            continue;
        const fs::path path = toPath(target + name);
        const fs::path backup = toPath(backupFolder + name);
        std::error_code ec;
        if (it->startsWith("old ")) {
            // Without its second name the old file was never moved away.
            std::error_code missing;
            if (fs::exists(fs::symlink_status(backup, missing)))
                fs::rename(backup, path, ec);
        } else if (it->startsWith("new ")) {
            fs::remove(path, ec);
        }
        if (ec)
            complete = false;
    }
    SyncFolder(target);
    if (!complete)
        return false;
    std::error_code ec;
    fs::remove_all(toPath(staging), ec);
    return true;
}

bool CommitUnderWay(const QString& targetFolder) {
    const QString target = withSlash(QDir(targetFolder).absolutePath());
    return QFileInfo::exists(target + StagedFiles::stagingFolderName() +
                             QStringLiteral("/.old/") + StagedFiles::rollbackListName());
}

void StagedFiles::discard() noexcept {
    if (!m_active)
        return;
    m_active = false;
    if (m_committing)
        return; // the list puts the old files back (FinishInterruptedCommit)
    try {
        std::error_code ec;
        fs::remove_all(toPath(m_staging), ec);
        if (m_createdTarget) {
            // Only an empty folder is removed.
            fs::remove(toPath(m_target), ec);
            m_createdTarget = false;
        }
    } catch (...) {
        // Memory ran out: the next begin() or the data folder's leftover
        // removal takes the staging folder away.
    }
}

} // namespace tavelor

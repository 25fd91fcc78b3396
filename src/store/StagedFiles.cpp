#include "store/StagedFiles.h"

#include "store/BuildMessages.h"

#include <QDir>
#include <QFile>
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

bool StagedFiles::commit(QString* error) {
    if (!m_active)
        return fail(error, msg::cachesNotReplaced(m_target));
    const QString backupFolder = m_staging + QStringLiteral(".old/");
    if (!QDir().mkpath(backupFolder))
        return fail(error, msg::folderUnwritable(backupFolder));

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
    };

    for (const QString& name : m_names) {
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
        }
        fs::rename(toPath(m_staging + name), target, ec);
        if (ec) {
            rollBack();
            return fail(error, msg::cachesNotReplaced(m_target + name));
        }
        moved.push_back({name, hadOld});
    }

    m_createdTarget = false; // the folder now holds the committed files
    discard();
    return true;
}

void StagedFiles::discard() {
    if (!m_active)
        return;
    m_active = false;
    std::error_code ec;
    fs::remove_all(toPath(m_staging), ec);
    if (m_createdTarget) {
        // Only an empty folder is removed.
        fs::remove(toPath(m_target), ec);
        m_createdTarget = false;
    }
}

} // namespace tavelor

#include "platform/Settings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryFile>

namespace tavelor {
namespace {

const QString kOrganisation = QStringLiteral("TavelorViewer");
const QString kApplication = QStringLiteral("TavelorViewer");

bool g_frozen = false;
QString g_damagedCopy;
bool g_checked = false;

QSettings store() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
}

} // namespace

QString GetSetting(const QString& section, const QString& key, const QString& def) {
    QSettings s = store();
    s.beginGroup(section);
    const QVariant v = s.value(key);
    return v.isValid() ? v.toString() : def;
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
    if (g_frozen)
        return;
    KeepDamagedSettingsFile();
    QSettings s = store();
    s.beginGroup(section);
    s.setValue(key, value);
    s.endGroup();
    s.sync();
}

void DeleteSetting(const QString& section) {
    if (g_frozen)
        return;
    KeepDamagedSettingsFile();
    QSettings s = store();
    if (section.isEmpty())
        s.clear();
    else
        s.remove(section);
    s.sync();
}

void FreezeSettings() {
    g_frozen = true;
}

bool SettingsFrozen() {
    return g_frozen;
}

void UseSettingsFolder(const QString& folder) {
    g_frozen = false;
    g_damagedCopy.clear();
    g_checked = false;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

QString SettingsFilePath() {
    return store().fileName();
}

QString KeepDamagedSettingsFile() {
    if (g_checked)
        return g_damagedCopy;
    g_checked = true;
    // QSettings shares what it read of a file between its objects and tells a
    // read error only to the one that read it, so the file is read once more
    // here under a name of its own.
    const QString path = store().fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QTemporaryFile probe;
    if (!probe.open() || probe.write(file.readAll()) < 0 || !probe.flush())
        return QString();
    QSettings read(probe.fileName(), QSettings::IniFormat);
    read.allKeys();
    if (read.status() != QSettings::FormatError)
        return QString();
    const QString copy = path + QStringLiteral(".damaged");
    QFile::remove(copy);
    if (QFile::copy(path, copy))
        g_damagedCopy = copy;
    return g_damagedCopy;
}

} // namespace tavelor

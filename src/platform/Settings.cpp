#include "platform/Settings.h"

#include <QSettings>

namespace tavelor {
namespace {

const QString kOrganisation = QStringLiteral("TavelorViewer");
const QString kApplication = QStringLiteral("TavelorViewer");

bool g_frozen = false;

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
    QSettings s = store();
    s.beginGroup(section);
    s.setValue(key, value);
    s.endGroup();
    s.sync();
}

void DeleteSetting(const QString& section) {
    if (g_frozen)
        return;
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
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

QString SettingsFilePath() {
    return store().fileName();
}

} // namespace tavelor

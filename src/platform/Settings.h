#pragma once
// The per-user settings store: sections and keys with text values, kept by
// QSettings in INI format under organisation and application "TavelorViewer".

#include <QString>

namespace tavelor {

// The value of key in section, or def when there is none.
QString GetSetting(const QString& section, const QString& key, const QString& def = QString());

// Stores the value.
void SaveSetting(const QString& section, const QString& key, const QString& value);

// Removes one section, or every setting of the program when section is empty.
void DeleteSetting(const QString& section = QString());

// For tests: keeps the settings in the given folder from now on (call before
// any other use). The file then lives at <folder>/TavelorViewer/TavelorViewer.ini.
void UseSettingsFolder(const QString& folder);

// The path of the settings file in use.
QString SettingsFilePath();

} // namespace tavelor

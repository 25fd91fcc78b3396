#pragma once
// The per-user settings store: sections and keys with text values, kept by
// QSettings in INI format in one file, "TavelorViewer/TavelorViewer.ini" in the
// user's config folder (no organisation-wide or system files are read).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace tavelor {

// The value of key in section, or def when there is none.
QString GetSetting(const QString& section, const QString& key, const QString& def = QString());

// Stores the value; false when the settings file could not be written (a
// full disk, a read-only folder, a folder in the file's place). The first
// failure of a run is told through the failure notice, naming the file;
// later ones go to the error output.
bool SaveSetting(const QString& section, const QString& key, const QString& value);

// Where the first failed write of a run is told (the program's notices
// install it); empty: the error output.
using SettingsFailureNotice = std::function<void(const QString& message)>;
void SetSettingsFailureNotice(SettingsFailureNotice notice);

// Removes one section, or every setting of the program when section is empty.
void DeleteSetting(const QString& section = QString());

// After the program's settings were deleted for good (the uninstall): from
// now on SaveSetting and DeleteSetting do nothing, so that nothing the
// program still does before it ends brings the store back. Reading goes on
// (and finds the defaults).
void FreezeSettings();
bool SettingsFrozen();

// For tests: keeps the settings in the given folder from now on (call before
// any other use). The file then lives at <folder>/TavelorViewer/TavelorViewer.ini.
// The new store is not frozen.
void UseSettingsFolder(const QString& folder);

// The path of the settings file in use.
QString SettingsFilePath();

// When the settings file cannot be read as a whole (a damaged disk, a bad
// hand edit), the program goes on with what could be read; the first write
// would replace the file and lose the rest. So the file is checked once, at
// the first write or at the start's call, and a damaged one is copied to
// "<file>.damaged" before anything is written. Returns the copy's path when
// one was made, else an empty text.
QString KeepDamagedSettingsFile();

// A settings file that cannot be read at all (no regular file, such as a
// FIFO or a folder, or larger than any settings file) is neither read nor
// written: the run goes on with the default settings, and what it sets is
// kept for the run only. Returns the reader's message naming the file when
// that is so, else an empty text.
QString SettingsFileRefusal();

// The program keeps only text in its settings. A file holding a value that
// Qt's reader would decode as a binary object (written "@Variant(...)" or
// "@DateTime(...)") did not come from this program, and such a value can make
// that reader fail hard, so the file is screened before Qt reads it: such a
// file is copied to "<file>.damaged" (as above) and read without those lines.
// The two steps of the screening, for tests:
// whether the text could hold such a value (escapes decoded as Qt does);
bool HoldsForeignSettingsValue(QByteArrayView text);
// the file's bytes without the lines that do (nothing at all when the value
// is spread over several lines).
QByteArray WithoutForeignSettingsValues(const QByteArray& bytes);

} // namespace tavelor

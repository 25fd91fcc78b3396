#pragma once
// The program's version and the version file "ver.dax", which names the
// version that built the caches in the data folder.

#include <QString>
#include <QStringView>
#include <optional>

namespace tavelor {

// The version text: major, minor and revision numbers, decimal, joined by "."
// ("0.8.0").
QString VersionText();

// The version file's name, "ver.dax".
QString VersionFileName();

// Writes the version file into a folder: the version text as its one line, in
// code page 932, ended by CR LF.
bool WriteVersionFile(const QString& folder, QString* error);

// The first line of the version file in a folder (code page 932, without its
// line end); nullopt when the file does not exist. An empty file gives "".
// A file that is there but cannot be read (no regular file, too large,
// unreadable) also gives nullopt, with the message naming it in error.
std::optional<QString> ReadVersionFile(const QString& folder, QString* error = nullptr);

// Compares two version texts number by number ("0.10.0" is newer than
// "0.8.0"; a missing number counts as 0, so "0.8" equals "0.8.0"). Returns
// -1, 0 or 1; nullopt when either text is not numbers joined by ".".
std::optional<int> CompareVersions(QStringView a, QStringView b);

} // namespace tavelor

#pragma once
// The program's version and the version file "ver.dax", which names the
// version that built the caches in the data folder.

#include <QString>

namespace tavelor {

// The version text: major, minor and revision numbers, decimal, joined by "."
// ("1.0.0").
QString VersionText();

// The version file's name, "ver.dax".
QString VersionFileName();

// Writes the version file into a folder: the version text as its one line, in
// code page 932, ended by CR LF.
bool WriteVersionFile(const QString& folder, QString* error);

} // namespace tavelor

#pragma once
// Writes tables of the store as export files (folder + stem + ".dat"), in the
// form the cache build reads: UTF-16LE with a byte-order mark, CR LF lines, a
// header of the column names in double quotes (each name once: a name that
// stands twice in a list is written for its first field), then one record a
// line. A value is written bare when it reads back unchanged that way (a
// number in its shortest form, an empty value), else in double quotes. The
// first column (the list's position 0, which the build drops) holds the row
// number.

#include "store/Tables.h"

#include <QString>

namespace tavelor::tool {

// The text of one value in an export line. Returns false for a value the
// format cannot carry (a line break; a double quote together with a comma or
// surrounding blanks).
bool ExportValue(const QString& cell, QString& out);

// Writes rows 1..ItemCount of a table of the store.
bool WriteExportFile(TableId id, const QString& folder, QString* error);

} // namespace tavelor::tool

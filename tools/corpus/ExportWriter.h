#pragma once
// Writes tables of the store as export files (folder + stem + ".dat"), in the
// form the cache build reads: UTF-16LE with a byte-order mark (or code page
// 932, as the outside database exports most tables), CR LF lines, a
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

enum class ExportEncoding {
    Utf16, // UTF-16LE with a byte-order mark
    Cp932, // code page 932, no mark
};

// The encoding of a table's export file as the outside database writes them
// with code page 932: every table but the sutra's two texts (Hok, Tyu), which
// hold characters the code page lacks and come in UTF-16LE.
ExportEncoding Cp932ExportEncoding(TableId id);

// Writes rows 1..ItemCount of a table of the store. In code page 932 a
// character that the code page cannot carry (one without a code, or whose
// code reads back as another character) stops the write; error then names
// the table, the row and the field.
bool WriteExportFile(TableId id, const QString& folder, QString* error,
                     ExportEncoding encoding = ExportEncoding::Utf16);

} // namespace tavelor::tool

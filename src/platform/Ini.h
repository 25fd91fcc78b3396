#pragma once
// Reading and writing one key of an INI file ("vovaz.ini"), with the rules of
// the Windows profile-string functions: the file is in code page 932; section
// and key names match without regard to ASCII case; blanks around names and
// values are ignored; the first matching section and key win; a value in
// double quotes loses them; a missing file, section or key gives the default.
// A write creates what is missing and keeps every other line byte for byte.
// A file that is there but cannot be read (no regular file, such as a FIFO
// or a folder, or larger than any INI file) reads as missing and is never
// written over.

#include <QList>
#include <QString>

namespace tavelor {

// The longest value GetIni returns, in bytes of code page 932 (a buffer of
// 255 characters, one of them the terminating NUL).
inline constexpr int kIniValueMaxBytes = 254;

// The value of key in section of the file, cut to kIniValueMaxBytes bytes on
// a character boundary; def when the file, the section or the key is missing.
QString GetIni(const QString& path, const QString& section, const QString& key, const QString& def);

// Writes the value (a line break in it becomes a blank) through a temporary
// file and a rename. Returns false when the file cannot be written.
bool PutIni(const QString& path, const QString& section, const QString& key, const QString& value);

// Several writes in one: the file ends as after one PutIni per value, in this
// order, but is read and replaced once.
struct IniValue {
    QString section;
    QString key;
    QString value;
};
bool PutIniValues(const QString& path, const QList<IniValue>& values);

// Whether a file that is there cannot be read: the reader's message naming
// it, else an empty text (also for a missing file).
QString IniFileRefusal(const QString& path);

} // namespace tavelor

/*
 * Reads and sets single values in INI files encoded in code page 932, working on bytes so that
 * lines it does not touch keep their content. splitLines cuts the file into lines, sectionOf and
 * keyValueOf interpret each one, and sameName compares names. GetIni returns from the first match;
 * PutIniValues applies all its values to one list of lines, then joins them and writes the file
 * once.
 */
#include "platform/Ini.h"

#include "platform/Cp932.h"
#include "platform/LineFile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace tavelor {
namespace {

// One physical line of the file: its bytes without the line end, and the line
// end as it stood ("\r\n", "\n" or nothing for a last line without one).
struct RawLine {
    QByteArray body;
    QByteArray end;
};

// Joining each body and end again gives the input byte for byte, which PutIniValues relies on.
// "a\r\nb" becomes "a" with "\r\n" and "b" with no end; empty input gives no lines, and a "\r"
// without "\n" stays in the body.
QList<RawLine> splitLines(const QByteArray& bytes) {
    QList<RawLine> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype lf = bytes.indexOf('\n', start);
        if (lf < 0) {
            lines.append({bytes.mid(start), QByteArray()});
            break;
        }
        qsizetype bodyEnd = lf;
        // The check against start keeps the index from becoming -1 when the file begins with "\n".
        if (bodyEnd > start && bytes[bodyEnd - 1] == '\r')
            --bodyEnd;
        lines.append({bytes.mid(start, bodyEnd - start), bytes.mid(bodyEnd, lf + 1 - bodyEnd)});
        start = lf + 1;
    }
    return lines;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArray trimmed(const QByteArray& b) {
    qsizetype s = 0;
    qsizetype e = b.size();
    while (s < e && isBlank(b[s]))
        ++s;
    while (e > s && isBlank(b[e - 1]))
        --e;
    return b.mid(s, e - s);
}

// ASCII-case-insensitive comparison of two names in code page 932. Trail
// bytes of two-byte characters are not folded.
bool sameName(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        // A trail byte can have the value of an ASCII letter: folding it would make 0x83 0x41 and
        // 0x83 0x61 equal, though they are different characters. A lead byte with nothing after it
        // never matches.
        if (cp932::isLeadByte(x)) {
            if (x != y || i + 1 >= a.size() || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

// The section name when the line is a section header, else a null array.
QByteArray sectionOf(const QByteArray& body) {
    QByteArray t = trimmed(body);
    if (!t.startsWith('['))
        return QByteArray();
    qsizetype close = t.indexOf(']');
    if (close < 0)
        return QByteArray();
    QByteArray name = trimmed(t.mid(1, close - 1));
    // Callers take a null name to mean that the line is no header, so "[]" must give an empty name
    // that is not null and still ends the section before it.
    if (name.isNull())
        name = QByteArray("");
    return name;
}

// Splits "key = value"; false for lines without "=" and for comments.
bool keyValueOf(const QByteArray& body, QByteArray& key, QByteArray& value) {
    QByteArray t = trimmed(body);
    if (t.isEmpty() || t.startsWith(';'))
        return false;
    // The first "=" splits the line, so "a = b=c" gives the key "a" and the value "b=c".
    qsizetype eq = t.indexOf('=');
    if (eq < 0)
        return false;
    key = trimmed(t.left(eq));
    value = trimmed(t.mid(eq + 1));
    return true;
}

// The whole file through the checked reader.
bool readIni(const QString& path, QByteArray& bytes, QString* error = nullptr) {
    return ReadFileBytes(path, bytes, error);
}

QByteArray unquoted(const QByteArray& v) {
    // The size check keeps a single quote character from counting as both the opening and the
    // closing one. One matching pair is removed, no more.
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') ||
                          (v.front() == '\'' && v.back() == '\'')))
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

QString GetIni(const QString& path, const QString& section, const QString& key,
               const QString& def) {
    QByteArray bytes;
    // A file that can't be read gives the default, just as a missing key does; IniFileRefusal
    // tells the reason.
    if (!readIni(path, bytes))
        return def;
    const QList<RawLine> lines = splitLines(bytes);
    const QByteArray wantSection = cp932::encode(section.trimmed());
    const QByteArray wantKey = cp932::encode(key.trimmed());
    bool inSection = false;
    for (const RawLine& line : lines) {
        QByteArray name = sectionOf(line.body);
        if (!name.isNull()) {
            if (inSection)
                break; // the first section of that name wins
            inSection = sameName(name, wantSection);
            continue;
        }
        if (!inSection)
            continue;
        QByteArray k, v;
        // The first matching key wins. A key with nothing after "=" gives an empty string, not the
        // default. The quotes come off before the length is cut, so they don't count towards the
        // limit.
        if (keyValueOf(line.body, k, v) && sameName(k, wantKey))
            return cp932::truncateToBytes(cp932::decode(unquoted(v)), kIniValueMaxBytes);
    }
    return def;
}

namespace {

// Writes one key into the lines of a file, as PutIni does.
void putInto(QList<RawLine>& lines, const QString& section, const QString& key,
             const QString& value) {
    QString clean = value;
    // A line break inside the value would start a new line that could be read as another key or
    // section. The pair is replaced first, so that "\r\n" becomes one space and not two.
    clean.replace(QLatin1String("\r\n"), QLatin1String(" "));
    clean.replace(QLatin1Char('\r'), QLatin1Char(' '));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));

    const QByteArray sectionBytes = cp932::encode(section.trimmed());
    const QByteArray keyBytes = cp932::encode(key.trimmed());
    const QByteArray newLine = keyBytes + '=' + cp932::encode(clean);
    const QByteArray crlf("\r\n");

    qsizetype sectionLine = -1;
    qsizetype lastInSection = -1; // last non-blank line of the section
    qsizetype keyLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray name = sectionOf(lines[i].body);
        if (!name.isNull()) {
            if (sectionLine >= 0)
                break;
            if (sameName(name, sectionBytes)) {
                sectionLine = i;
                // The header counts as the first non-blank line, so a key added to an empty
                // section goes right below it.
                lastInSection = i;
            }
            continue;
        }
        if (sectionLine < 0)
            continue;
        if (!trimmed(lines[i].body).isEmpty())
            lastInSection = i;
        QByteArray k, v;
        if (keyValueOf(lines[i].body, k, v) && sameName(k, keyBytes)) {
            keyLine = i;
            break;
        }
    }

    if (keyLine >= 0) {
        // Only the body changes: the line keeps its own line end, but blanks around "=" and quotes
        // in the old line are not carried over.
        lines[keyLine].body = newLine;
    } else if (sectionLine >= 0) {
        // Without a line end here the new key would be joined to the line before it, "a=1" and
        // "b=2" becoming "a=1b=2". Inserting after the last non-blank line keeps the blank lines
        // before the next section in place.
        if (lines[lastInSection].end.isEmpty())
            lines[lastInSection].end = crlf;
        lines.insert(lastInSection + 1, {newLine, crlf});
    } else {
        if (!lines.isEmpty() && lines.back().end.isEmpty())
            lines.back().end = crlf;
        lines.append({'[' + sectionBytes + ']', crlf});
        lines.append({newLine, crlf});
    }
}

} // namespace

bool PutIni(const QString& path, const QString& section, const QString& key,
            const QString& value) {
    return PutIniValues(path, {{section, key, value}});
}

bool PutIniValues(const QString& path, const QList<IniValue>& values) {
    QByteArray bytes;
    // A missing file starts out empty, but one that exists and can't be read stops the call: going
    // on would replace its whole content with just the new values.
    if (QFileInfo::exists(path)) {
        if (!readIni(path, bytes))
            return false;
    }
    QList<RawLine> lines = splitLines(bytes);
    // The values are applied in order to the same lines, so a later one finds a section added by
    // an earlier one, and the last value given for a key stays.
    for (const IniValue& v : values)
        putInto(lines, v.section, v.key, v.value);

    QByteArray out;
    out.reserve(bytes.size() + 64 * values.size());
    for (const RawLine& line : lines) {
        out += line.body;
        out += line.end;
    }
    return WriteFileAtomically(path, out, nullptr);
}

// An empty result means there is no objection, which includes a file that does not exist yet,
// since PutIniValues can create it.
QString IniFileRefusal(const QString& path) {
    if (!QFileInfo::exists(path))
        return QString();
    QString error;
    return CheckReadableFile(path, &error) ? QString() : error;
}

} // namespace tavelor

#include "platform/Settings.h"

#include "platform/LineFile.h"
#include "platform/Messages.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>

namespace tavelor {
namespace {

const QString kOrganisation = QStringLiteral("TavelorViewer");
const QString kApplication = QStringLiteral("TavelorViewer");

bool g_frozen = false;
bool g_failureTold = false;
QString g_folder;       // set by UseSettingsFolder; empty: the user's config folder
QString g_damagedCopy;
QString g_refusal; // why the file cannot be read at all
bool g_checked = false;

// What the last screening saw of the file: it is screened again only when it
// changed since.
struct Stamp {
    bool exists = false;
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const Stamp&) const = default;
};
bool g_screened = false;
Stamp g_stamp;
// When a file with foreign values cannot be rewritten, the store works on a
// cleaned copy for the rest of the run.
std::unique_ptr<QTemporaryFile> g_stand_in;

QString realPath() {
    const QString folder = g_folder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                               : g_folder;
    return folder + QLatin1Char('/') + kOrganisation + QLatin1Char('/') + kApplication +
           QStringLiteral(".ini");
}

// Keeps the settings file as it is now under "<file>.damaged" (replacing an
// older copy) and returns the copy's path; empty when no whole copy could be
// made.
QString keepCopyOf(const QString& path) {
    const QString copy = realPath() + QStringLiteral(".damaged");
    QFile::remove(copy);
    if (QFile::copy(path, copy))
        return copy;
    QFile::remove(copy); // a partial copy
    return QString();
}

Stamp stampOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}

} // namespace

// The program stores only text. Qt's INI reader turns a value written as
// "@Variant(...)" or "@DateTime(...)" into an object read from binary data,
// and a damaged or foreign file can make that read ask for gigabytes and end
// the program. So the settings file is screened before Qt reads it: a line
// that could hold such a value is foreign to this program.
//
// The screening decodes the escapes the way the INI reader does (the
// backslash escapes, "\x" and octal codes kept to 16 bits, an unknown escape
// and an escaped line end giving nothing), drops quotes, blanks and tabs,
// and looks for the two markers anywhere. A value Qt would decode starts
// right after "=" or ",", and Qt writes a text of ours that starts with "@"
// as "@@", so only a marker right after another "@" is left alone. This finds
// every such value and, rarely, a text of ours that merely holds a marker
// after other characters.
bool HoldsForeignSettingsValue(QByteArrayView text) {
    static const char kSimple[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                      {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                      {'?', '?'},   {'\'', '\''}, {'\\', '\\'}};
    QString decoded;
    decoded.reserve(text.size());
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto hex = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    while (i < n) {
        const char c = text[i++];
        if (c == '"' || c == ' ' || c == '\t')
            continue;
        if (c != '\\') {
            // Only ASCII matters to the markers; other bytes stand as one
            // character that is none of them.
            decoded += uchar(c) < 0x80 ? QChar(QLatin1Char(c)) : QChar(0xFFFD);
            continue;
        }
        if (i >= n)
            break;
        const char e = text[i++];
        bool simple = false;
        for (const auto& p : kSimple) {
            if (e == p[0]) {
                decoded += QChar(QLatin1Char(p[1]));
                simple = true;
                break;
            }
        }
        if (simple)
            continue;
        if (e == 'x' || (e >= '0' && e <= '7')) {
            const int base = e == 'x' ? 16 : 8;
            char16_t value = e == 'x' ? 0 : char16_t(e - '0');
            bool any = e != 'x';
            while (i < n) {
                const int d = hex(text[i]);
                if (d < 0 || d >= base)
                    break;
                value = char16_t(value * base + d);
                any = true;
                ++i;
            }
            if (any)
                decoded += QChar(value);
            continue;
        }
        if ((e == '\n' || e == '\r') && i < n && (text[i] == '\n' || text[i] == '\r') && text[i] != e)
            ++i;
        // Any other escaped character gives nothing.
    }
    for (const QLatin1StringView marker : {QLatin1StringView("@Variant("), QLatin1StringView("@DateTime(")}) {
        for (qsizetype at = decoded.indexOf(marker); at >= 0; at = decoded.indexOf(marker, at + 1)) {
            if (at == 0 || decoded[at - 1] != QLatin1Char('@'))
                return true;
        }
    }
    return false;
}

// Drops every line that holds a foreign value. When what is left still does
// (a value spread over lines by quotes or escaped line ends), nothing of the
// file is kept.
QByteArray WithoutForeignSettingsValues(const QByteArray& bytes) {
    QByteArray kept;
    kept.reserve(bytes.size());
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        while (end < bytes.size() && (bytes[end] == '\n' || bytes[end] == '\r'))
            ++end;
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, end - start);
        if (!HoldsForeignSettingsValue(line))
            kept += line;
        start = end;
    }
    if (HoldsForeignSettingsValue(kept))
        return QByteArray();
    return kept;
}

namespace {

// Screens the settings file when it is new to this run or changed since the
// last look, and returns the file the store is to use.
QString screenedPath() {
    if (g_stand_in)
        return g_stand_in->fileName();
    const QString path = realPath();
    const Stamp now = stampOf(path);
    if (g_screened && now == g_stamp)
        return path;
    g_screened = true;
    g_stamp = now;
    if (!now.exists)
        return path;
    QByteArray bytes;
    QString refusal;
    if (!ReadFileBytes(path, bytes, &refusal)) {
        const QFileInfo info(path);
        if (info.isFile() && info.size() <= kLargestLineFile)
            return path; // not readable by this user: Qt will not read it either
        // Qt's reader would wait on a FIFO forever or take all the memory:
        // the file stays as it is, and this run uses an empty store.
        g_refusal = refusal;
        auto standIn = std::make_unique<QTemporaryFile>();
        if (standIn->open())
            standIn->close();
        g_stand_in = std::move(standIn);
        return g_stand_in->fileName();
    }
    if (!HoldsForeignSettingsValue(bytes))
        return path;

    // The file is rewritten only once its copy is safely kept; otherwise it
    // stays as it is and this run uses a cleaned copy of it.
    const QByteArray cleaned = WithoutForeignSettingsValues(bytes);
    g_damagedCopy = keepCopyOf(path);
    if (!g_damagedCopy.isEmpty()) {
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly) && out.write(cleaned) == cleaned.size() && out.commit()) {
            g_stamp = stampOf(path);
            return path;
        }
    }
    auto standIn = std::make_unique<QTemporaryFile>();
    if (!standIn->open() || standIn->write(cleaned) != cleaned.size() || !standIn->flush())
        standIn->resize(0); // an empty store is still safe to read
    standIn->close();
    g_stand_in = std::move(standIn);
    return g_stand_in->fileName();
}

QSettings store() {
    return QSettings(screenedPath(), QSettings::IniFormat);
}

SettingsFailureNotice& failureNotice() {
    static SettingsFailureNotice notice;
    return notice;
}

// A write that did not reach the file: told once a run, then on stderr.
void reportFailedWrite() {
    const QString message = msg::settingsUnwritable(realPath());
    if (!g_failureTold && failureNotice()) {
        g_failureTold = true;
        failureNotice()(message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
}

} // namespace

QString GetSetting(const QString& section, const QString& key, const QString& def) {
    QSettings s = store();
    s.beginGroup(section);
    const QVariant v = s.value(key);
    return v.isValid() ? v.toString() : def;
}

bool SaveSetting(const QString& section, const QString& key, const QString& value) {
    if (g_frozen)
        return true;
    KeepDamagedSettingsFile();
    QSettings s = store();
    s.beginGroup(section);
    s.setValue(key, value);
    s.endGroup();
    s.sync();
    // A format error is what was read (a damaged file, kept above); the
    // write itself failed only when the file could not be written, or when
    // the file is one the store cannot read and leaves alone.
    if (s.status() != QSettings::AccessError && g_refusal.isEmpty())
        return true;
    reportFailedWrite();
    return false;
}

void SetSettingsFailureNotice(SettingsFailureNotice notice) {
    failureNotice() = std::move(notice);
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
    g_failureTold = false;
    g_folder = folder;
    g_damagedCopy.clear();
    g_refusal.clear();
    g_checked = false;
    g_screened = false;
    g_stamp = {};
    g_stand_in.reset();
}

QString SettingsFileRefusal() {
    screenedPath();
    return g_refusal;
}

QString SettingsFilePath() {
    return realPath();
}

QString KeepDamagedSettingsFile() {
    const QString path = screenedPath();
    if (g_checked || !g_damagedCopy.isEmpty() || g_stand_in) {
        g_checked = true;
        return g_damagedCopy;
    }
    g_checked = true;
    // QSettings shares what it read of a file between its objects and tells a
    // read error only to the one that read it, so the file is read once more
    // here under a name of its own.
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
    g_damagedCopy = keepCopyOf(path);
    return g_damagedCopy;
}

} // namespace tavelor

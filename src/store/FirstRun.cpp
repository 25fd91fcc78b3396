#include "store/FirstRun.h"

#include "platform/Cp932.h"
#include "platform/InstanceLock.h"
#include "platform/LineFile.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "store/BuildMessages.h"
#include "store/DataFolder.h"
#include "store/StartupMessages.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QFileInfo>

namespace tavelor {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kStar = QStringLiteral("*");
const QString kDocumentsFolder = QStringLiteral("Quendry");
const QString kCorpusDatabase = QStringLiteral("御書資料");
const QChar kAcute(0x00B4); // "´"
const QChar kLeftQuote(0x201C);
const QChar kRightQuote(0x201D);

QString withSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// A file or folder of the program's side, by its name without regard to case;
// empty when it is not there.
QString findEntry(const QString& folder, const QString& name) {
    const QString found = FindNameNoCase(folder, name);
    return found.isEmpty() ? QString() : withSlash(folder) + found;
}

// The local path of the export of a table (as KiriExportTables() names it),
// or empty when it is not there; expectedPath receives where it belongs.
QString findExport(const QString& corpus, const QString& table, const QString& extension,
                   QString& expectedPath) {
    const qsizetype sep = table.indexOf(QLatin1Char('\\'));
    const QString sub = sep >= 0 ? table.left(sep) : QString();
    const QString name = table.mid(sep + 1) + extension;
    expectedPath = withSlash(corpus) + (sub.isEmpty() ? name : sub + QLatin1Char('/') + name);
    const QString folder = sub.isEmpty() ? corpus : findEntry(corpus, sub);
    if (folder.isEmpty())
        return QString();
    const QString path = findEntry(folder, name);
    return QFileInfo(path).isFile() ? path : QString();
}

// The table's name without its sub-folder: the stem of its ".dat" file.
QString datStem(const QString& table) {
    const qsizetype sep = table.lastIndexOf(QLatin1Char('\\'));
    return sep >= 0 ? table.mid(sep + 1) : table;
}

bool fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

} // namespace

const std::array<KiriProgram, 3>& KiriPrograms() {
    static const std::array<KiriProgram, 3> programs = {{
        {u"C:\\Program Files\\K3\\Kiri10\\System\\KIRI10.EXE", 10},
        {u"C:\\Program Files (x86)\\K3\\Kiri10\\System\\KIRI10.EXE", 10},
        {u"C:\\K3\\KIRIV9\\System\\KIRI9.EXE", 9},
    }};
    return programs;
}

QString KiriCorpusFolder() {
    return QStringLiteral("C:\\K3\\Data\\Tavelor\\");
}

const QStringList& KiriExportTables() {
    static const QStringList tables = {
        QStringLiteral("御書資料"),
        QStringLiteral("御書本文"),
        QStringLiteral("辞書事典"),
        QStringLiteral("注経本文"),
        QStringLiteral("年表"),
        QStringLiteral("年表関連"),
        QStringLiteral("法華経"),
        QStringLiteral("法華経科文"),
        QStringLiteral("法華経総科"),
        QStringLiteral("本尊資料"),
        QStringLiteral("Quendry\\史料本文"),
        QStringLiteral("Quendry\\史料目次"),
    };
    return tables;
}

bool IsKiriProcessName(const QString& name) {
    const QString upper = name.toUpper();
    return upper.size() >= 8 && upper.startsWith(QLatin1String("KIRI")) &&
           upper.endsWith(QLatin1String(".EXE"));
}

QString RewriteQuotes(const QString& line) {
    if (!line.contains(kLeftQuote) && !line.contains(kRightQuote) &&
        !line.contains(QLatin1String("\"\"")))
        return line;
    QString out = line;
    out.replace(QString(2, kLeftQuote), QString(kAcute));
    out.replace(QString(2, kRightQuote), QString(kAcute));
    out.replace(kLeftQuote, kAcute);
    out.replace(kRightQuote, kAcute);
    out.replace(QLatin1String("\"\""), QString(kAcute));
    return out;
}

bool ConvK3(const QString& exportPath, bool unicode, const QString& datPath, QString* error) {
    QByteArray bytes;
    if (!ReadFileBytes(exportPath, bytes, error))
        return false;
    QString text;
    if (unicode) {
        const qsizetype start = bytes.startsWith("\xFF\xFE") ? 2 : 0;
        const qsizetype units = (bytes.size() - start) / 2;
        text.resize(units);
        for (qsizetype i = 0; i < units; ++i) {
            const auto lo = static_cast<unsigned char>(bytes[start + 2 * i]);
            const auto hi = static_cast<unsigned char>(bytes[start + 2 * i + 1]);
            text[i] = QChar(static_cast<char16_t>(lo | (hi << 8)));
        }
    } else {
        text = cp932::decode(bytes);
    }

    // Lines end with LF or CR LF; a line end after the last line adds none.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString out;
    out.reserve(text.size() + lines.size() + 1);
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        out += RewriteQuotes(line);
        out += kCrLf;
    }
    QByteArray data("\xFF\xFE", 2);
    data.reserve(2 + out.size() * 2);
    for (QChar c : out) {
        const char16_t u = c.unicode();
        data.append(static_cast<char>(u & 0xFF));
        data.append(static_cast<char>(u >> 8));
    }
    return WriteFileAtomically(datPath, data, error);
}

bool CopyFolderInto(const QString& folder, const QString& target, QString* error) {
    const QDir from(folder);
    const QString to = withSlash(target) + from.dirName();
    if (!QDir().mkpath(to))
        return fail(error, msg::folderUnwritable(to));
    const QFileInfoList entries =
        from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            if (!CopyFolderInto(entry.filePath(), to, error))
                return false;
            continue;
        }
        QFile in(entry.filePath());
        if (!in.open(QIODevice::ReadOnly))
            return fail(error, msg::fileUnreadable(entry.filePath()));
        if (!WriteFileAtomically(to + QLatin1Char('/') + entry.fileName(), in.readAll(), error))
            return false;
    }
    return true;
}

namespace {

// The first program of KiriPrograms() that is there, with its version.
QString installedProgram(int* version) {
    for (const KiriProgram& p : KiriPrograms()) {
        const QString local = MapWindowsPath(QString::fromUtf16(p.windowsPath));
        if (QFileInfo(local).isFile()) {
            *version = p.version;
            return local;
        }
    }
    return QString();
}

// The corpus database of a version in the local corpus folder.
bool corpusDatabaseThere(int version) {
    const QString corpus = withSlash(MapWindowsPath(KiriCorpusFolder()));
    const QString database =
        kCorpusDatabase + (version == 10 ? QStringLiteral(".TBX") : QStringLiteral(".TBL"));
    return QFileInfo(findEntry(corpus, database)).isFile();
}

} // namespace

bool IsPlaceholderCommandFile(const QByteArray& bytes) {
    return bytes.trimmed().isEmpty() || bytes.startsWith("* Placeholder");
}

bool KiriCanExport() {
    int version = 0;
    return !installedProgram(&version).isEmpty() && corpusDatabaseThere(version);
}

bool RunFirstRun(StartupDisplay& display, const StartupServices& services, QString& text,
                 FirstRunResult& result) {
    CorpusStore& s = Store();
    const auto append = [&](const QString& more) {
        text += more;
        display.setText(text);
    };
    const auto stop = [&](const QString& message) {
        display.message(message, MessageKind::Stop);
        return false;
    };

    // 1. The program must not be running.
    for (const QString& name : services.processNames()) {
        if (IsKiriProcessName(name))
            return stop(msg::kKiriRunning);
    }

    // 2. The program and its version.
    int version = 0;
    const QString program = installedProgram(&version);
    if (program.isEmpty()) {
        // Without the program the data folder is the way: say where.
        const QStringList entries = QDir(s.DataPath).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (entries.isEmpty() || entries == QStringList{FolderLockName()})
            return stop(msg::kKiriNotInstalled + QLatin1Char('\n') + msg::dataFolderEmpty(s.DataPath));
        return stop(msg::kKiriNotInstalled);
    }
    s.KiriVer = version;
    const bool version10 = s.KiriVer == 10;

    // 3. The corpus database of that version.
    const QString corpusWindows = KiriCorpusFolder();
    const QString corpus = withSlash(MapWindowsPath(corpusWindows));
    if (!corpusDatabaseThere(version))
        return stop(msg::kTavelorNotInstalled);

    // Before anything is written: a Windows program needs wine, and the
    // command file must be the real one, not the placeholder of a build
    // without it.
    if (!IsNativeExecutable(program) && QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty())
        return stop(msg::kWineMissing);
    const QByteArray commandBytes = services.commandFile(s.KiriVer);
    if (IsPlaceholderCommandFile(commandBytes))
        return stop(msg::kCommandFilePlaceholder);

    // 4. The command file, byte for byte.
    const QString commandName = version10 ? QStringLiteral("K3.cmx") : QStringLiteral("K3.cmd");
    const QString commandFile = corpus + commandName;
    QString error;
    if (!WriteFileAtomically(commandFile, commandBytes, &error))
        return stop(msg::conversionStopped(error));

    // 5. The command line: a native program (the tests' stand-in) gets the
    // local path, a Windows program the path of its own side.
    const QString commandArgument =
        IsNativeExecutable(program) ? commandFile : corpusWindows + commandName;
    const QStringList arguments = {QStringLiteral("-R"), commandArgument};

    // 6.
    append(msg::kConversionNotice);
    append(kCrLf + msg::kPleaseWait + kCrLf + kStar);
    display.yield();

    // 7. Run and wait; the exit code says nothing about the export.
    const RunResult run = services.runProgram(program, arguments, [&] { display.yield(); });

    // 8.
    QFile::remove(commandFile);
    display.yield();
    if (!run.started)
        return stop(msg::kiriNotStarted(program));

    // Every export must be there before anything is converted.
    const QString extension = version10 ? QStringLiteral(".k3x") : QStringLiteral(".k3");
    QStringList exports, missing;
    for (const QString& table : KiriExportTables()) {
        QString expected;
        const QString path = findExport(corpus, table, extension, expected);
        if (path.isEmpty())
            missing.append(expected);
        exports.append(path);
    }
    if (!missing.isEmpty())
        return stop(msg::exportsMissing(missing));

    // 9. The data folder.
    const bool createdData = !QDir(s.DataPath).exists();
    result.createdDataFolder = createdData;
    if (createdData && !QDir().mkpath(s.DataPath))
        return stop(msg::conversionStopped(msg::folderUnwritable(s.DataPath)));
    // The folder is this program's from now on (a start that found it
    // missing could not lock it before).
    QString holder;
    DataFolderLockProblem problem;
    switch (ClaimDataFolder(s.DataPath, &holder, &problem)) {
    case DataFolderClaim::Elsewhere:
        return stop(msg::dataFolderInUse(holder, s.DataPath));
    case DataFolderClaim::Unusable:
        return stop(msg::dataFolderLockUnusable(problem.lockFile, problem.reason));
    case DataFolderClaim::Ours:
    case DataFolderClaim::NoLock:
        break;
    }
    const auto stopAndTidy = [&](const QString& message) {
        result.converted.reset();
        if (createdData)
            RemoveCreatedDataFolder(s.DataPath);
        return stop(msg::conversionStopped(message));
    };

    // 11. The conversions, into a folder of their own inside the data folder.
    result.converted =
        std::make_unique<QTemporaryDir>(s.DataPath + QStringLiteral(".convert-XXXXXX"));
    if (!result.converted->isValid())
        return stopAndTidy(msg::folderUnwritable(s.DataPath));
    for (qsizetype i = 0; i < exports.size(); ++i) {
        display.yield();
        const QString dat =
            result.converted->filePath(datStem(KiriExportTables()[i]) + QStringLiteral(".dat"));
        if (!ConvK3(exports[i], version10, dat, &error))
            return stopAndTidy(error);
        append(kStar);
    }

    // 12. Exactly the twelve exports converted.
    for (const QString& path : exports)
        QFile::remove(path);

    // 13.
    append(kStar);
    display.yield();

    // 14. The picture folders.
    const QFileInfoList folders =
        QDir(corpus).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& folder : folders) {
        if (!folder.fileName().endsWith(QLatin1String("bmp"), Qt::CaseInsensitive))
            continue;
        if (!CopyFolderInto(folder.filePath(), s.DataPath, &error))
            return stopAndTidy(error);
    }
    return true;
}

} // namespace tavelor

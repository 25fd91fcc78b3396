// tavelor-tool gen DIR [--scale F] [--exports [--cp932]]: writes a synthetic
// corpus's caches into DIR (with --exports also the twelve export files the
// caches can be built from: in UTF-16LE, or with --cp932 as the outside
// database writes them, ten tables in code page 932 and the sutra's two texts
// in UTF-16LE), then "ver.dax", and prints "<code> <ItemCount>" for each
// table. A character that code page 932 lacks stops it, naming the table, the
// row and the field (exit 1). DIR must be new or empty (a lock file aside):
// a folder that holds anything else is refused, untouched (exit 1), since
// the corpus would replace what a data folder holds, the user's memos
// among it. It holds the folder's lock ("tavelor.lock") meanwhile, as the
// program does. Memory running out removes what it wrote again.

#include "DataFolderStart.h"
#include "ToolCommands.h"

#include "corpus/ExportWriter.h"
#include "corpus/SyntheticCorpus.h"
#include "platform/InstanceLock.h"
#include "platform/NumberText.h"
#include "store/CacheFiles.h"
#include "store/DataFolder.h"
#include "store/Store.h"
#include "store/Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>

namespace tavelor::tool {

namespace {

// What a folder holds besides its lock file (nothing for one not there).
QStringList heldBesidesLock(const QString& dir) {
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                            QDir::NoDotAndDotDot);
    names.removeAll(FolderLockName());
    return names;
}

const char* const kUsage = "gen DIR [--scale F] [--exports [--cp932]]";

// The corpus into the folder, "ver.dax" last, and the counts printed.
int writeCorpus(const QString& dir, double scale, bool exports, bool cp932) {
    CorpusStore& s = Store();
    s.DataPath = QDir(dir).absolutePath() + QLatin1Char('/');
    GenerateCorpus(scale);
    for (const TableDef& def : TableDefs()) {
        QString error;
        if (!WriteCache(def.id, &error))
            return Fail(error);
    }
    if (exports) {
        UnmarkForExport();
        for (const TableDef& def : TableDefs()) {
            QString error;
            const ExportEncoding encoding =
                cp932 ? Cp932ExportEncoding(def.id) : ExportEncoding::Utf16;
            if (!WriteExportFile(def.id, s.DataPath, &error, encoding))
                return Fail(QStringLiteral("gen: ") + error);
        }
    }
    // Last, as a build does: the folder is a whole set of this version's
    // caches, which the program starts on normally.
    QString error;
    if (!WriteVersionFile(s.DataPath, &error))
        return Fail(error);
    for (const TableDef& def : TableDefs())
        Out(QStringLiteral("%1 %2").arg(QString::fromUtf16(def.code)).arg(s.itemCount(def.id)));
    return 0;
}

int RunGen(const QStringList& args) {
    QString dir;
    double scale = 1.0;
    bool exports = false;
    bool cp932 = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--scale")) {
            if (i + 1 >= args.size())
                return Fail(QStringLiteral("gen: --scale needs a number"), 2);
            const QString value = args[++i];
            if (!ReadsAsNumber(value, &scale) || scale <= 0 || scale > 1)
                return Fail(
                    QStringLiteral("gen: --scale must be a number in (0, 1]: %1").arg(value), 2);
        } else if (arg == QLatin1String("--exports")) {
            exports = true;
        } else if (arg == QLatin1String("--cp932")) {
            cp932 = true;
        } else if (arg.startsWith(QLatin1String("--")) || !dir.isEmpty()) {
            return Fail(QStringLiteral("gen: unexpected argument: %1").arg(arg), 2);
        } else {
            dir = arg;
        }
    }
    if (dir.isEmpty())
        return Fail(QStringLiteral("gen: no folder given\nusage: %1").arg(QLatin1String(kUsage)), 2);
    if (cp932 && !exports)
        return Fail(QStringLiteral("gen: --cp932 needs --exports"), 2);
    const auto refuse = [&] {
        return Fail(QStringLiteral("gen: the folder is not empty, so it is left as it is "
                                   "(gen writes only into a new or empty folder): %1")
                        .arg(QDir(dir).absolutePath()));
    };
    const QFileInfo where(dir);
    if ((where.exists() || where.isSymLink()) && !where.isDir())
        return refuse();
    if (!heldBesidesLock(dir).isEmpty())
        return refuse();
    if (!QDir().mkpath(dir))
        return Fail(QStringLiteral("gen: cannot create the folder: %1").arg(dir));
    if (const int code = ClaimDataFolderForTool(QStringLiteral("gen"), dir))
        return code;
    // Looked at again under the lock: nothing came in meanwhile.
    if (!heldBesidesLock(dir).isEmpty()) {
        GiveBackFolderLock(dir);
        return refuse();
    }

    // Memory running out stops it: what it held goes, and so does what it
    // wrote into the folder, which was empty.
    try {
        return writeCorpus(dir, scale, exports, cp932);
    } catch (const std::bad_alloc&) {
        // Below, once the handler is left.
    }
    ReleaseStore();
    for (const QString& name : DataFolderOwnFiles())
        QFile::remove(QDir(dir).filePath(name));
    NoteDataFolderAsBefore();
    throw std::bad_alloc();
}

Registration reg("gen", kUsage, &RunGen);

} // namespace

} // namespace tavelor::tool

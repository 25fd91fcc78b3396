// tavelor-tool gen DIR [--scale F] [--exports]: writes a synthetic corpus's
// caches into DIR (with --exports also the twelve export files the caches can
// be built from) and prints "<code> <ItemCount>" for each table.

#include "ToolCommands.h"

#include "corpus/ExportWriter.h"
#include "corpus/SyntheticCorpus.h"
#include "platform/NumberText.h"
#include "store/CacheFiles.h"
#include "store/Store.h"

#include <QDir>

namespace tavelor::tool {

namespace {

int RunGen(const QStringList& args) {
    QString dir;
    double scale = 1.0;
    bool exports = false;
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
        } else if (arg.startsWith(QLatin1String("--")) || !dir.isEmpty()) {
            return Fail(QStringLiteral("gen: unexpected argument: %1").arg(arg), 2);
        } else {
            dir = arg;
        }
    }
    if (dir.isEmpty())
        return Fail(QStringLiteral("gen: no folder given\nusage: gen DIR [--scale F] [--exports]"),
                    2);
    if (!QDir().mkpath(dir))
        return Fail(QStringLiteral("gen: cannot create the folder: %1").arg(dir));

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
            if (!WriteExportFile(def.id, s.DataPath, &error))
                return Fail(error);
        }
    }
    for (const TableDef& def : TableDefs())
        Out(QStringLiteral("%1 %2").arg(QString::fromUtf16(def.code)).arg(s.itemCount(def.id)));
    return 0;
}

Registration reg("gen", "gen DIR [--scale F] [--exports]", &RunGen);

} // namespace

} // namespace tavelor::tool

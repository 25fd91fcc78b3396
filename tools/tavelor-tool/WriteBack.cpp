// tavelor-tool writeback DATA [--memo TEXT]: the write-back of the memos that
// the program runs when it ends, on the data folder DATA.
//
// The caches of the writings, the sutra and the documents (load groups 0, 2
// and 6) are loaded and the views of the start built; with --memo, TEXT
// ("\n" a line break) becomes the first memo of each of the three tables
// (Dat field 48 of row 1, Hok field 36 of row 1, SDat field 8 of row 1); the
// three tables are marked as changed and written back as at the end of the
// program. Prints
//   loaded in <integer> ms
//   <file name> written           (one line per cache, in write order)
//   written in <integer> ms
// and fails, naming the file on stderr, when a cache could not be written.
// The first line is flushed at once, so that a caller can time the writing.

#include "ToolCommands.h"

#include "main/WriteBack.h"
#include "store/CacheFiles.h"
#include "store/Orders.h"
#include "store/Store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace tavelor::tool {

namespace {

const char* const kUsage = "writeback DATA [--memo TEXT]";

int usageError(const QString& message) {
    return Fail(
        QStringLiteral("writeback: %1\nusage: %2").arg(message, QString::fromLatin1(kUsage)), 2);
}

int RunWriteBack(const QStringList& args) {
    QString dir;
    QString memo;
    bool withMemo = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--memo")) {
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("--memo needs a text"));
            memo = args[++i];
            memo.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            withMemo = true;
        } else if (arg.startsWith(QLatin1String("--")) || !dir.isEmpty()) {
            return usageError(QStringLiteral("unexpected argument: %1").arg(arg));
        } else {
            dir = arg;
        }
    }
    if (dir.isEmpty())
        return usageError(QStringLiteral("no data folder given"));
    if (!QDir(dir).exists())
        return Fail(QStringLiteral("writeback: no such folder: %1").arg(dir));

    QElapsedTimer timer;
    timer.start();
    CorpusStore& s = Store();
    s.DataPath = QDir(dir).absolutePath() + QLatin1Char('/');
    for (int group : {0, 2, 6}) {
        QString error;
        if (!ReadData(group, &error))
            return Fail(error);
    }
    // The views of the start.
    s.CSel = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    s.Gk = 0;
    s.Kn = 0;
    ConvDat2();
    s.GkChanged = 1;
    ConvMok();
    s.SKn = 0;
    ConvSDat2();
    ConvSMok();

    if (withMemo) {
        s.Dat.set(48, 1, memo);
        s.Hok.set(36, 1, memo);
        s.SDat.set(8, 1, memo);
    }
    s.DatMemoDirty = 1;
    s.HokMemoDirty = 1;
    s.SDatMemoDirty = 1;
    Out(QStringLiteral("loaded in %1 ms").arg(timer.elapsed()));
    std::fflush(stdout);

    timer.restart();
    QStringList errors;
    const WriteBackRun run = tavelor::RunWriteBack([&errors](const WriteBackOutcome& outcome) {
        errors = outcome.errors;
        return WriteBackChoice::QuitAnyway;
    });
    for (TableId id : run.written)
        Out(QStringLiteral("%1 written").arg(QFileInfo(CachePath(id)).fileName()));
    if (!run.failed.isEmpty())
        return Fail(QStringLiteral("writeback: %1").arg(errors.join(QStringLiteral("\nwriteback: "))));
    Out(QStringLiteral("written in %1 ms").arg(timer.elapsed()));
    return 0;
}

Registration reg("writeback", kUsage, &RunWriteBack);

} // namespace

} // namespace tavelor::tool

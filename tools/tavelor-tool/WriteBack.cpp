// tavelor-tool writeback DATA [--memo TEXT]: the write-back of the memos that
// the program runs when it ends, on the data folder DATA.
//
// The caches read at start are loaded and the views of the start built, as
// the program's start leaves them; with --memo, TEXT ("\n" a line break)
// becomes the first memo of each of the three tables (Dat field 48 of row 1,
// Hok field 36 of row 1, SDat field 8 of row 1); the three tables are marked
// as changed and written back as at the end of the program. Prints
//   loaded in <integer> ms
//   writing <file name>           (per cache, in write order: before it is
//   <file name> written            written and after)
//   written in <integer> ms
// and fails, naming the file on stderr, when a cache could not be written.
// Every line but the last is flushed at once, so that a caller can time the
// writing.

#include "ToolCommands.h"

#include "corpus/StartViews.h"
#include "main/WriteBack.h"
#include "store/CacheFiles.h"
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
    QString error;
    if (!LoadStartViews(dir, &error))
        return Fail(error);
    CorpusStore& s = Store();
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
    // Each file is told before and after it is written, at once.
    const CacheWriter writer = [](TableId id, QString* error) {
        const QString name = QFileInfo(CachePath(id)).fileName();
        Out(QStringLiteral("writing %1").arg(name));
        std::fflush(stdout);
        const bool ok = WriteCache(id, error);
        if (ok) {
            Out(QStringLiteral("%1 written").arg(name));
            std::fflush(stdout);
        }
        return ok;
    };
    const WriteBackRun run = tavelor::RunWriteBack(
        [&errors](const WriteBackOutcome& outcome) {
            errors = outcome.errors;
            return WriteBackChoice::QuitAnyway;
        },
        writer);
    if (!run.failed.isEmpty())
        return Fail(
            QStringLiteral("writeback: %1").arg(errors.join(QStringLiteral("\nwriteback: "))));
    Out(QStringLiteral("written in %1 ms").arg(timer.elapsed()));
    return 0;
}

Registration reg("writeback", kUsage, &RunWriteBack);

} // namespace

} // namespace tavelor::tool

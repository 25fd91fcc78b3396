// tavelor-tool memos DATA: the user's memos of the data folder DATA as the
// program's start finds them.
//
// As the program's start: the folder lock is taken, a killed writer's
// leftovers removed, the caches read at start loaded and the memo steps run
// with their writes (DataFolderStart.h: the memos of an unfinished rebuild
// restored, the memo journal replayed, printing "replayed <n> memos"). A memo
// cache that the start would ask about is said on stderr, and the memo steps
// are then left to the start (nothing is written). Then one line per
// non-empty memo, by memo file (MemoFiles() order) and row:
//   <memo file>\t<key>\t<text>
// (the key and text as the memo files write them), and last "<n> memos".

#include "DataFolderStart.h"
#include "ToolCommands.h"

#include "corpus/StartViews.h"
#include "store/MemoTransfer.h"
#include "store/Store.h"

#include <QDir>

namespace tavelor::tool {

namespace {

const QString kCommand = QStringLiteral("memos");

int RunMemos(const QStringList& args) {
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--")))
        return Fail(QStringLiteral("usage: memos DATA"), 2);
    const QString dir = args[0];
    if (!QDir(dir).exists())
        return Fail(QStringLiteral("memos: no such folder: %1").arg(dir));
    if (const int code = ClaimDataFolderForTool(kCommand, dir))
        return code;
    QString error;
    if (!LoadStartGroups(dir, &error))
        return Fail(error);
    // A file the start would ask about first: listed as found, nothing
    // written (the memo steps write the caches).
    if (TellMemoCacheFindings(kCommand) == 0) {
        if (const int code = RunMemoStepsForTool(kCommand))
            return code;
    }

    const CorpusStore& s = Store();
    int count = 0;
    for (const MemoFileDef& def : MemoFiles()) {
        const QString name = QString::fromUtf16(def.name);
        const Table& t = s.table(def.table);
        for (qint32 row = 1; row <= s.itemCount(def.table); ++row) {
            const QString& memo = t(def.memoField, row);
            if (memo.isEmpty())
                continue;
            Out(name + QLatin1Char('\t') + MemoKeyOf(def, t, row) + QLatin1Char('\t') + memo);
            ++count;
        }
    }
    Out(QStringLiteral("%1 memos").arg(count));
    return 0;
}

Registration reg("memos", "memos DATA", &RunMemos);

} // namespace

} // namespace tavelor::tool

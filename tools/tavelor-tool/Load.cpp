// tavelor-tool load DIR: loads the cache groups read at start (0, 1, 2, 6)
// from DIR, prints "<code> <ItemCount>" for the loaded tables and the time,
// and on stderr what the start would ask or tell about a memo cache.

#include "DataFolderStart.h"
#include "ToolCommands.h"

#include "corpus/StartViews.h"
#include "store/CacheFiles.h"
#include "store/Store.h"

#include <QDir>
#include <QElapsedTimer>

namespace tavelor::tool {

namespace {

int RunLoad(const QStringList& args) {
    if (args.size() != 1)
        return Fail(QStringLiteral("usage: load DIR"), 2);
    const QString dir = args[0];
    if (!QDir(dir).exists())
        return Fail(QStringLiteral("load: no such folder: %1").arg(dir));
    CorpusStore& s = Store();
    s.DataPath = QDir(dir).absolutePath() + QLatin1Char('/');

    QElapsedTimer timer;
    timer.start();
    for (int group : {0, 1, 2, 6}) {
        QString error;
        if (!ReadData(group, &error)) {
            ThrowWhenOutOfMemoryLoading(group, error);
            return Fail(error);
        }
    }
    const qint64 ms = timer.elapsed();
    TellMemoCacheFindings(QStringLiteral("load"));

    for (TableId id : {TableId::Dat, TableId::Mok, TableId::Dic, TableId::Hok, TableId::Sok,
                       TableId::Kam, TableId::SDat, TableId::SMok})
        Out(QStringLiteral("%1 %2").arg(QString::fromUtf16(Def(id).code)).arg(s.itemCount(id)));
    Out(QStringLiteral("loaded in %1 ms").arg(ms));
    return 0;
}

Registration reg("load", "load DIR", &RunLoad);

} // namespace

} // namespace tavelor::tool

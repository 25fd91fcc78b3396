// tavelor-tool dict DATA [--explanation] [--removed] QUERY: a dictionary
// window's search over a data folder's caches, with the defaults of the
// program's start (Itaiji 1), by headword and reading, or with
// --explanation in the explanations.
//
// One line per hit in hit order, "<k>\t<DicList position>\t<headword>\t
// <reading>"; with --removed then one line per hit the reading rules removed,
// in the order they removed them, "-\t<DicList position>\t<headword>\t
// <reading>\t<rule>" (G1..G6 or 1..107, the last rule that fired); then
// "shown <SrnPos>" (0 without hits) and "<n> hits in <ms> ms" (the search and
// the rules, not the load).

#include "ToolCommands.h"

#include "dictionary/DictionarySearch.h"
#include "store/Store.h"

#include <QElapsedTimer>

namespace tavelor::tool {

namespace {

const char* const kUsage = "dict DATA [--explanation] [--removed] QUERY";

QString entryColumns(qint32 pos) {
    const CorpusStore& s = Store();
    const qint32 row = s.DicList(pos);
    return QStringLiteral("%1\t%2\t%3").arg(pos).arg(s.Dic(3, row), s.Dic(6, row));
}

int RunDict(const QStringList& args) {
    DataQueryArgs a;
    const QStringList known{QStringLiteral("--explanation"), QStringLiteral("--removed")};
    if (const int code = ReadDataQueryArgs("dict", kUsage, args, known, a))
        return code;
    if (const int code = LoadStartData("dict", a.dir))
        return code;

    int dpos = 1;
    DictionarySearch search(dpos);
    search.SelIdx = a.options.contains(QLatin1String("--explanation")) ? 1 : 0;
    QElapsedTimer timer;
    timer.start();
    search.KensakuDic(a.query);
    const qint64 ms = timer.elapsed();

    for (int k = 1; k <= search.Srn(); ++k)
        Out(QStringLiteral("%1\t%2").arg(k).arg(entryColumns(search.Sr(k))));
    if (a.options.contains(QLatin1String("--removed"))) {
        for (const RemovedHit& hit : search.removed())
            Out(QStringLiteral("-\t%1\t%2").arg(entryColumns(hit.pos), hit.rule));
    }
    Out(QStringLiteral("shown %1").arg(search.SrnPos));
    Out(QStringLiteral("%1 hits in %2 ms").arg(search.Srn()).arg(ms));
    return 0;
}

Registration reg("dict", kUsage, &RunDict);

} // namespace

} // namespace tavelor::tool

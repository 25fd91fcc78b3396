// tavelor-tool search DATA [--or|--not|--split|--kanji] QUERY: a writings
// viewer's search over a data folder's caches, with the defaults of the
// program's start (system order, every category on but "真蹟検索", Itaiji 1,
// AutoDiv 1, the scope tab of the system text, Limit off).
//
// The query is searched as the search box's text: AND of its words by
// default (falling back to the split search when nothing is found), OR or
// NOT with --or and --not, a split search over every character (--split) or
// over kanji only (--kanji); "<edition>P<page>" jumps to a page. One line
// per hit, "<Mpos> <Lpos> <system number>", then "<n> hits in <ms> ms".

#include "ToolCommands.h"

#include "corpus/StartViews.h"
#include "store/Store.h"
#include "viewer/WritingsSearch.h"

#include <QDir>
#include <QElapsedTimer>

namespace tavelor::tool {

namespace {

const char* const kUsage = "search DATA [--or|--not|--split|--kanji] QUERY";

int usageError(const QString& message) {
    return Fail(QStringLiteral("search: %1\nusage: %2").arg(message, QString::fromLatin1(kUsage)),
                2);
}

int RunSearch(const QStringList& args) {
    QString dir;
    QString query;
    bool hasQuery = false;
    int clicks = 0; // right clicks on the search button: 1 OR, 2 NOT
    int splitMode = 0;
    int options = 0;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--or")) {
            clicks = 1;
            ++options;
        } else if (arg == QLatin1String("--not")) {
            clicks = 2;
            ++options;
        } else if (arg == QLatin1String("--split")) {
            splitMode = kSplitAll;
            ++options;
        } else if (arg == QLatin1String("--kanji")) {
            splitMode = kSplitKanji;
            ++options;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return usageError(QStringLiteral("unknown option: %1").arg(arg));
        } else if (dir.isEmpty()) {
            dir = arg;
        } else if (!hasQuery) {
            query = arg;
            hasQuery = true;
        } else {
            return usageError(QStringLiteral("unexpected argument: %1").arg(arg));
        }
    }
    if (dir.isEmpty())
        return usageError(QStringLiteral("no data folder given"));
    if (!hasQuery)
        return usageError(QStringLiteral("no query given"));
    if (options > 1)
        return usageError(QStringLiteral("give at most one of --or, --not, --split, --kanji"));
    if (!QDir(dir).exists())
        return Fail(QStringLiteral("search: no such folder: %1").arg(dir));

    QString error;
    if (!LoadStartViews(dir, &error))
        return Fail(error);
    const CorpusStore& s = Store();

    PlainSearchHost host;
    WritingsSearchCorpus corpus(s);
    ViewerSearch search(WritingsSearchProfile(), corpus, host);
    host.pos = {1, corpus.firstUnit(1)};
    host.box = query;
    for (int i = 0; i < clicks; ++i)
        search.Command1_MouseUp(true);
    SplitMode = splitMode;

    QElapsedTimer timer;
    timer.start();
    search.Kensaku(0);
    const qint64 ms = timer.elapsed();

    for (int i = 1; i <= search.Srn(); ++i) {
        const int lpos = search.getSr(i, 1);
        Out(QStringLiteral("%1 %2 %3")
                .arg(search.getSr(i, 0))
                .arg(lpos)
                .arg(s.Dat(2, s.DatOrder(lpos))));
    }
    Out(QStringLiteral("%1 hits in %2 ms").arg(search.Srn()).arg(ms));
    return 0;
}

Registration reg("search", kUsage, &RunSearch);

} // namespace

} // namespace tavelor::tool

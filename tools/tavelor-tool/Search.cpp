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

#include "store/Store.h"
#include "viewer/WritingsSearch.h"

#include <QElapsedTimer>

namespace tavelor::tool {

namespace {

const char* const kUsage = "search DATA [--or|--not|--split|--kanji] QUERY";

int RunSearch(const QStringList& args) {
    DataQueryArgs a;
    const QStringList known{QStringLiteral("--or"), QStringLiteral("--not"),
                            QStringLiteral("--split"), QStringLiteral("--kanji")};
    if (const int code = ReadDataQueryArgs("search", kUsage, args, known, a))
        return code;
    if (a.options.size() > 1)
        return UsageError("search", kUsage,
                          QStringLiteral("give at most one of --or, --not, --split, --kanji"));
    const QString option = a.options.value(0);
    int clicks = 0; // right clicks on the search button: 1 OR, 2 NOT
    int splitMode = 0;
    if (option == QLatin1String("--or"))
        clicks = 1;
    else if (option == QLatin1String("--not"))
        clicks = 2;
    else if (option == QLatin1String("--split"))
        splitMode = kSplitAll;
    else if (option == QLatin1String("--kanji"))
        splitMode = kSplitKanji;
    if (const int code = LoadStartData("search", a.dir))
        return code;
    const CorpusStore& s = Store();

    PlainSearchHost host;
    WritingsSearchCorpus corpus(s);
    ViewerSearch search(WritingsSearchProfile(), corpus, host);
    host.pos = {1, corpus.firstUnit(1)};
    host.box = a.query;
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

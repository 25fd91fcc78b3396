// tavelor-tool search DATA [--table SDat] [--scope N] [--or|--not|--split|--kanji]
// QUERY: a writings viewer's search (or, with --table SDat, a documents
// viewer's) over a data folder's caches, with the defaults of the program's
// start (system order, every category on but "真蹟検索", Itaiji 1, AutoDiv 1,
// Limit off) and the first scope tab (the system text; 原型活用 for the
// documents), or tab N (0-3 for the documents).
//
// The query is searched as the search box's text: AND of its words by
// default (falling back to the split search when nothing is found), OR or
// NOT with --or and --not, a split search over every character (--split) or
// over kanji only (--kanji); "<edition>P<page>" jumps to a page. One line
// per hit, "<Mpos> <Lpos> <system number>" (the line's ｼｽﾃﾑNo. for the
// documents), then "<n> hits in <ms> ms".

#include "ToolCommands.h"

#include "documents/DocumentsSearch.h"
#include "store/Store.h"
#include "viewer/WritingsSearch.h"

#include <memory>

#include <QElapsedTimer>

namespace tavelor::tool {

namespace {

const char* const kUsage =
    "search DATA [--table Dat|SDat] [--scope N] [--or|--not|--split|--kanji] QUERY";

// The table searched: its viewer's profile and units, and the system number
// of a unit.
struct SearchedTable {
    const SearchProfile& profile;
    std::unique_ptr<SearchCorpus> (*corpus)(const CorpusStore& s);
    QString (*sysNo)(const CorpusStore& s, int lpos);
};

SearchedTable tableNamed(const QString& name) {
    if (name == QLatin1String("SDat"))
        return {DocumentsSearchProfile(),
                [](const CorpusStore& s) -> std::unique_ptr<SearchCorpus> {
                    return std::make_unique<DocumentsSearchCorpus>(s);
                },
                [](const CorpusStore& s, int lpos) { return s.SDat(2, s.SDatOrder(lpos)); }};
    return {WritingsSearchProfile(),
            [](const CorpusStore& s) -> std::unique_ptr<SearchCorpus> {
                return std::make_unique<WritingsSearchCorpus>(s);
            },
            [](const CorpusStore& s, int lpos) { return s.Dat(2, s.DatOrder(lpos)); }};
}

// Takes "--name VALUE" out of args; false when the value is missing.
bool takeValue(QStringList& args, const QString& name, QString& value) {
    const qsizetype i = args.indexOf(name);
    if (i < 0)
        return true;
    if (i + 1 >= args.size())
        return false;
    value = args[i + 1];
    args.remove(i, 2);
    return true;
}

int RunSearch(const QStringList& given) {
    QStringList args = given;
    QString table = QStringLiteral("Dat");
    QString scopeText;
    if (!takeValue(args, QStringLiteral("--table"), table))
        return UsageError("search", kUsage, QStringLiteral("--table needs a table name"));
    if (!takeValue(args, QStringLiteral("--scope"), scopeText))
        return UsageError("search", kUsage, QStringLiteral("--scope needs a number"));
    if (table != QLatin1String("Dat") && table != QLatin1String("SDat"))
        return UsageError("search", kUsage, QStringLiteral("unknown table: %1").arg(table));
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
    const SearchedTable searched = tableNamed(table);
    int scope = 0;
    if (!scopeText.isEmpty()) {
        bool ok = false;
        scope = scopeText.toInt(&ok);
        if (!ok || scope < 0 || scope >= searched.profile.scopeCount)
            return UsageError("search", kUsage,
                              QStringLiteral("no scope %1 in %2 (0-%3)")
                                  .arg(scopeText, table)
                                  .arg(searched.profile.scopeCount - 1));
    }
    if (const int code = LoadStartData("search", a.dir))
        return code;
    const CorpusStore& s = Store();

    PlainSearchHost host;
    // The store is the one the load left.
    const std::unique_ptr<SearchCorpus> units = searched.corpus(s);
    const SearchCorpus& corpus = *units;
    ViewerSearch search(searched.profile, corpus, host);
    host.pos = {1, corpus.firstUnit(1)};
    if (scope != 0)
        search.TagB_Click(scope);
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
                .arg(searched.sysNo(s, lpos)));
    }
    Out(QStringLiteral("%1 hits in %2 ms").arg(search.Srn()).arg(ms));
    return 0;
}

Registration reg("search", kUsage, &RunSearch);

} // namespace

} // namespace tavelor::tool

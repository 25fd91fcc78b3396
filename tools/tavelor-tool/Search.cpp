// tavelor-tool search DATA [--table Dat|Hok|SDat] [--scope N]
// [--or|--not|--split|--kanji] QUERY: a viewer's search over a data folder's
// caches, with the defaults of the program's start (system order, every
// category on but "真蹟検索", Itaiji 1, AutoDiv 1, Limit off). Without
// --table the writings are searched (scope tab 0, the system text); --table
// Hok searches the sutra (scope tab 0 開結訓読, 1 現代語訳, 2 開結真読, 3 the
// memo); --table SDat the documents (every listed document in the index's
// order; tab 0 原型活用, 1 漢文成形, 2 読下本文, 3 備考).
//
// The query is searched as the search box's text: AND of its words by
// default (falling back to the split search when nothing is found), OR or
// NOT with --or and --not, a split search over every character (--split) or
// over kanji only (--kanji); "<edition>P<page>" jumps to a page. One line
// per hit, "<Mpos> <Lpos> <system number>" (the sutra: "<chapter> <row>
// <法華No.>"; the documents: the line's ｼｽﾃﾑNo.), then "<n> hits in <ms> ms". An unknown table or a scope
// outside the table's tabs is a usage error (exit code 2).

#include "ToolCommands.h"

#include "documents/DocumentsSearch.h"
#include "store/Store.h"
#include "sutra/SutraSearch.h"
#include "viewer/WritingsSearch.h"

#include <QElapsedTimer>
#include <memory>

namespace tavelor::tool {

namespace {

const char* const kUsage =
    "search DATA [--table Dat|Hok|SDat] [--scope N] [--or|--not|--split|--kanji] QUERY";

// A table the search may walk: its search, its corpus and the number each
// hit line ends with.
struct SearchedTable {
    const char* name;
    const SearchProfile& (*profile)();
    std::unique_ptr<SearchCorpus> (*corpus)(const CorpusStore& store);
    QString (*number)(const CorpusStore& store, int lpos);
};

const SearchedTable kTables[] = {
    {"Dat", &WritingsSearchProfile,
     [](const CorpusStore& s) -> std::unique_ptr<SearchCorpus> {
         return std::make_unique<WritingsSearchCorpus>(s);
     },
     [](const CorpusStore& s, int lpos) { return s.Dat(2, s.DatOrder(lpos)); }},
    {"Hok", &SutraSearchProfile,
     [](const CorpusStore& s) -> std::unique_ptr<SearchCorpus> {
         return std::make_unique<SutraSearchCorpus>(s);
     },
     [](const CorpusStore& s, int lpos) { return s.Hok(1, lpos); }},
    {"SDat", &DocumentsSearchProfile,
     [](const CorpusStore& s) -> std::unique_ptr<SearchCorpus> {
         return std::make_unique<DocumentsSearchCorpus>(s);
     },
     [](const CorpusStore& s, int lpos) { return s.SDat(2, s.SDatOrder(lpos)); }},
};

// Takes "--name VALUE" out of the arguments: 0, or the usage error (2).
int takeValue(QStringList& args, const QString& name, QString& value, bool& given) {
    const qsizetype i = args.indexOf(name);
    if (i < 0)
        return 0;
    if (i + 1 >= args.size())
        return UsageError("search", kUsage,
                          name == QLatin1String("--table") ? QStringLiteral("--table needs a table name")
                                                           : QStringLiteral("%1 needs a number").arg(name));
    value = args.at(i + 1);
    given = true;
    args.remove(i, 2);
    return 0;
}

int RunSearch(const QStringList& given) {
    QStringList args = given;
    QString tableName = QStringLiteral("Dat");
    QString scopeText;
    bool hasTable = false;
    bool hasScope = false;
    if (const int code = takeValue(args, QStringLiteral("--table"), tableName, hasTable))
        return code;
    if (const int code = takeValue(args, QStringLiteral("--scope"), scopeText, hasScope))
        return code;
    const SearchedTable* table = nullptr;
    for (const SearchedTable& t : kTables) {
        if (tableName == QLatin1String(t.name))
            table = &t;
    }
    if (!table)
        return UsageError("search", kUsage, QStringLiteral("unknown table: %1").arg(tableName));
    const SearchProfile& profile = table->profile();
    bool scopeRead = true;
    const int scope = hasScope ? scopeText.toInt(&scopeRead) : 0;
    if (!scopeRead || scope < 0 || scope >= profile.scopeCount)
        return UsageError("search", kUsage,
                          QStringLiteral("no scope %1 in %2 (0-%3)")
                              .arg(scopeText, tableName)
                              .arg(profile.scopeCount - 1));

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
    const std::unique_ptr<SearchCorpus> corpus = table->corpus(s);
    ViewerSearch search(profile, *corpus, host);
    host.pos = {1, corpus->firstUnit(1)};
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
                .arg(table->number(s, lpos)));
    }
    Out(QStringLiteral("%1 hits in %2 ms").arg(search.Srn()).arg(ms));
    return 0;
}

Registration reg("search", kUsage, &RunSearch);

} // namespace

} // namespace tavelor::tool

// The dictionary search over the full-size synthetic dictionary (40,000
// entries): a passage of 30 characters by headword and reading (every entry's
// head pattern tested against the passage), and an explanation search with
// more than 10,000 hits, each timed the first time in the process (the head
// patterns are compiled then) and again.
//
//   dict_bench [DIR] [--rounds N]
// DIR holds a corpus written by "tavelor-tool gen DIR"; without it the corpus
// is generated into a temporary folder first. The caches read at start are
// loaded and the start's views built, as the program does.
//
// A search is timed from the call of KensakuDic until it returns: the query
// and its patterns, the walk over every entry in reading order, the ranking
// and the reading rules.

#include "corpus/StartViews.h"
#include "dictionary/DictionarySearch.h"
#include "store/Store.h"

#include "PlantedSlowdown.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavelor;

namespace {

struct Query {
    const char* name;
    const char16_t* text;
    int target; // SelIdx
    double goalMs;
    int leastHits;
};

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const tool::BenchOptions options = tool::ReadBenchOptions(11);
    if (!tool::StartFromCorpus(options.dir))
        return 1;
    std::printf("%d entries listed\n", Store().DicListCount);

    const Query queries[] = {
        // The explanation search first: it compiles no head patterns of its
        // own, so the passage's first run still compiles them all.
        {"explanation", u"法", 1, 1000, 10000},
        {"passage", u"法華経の行者は日本国の一切衆生の父母なりと仏の御心に叶ふべし", 0, 200, 0},
    };
    std::printf("%-12s %6s %6s %10s %10s %8s\n", "search", "chars", "hits", "first ms", "again ms",
                "goal ms");
    bool met = true;
    for (const Query& q : queries) {
        const QString text = QString::fromUtf16(q.text);
        int dpos = 1;
        DictionarySearch search(dpos);
        search.SelIdx = q.target;
        std::vector<double> again;
        double first = 0;
        for (int r = 0; r <= options.rounds; ++r) {
            QElapsedTimer timer;
            timer.start();
            search.KensakuDic(text);
            bench::PlantedSlowdown();
            const double ms = timer.nsecsElapsed() / 1e6;
            if (r == 0)
                first = ms;
            else
                again.push_back(ms);
        }
        const double a = tool::Median(again);
        std::printf("%-12s %6lld %6d %10.1f %10.1f %8.0f%s\n", q.name,
                    static_cast<long long>(text.size()), search.Srn(), first, a, q.goalMs,
                    search.Srn() >= q.leastHits ? "" : "  (too few hits!)");
        met = met && a < q.goalMs && search.Srn() >= q.leastHits;
    }
    std::printf("goal (the searches repeated: passage under 200 ms, explanation under 1 s): %s\n",
                met ? "met" : "NOT met");
    return 0;
}

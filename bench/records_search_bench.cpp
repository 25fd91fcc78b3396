// The records search over the full-size synthetic records (one per writing,
// every one in the table of contents): a search of two words in the titles
// and readings, one in the introductions (section 1), which rebuilds every
// record's section text and reads it as the pane shows it, and one that finds
// most records (the 抄 that ends most titles), whose hit list is long.
//
//   records_search_bench [DIR] [--rounds N]
// DIR holds a corpus written by "tavelor-tool gen DIR"; without it the corpus
// is generated into a temporary folder first. The caches read at start are
// loaded and the start's views built, as the program does.
//
// A search is timed from the call of KensakuSiryo until it returns: the
// query and its pattern, the walk over the table of contents and the hit
// list. The goal: under 50 ms each.

#include "corpus/StartViews.h"
#include "records/RecordsSearch.h"
#include "store/Store.h"

#include "PlantedSlowdown.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

using namespace tavelor;

namespace {

// The first two characters of a text of the store, as a word to look for.
QString wordOf(const QString& text) {
    return text.left(2);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const tool::BenchOptions options = tool::ReadBenchOptions(21);
    if (!tool::StartFromCorpus(options.dir))
        return 1;
    const CorpusStore& s = Store();
    std::printf("%d records listed\n", s.MokListCount);
    if (s.MokListCount < 2)
        return 1;

    // Words taken from the data, so that each search finds something.
    const int middle = s.MokList(s.MokListCount / 2);
    const struct {
        const char* name;
        QString query;
        int target;
    } searches[] = {
        {"title", wordOf(s.Mok(10, middle)) + QStringLiteral(" 抄"), 0},
        {"section", wordOf(s.Mok(14, middle).mid(3)) + QLatin1Char(' ') +
                        s.Mok(14, middle).mid(10, 1),
         1},
        {"many", QStringLiteral("抄"), 0},
    };
    constexpr double kGoalMs = 50;
    std::printf("%-8s %6s %10s %8s\n", "search", "hits", "median ms", "goal ms");
    bool met = true;
    for (const auto& q : searches) {
        int mpos = 1;
        int lpos = 0;
        RecordsSearch search(mpos, lpos);
        std::vector<double> times;
        int hits = 0;
        for (int r = 0; r < options.rounds; ++r) {
            QElapsedTimer timer;
            timer.start();
            hits = search.KensakuSiryo(q.query, q.target);
            bench::PlantedSlowdown();
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        const double m = tool::Median(times);
        std::printf("%-8s %6d %10.2f %8.0f%s\n", q.name, hits, m, kGoalMs,
                    hits > 0 ? "" : "  (no hit!)");
        met = met && m < kGoalMs && hits > 0;
    }
    std::printf("goal (each search under 50 ms): %s\n", met ? "met" : "NOT met");
    return 0;
}

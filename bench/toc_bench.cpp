// The writings' table of contents on the full-size synthetic corpus: a full
// rebuild (ConvMok with GkChanged = 1) in the system's own order, in a
// printed edition and in the two collections, a re-listing (ConvMok2), and
// the cache build's sort of a unit order (ConvDat).
//
//   toc_bench [DIR] [benchmark options]
// DIR holds a corpus written by "tavelor-tool gen DIR"; without it the corpus
// is generated into a temporary folder first. The caches read at start are
// loaded and the start's views built, as the program does, before timing.

#include "corpus/StartViews.h"
#include "store/Orders.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace tavelor;

namespace {

// A full rebuild in one edition, the unit order of which is read back once.
void BM_ConvMok(benchmark::State& state) {
    CorpusStore& s = Store();
    s.Gk = static_cast<int>(state.range(0));
    s.Kn = 0;
    ConvDat2();
    for (auto _ : state) {
        s.GkChanged = 1;
        const ContentsBuildReport report = ConvMok();
        benchmark::DoNotOptimize(report);
    }
    state.counters["entries"] = s.MokListCount;
    state.counters["rows"] = s.MokItemCount;
}
BENCHMARK(BM_ConvMok)->Arg(0)->Arg(31)->Arg(22)->Arg(35)->Unit(benchmark::kMillisecond);

// The edition switched: the unit order read back and the contents rebuilt.
void BM_SwitchEdition(benchmark::State& state) {
    CorpusStore& s = Store();
    const int editions[] = {0, static_cast<int>(state.range(0))};
    int k = 0;
    for (auto _ : state) {
        s.Gk = editions[k++ % 2];
        s.GkChanged = 1;
        ConvDat2();
        benchmark::DoNotOptimize(ConvMok());
    }
}
BENCHMARK(BM_SwitchEdition)->Arg(31)->Unit(benchmark::kMillisecond);

void BM_ConvMok2(benchmark::State& state) {
    CorpusStore& s = Store();
    s.Gk = 22;
    s.Kn = 0;
    s.GkChanged = 1;
    ConvDat2();
    ConvMok();
    for (auto _ : state) {
        s.Kn = 1 - s.Kn;
        ConvMok2();
    }
}
BENCHMARK(BM_ConvMok2)->Unit(benchmark::kMillisecond);

// The cache build's sort of one edition's unit order.
void BM_ConvDat(benchmark::State& state) {
    CorpusStore& s = Store();
    s.Gk = static_cast<int>(state.range(0));
    for (auto _ : state)
        ConvDat();
    state.counters["units"] = s.DatOrderCount;
}
BENCHMARK(BM_ConvDat)->Arg(0)->Arg(22)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!tool::StartFromCorpus(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

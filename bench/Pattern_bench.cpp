// A word search's pattern work over as many text units as the writings hold:
// the query is turned into one pattern, compiled once, and tested on every unit.

#include "strings/ItaiTable.h"
#include "strings/Query.h"
#include "strings/SearchRegex.h"

#include <QRandomGenerator>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

constexpr int kUnits = 35000;
constexpr int kUnitLength = 160;

// Units of kanji and kana drawn from the variant table and the kana block, so
// that folded classes meet their members.
const QStringList& units() {
    static const QStringList list = [] {
        QString alphabet;
        for (int slot = 51; slot <= 1320; ++slot)
            alphabet += tavelor::ItaiTable(slot);
        for (char16_t k = u'ぁ'; k <= u'ん'; ++k)
            alphabet += QChar(k);
        QRandomGenerator random(4);
        QStringList out;
        out.reserve(kUnits);
        for (int i = 0; i < kUnits; ++i) {
            QString unit;
            unit.reserve(kUnitLength);
            for (int j = 0; j < kUnitLength; ++j)
                unit += alphabet[random.bounded(static_cast<int>(alphabet.size()))];
            out.append(unit);
        }
        return out;
    }();
    return list;
}

void searchAll(benchmark::State& state, const QString& query, tavelor::SearchOp op) {
    const QStringList& texts = units();
    for (auto _ : state) {
        const tavelor::SearchRegex regex(tavelor::QueryPattern(query, op, true));
        int hits = 0;
        for (const QString& text : texts)
            hits += regex.test(text) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}

void BM_AndSearch(benchmark::State& state) {
    searchAll(state, QString::fromUtf16(u"南無妙法 蓮華経"), tavelor::SearchOp::And);
}
BENCHMARK(BM_AndSearch)->Unit(benchmark::kMillisecond);

void BM_OrSearch(benchmark::State& state) {
    searchAll(state, QString::fromUtf16(u"仏 法 僧"), tavelor::SearchOp::Or);
}
BENCHMARK(BM_OrSearch)->Unit(benchmark::kMillisecond);

void BM_NotSearch(benchmark::State& state) {
    searchAll(state, QString::fromUtf16(u"仏 法"), tavelor::SearchOp::Not);
}
BENCHMARK(BM_NotSearch)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

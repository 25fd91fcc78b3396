#pragma once
// The state the tools and the benchmarks start from, as the program's start
// leaves it: the cache groups read at start loaded from a data folder, and
// the views of the start built with the defaults (system order, every
// category on but "真蹟検索"). The user's settings are never read: the store
// keeps its own defaults (Itaiji 1, AutoDiv 1).

#include <QList>
#include <QString>
#include <vector>

namespace tavelor::tool {

// Replaces the store by one loaded from DATA with the start views built;
// false with the message in error.
bool LoadStartViews(const QString& dir, QString* error);
// The two halves of it: the store replaced and the groups read at start
// loaded (the tables as the caches keep them), then the views built.
// A cache that could not be read for want of memory throws std::bad_alloc:
// memory ran out, as anywhere else.
bool LoadStartGroups(const QString& dir, QString* error);
// Throws std::bad_alloc when reason, the message of a load group's read, is
// that memory ran out for one of its caches.
void ThrowWhenOutOfMemoryLoading(int group, const QString& reason);
void BuildStartViews();

// Generates the synthetic corpus at a scale into the store and writes every
// table's cache into dir (which must exist); false with the message in error.
bool WriteSyntheticCaches(const QString& dir, double scale, QString* error);

// For the benchmarks: LoadStartViews over the caches in dir, or, when dir is
// empty, over the full-size corpus generated into a temporary folder first;
// then the load groups the program reads later (3, the chronology, when its
// window first opens). Says so on stdout; a failure goes to stderr.
bool StartFromCorpus(const QString& dir, const QList<int>& laterGroups = {});

// A benchmark's arguments: [DIR] [--rounds N] [--table NAME].
struct BenchOptions {
    QString dir;
    int rounds;
    QString table; // --table NAME (empty when not given)
};
// From the application's arguments (a QCoreApplication must exist).
BenchOptions ReadBenchOptions(int defaultRounds);

// The median of a benchmark's times (the upper one of an even count).
double Median(std::vector<double> times);

} // namespace tavelor::tool

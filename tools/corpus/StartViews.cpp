/*
 * Fills the global store for tools and benchmarks, from a folder of caches or from a generated
 * corpus that is first written out as caches. Loading resets the store, sets its data path and
 * reads the start groups; the views are built from those tables afterwards. StartFromCorpus chains
 * these steps and reads further groups on top.
 */
#include "corpus/StartViews.h"

#include "corpus/SyntheticCorpus.h"
#include "platform/LineFile.h"
#include "store/CacheFiles.h"
#include "store/Orders.h"
#include "store/Store.h"
#include "store/Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace tavelor::tool {

bool LoadStartViews(const QString& dir, QString* error) {
    if (!LoadStartGroups(dir, error))
        return false;
    BuildStartViews();
    return true;
}

bool LoadStartGroups(const QString& dir, QString* error) {
    ResetStore();
    CorpusStore& s = Store();
    s.DataPath = QDir(dir).absolutePath() + QLatin1Char('/');
    for (int group : {0, 1, 2, 6}) {
        QString reason;
        if (!ReadData(group, &reason)) {
            // Tried before the reason is handed back, so that want of memory leaves as an
            // exception and not as an ordinary failed read.
            ThrowWhenOutOfMemoryLoading(group, reason);
            if (error)
                *error = reason;
            return false;
        }
    }
    return true;
}

// The reason is tried against the cache path of each table in the group; when none of them throws,
// the call returns normally.
void ThrowWhenOutOfMemoryLoading(int group, const QString& reason) {
    for (const TableDef& def : TableDefs()) {
        if (def.group == group)
            ThrowWhenOutOfMemory(reason, CachePath(def.id));
    }
}

void BuildStartViews() {
    CorpusStore& s = Store();
    // The Conv calls take no arguments and work on the store, so the selection is set before them.
    s.CSel = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    s.Gk = 0;
    s.Kn = 0;
    ConvDat2();
    s.GkChanged = 1;
    ConvMok();
    s.SKn = 0;
    ConvSDat2();
    ConvSMok();
}

bool WriteSyntheticCaches(const QString& dir, double scale, QString* error) {
    ResetStore();
    Store().DataPath = QDir(dir).absolutePath() + QLatin1Char('/');
    GenerateCorpus(scale);
    for (const TableDef& def : TableDefs()) {
        if (!WriteCache(def.id, error))
            return false;
    }
    // Last, so that a failed cache write returns before the version file is written.
    return WriteVersionFile(Store().DataPath, error);
}

bool StartFromCorpus(const QString& dir, const QList<int>& laterGroups) {
    QString error;
    // Deleted with its contents when the function returns, so the later groups must be read before
    // then.
    QTemporaryDir temp;
    QString from = dir;
    if (from.isEmpty()) {
        from = temp.path();
        std::printf("generating the full-size corpus into %s\n", from.toUtf8().constData());
        if (!WriteSyntheticCaches(from, 1.0, &error)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return false;
        }
    }
    if (!LoadStartViews(from, &error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return false;
    }
    for (int group : laterGroups) {
        if (!ReadData(group, &error)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return false;
        }
    }
    return true;
}

BenchOptions ReadBenchOptions(int defaultRounds) {
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    BenchOptions options{QString(), defaultRounds, QString()};
    for (qsizetype i = 0; i < args.size(); ++i) {
        // toInt gives 0 for text that is no number, so "--rounds x" means 1 round.
        if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            options.rounds = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--table") && i + 1 < args.size())
            options.table = args[++i];
        else
            options.dir = args[i];
    }
    return options;
}

} // namespace tavelor::tool

namespace tavelor::tool {

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    // Needs at least one time. Of 4 sorted times index 2 is taken, the third.
    return times[times.size() / 2];
}

} // namespace tavelor::tool

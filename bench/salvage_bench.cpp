// Salvage benchmark: the memo save's reading of a damaged writings cache of
// the full-size synthetic corpus, as the build makes it of the corpus's
// export files (SalvageCache), against a rebuild of every
// cache from the twelve export files (ReadDataFirst), which is what follows
// it. The damage: one byte lost a third into the file (every byte after it
// in the other alignment) and a line end lost two thirds in, so that rows
// are looked for in both readings and found off their places.
//
// Two salvages are timed: with the cache's fingerprint (rows proven by their
// hashes), and without it (rows proven by their values against the build of
// the writings' export); and the one-time proof of the sound cache without
// its fingerprint (every row proven against the build of the export), which
// a folder written before fingerprints pays at its first start. Last, what a
// normal start does with a writings cache that lost one line end: the load
// proves it and stops, then the memo save before the rebuild takes what the
// load found; the proofs made are counted (one).
//
//   salvage_bench [DIR] [--rounds N]
// DIR holds a corpus written by "tavelor-tool gen DIR --exports"; without it
// the corpus is generated into a temporary folder first. Rounds are paired
// (the rebuild, then each salvage): prints the median and the best time of
// each, the rows each salvage proved, the medians of the pairs' ratios and
// the goal line (each salvage at most 2 x the rebuild).

#include "corpus/ExportWriter.h"
#include "corpus/StartViews.h"
#include "corpus/SyntheticCorpus.h"
#include "store/CacheBuild.h"
#include "store/CacheFiles.h"
#include "store/CacheFingerprint.h"
#include "store/ExportFiles.h"
#include "store/proof/MemoCacheProof.h"
#include "store/Store.h"

#include "PlantedSlowdown.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavelor;

namespace {

[[noreturn]] void fail(const QString& error) {
    std::fprintf(stderr, "%s\n", error.toUtf8().constData());
    std::exit(1);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read ") + path);
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write ") + path);
}

double rebuildRun(const QString& exports, const QString& data) {
    ResetStore();
    Store().DataPath = data;
    QDir(data).removeRecursively();
    CacheBuildOptions options;
    options.exportFolder = exports;
    options.cacheFolder = data;
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!ReadDataFirst(options, &error))
        fail(error);
    return timer.nsecsElapsed() / 1e6;
}

// One timed salvage of the writings cache in `folder`, proven against the
// export files in `exports`.
double timedSalvage(const QString& folder, const QString& exports, CacheSalvage& salvage) {
    ResetStore();
    Store().DataPath = folder;
    SalvageOptions options;
    options.exportFolder = exports;
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!SalvageCache(TableId::Dat, salvage, &error, options))
        fail(error);
    bench::PlantedSlowdown();
    return timer.nsecsElapsed() / 1e6;
}

// One salvage of the damaged cache in `damaged`; the rows it proved (those
// that hold their text).
double salvageRun(const QString& damaged, const QString& exports, int& proven) {
    CacheSalvage salvage;
    const double ms = timedSalvage(damaged, exports, salvage);
    if (!salvage.damaged)
        fail(QStringLiteral("the damaged cache was taken for a sound one"));
    const CorpusStore& s = Store();
    proven = 0;
    for (int r = 1; r <= s.DatItemCount; ++r)
        proven += s.Dat(8, r).isEmpty() ? 0 : 1;
    return ms;
}

// The one-time proof of a sound writings cache without a fingerprint (as
// written before there were any), against the build of the export: every
// row proven, the file taken whole.
double legacyRun(const QString& legacy, const QString& exports) {
    CacheSalvage salvage;
    const double ms = timedSalvage(legacy, exports, salvage);
    if (salvage.damaged || !salvage.damage.isEmpty() || salvage.differs)
        fail(QStringLiteral("the sound cache without a fingerprint was not taken whole: ") +
             salvage.damage);
    return ms;
}

// The cache with one byte lost a third in and a line end lost two thirds in.
QByteArray damage(const QByteArray& bytes) {
    QByteArray out = bytes;
    out.remove(out.size() / 3 | 1, 1);
    const qsizetype end =
        out.indexOf(QByteArray("\r\0\n\0", 4), (out.size() * 2 / 3) & ~qsizetype(1));
    if (end < 0)
        fail(QStringLiteral("no line end to lose"));
    out.remove(end, 4);
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    int rounds = 5;
    QString dir;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else
            dir = args[i];
    }

    QTemporaryDir temp;
    if (dir.isEmpty()) {
        dir = temp.filePath(QStringLiteral("corpus"));
        QDir().mkpath(dir);
        std::printf("generating the full-size corpus into %s\n", dir.toUtf8().constData());
        Store().DataPath = dir + QLatin1Char('/');
        tool::GenerateCorpus(1.0);
        for (const TableDef& def : TableDefs()) {
            QString error;
            if (!WriteCache(def.id, &error) || !tool::WriteExportFile(def.id, dir, &error))
                fail(error);
        }
    }
    const QString exports = QDir(dir).absolutePath() + QLatin1Char('/');

    // The damaged cache, as the build makes it of the exports, with its
    // fingerprint, and without.
    const QString rebuilt = temp.filePath(QStringLiteral("rebuilt")) + QLatin1Char('/');
    rebuildRun(exports, rebuilt);
    const QString cache = rebuilt + QStringLiteral("御書本文.dax");
    if (!QFile::exists(FingerprintPath(cache)))
        fail(QStringLiteral("no fingerprint beside ") + cache);
    const QString withPrint = temp.filePath(QStringLiteral("with")) + QLatin1Char('/');
    const QString without = temp.filePath(QStringLiteral("without")) + QLatin1Char('/');
    QDir().mkpath(withPrint);
    QDir().mkpath(without);
    const QByteArray damaged = damage(readAll(cache));
    writeAll(withPrint + QStringLiteral("御書本文.dax"), damaged);
    writeAll(withPrint + QStringLiteral("御書本文.dax.sum"), readAll(FingerprintPath(cache)));
    writeAll(without + QStringLiteral("御書本文.dax"), damaged);
    const QString legacy = temp.filePath(QStringLiteral("legacy")) + QLatin1Char('/');
    QDir().mkpath(legacy);
    writeAll(legacy + QStringLiteral("御書本文.dax"), readAll(cache));

    // One untimed pass of each, so that every round reads from the page cache.
    int proven = 0, provenWithout = 0;
    rebuildRun(exports, rebuilt);
    salvageRun(withPrint, exports, proven);
    salvageRun(without, exports, provenWithout);
    legacyRun(legacy, exports);
    std::vector<double> rebuild, salvage, salvageWithout, proof, ratios, ratiosWithout, ratiosProof;
    for (int i = 0; i < rounds; ++i) {
        rebuild.push_back(rebuildRun(exports, rebuilt));
        salvage.push_back(salvageRun(withPrint, exports, proven));
        salvageWithout.push_back(salvageRun(without, exports, provenWithout));
        proof.push_back(legacyRun(legacy, exports));
        ratios.push_back(salvage.back() / rebuild.back());
        ratiosWithout.push_back(salvageWithout.back() / rebuild.back());
        ratiosProof.push_back(proof.back() / rebuild.back());
    }
    const int units = Store().DatItemCount;

    // A start on the full-size folder whose writings cache lost a line end.
    const QString start = temp.filePath(QStringLiteral("start")) + QLatin1Char('/');
    QDir().mkpath(start);
    for (const QFileInfo& info : QDir(rebuilt).entryInfoList(QDir::Files))
        writeAll(start + info.fileName(), readAll(info.filePath()));
    for (const QFileInfo& info :
         QDir(exports).entryInfoList({QStringLiteral("*.dat")}, QDir::Files))
        writeAll(start + info.fileName(), readAll(info.filePath()));
    {
        QByteArray bytes = readAll(cache);
        const qsizetype end =
            bytes.indexOf(QByteArray("\r\0\n\0", 4), (bytes.size() / 2) & ~qsizetype(1));
        if (end < 0)
            fail(QStringLiteral("no line end to lose"));
        bytes.remove(end, 4);
        writeAll(start + QStringLiteral("御書本文.dax"), bytes);
    }
    ResetStore();
    Store().DataPath = start;
    const int proofsBefore = MemoCacheProofsMade();
    QElapsedTimer startTimer;
    startTimer.start();
    if (ReadData(0))
        fail(QStringLiteral("the damaged cache loaded"));
    CacheSalvage startSalvage;
    QString startError;
    if (!SalvageCache(TableId::Dat, startSalvage, &startError) || !startSalvage.damaged)
        fail(QStringLiteral("the memo save did not find the damage: ") + startError);
    const double startMs = startTimer.nsecsElapsed() / 1e6;
    const int startProofs = MemoCacheProofsMade() - proofsBefore;
    const auto report = [&](const char* name, const std::vector<double>& ms) {
        std::printf("%s: median %.0f ms, best %.0f ms\n", name, tool::Median(ms),
                    *std::min_element(ms.begin(), ms.end()));
    };
    std::printf("writings units: %d; proven with the fingerprint: %d, without: %d\n", units, proven,
                provenWithout);
    report("rebuild (ReadDataFirst)", rebuild);
    report("salvage with the fingerprint", salvage);
    report("salvage without it (against the export)", salvageWithout);
    report("proof of a sound cache without a fingerprint", proof);
    const double ratio = tool::Median(ratios), ratioWithout = tool::Median(ratiosWithout),
                 ratioProof = tool::Median(ratiosProof);
    std::printf("ratio to the rebuild (median of %d paired rounds): salvage %.2f with the "
                "fingerprint, %.2f without; proof %.2f\n",
                rounds, ratio, ratioWithout, ratioProof);
    std::printf("a start on a writings cache that lost a line end: load and memo save %.0f ms, "
                "proofs made: %d\n",
                startMs, startProofs);
    const bool met = ratio <= 2 && ratioWithout <= 2 && ratioProof <= 2 && startProofs == 1;
    std::printf("goal (each at most 2 x the rebuild, one proof a start): %s\n",
                met ? "met" : "NOT met");
    return 0;
}

// Load benchmark: the cache groups read at start (0, 1, 2, 6) of the
// full-size synthetic corpus, against the floor: reading, decoding and
// splitting the same files into lines with nothing else (the same reader
// and splitter the loader uses, each line visited once).
//
//   load_bench [DIR] [--rounds N]
// DIR holds a corpus written by "tavelor-tool gen DIR"; without it the corpus
// is generated into a temporary folder first. Prints the median and the best
// time of each, and their ratio.

#include "corpus/StartViews.h"
#include "corpus/SyntheticCorpus.h"
#include "platform/LineFile.h"
#include "store/CacheFiles.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavelor;

namespace {

const TableId kStartTables[] = {TableId::Dat, TableId::Mok, TableId::Dic,  TableId::Hok,
                                TableId::Sok, TableId::Kam, TableId::SDat, TableId::SMok};

double floorRun(const QString& dataPath, qsizetype& lines) {
    QElapsedTimer timer;
    timer.start();
    lines = 0;
    qsizetype chars = 0;
    for (TableId id : kStartTables) {
        LineFileText file;
        QString error;
        const QString path = dataPath + QString::fromUtf16(Def(id).stem) + QStringLiteral(".dax");
        if (!ReadLineFileText(path, file, &error)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            std::exit(1);
        }
        lines += ForEachLine(file.text(), [&](QStringView line) { chars += line.size(); });
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    if (chars < 0)
        std::printf("?"); // keeps the split from being left out
    return ms;
}

double loadRun(const QString& dataPath) {
    ResetStore();
    Store().DataPath = dataPath;
    QElapsedTimer timer;
    timer.start();
    for (int group : {0, 1, 2, 6}) {
        QString error;
        if (!ReadData(group, &error)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            std::exit(1);
        }
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    return ms;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    int rounds = 7;
    QString dir;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else
            dir = args[i];
    }

    QTemporaryDir temp;
    if (dir.isEmpty()) {
        dir = temp.path();
        std::printf("generating the full-size corpus into %s\n", dir.toUtf8().constData());
        Store().DataPath = dir + QLatin1Char('/');
        tool::GenerateCorpus(1.0);
        for (const TableDef& def : TableDefs()) {
            QString error;
            if (!WriteCache(def.id, &error)) {
                std::fprintf(stderr, "%s\n", error.toUtf8().constData());
                return 1;
            }
        }
    }
    const QString dataPath = QDir(dir).absolutePath() + QLatin1Char('/');

    // One untimed pass of each, so that both read from the page cache.
    qsizetype lines = 0;
    floorRun(dataPath, lines);
    loadRun(dataPath);

    std::vector<double> floorMs, loadMs;
    for (int i = 0; i < rounds; ++i) {
        floorMs.push_back(floorRun(dataPath, lines));
        loadMs.push_back(loadRun(dataPath));
    }
    const double f = tool::Median(floorMs), l = tool::Median(loadMs);
    std::printf("cache lines read: %lld in 8 files\n", static_cast<long long>(lines));
    std::printf("floor (read, decode, split): median %.1f ms, best %.1f ms\n", f,
                *std::min_element(floorMs.begin(), floorMs.end()));
    std::printf("load (ReadData 0, 1, 2, 6):  median %.1f ms, best %.1f ms\n", l,
                *std::min_element(loadMs.begin(), loadMs.end()));
    std::printf("ratio load / floor (medians): %.2f\n", l / f);
    return 0;
}

// Build benchmark: the cache build (ReadDataFirst) from the twelve export
// files of the full-size synthetic corpus, into a scratch data folder.
//
//   build_bench [DIR] [--rounds N]
// DIR holds export files written by "tavelor-tool gen DIR --exports"; without
// it they are generated into a temporary folder first. Prints the median and
// the best time against the budget of 10 s.

#include "corpus/ExportWriter.h"
#include "corpus/StartViews.h"
#include "corpus/SyntheticCorpus.h"
#include "store/CacheBuild.h"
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

[[noreturn]] void fail(const QString& error) {
    std::fprintf(stderr, "%s\n", error.toUtf8().constData());
    std::exit(1);
}

double buildRun(const QString& exports, const QString& data, int& marks) {
    ResetStore();
    Store().DataPath = data;
    CacheBuildOptions options;
    options.exportFolder = exports;
    options.cacheFolder = data;
    marks = 0;
    options.feedback.progress = [&] { ++marks; };
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!ReadDataFirst(options, &error))
        fail(error);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    int rounds = 3;
    QString dir;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else
            dir = args[i];
    }

    QTemporaryDir temp;
    if (dir.isEmpty()) {
        dir = temp.path() + QStringLiteral("/exports");
        QDir().mkpath(dir);
        std::printf("generating the full-size export files into %s\n", dir.toUtf8().constData());
        tool::GenerateCorpus(1.0);
        tool::UnmarkForExport();
        for (const TableDef& def : TableDefs()) {
            QString error;
            if (!tool::WriteExportFile(def.id, dir, &error))
                fail(error);
        }
    }
    const QString exports = QDir(dir).absolutePath();
    const QString data = temp.path() + QStringLiteral("/data/");

    // One untimed pass, so that every round reads from the page cache.
    int marks = 0;
    buildRun(exports, data, marks);
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i)
        ms.push_back(buildRun(exports, data, marks));

    const CorpusStore& s = Store();
    std::printf("tables built: Dat %d, Mok %d, Dic %d, SDat %d, Nen %d; %d progress marks\n",
                s.DatItemCount, s.MokItemCount, s.DicItemCount, s.SDatItemCount, s.NenItemCount,
                marks);
    std::printf("build (ReadDataFirst): median %.0f ms, best %.0f ms (budget 10000 ms)\n",
                tool::Median(ms), *std::min_element(ms.begin(), ms.end()));
    return 0;
}

// Build benchmark: the cache build (ReadDataFirst, with a copy of each export
// file put next to the caches, as "tavelor-tool build" builds into another
// folder) from the twelve export files of the full-size synthetic corpus,
// once from exports in UTF-16LE and once from exports as the outside
// database writes them (ten tables in code page 932, two in UTF-16LE).
// Timed from the call of ReadDataFirst until the caches are committed.
//
// The baseline shares no code with the build: it reads each export file
// whole, decodes it by its byte-order mark or with iconv from "CP932", and
// splits each line into its comma-separated values, empty ones included (a
// quoted value runs to the next quote), as views that are kept until the
// timer stops.
//
//   build_bench [DIR] [--rounds N]
// DIR holds export files written by "tavelor-tool gen DIR --exports" (in
// either encoding, then only that one is timed); without it both sets are
// generated into a temporary folder first. Rounds are paired (the build, then
// the baseline): prints the median and the best time of each, the median of
// the pairs' ratios and the goal line (at most 3 x the baseline).

#include "corpus/ExportWriter.h"
#include "corpus/StartViews.h"
#include "corpus/SyntheticCorpus.h"
#include "store/CacheBuild.h"
#include "store/ExportFiles.h"
#include "store/Store.h"

#include "PlantedSlowdown.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iconv.h>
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
    QDir(data).removeRecursively();
    CacheBuildOptions options;
    options.exportFolder = exports;
    options.cacheFolder = data;
    options.copyExports = true;
    marks = 0;
    options.feedback.progress = [&] { ++marks; };
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!ReadDataFirst(options, &error))
        fail(error);
    bench::PlantedSlowdown();
    return timer.nsecsElapsed() / 1e6;
}

// Code page 932 bytes as UTF-16 through iconv.
QString fromCp932(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == iconv_t(-1))
        fail(QStringLiteral("baseline: iconv has no CP932"));
    QString out(bytes.size(), Qt::Uninitialized); // at most one unit per byte
    char* in = const_cast<char*>(bytes.constData());
    std::size_t inLeft = std::size_t(bytes.size());
    char* to = reinterpret_cast<char*>(out.data());
    std::size_t toLeft = std::size_t(out.size()) * 2;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &to, &toLeft) == std::size_t(-1)) {
            if (errno != EILSEQ && errno != EINVAL)
                fail(QStringLiteral("baseline: iconv failed"));
            ++in; // an invalid byte is dropped
            --inLeft;
        }
    }
    iconv_close(cd);
    out.truncate((reinterpret_cast<QChar*>(to) - out.constData()));
    return out;
}

struct BaselineFile {
    QString text;
    std::vector<QStringView> values;
};

void baselineRead(const QString& path, BaselineFile& file) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("baseline: cannot open ") + path);
    QByteArray bytes(f.size(), Qt::Uninitialized); // one read of the whole file
    if (f.read(bytes.data(), bytes.size()) != bytes.size())
        fail(QStringLiteral("baseline: cannot read ") + path);
    if (bytes.startsWith("\xFF\xFE"))
        file.text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                       (bytes.size() - 2) / 2);
    else
        file.text = fromCp932(bytes);
    file.values.reserve(std::size_t(file.text.size() / 2 + 2)); // the most a text can hold
    const QChar* p = file.text.constData();
    const QChar* end = p + file.text.size();
    const auto lineEnd = [&] { return p == end || *p == u'\r' || *p == u'\n'; };
    while (p < end) {
        if (lineEnd()) { // the end of a line, or a blank line
            ++p;
            continue;
        }
        // One record: its values, empty ones too, up to the end of the line.
        for (;;) {
            const QChar* start = p;
            if (p < end && *p == u'"') {
                ++start;
                ++p;
                while (p < end && *p != u'"')
                    ++p;
                file.values.emplace_back(start, p - start);
                if (p < end)
                    ++p;
                while (!lineEnd() && *p != u',')
                    ++p;
            } else {
                while (!lineEnd() && *p != u',')
                    ++p;
                file.values.emplace_back(start, p - start);
            }
            if (p < end && *p == u',') {
                ++p;
                continue;
            }
            break;
        }
    }
}

double baselineRun(const QString& exports, qsizetype& values, qsizetype& empty) {
    std::vector<BaselineFile> files(TableDefs().size());
    QElapsedTimer timer;
    timer.start();
    std::size_t i = 0;
    for (const TableDef& def : TableDefs())
        baselineRead(ExportPath(def.id, exports), files[i++]);
    const double ms = timer.nsecsElapsed() / 1e6;
    values = 0;
    empty = 0;
    for (const BaselineFile& file : files) {
        values += qsizetype(file.values.size());
        for (QStringView v : file.values)
            empty += v.isEmpty() ? 1 : 0;
    }
    return ms;
}

void writeExports(const QString& dir, bool cp932) {
    QDir().mkpath(dir);
    for (const TableDef& def : TableDefs()) {
        QString error;
        const auto encoding = cp932 ? tool::Cp932ExportEncoding(def.id) : tool::ExportEncoding::Utf16;
        if (!tool::WriteExportFile(def.id, dir, &error, encoding))
            fail(error);
    }
}

// One set of exports timed; whether its goal is met.
bool measure(const char* name, const QString& exports, const QString& data, int rounds) {
    // One untimed pass of each, so that every round reads from the page cache.
    int marks = 0;
    qsizetype values = 0;
    qsizetype empty = 0;
    buildRun(exports, data, marks);
    baselineRun(exports, values, empty);
    std::vector<double> build, base, ratios;
    for (int i = 0; i < rounds; ++i) {
        build.push_back(buildRun(exports, data, marks));
        base.push_back(baselineRun(exports, values, empty));
        ratios.push_back(build.back() / base.back());
    }
    const CorpusStore& s = Store();
    const double b = tool::Median(build), r = tool::Median(base), ratio = tool::Median(ratios);
    std::printf("%s: tables built: Dat %d, Mok %d, Dic %d, SDat %d, Nen %d; %d progress marks; "
                "%lld values split by the baseline (%lld of them empty)\n",
                name, s.DatItemCount, s.MokItemCount, s.DicItemCount, s.SDatItemCount,
                s.NenItemCount, marks, static_cast<long long>(values),
                static_cast<long long>(empty));
    std::printf("%s: build (ReadDataFirst): median %.0f ms, best %.0f ms\n", name, b,
                *std::min_element(build.begin(), build.end()));
    std::printf("%s: baseline (read, decode, split): median %.0f ms, best %.0f ms\n", name, r,
                *std::min_element(base.begin(), base.end()));
    const bool met = ratio <= 3;
    std::printf("%s: ratio %.2f (median of %d paired rounds); goal (at most 3 x the baseline): %s\n",
                name, ratio, rounds, met ? "met" : "NOT met");
    return met;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const tool::BenchOptions options = tool::ReadBenchOptions(3);
    QTemporaryDir temp;
    const QString data = temp.path() + QStringLiteral("/data/");
    if (!options.dir.isEmpty()) {
        const QString exports = QDir(options.dir).absolutePath();
        QFile dat(ExportPath(TableId::Dat, exports));
        const bool cp932 = dat.open(QIODevice::ReadOnly) && !dat.read(2).startsWith("\xFF\xFE");
        measure(cp932 ? "cp932" : "utf-16", exports, data, options.rounds);
        return 0;
    }
    const QString utf16 = temp.path() + QStringLiteral("/utf16");
    const QString cp932 = temp.path() + QStringLiteral("/cp932");
    std::printf("generating the full-size export files into %s\n", temp.path().toUtf8().constData());
    tool::GenerateCorpus(1.0);
    tool::UnmarkForExport();
    writeExports(utf16, false);
    writeExports(cp932, true);
    measure("utf-16", utf16, data, options.rounds);
    measure("cp932", cp932, data, options.rounds);
    return 0;
}

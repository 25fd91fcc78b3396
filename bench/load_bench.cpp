// Load benchmark: the cache groups read at start (0, 1, 2, 6) of the
// full-size synthetic corpus, against a plain reader of the same files that
// shares no code with the loader: one read of each whole file into a block
// with the loader's huge-page hint, the byte-order mark checked, the text
// split at CR LF into views that are kept until the timer stops (and freed
// after it).
//
//   load_bench [DIR] [--rounds N]
// DIR holds a corpus written by "tavelor-tool gen DIR"; without it the corpus
// is generated into a temporary folder first. Prints the median and the best
// time of each, their ratio and the goal line (the load under 1 s and at
// most 3 x the plain reader).

#include "corpus/StartViews.h"
#include "corpus/SyntheticCorpus.h"
#include "platform/BigMemory.h"
#include "store/CacheFiles.h"
#include "store/Store.h"

#include "PlantedSlowdown.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace tavelor;

namespace {

const TableId kStartTables[] = {TableId::Dat, TableId::Mok, TableId::Dic,  TableId::Hok,
                                TableId::Sok, TableId::Kam, TableId::SDat, TableId::SMok};

[[noreturn]] void fail(const char* what, const QString& path) {
    std::fprintf(stderr, "plain reader: %s: %s\n", what, path.toUtf8().constData());
    std::exit(1);
}

// One file read whole into a big block and split at CR LF.
struct PlainFile {
    void* block = nullptr;
    std::size_t bytes = 0;
    std::vector<QStringView, BigAllocator<QStringView>> lines;
};

// The next CR LF at or after unit p (end when none), found with memchr: a
// 0x0D byte at an even offset followed by 0x00 is a CR.
const char16_t* nextCrLf(const char16_t* p, const char16_t* end) {
    const char* base = reinterpret_cast<const char*>(p);
    const char* bytesEnd = reinterpret_cast<const char*>(end);
    const char* at = base;
    while (at < bytesEnd) {
        const auto* hit = static_cast<const char*>(std::memchr(at, 0x0D, std::size_t(bytesEnd - at)));
        if (!hit)
            return end;
        if ((hit - base) % 2 == 0 && hit + 3 < bytesEnd && hit[1] == 0 && hit[2] == 0x0A &&
            hit[3] == 0)
            return reinterpret_cast<const char16_t*>(hit);
        at = hit + 1;
    }
    return end;
}

void plainRead(const QString& path, PlainFile& file) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail("cannot open", path);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail("cannot stat", path);
    file.bytes = std::size_t(st.st_size);
    file.block = AllocateBig(file.bytes + 2);
    std::size_t done = 0;
    while (done < file.bytes) {
        const ssize_t n = ::read(fd, static_cast<char*>(file.block) + done, file.bytes - done);
        if (n <= 0)
            fail("cannot read", path);
        done += std::size_t(n);
    }
    ::close(fd);
    const auto* units = static_cast<const char16_t*>(file.block);
    const std::size_t count = file.bytes / 2;
    if (count == 0 || units[0] != u'\uFEFF')
        fail("no byte-order mark", path);
    const char16_t* p = units + 1;
    const char16_t* end = units + count;
    // Room for the most lines the file can hold (a line is at least CR LF):
    // never moved, and pages that are not used are never touched.
    file.lines.reserve(file.bytes / 4 + 1);
    while (p < end) {
        const char16_t* lineEnd = nextCrLf(p, end);
        file.lines.emplace_back(p, lineEnd - p);
        if (lineEnd == end)
            break;
        p = lineEnd + 2;
    }
}

double plainRun(const QString& dataPath, qsizetype& lines) {
    std::vector<PlainFile> files(std::size(kStartTables));
    QElapsedTimer timer;
    timer.start();
    std::size_t i = 0;
    for (TableId id : kStartTables) {
        const QString path = dataPath + QString::fromUtf16(Def(id).stem) + QStringLiteral(".dax");
        plainRead(path, files[i++]);
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    lines = 0;
    for (PlainFile& file : files) {
        lines += qsizetype(file.lines.size());
        FreeBig(file.block, file.bytes + 2);
    }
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
    bench::PlantedSlowdown();
    const double ms = timer.nsecsElapsed() / 1e6;
    return ms;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    int rounds = 11;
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
    plainRun(dataPath, lines);
    loadRun(dataPath);

    std::vector<double> plainMs, loadMs, ratios;
    for (int i = 0; i < rounds; ++i) {
        plainMs.push_back(plainRun(dataPath, lines));
        loadMs.push_back(loadRun(dataPath));
        ratios.push_back(loadMs.back() / plainMs.back());
    }
    const double f = tool::Median(plainMs), l = tool::Median(loadMs), ratio = tool::Median(ratios);
    std::printf("cache lines read: %lld in 8 files\n", static_cast<long long>(lines));
    std::printf("plain reader (read, split):  median %.1f ms, best %.1f ms\n", f,
                *std::min_element(plainMs.begin(), plainMs.end()));
    std::printf("load (ReadData 0, 1, 2, 6):  median %.1f ms, best %.1f ms\n", l,
                *std::min_element(loadMs.begin(), loadMs.end()));
    std::printf("ratio load / plain reader (median of %d paired rounds): %.2f (from %.2f to %.2f)\n",
                rounds, ratio, *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::printf("goal (under 1000 ms, at most 1.5 x the plain reader): %s\n",
                l < 1000 && ratio <= 1.5 ? "met" : "NOT met");
    return 0;
}

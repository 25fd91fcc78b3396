// Fuzz target of the memo transfer files: the input is a memo file, read as
// each of the four ("memo2.dat", "memo3.dat", "memoh.dat", "memos.dat" link
// to it) into a small store, as the load after a rebuild does.
//
// Promises checked:
//  - the restore of readable files succeeds;
//  - the tables with their restored memos can be written as caches (no memo
//    holds a line break);
//  - the memos without a home are kept one a line in "memo-orphans.txt"
//    (the same one twice only once);
//  - written out again and read back, every restored memo comes back as it
//    was, to its row, and none is left over.

#include "FuzzSupport.h"

#include "store/CacheFiles.h"
#include "store/MemoTransfer.h"
#include "store/Store.h"

#include <QFile>
#include <QStringList>

using namespace tavelor;
using namespace tavelor::fuzz;

namespace {

QString inFolder() {
    return ScratchFolder() + QStringLiteral("/in");
}
QString outFolder() {
    return ScratchFolder() + QStringLiteral("/out");
}

void setUp() {
    static const bool done = [] {
        const QString input = ScratchPath(QStringLiteral("input.dat"));
        WriteFile(input, QByteArray());
        for (const MemoFileDef& def : MemoFiles())
            Link(input, ScratchPath(QStringLiteral("in/") + QString::fromUtf16(def.name)));
        ScratchPath(QStringLiteral("out/x"));
        return true;
    }();
    (void)done;
}

void clearMemoCells() {
    CorpusStore& s = Store();
    for (const MemoFileDef& def : MemoFiles()) {
        for (int r = 1; r <= s.itemCount(def.table); ++r)
            s.table(def.table).set(def.memoField, r, QString());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    WriteFile(ScratchPath(QStringLiteral("input.dat")), InputBytes(data, size));
    FillMemoStore();

    MemoRestoreReport report;
    QString error;
    FUZZ_CHECK(RestoreMemos(inFolder(), report, &error), error);

    // The caches of the memo tables are written at once after a restore.
    for (const TableId id : {TableId::Dat, TableId::Hok, TableId::SDat}) {
        const QString path = outFolder() + QStringLiteral("/cache.dax");
        FUZZ_CHECK(WriteCacheFile(id, path, &error), error);
    }

    // The memos without a home, one a line.
    QFile::remove(outFolder() + QLatin1Char('/') + MemoOrphansFileName());
    QString orphansPath;
    FUZZ_CHECK(KeepOrphanMemos(outFolder(), report.orphans, &orphansPath, &error), error);
    const QStringList kept = DecodeMemoFile(ReadFile(orphansPath));
    QStringList distinct; // the same orphan twice is kept once
    for (const OrphanMemo& o : report.orphans) {
        const QString line = o.file + QLatin1Char(',') + MemoLine(o.key, o.memo);
        if (!distinct.contains(line))
            distinct.append(line);
    }
    FUZZ_CHECK(kept == distinct,
               QStringLiteral("%1 orphans, %2 lines").arg(distinct.size()).arg(kept.size()));

    // Out and back in.
    const QStringList restored = MemoCells();
    FUZZ_CHECK(WriteMemoFiles(outFolder(), &error), error);
    clearMemoCells();
    MemoRestoreReport again;
    FUZZ_CHECK(RestoreMemos(outFolder(), again, &error), error);
    FUZZ_CHECK(again.orphans.isEmpty(), again.orphans.first().memo);
    const QStringList back = MemoCells();
    for (qsizetype i = 0; i < restored.size(); ++i)
        FUZZ_CHECK(back[i] == restored[i],
                   restored[i] + QStringLiteral(" came back as ") + back[i]);
    return 0;
}

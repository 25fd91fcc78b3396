// Fuzz target of the cache reader: the input is one ".dax" file, read as the
// cache of every table (each table's name in the data folder links to it).
//
// Promises checked:
//  - a load group either loads or stops with a message naming one of its
//    files, and a table that did not load whole is never written back;
//  - a table that loaded can be written back, and reading what was written
//    gives the same cells and counts;
//  - the loader's start (the table of contents, the documents index, the
//    settings) and the refresh after a change of edition, order and
//    documents order run on whatever the caches hold.

#include "FuzzSupport.h"

#include "platform/Settings.h"
#include "store/CacheFiles.h"
#include "store/Loader.h"
#include "store/Store.h"
#include "text/Refresh.h"

#include <QFile>
#include <QStringList>
#include <array>

using namespace tavelor;
using namespace tavelor::fuzz;

namespace {

constexpr int kGroups = 7;

QString dataFolder() {
    return ScratchFolder() + QStringLiteral("/data/");
}
QString backFolder() {
    return ScratchFolder() + QStringLiteral("/back/");
}
QString fileName(TableId id) {
    return QString::fromUtf16(Def(id).stem) + QStringLiteral(".dax");
}

void setUp() {
    static const bool done = [] {
        const QString input = ScratchPath(QStringLiteral("input.dax"));
        WriteFile(input, QByteArray());
        for (const TableDef& def : TableDefs())
            Link(input, ScratchPath(QStringLiteral("data/") + fileName(def.id)));
        ScratchPath(QStringLiteral("back/x"));
        UseSettingsFolder(ScratchPath(QStringLiteral("settings/x")));
        return true;
    }();
    (void)done;
}

// What a table holds, as owned copies.
struct Snapshot {
    qint32 colMax = 0;
    qint32 itemCount = 0;
    QStringList cells;
};

Snapshot snapshot(TableId id) {
    CorpusStore& s = Store();
    const Table& t = s.table(id);
    Snapshot shot{s.colMax(id), s.itemCount(id), {}};
    for (int r = 0; r <= shot.itemCount; ++r) {
        for (int f = 0; f < t.fieldCapacity(); ++f)
            shot.cells.append(OwnedCopy(t(f, r)));
    }
    return shot;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    WriteFile(ScratchPath(QStringLiteral("input.dax")), InputBytes(data, size));

    ResetStore();
    Store().DataPath = dataFolder();
    std::array<bool, kGroups> loaded{};
    for (int g = 0; g < kGroups; ++g) {
        QString error;
        loaded[static_cast<size_t>(g)] = ReadData(g, &error);
        if (!loaded[static_cast<size_t>(g)])
            FUZZ_CHECK(error.contains(dataFolder()), error);
        // A group is read once: asking again gives the same answer.
        QString again;
        FUZZ_CHECK(ReadData(g, &again) == loaded[static_cast<size_t>(g)] && again == error, again);
    }

    // Write back what loaded; what did not load whole is refused.
    std::array<Snapshot, kTableCount> shots;
    for (const TableDef& def : TableDefs()) {
        if (def.group < 0)
            continue;
        const QString path = backFolder() + fileName(def.id);
        QFile::remove(path);
        QString error;
        const bool written = WriteCacheFile(def.id, path, &error);
        if (Store().table(def.id).loadIncomplete) {
            FUZZ_CHECK(!written && !QFile::exists(path), path);
            continue;
        }
        if (!loaded[static_cast<size_t>(def.group)])
            continue; // loaded whole before another table of its group failed
        FUZZ_CHECK(written, error);
        shots[static_cast<size_t>(def.id)] = snapshot(def.id);
    }

    // Read back what was written: the same tables.
    ResetStore();
    Store().DataPath = backFolder();
    for (int g = 0; g < kGroups; ++g) {
        if (!loaded[static_cast<size_t>(g)])
            continue;
        QString error;
        FUZZ_CHECK(ReadData(g, &error), error);
        for (const TableDef& def : TableDefs()) {
            if (def.group != g)
                continue;
            const Snapshot again = snapshot(def.id);
            const Snapshot& first = shots[static_cast<size_t>(def.id)];
            FUZZ_CHECK(again.colMax == first.colMax && again.itemCount == first.itemCount,
                       fileName(def.id));
            FUZZ_CHECK(again.cells == first.cells, fileName(def.id));
        }
    }

    // The loader's start over what loaded (it stops where a group failed),
    // then the refresh after another edition, order and documents order.
    if (!LoadStore(LoaderServices()))
        return 0;
    CorpusStore& s = Store();
    s.Gk = Editions()[size % Editions().size()].gk;
    s.GkChanged = 1;
    ConvGos();
    s.Kn = 1;
    ConvGos();
    s.SKn = 1;
    ConvSir();
    return 0;
}

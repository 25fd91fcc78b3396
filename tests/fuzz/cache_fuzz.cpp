// Fuzz target of the cache reader: the input is one damaged ".dax" file among
// sound ones. Its first byte chooses the table (one of the eleven cached
// tables, in TableId order without Nek), the rest is that table's cache; the
// other tables keep the caches of tests/fuzz/caches/. The program's start
// then runs on that data folder, as far as it goes.
//
// Promises checked:
//  - the start either completes or stops with a message naming the damaged
//    file, and a table that did not load whole is marked so;
//  - after a stopped start nothing is written back: no memo table counts as
//    changed, the end's write-back writes no file, and the store's writer
//    refuses the table;
//  - after a complete start, the groups read later (chronology, notes,
//    sutra lines), the refresh after a change of edition and of both orders,
//    a word search over the listed writings (as a viewer opened at the start
//    makes it, damaged texts and all: a lone surrogate is no fault) and the
//    end's write-back of edited memos run; every hit of the search names a
//    listed unit, every memo table is written, and reading those files again
//    gives the cells written;
//  - a damaged outline cache of the sutra (法華経総科.dax, 法華経科文.dax)
//    gives the sutra cache's proof a 法華No. of six digits at the most.

#include "FuzzSupport.h"

#include "main/WriteBack.h"
#include "platform/Settings.h"
#include "store/CacheFiles.h"
#include "store/Loader.h"
#include "store/proof/ProofSteps.h"
#include "store/Store.h"
#include "text/Refresh.h"
#include "viewer/WritingsSearch.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <vector>

using namespace tavelor;
using namespace tavelor::fuzz;

namespace {

QString dataFolder() {
    return ScratchFolder() + QStringLiteral("/data/");
}
QString backFolder() {
    return ScratchFolder() + QStringLiteral("/back/");
}
QString fileName(TableId id) {
    return QString::fromUtf16(Def(id).stem) + QStringLiteral(".dax");
}
QString soundCache(TableId id) {
    return QStringLiteral(TAVELOR_FUZZ_CACHES "/") +
           QString::fromUtf16(Def(id).code).toLower() + QStringLiteral(".dax");
}

// The tables that have a cache, in TableId order.
const std::vector<TableId>& cachedTables() {
    static const std::vector<TableId> tables = [] {
        std::vector<TableId> t;
        for (const TableDef& def : TableDefs()) {
            if (def.group >= 0)
                t.push_back(def.id);
        }
        return t;
    }();
    return tables;
}

// The data folder holds the sound caches. The write-back folder gets the memo
// tables' caches; the other tables of their groups link to the data folder,
// so that those groups can be read from there again.
void setUp() {
    static const bool done = [] {
        UseSettingsFolder(ScratchPath(QStringLiteral("settings/x")));
        for (TableId id : cachedTables()) {
            const QByteArray sound = ReadFile(soundCache(id));
            if (sound.isEmpty())
                Fail("sound cache", __FILE__, __LINE__, soundCache(id));
            WriteFile(ScratchPath(QStringLiteral("data/") + fileName(id)), sound);
            bool memoTable = false;
            for (const MemoCache& c : MemoCaches())
                memoTable = memoTable || c.table == id;
            if (!memoTable)
                Link(dataFolder() + fileName(id), ScratchPath(QStringLiteral("back/") + fileName(id)));
        }
        return true;
    }();
    (void)done;
}

// The damaged file replaces one sound cache; the one damaged before is sound
// again.
void placeInput(TableId id, const QByteArray& bytes) {
    static int damaged = -1;
    if (damaged >= 0 && damaged != static_cast<int>(id)) {
        const TableId before = static_cast<TableId>(damaged);
        WriteFile(dataFolder() + fileName(before), ReadFile(soundCache(before)));
    }
    WriteFile(dataFolder() + fileName(id), bytes);
    damaged = static_cast<int>(id);
}

QStringList cells(TableId id) {
    CorpusStore& s = Store();
    const Table& t = s.table(id);
    QStringList all{QString::number(s.colMax(id)), QString::number(s.itemCount(id))};
    for (int r = Def(id).firstCachedRow; r <= s.itemCount(id); ++r) {
        for (int f = Def(id).firstCachedField; f <= s.colMax(id); ++f)
            all.append(OwnedCopy(t(f, r)));
    }
    return all;
}

bool writeToBackFolder(TableId id, QString* error) {
    return WriteCacheFile(id, backFolder() + fileName(id), error);
}

void removeWrittenBack() {
    for (const MemoCache& c : MemoCaches())
        QFile::remove(backFolder() + fileName(c.table));
}

// A stopped start: the message names the damaged file, and nothing is
// written back.
void checkStopped(TableId damaged, const QString& message) {
    const QString path = CachePath(damaged);
    FUZZ_CHECK(message.contains(path), message);
    FUZZ_CHECK(Store().table(damaged).loadIncomplete, path);
    FUZZ_CHECK(ChangedMemoTables().isEmpty(), path);
    const WriteBackRun run = RunWriteBack({}, writeToBackFolder);
    FUZZ_CHECK(run.written.isEmpty() && run.failed.isEmpty(), path);
    QString error;
    FUZZ_CHECK(!WriteCacheFile(damaged, backFolder() + fileName(damaged), &error), path);
    FUZZ_CHECK(error.contains(backFolder()), error);
    for (const MemoCache& c : MemoCaches())
        FUZZ_CHECK(!QFile::exists(backFolder() + fileName(c.table)), fileName(c.table));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    setUp();
    const TableId damaged = cachedTables()[data[0] % cachedTables().size()];
    placeInput(damaged, InputBytes(data + 1, size - 1));
    removeWrittenBack();

    // The proof of a sutra cache reads its outline caches too, for the
    // largest 法華No. they name: whatever they hold, a number of six digits
    // at the most.
    if (damaged == TableId::Sok || damaged == TableId::Kam) {
        const int largest = proof::LargestSutraNumberIn(dataFolder() + fileName(damaged));
        FUZZ_CHECK(largest >= 0 && largest <= 999999, QString::number(largest));
    }

    ResetStore();
    CorpusStore& s = Store();
    s.DataPath = dataFolder();
    QStringList messages;
    LoaderServices services;
    services.message = [&](const QString& text, MessageKind) { messages.append(text); };
    if (!LoadStore(services)) {
        FUZZ_CHECK(!messages.isEmpty(), QStringLiteral("a start stopped without a word"));
        checkStopped(damaged, messages.last());
        return 0;
    }

    // The groups read when their windows first open.
    for (const int group : {3, 4, 5}) {
        QString error;
        if (!ReadData(group, &error)) {
            checkStopped(damaged, error);
            return 0;
        }
    }

    // The refresh after another edition, the chronological orders and back.
    s.Gk = Editions()[size % Editions().size()].gk;
    s.GkChanged = 1;
    ConvGos();
    s.Kn = 1;
    ConvGos();
    s.SKn = 1;
    ConvSir();

    // A search over the writings, OR of two words (no split search after it).
    {
        PlainSearchHost host;
        WritingsSearchCorpus corpus(s);
        ViewerSearch search(WritingsSearchProfile(), corpus, host);
        host.pos = {1, corpus.firstUnit(1)};
        host.box = QStringLiteral("法 仏");
        search.Command1_MouseUp(true);
        search.Kensaku(0);
        FUZZ_CHECK(search.Srn() <= s.DatOrderCount, QStringLiteral("more hits than units"));
        for (int k = 1; k <= search.Srn(); ++k) {
            const int lpos = search.getSr(k, 1);
            FUZZ_CHECK(lpos >= 1 && lpos <= s.DatOrderCount, QStringLiteral("a hit outside"));
        }
    }

    // Memos edited (one with a line break) and the end's write-back.
    for (const MemoCache& c : MemoCaches()) {
        if (s.itemCount(c.table) >= 1)
            s.table(c.table).set(c.memoFields.first(), 1, QStringLiteral("一行目\n二行目"));
        s.*c.dirty = 1;
    }
    const WriteBackRun run = RunWriteBack({}, writeToBackFolder);
    FUZZ_CHECK(run.failed.isEmpty(), QStringLiteral("a memo table was not written back"));
    std::vector<QStringList> written;
    for (const MemoCache& c : MemoCaches())
        written.push_back(cells(c.table));

    // What was written reads again as it was.
    ResetStore();
    Store().DataPath = backFolder();
    size_t i = 0;
    for (const MemoCache& c : MemoCaches()) {
        QString error;
        FUZZ_CHECK(ReadData(Def(c.table).group, &error), error);
        FUZZ_CHECK(cells(c.table) == written[i++], fileName(c.table));
    }
    return 0;
}

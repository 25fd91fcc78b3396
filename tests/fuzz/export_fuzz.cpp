// Fuzz target of the export reader: the input is one ".dat" file, decoded and
// read value by value, then read as the export of every table (each table's
// name in the export folder links to it), as the cache build reads them.
//
// Promises checked:
//  - the value reader always ends, and no value holds a line break;
//  - a table's export either fills the table or stops with a message naming
//    the file;
//  - a table that was filled can be written as a cache;
//  - the build's steps over the filled tables (corrections, unit orders,
//    dictionary categories, views and headword patterns, document order,
//    chronology rulers and links) run on whatever the export holds, and their
//    tables can still be written.

#include "FuzzSupport.h"

#include "corrections/Corrections.h"
#include "store/CacheBuild.h"
#include "store/CacheFiles.h"
#include "store/DictionaryViews.h"
#include "store/ExportFiles.h"
#include "store/Orders.h"
#include "store/Store.h"
#include "store/TableBuild.h"
#include "strings/Query.h"

#include <QFile>
#include <array>

using namespace tavelor;
using namespace tavelor::fuzz;

namespace {

QString exportFolder() {
    return ScratchFolder() + QStringLiteral("/exports");
}

QString cacheFile(TableId id) {
    return ScratchFolder() + QStringLiteral("/caches/") + QString::fromUtf16(Def(id).stem) +
           QStringLiteral(".dax");
}

void setUp() {
    static const bool done = [] {
        const QString input = ScratchPath(QStringLiteral("input.dat"));
        WriteFile(input, QByteArray());
        for (const TableDef& def : TableDefs())
            Link(input, ScratchPath(QStringLiteral("exports/") + QString::fromUtf16(def.stem) +
                                    QStringLiteral(".dat")));
        ScratchPath(QStringLiteral("caches/x"));
        return true;
    }();
    (void)done;
}

bool holdsLineBreak(QStringView text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

// The values of the text, one after the other, as the record loop takes them.
void readValues(const QString& text) {
    ExportValues values(text);
    QString value;
    qsizetype count = 0;
    while (!values.atEnd()) {
        const bool read = values.next(value);
        FUZZ_CHECK(!holdsLineBreak(value), value);
        if (!read) {
            FUZZ_CHECK(values.unclosedQuote(), QStringLiteral("no value and no reason"));
            break;
        }
        // Every value but an empty one after a comma uses up characters.
        FUZZ_CHECK(++count <= text.size() + 1, QStringLiteral("the reader does not end"));
    }
}

void checkWritable(TableId id) {
    QString error;
    QFile::remove(cacheFile(id));
    FUZZ_CHECK(WriteCacheFile(id, cacheFile(id), &error), error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    const QByteArray bytes = InputBytes(data, size);
    readValues(DecodeExportText(bytes));
    WriteFile(ScratchPath(QStringLiteral("input.dat")), bytes);

    ResetStore();
    std::array<bool, kTableCount> filled{};
    for (const TableDef& def : TableDefs()) {
        QString error;
        filled[static_cast<size_t>(def.id)] = ReadExportTable(def.id, exportFolder(), &error);
        if (!filled[static_cast<size_t>(def.id)]) {
            FUZZ_CHECK(error.contains(ExportPath(def.id, exportFolder())), error);
            continue;
        }
        checkWritable(def.id);
    }

    // The memo tables read again with values that share the export's text,
    // as the proof of a memo cache reads them: the same values.
    for (const TableId id : {TableId::Dat, TableId::Hok, TableId::SDat}) {
        if (!filled[static_cast<size_t>(id)])
            continue;
        const Table& t = Store().table(id);
        std::vector<QString> copied;
        const int fields = t.fieldCapacity(), rows = Store().itemCount(id) + 1;
        for (int r = 0; r < rows; ++r)
            for (int f = 0; f < fields; ++f)
                copied.push_back(QString(t(f, r).constData(), t(f, r).size()));
        QString error;
        FUZZ_CHECK(ReadExportTable(id, exportFolder(), &error, ExportText::Shared), error);
        FUZZ_CHECK(Store().itemCount(id) + 1 == rows, QStringLiteral("another count of rows"));
        for (int r = 0; r < rows; ++r)
            for (int f = 0; f < fields; ++f)
                FUZZ_CHECK(t(f, r) == copied[static_cast<size_t>(r) * fields + f], t(f, r));
    }

    // The build's steps.
    CorpusStore& s = Store();
    const auto done = [&](TableId id) { return filled[static_cast<size_t>(id)]; };
    const BuildFeedback feedback;
    if (done(TableId::Dat)) {
        FixVovaz(feedback);
        for (const int gk : {0, Editions()[size % Editions().size()].gk}) {
            s.Gk = gk;
            ConvDat();
        }
        checkWritable(TableId::Dat);
    }
    if (done(TableId::Mok)) {
        FixMok(feedback);
        checkWritable(TableId::Mok);
    }
    if (done(TableId::Dic)) {
        SetDicBunrui(feedback);
        const PatternFunction pattern = [](const QString& word) { return ItaiExpand(word, true); };
        for (int r = 1; r <= s.DicItemCount; ++r)
            s.Dic.set(8, r, HeadwordPattern(s.Dic(3, r), s.Dic(8, r), pattern));
        ConvDic();
        FixDic(feedback);
        checkWritable(TableId::Dic);
    }
    if (done(TableId::Hok)) {
        for (int r = 1; r <= s.HokItemCount; ++r)
            s.Hok.set(31, r, ScrollLabel(r, s.Hok(8, r)));
        checkWritable(TableId::Hok);
    }
    if (done(TableId::SDat)) {
        ConvSDat();
        checkWritable(TableId::SDat);
    }
    if (done(TableId::Nen)) {
        FixNen(feedback);
        SetNenKanren(feedback);
        LinkChronology(feedback);
        checkWritable(TableId::Nen);
    }
    return 0;
}

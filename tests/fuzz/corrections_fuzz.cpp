// Fuzz target of the correction lists and the dictionary category lists.
// The first byte of the input chooses the reader, the rest is the list:
//   0 writings  1 records  2 dictionary replacements  3 dictionary direct
//   fixes  4 chronology  (tab-separated lists)
//   5 the category list (code page 932 "number,code")  6 the category names
//
// Promises checked:
//  - a list that is not well formed is refused with a message naming a line
//    of the list ("line N: ...");
//  - a list read is applied to a small store without failing, and keeps the
//    row counts of the tables;
//  - a row marked "pending" changes nothing: the list with every row pending
//    leaves the tables as the empty list does;
//  - the category list holds codes -1..8 only, and the names are the nine
//    names of codes 0..8 or none.

#include "FuzzSupport.h"

#include "corrections/CorrectionList.h"
#include "corrections/DictionaryCategories.h"
#include "corrections/TableCorrections.h"
#include "platform/NumberText.h"
#include "store/Store.h"

#include <QStringList>

using namespace tavelor;
using namespace tavelor::fuzz;

namespace {

enum Reader { Writings, Records, DictionaryReplacements, DictionaryDirect, Chronology,
              CategoryListReader, CategoryNamesReader, ReaderCount };

// A store of a few rows in each table the lists change, keyed as the lists
// find them: units 1001..1012 (Dat field 2), records 1001..1008 (Mok field 3),
// entries 1..8 (Dic field 1), chronology rows 1..8 (Nen field 1) naming units
// and objects of worship.
void fillCorrectionStore() {
    ResetStore();
    CorpusStore& s = Store();
    s.DatColMax = Def(TableId::Dat).fields - 1;
    s.DatItemCount = 12;
    for (int r = 1; r <= s.DatItemCount; ++r) {
        s.Dat.set(2, r, NumText(1000 + r));
        s.Dat.set(1, r, QStringLiteral("本文") + NumText(r));
        s.Dat.set(5, r, QStringLiteral("  題"));
    }
    s.MokColMax = Def(TableId::Mok).fields - 1;
    s.MokItemCount = 8;
    for (int r = 1; r <= s.MokItemCount; ++r) {
        s.Mok.set(3, r, NumText(1000 + r));
        s.Mok.set(4, r, r == 8 ? QStringLiteral("付録") : NumText(r));
        s.Mok.set(14, r, r % 3 == 0 ? QStringLiteral("次頁") : QStringLiteral("注"));
    }
    s.DicColMax = Def(TableId::Dic).fields - 1;
    s.DicItemCount = 8;
    for (int r = 1; r <= s.DicItemCount; ++r) {
        s.Dic.set(1, r, NumText((r + 1) / 2));
        s.Dic.set(7, r, QStringLiteral("解説34267・2を見よ"));
    }
    s.HonColMax = Def(TableId::Hon).fields - 1;
    s.HonItemCount = 2;
    for (int r = 1; r <= s.HonItemCount; ++r)
        s.Hon.set(1, r, NumText(r));
    s.NenColMax = Def(TableId::Nen).fields - 1;
    s.NenItemCount = 8;
    for (int r = 1; r <= s.NenItemCount; ++r) {
        s.Nen.set(1, r, NumText(r));
        s.Nen.set(20, r, r % 2 ? NumText(1000 + r) : QString());
        s.Nen.set(24, r, NumText(r % 3));
    }
}

// Every cell of the rows in use of the changed tables, owned.
QStringList snapshot() {
    const CorpusStore& s = Store();
    QStringList cells;
    for (TableId id : {TableId::Dat, TableId::Mok, TableId::Dic, TableId::Nen}) {
        const Table& t = s.table(id);
        cells.append(NumText(s.itemCount(id)));
        for (int r = 1; r <= s.itemCount(id); ++r) {
            for (int f = 0; f < t.fieldCapacity(); ++f)
                cells.append(OwnedCopy(t(f, r)));
        }
    }
    return cells;
}

QList<int> counts() {
    QList<int> n;
    for (TableId id : {TableId::Dat, TableId::Mok, TableId::Dic, TableId::Nen})
        n.append(Store().itemCount(id));
    return n;
}

void apply(Reader reader, const CorrectionList& list) {
    const BuildFeedback quiet;
    switch (reader) {
    case Writings:
        ApplyWritingsCorrections(list);
        break;
    case Records:
        ApplyRecordsCorrections(list);
        break;
    case DictionaryReplacements:
        ApplyDictionaryCorrections(list, CorrectionList(), quiet);
        break;
    case DictionaryDirect:
        ApplyDictionaryCorrections(CorrectionList(), list, quiet);
        break;
    default:
        ApplyChronologyCorrections(list, quiet);
        break;
    }
}

// The line a message "line N: ..." names; 0 when it names none.
int lineNamed(const QString& error) {
    if (!error.startsWith(QStringLiteral("line ")))
        return 0;
    const qsizetype colon = error.indexOf(QLatin1Char(':'));
    bool ok = false;
    const int n = error.mid(5, colon - 5).toInt(&ok);
    return ok ? n : 0;
}

void checkList(Reader reader, const QByteArray& bytes) {
    CorrectionList list;
    QString error;
    if (!ParseCorrectionList(bytes, &list, &error)) {
        const int line = lineNamed(error);
        FUZZ_CHECK(line >= 1 && line <= bytes.count('\n') + 1, error);
        FUZZ_CHECK(list.rows.isEmpty(), QStringLiteral("rows kept from a refused list"));
        return;
    }
    FUZZ_CHECK(error.isEmpty(), error);
    for (const Correction& c : list.rows) {
        FUZZ_CHECK(!c.key.isEmpty() && c.key.size() <= 9, QStringLiteral("a key: ") + c.key);
    }

    fillCorrectionStore();
    const QList<int> before = counts();
    apply(reader, list);
    FUZZ_CHECK(counts() == before, QStringLiteral("the row counts changed"));

    // Every row pending: as the empty list.
    fillCorrectionStore();
    apply(reader, CorrectionList());
    const QStringList untouched = snapshot();
    CorrectionList pending = list;
    for (Correction& c : pending.rows)
        c.pending = true;
    fillCorrectionStore();
    apply(reader, pending);
    FUZZ_CHECK(snapshot() == untouched, QStringLiteral("a pending row changed the tables"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const auto reader = static_cast<Reader>(data[0] % ReaderCount);
    const QByteArray bytes = InputBytes(data + 1, size - 1);
    switch (reader) {
    case CategoryListReader: {
        const CategoryList list = ParseCategoryList(bytes);
        for (qint8 code : list.codes)
            FUZZ_CHECK(code >= -1 && code <= kCategoryCodeLimit, QString::number(code));
        FUZZ_CHECK(list.records >= 0, QString::number(list.records));
        fillCorrectionStore();
        ApplyDictionaryCategories(list, ParseCategoryNames(BuiltInCategoryNamesBytes()));
        break;
    }
    case CategoryNamesReader: {
        const QStringList names = ParseCategoryNames(bytes);
        FUZZ_CHECK(names.isEmpty() || names.size() == kCategoryCodeLimit + 1,
                   QString::number(names.size()));
        break;
    }
    default:
        checkList(reader, bytes);
        break;
    }
    return 0;
}

#include "store/CacheFiles.h"
#include "store/CacheBuild.h"

#include "platform/NumberText.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tavelor;
using tavelor::test::Fixture;
using tavelor::test::ReadBytes;
using tavelor::test::ScratchDir;
using tavelor::test::WriteBytes;

namespace {

// The bytes of a cache holding these lines.
QByteArray cacheBytes(const QStringList& lines) {
    QByteArray out("\xFF\xFE", 2);
    for (const QString& line : lines + QStringList()) {
        const QString withEnd = line + QStringLiteral("\r\n");
        out.append(reinterpret_cast<const char*>(withEnd.utf16()), withEnd.size() * 2);
    }
    return out;
}

// A value for each cell of the small fixture tables: some empty, some
// Japanese, some numbers.
QString cellValue(TableId id, int field, int row) {
    if ((field + row) % 5 == 0)
        return QString();
    if (field % 3 == 0)
        return NumText(row * 100 + field + 0.1);
    return QStringLiteral("%1表%2・行%3　本文")
        .arg(QString::fromUtf16(Def(id).code))
        .arg(field)
        .arg(row);
}

// Fills rows first..last of a table and its counts, and returns the lines
// its cache must hold.
QStringList fill(TableId id, int lastRow) {
    CorpusStore& s = Store();
    const TableDef& def = Def(id);
    const int colMax = def.fields - 1;
    QStringList lines{NumText(colMax)};
    for (int r = 0; r <= lastRow; ++r) {
        for (int f = 0; f <= colMax; ++f)
            s.table(id).set(f, r, f == 0 ? QString::number(r) : cellValue(id, f, r));
        if (r < def.firstCachedRow)
            continue;
        for (int f = def.firstCachedField; f <= colMax; ++f)
            lines << cellValue(id, f, r);
    }
    s.colMax(id) = colMax;
    s.itemCount(id) = lastRow;
    return lines;
}

class CacheFilesTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    void fresh() {
        ResetStore();
        Store().DataPath = dir.path() + QLatin1Char('/');
    }
    QString path(TableId id) const { return CachePath(id); }
    ScratchDir dir;
};

} // namespace

TEST_F(CacheFilesTest, RoundTripOfWritingsAndRecordsIsByteExact) {
    const QStringList datLines = fill(TableId::Dat, 3);
    const QStringList mokLines = fill(TableId::Mok, 2);
    QString error;
    ASSERT_TRUE(WriteCache(TableId::Dat, &error)) << error.toStdString();
    ASSERT_TRUE(WriteCache(TableId::Mok, &error)) << error.toStdString();
    EXPECT_EQ(path(TableId::Dat), dir.file(QStringLiteral("御書本文.dax")));
    EXPECT_EQ(datLines.size(), 1 + 4 * 53);
    EXPECT_EQ(mokLines.size(), 1 + 2 * 51);
    const QByteArray datBytes = ReadBytes(path(TableId::Dat));
    const QByteArray mokBytes = ReadBytes(path(TableId::Mok));
    EXPECT_EQ(datBytes, cacheBytes(datLines));
    EXPECT_EQ(mokBytes, cacheBytes(mokLines));

    fresh();
    ASSERT_TRUE(ReadData(0, &error)) << error.toStdString();
    CorpusStore& s = Store();
    EXPECT_EQ(s.DataLoaded[0], 1);
    EXPECT_EQ(s.DatColMax, 53);
    EXPECT_EQ(s.DatItemCount, 3);
    EXPECT_EQ(s.MokColMax, 52);
    EXPECT_EQ(s.MokItemCount, 2);
    EXPECT_EQ(s.MokItemCount0, 2);
    for (int r = 0; r <= 3; ++r) {
        EXPECT_EQ(s.Dat(0, r), QString::number(r));
        for (int f = 1; f <= 53; ++f)
            EXPECT_EQ(s.Dat(f, r), cellValue(TableId::Dat, f, r)) << f << "," << r;
    }
    EXPECT_TRUE(s.Dat(1, 4).isEmpty());
    EXPECT_TRUE(s.Mok(0, 0).isEmpty()); // row 0 of Mok is not stored
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(s.Mok(0, r), QString::number(r));
        EXPECT_TRUE(s.Mok(1, r).isEmpty()); // computed at run time, never stored
        for (int f = 2; f <= 52; ++f)
            EXPECT_EQ(s.Mok(f, r), cellValue(TableId::Mok, f, r)) << f << "," << r;
    }

    // Written back from what was loaded, the files are the same bytes.
    ASSERT_TRUE(WriteCache(TableId::Dat, &error)) << error.toStdString();
    ASSERT_TRUE(WriteCache(TableId::Mok, &error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(path(TableId::Dat)), datBytes);
    EXPECT_EQ(ReadBytes(path(TableId::Mok)), mokBytes);
}

// The search over every unit reads the two system texts of each row: they
// are loaded into one block, row after row, and written back as they came.
TEST_F(CacheFilesTest, TheSystemTextsLieInOneBlockRowAfterRow) {
    CorpusStore& s = Store();
    fill(TableId::Dat, 4);
    // Row 2 has no second system text: the next text follows the first.
    s.Dat.set(9, 2, QString());
    s.Dat.set(8, 4, QStringLiteral("妙法蓮華経"));
    s.Dat.set(9, 4, QStringLiteral("南無妙法蓮華経"));
    fill(TableId::Mok, 1);
    QString error;
    ASSERT_TRUE(WriteCache(TableId::Dat, &error)) << error.toStdString();
    ASSERT_TRUE(WriteCache(TableId::Mok, &error)) << error.toStdString();
    const QByteArray written = ReadBytes(path(TableId::Dat));

    fresh(); // a new store: the one above is gone
    const CorpusStore& loaded = Store();
    ASSERT_TRUE(ReadData(0, &error)) << error.toStdString();
    EXPECT_EQ(loaded.Dat(8, 4), QStringLiteral("妙法蓮華経"));
    EXPECT_EQ(loaded.Dat(9, 4), QStringLiteral("南無妙法蓮華経"));
    EXPECT_TRUE(loaded.Dat(9, 2).isEmpty());
    const QChar* next = nullptr;
    for (int r = 0; r <= 4; ++r) {
        for (int f : {8, 9}) {
            const QString& cell = loaded.Dat(f, r);
            if (cell.isEmpty())
                continue;
            if (next) {
                EXPECT_EQ(cell.constData(), next) << "field " << f << ", row " << r;
            }
            next = cell.constData() + cell.size();
        }
    }
    // The other fields stay where the file put them: field 10 of row 4 does
    // not follow the system texts.
    EXPECT_NE(loaded.Dat(10, 4).constData(), next);

    ASSERT_TRUE(WriteCache(TableId::Dat, &error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(path(TableId::Dat)), written);
}

TEST_F(CacheFilesTest, AnEmptyTableKeepsItsCountRow) {
    Store().DatColMax = 53;
    Store().DatItemCount = 0;
    Store().MokColMax = 52;
    Store().MokItemCount = 0;
    ASSERT_TRUE(WriteCache(TableId::Dat));
    ASSERT_TRUE(WriteCache(TableId::Mok));
    QStringList datLines{QStringLiteral("53")};
    for (int f = 1; f <= 53; ++f)
        datLines << QString();
    EXPECT_EQ(ReadBytes(path(TableId::Dat)), cacheBytes(datLines)); // 54 lines
    EXPECT_EQ(ReadBytes(path(TableId::Mok)), cacheBytes({QStringLiteral("52")}));

    fresh();
    Store().DatItemCount = 99; // replaced by the load
    ASSERT_TRUE(ReadData(0));
    EXPECT_EQ(Store().DatItemCount, 0);
    EXPECT_EQ(Store().DatColMax, 53);
    EXPECT_EQ(Store().Dat(0, 0), QStringLiteral("0"));
    EXPECT_EQ(Store().MokItemCount, 0);
}

TEST_F(CacheFilesTest, BadCachesStopTheGroupWithTheFileNamed) {
    QStringList goodDat{QStringLiteral("53")};
    for (int i = 0; i < 2 * 53; ++i)
        goodDat << QStringLiteral("x");
    QStringList goodMok{QStringLiteral("52")};
    for (int i = 0; i < 51; ++i)
        goodMok << QStringLiteral("y");
    QStringList cutDat = goodDat;
    cutDat.removeLast();
    QStringList wideDat = goodDat;
    wideDat[0] = QStringLiteral("54");
    QStringList narrowMok = goodMok;
    narrowMok[0] = QStringLiteral("1");
    QStringList textHeader = goodDat;
    textHeader[0] = QStringLiteral("abc");
    QStringList bigMok{QStringLiteral("2")};
    for (int i = 0; i < 1050; ++i)
        bigMok << QStringLiteral("z"); // 1050 records: the scratch row is not free
    QStringList onlyHeader{QStringLiteral("53")};
    QStringList lineFeedInDat = goodDat;
    lineFeedInDat[7] = QStringLiteral("一行目\n二行目");
    QStringList returnInMok = goodMok;
    returnInMok[3] = QStringLiteral("\r");

    struct Case {
        const char* name;
        QStringList dat; // empty list: no file
        QStringList mok;
        TableId failing;
        QString message;
    };
    const Case cases[] = {
        {"Dat cut inside a record", cutDat, goodMok, TableId::Dat, QStringLiteral("途中で切れて")},
        {"Dat without row 0", onlyHeader, goodMok, TableId::Dat, QStringLiteral("途中で切れて")},
        {"Dat wider than its table", wideDat, goodMok, TableId::Dat,
         QStringLiteral("項目数が表の上限（53 項目）")},
        {"Dat with a text for ColMax", textHeader, goodMok, TableId::Dat,
         QStringLiteral("形式が正しくありません")},
        {"Dat with a line feed inside a cell", lineFeedInDat, goodMok, TableId::Dat,
         QStringLiteral("形式が正しくありません")},
        {"Mok with a carriage return for a cell", goodDat, returnInMok, TableId::Mok,
         QStringLiteral("形式が正しくありません")},
        {"Mok missing", goodDat, {}, TableId::Mok, QStringLiteral("見つかりません")},
        {"Mok with ColMax 1", goodDat, narrowMok, TableId::Mok,
         QStringLiteral("形式が正しくありません")},
        {"Mok too long", goodDat, bigMok, TableId::Mok,
         QStringLiteral("件数が表の上限（1049 件）")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        QFile::remove(path(TableId::Dat));
        QFile::remove(path(TableId::Mok));
        if (!c.dat.isEmpty())
            WriteBytes(path(TableId::Dat), cacheBytes(c.dat));
        if (!c.mok.isEmpty())
            WriteBytes(path(TableId::Mok), cacheBytes(c.mok));
        const QByteArray datBefore = ReadBytes(path(TableId::Dat));

        QString error;
        EXPECT_FALSE(ReadData(0, &error));
        EXPECT_TRUE(error.contains(path(c.failing))) << error.toStdString();
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
        CorpusStore& s = Store();
        EXPECT_TRUE(s.table(c.failing).loadIncomplete);
        EXPECT_EQ(s.itemCount(c.failing), 0);
        EXPECT_TRUE(s.table(c.failing)(1, 1).isEmpty());

        // A second request gives the same answer without reading again.
        QString again;
        EXPECT_FALSE(ReadData(0, &again));
        EXPECT_EQ(again, error);

        // Nothing of the failed table can reach its cache.
        s.DatMemoDirty = 1;
        QString writeError;
        EXPECT_FALSE(WriteCache(c.failing, &writeError));
        EXPECT_TRUE(writeError.contains(QStringLiteral("読み込みが完了していない")));
        EXPECT_EQ(ReadBytes(path(TableId::Dat)), datBefore);
    }
}

// Found by fuzzing: a cache whose cell held a lone line feed loaded, and the
// table could then not be written back (a memo could not be saved).
TEST_F(CacheFilesTest, ACacheWithALoneLineFeedIsRefusedAtLoad) {
    const QByteArray found =
        ReadBytes(Fixture(QStringLiteral("store/fuzz/cache-lone-line-feed.dax")));
    ASSERT_FALSE(found.isEmpty());
    for (const TableId id : {TableId::Hok, TableId::Sok, TableId::Kam})
        WriteBytes(path(id), found);
    QString error;
    EXPECT_FALSE(ReadData(2, &error));
    EXPECT_EQ(error, QStringLiteral("ファイルの形式が正しくありません: ") + path(TableId::Hok));
    EXPECT_TRUE(Store().Hok.loadIncomplete);
    EXPECT_FALSE(WriteCache(TableId::Hok));
    EXPECT_EQ(ReadBytes(path(TableId::Hok)), found);
}

TEST_F(CacheFilesTest, AGroupIsReadOncePerProcess) {
    fill(TableId::Dat, 2);
    fill(TableId::Mok, 1);
    Store().Dat.set(8, 1, QStringLiteral("最初の本文"));
    ASSERT_TRUE(WriteCache(TableId::Dat));
    ASSERT_TRUE(WriteCache(TableId::Mok));
    fresh();
    ASSERT_TRUE(ReadData(0));
    EXPECT_EQ(Store().DatItemCount, 2);

    // The files change, and the table changes in memory: a later request
    // reads nothing.
    QStringList other{QStringLiteral("53")};
    for (int i = 0; i < 2 * 53; ++i)
        other << QStringLiteral("変更");
    WriteBytes(path(TableId::Dat), cacheBytes(other));
    Store().Dat.set(48, 2, QStringLiteral("メモ"));
    EXPECT_TRUE(ReadData(0));
    EXPECT_EQ(Store().DatItemCount, 2);
    EXPECT_EQ(Store().Dat(8, 1), QStringLiteral("最初の本文"));
    EXPECT_EQ(Store().Dat(48, 2), QStringLiteral("メモ"));

    // Groups outside 0..6 do nothing.
    EXPECT_TRUE(ReadData(7));
    EXPECT_TRUE(ReadData(-1));
    EXPECT_EQ(Store().DataLoaded[7], 0);
}

TEST_F(CacheFilesTest, ChronologyRulersHoldLineFeedsInMemoryAndMarksInTheFile) {
    QStringList lines{QStringLiteral("27")};
    for (int f = 1; f <= 27; ++f) {
        if (f == 9)
            lines << QStringLiteral("天皇A@天皇B");
        else if (f == 14)
            lines << QStringLiteral("事項@そのまま"); // not a ruler field
        else if (f == 21)
            lines << QStringLiteral("@@");
        else
            lines << QString::number(f);
    }
    const QByteArray bytes = cacheBytes(lines);
    WriteBytes(path(TableId::Nen), bytes);
    ASSERT_TRUE(ReadData(3));
    const CorpusStore& s = Store();
    EXPECT_EQ(s.NenItemCount, 1);
    EXPECT_EQ(s.Nen(9, 1), QStringLiteral("天皇A\n天皇B"));
    EXPECT_EQ(s.Nen(21, 1), QStringLiteral("\n\n"));
    EXPECT_EQ(s.Nen(14, 1), QStringLiteral("事項@そのまま"));
    EXPECT_EQ(ReadBytes(path(TableId::Nen)), bytes);

    // Written again, the rulers go back to "@".
    ASSERT_TRUE(WriteCache(TableId::Nen));
    EXPECT_EQ(ReadBytes(path(TableId::Nen)), bytes);
}

TEST_F(CacheFilesTest, TheWriterRefusesLineBreaksAndEmptyTables) {
    fill(TableId::Dat, 2);
    ASSERT_TRUE(WriteCache(TableId::Dat));
    const QByteArray good = ReadBytes(path(TableId::Dat));
    for (const QString& memo : {QStringLiteral("一行目\n二行目"), QStringLiteral("a\rb")}) {
        Store().Dat.set(48, 2, memo);
        QString error;
        EXPECT_FALSE(WriteCache(TableId::Dat, &error));
        // Row 2, field 48: line 1 + 2 * 53 + 48.
        EXPECT_TRUE(error.contains(QStringLiteral("155 行目"))) << error.toStdString();
        EXPECT_TRUE(error.contains(path(TableId::Dat)));
        EXPECT_EQ(ReadBytes(path(TableId::Dat)), good);
    }

    // A table that was never filled is never written over a cache.
    QString error;
    EXPECT_FALSE(WriteCache(TableId::Hok, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("データのない表")));
    EXPECT_FALSE(QFile::exists(path(TableId::Hok)));
}

TEST_F(CacheFilesTest, ANarrowerCacheIsWrittenBackWithEveryField) {
    // A writings cache of an older list: 50 fields a row (its memo fields 48
    // and 49 among them), two units.
    QStringList narrow{QStringLiteral("50")};
    for (int r = 0; r <= 2; ++r) {
        for (int f = 1; f <= 50; ++f)
            narrow << (f == 2 && r > 0 ? QString::number(10100 + r) : QString());
    }
    WriteBytes(path(TableId::Dat), cacheBytes(narrow));
    WriteBytes(path(TableId::Mok), cacheBytes({QStringLiteral("52")}));
    ASSERT_TRUE(ReadData(0));
    ASSERT_EQ(Store().DatColMax, 50);
    ASSERT_EQ(Store().DatItemCount, 2);

    CorpusStore& s = Store();
    s.Dat.set(48, 2, QStringLiteral("四十八の注記"));
    s.Dat.set(49, 1, QStringLiteral("四十九の注記"));
    s.Dat.set(53, 1, QStringLiteral("五十三"));
    QString error;
    ASSERT_TRUE(WriteCache(TableId::Dat, &error)) << error.toStdString();
    EXPECT_EQ(s.DatColMax, 53);

    fresh();
    ASSERT_TRUE(ReadData(0));
    EXPECT_EQ(Store().DatColMax, 53);
    EXPECT_EQ(Store().Dat(48, 2), QStringLiteral("四十八の注記"));
    EXPECT_EQ(Store().Dat(49, 1), QStringLiteral("四十九の注記"));
    EXPECT_EQ(Store().Dat(53, 1), QStringLiteral("五十三"));
    EXPECT_EQ(Store().Dat(2, 2), QStringLiteral("10102"));
}

// A memo cache without a fingerprint whose first line does not reach its
// memo fields lost that line's digits ("53" read as "3" still divides the
// lines into rows): its values would stand in other fields, so it is not
// loaded, and nothing is taken for a memo.
TEST_F(CacheFilesTest, AMemoCacheWhoseFirstLineMissesItsMemoFieldsIsNotLoaded) {
    struct Case {
        TableId id;
        const char* colMax; // below the last memo field
    };
    for (const Case c : {Case{TableId::Dat, "3"}, Case{TableId::Dat, "47"},
                         Case{TableId::Hok, "35"}, Case{TableId::SDat, "7"}}) {
        SCOPED_TRACE(QString::fromUtf16(Def(c.id).stem).toStdString() + " " + c.colMax);
        fresh();
        const int perRow = QByteArray(c.colMax).toInt();
        QStringList lines{QString::fromLatin1(c.colMax)};
        for (int i = 0; i < 6 * perRow; ++i)
            lines << QStringLiteral("1");
        WriteBytes(path(c.id), cacheBytes(lines));
        QFile::remove(path(c.id) + QStringLiteral(".sum"));
        QString error;
        const int group = Def(c.id).group;
        if (c.id == TableId::Dat)
            WriteBytes(path(TableId::Mok), cacheBytes({QStringLiteral("52")}));
        if (c.id == TableId::SDat)
            WriteBytes(path(TableId::SMok), cacheBytes({QStringLiteral("11")}));
        EXPECT_FALSE(ReadData(group, &error));
        EXPECT_EQ(error, QStringLiteral("ファイルの形式が正しくありません: ") + path(c.id));
        EXPECT_TRUE(Store().table(c.id).loadIncomplete);
    }
}

// The export file of a table holding the fixture's values of rows 1..last,
// as UTF-16LE with its mark.
QByteArray exportBytes(TableId id, int lastRow) {
    const QStringList names = ColumnNames(id);
    QString text = names.mid(1).join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (int r = 1; r <= lastRow; ++r) {
        QStringList values;
        for (int f = 1; f < names.size(); ++f)
            values << cellValue(id, f, r);
        text += values.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xFF\xFE", 2) +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST_F(CacheFilesTest, SalvageKeepsTheRowsThatAreProvenEachByItself) {
    // The sutra table (firstCachedRow 1): rows 1..4 of 36 fields, its
    // fingerprint as the writer leaves it, and its export file. A damaged
    // cache's rows are proven by the fingerprint; without one, by the
    // export (what the build makes of it).
    QStringList lines = fill(TableId::Hok, 4);
    const int perRow = 36;
    // The scroll labels as the build makes them, so that the rows are what
    // the build makes of the export.
    for (int r = 1; r <= 4; ++r) {
        Store().Hok.set(31, r, ScrollLabel(r, Store().Hok(8, r)));
        lines[1 + (r - 1) * perRow + 30] = Store().Hok(31, r);
    }
    std::map<std::pair<int, int>, QString> written;
    for (int r = 1; r <= 4; ++r) {
        for (int f = 1; f <= perRow; ++f)
            written[{f, r}] = Store().Hok(f, r);
    }
    ASSERT_TRUE(WriteCache(TableId::Hok));
    const QByteArray sound = ReadBytes(path(TableId::Hok));
    const QByteArray print = ReadBytes(path(TableId::Hok) + QStringLiteral(".sum"));
    ASSERT_FALSE(print.isEmpty());
    const QByteArray exported = exportBytes(TableId::Hok, 4);
    const QStringList withLoneLf = [&] {
        QStringList l = lines;
        l[1 + 2 * perRow + 3] += QStringLiteral("\nx"); // in row 3
        return l;
    }();
    const QString p = path(TableId::Hok);
    const QString cut = QStringLiteral("ファイルが途中で切れています: ") + p;
    const QString malformed = QStringLiteral("ファイルの形式が正しくありません: ") + p;
    // What a salvage gives: the rows that hold their values, ItemCount, the
    // damage named (empty: sound), and whether memos are lost.
    struct Outcome {
        QList<int> kept;
        int rows;
        QString damage;
        bool lost = !damage.isEmpty();
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        Outcome withPrint;       // the fingerprint there, the export too
        Outcome withExport;      // no fingerprint, the export there
        Outcome withNeither;     // neither
    };
    const QByteArray cutInRow3 =
        cacheBytes(lines.mid(0, 1 + 2 * perRow + 10)) + QByteArray("a\0b", 3);
    const Case cases[] = {
        {"sound", sound, {{1, 2, 3, 4}, 4, {}}, {{1, 2, 3, 4}, 4, {}}, {{1, 2, 3, 4}, 4, {}}},
        {"cut inside row 3", cutInRow3, {{1, 2}, 4, cut}, {{1, 2}, 4, cut},
         // Without either nothing proves where a row stands.
         {{}, 0, cut}},
        // The rows after the damaged one are found again.
        {"a lone line feed in row 3", cacheBytes(withLoneLf), {{1, 2, 4}, 4, malformed},
         {{1, 2, 4}, 4, malformed}, {{}, 0, malformed}},
        // The text is whole: every row is proven, the file taken whole (in
        // another form than the program's).
        {"no byte-order mark", sound.mid(2), {{1, 2, 3, 4}, 4, {}}, {{1, 2, 3, 4}, 4, {}},
         {{}, 0, QStringLiteral("UTF-16 のファイルではないため読み込めません: ") + p}},
        {"no whole ColMax line", sound.left(4), {{}, 4, cut}, {{}, 4, cut}, {{}, 0, cut}},
        // A later version's wider cache is named as the loader names it.
        {"a first line that names more fields than the table has",
         cacheBytes({QStringLiteral("99"), QStringLiteral("x")}),
         {{}, 4, QStringLiteral("項目数が表の上限（36 項目）を超えています: ") + p},
         {{}, 4, QStringLiteral("項目数が表の上限（36 項目）を超えています: ") + p},
         {{}, 0, QStringLiteral("項目数が表の上限（36 項目）を超えています: ") + p}},
    };
    for (const Case& c : cases) {
        for (int mode = 0; mode < 3; ++mode) {
            SCOPED_TRACE(std::string(c.what) +
                         (mode == 0 ? "" : mode == 1 ? ", without the fingerprint" : ", with neither"));
            const Outcome& o = mode == 0 ? c.withPrint : mode == 1 ? c.withExport : c.withNeither;
            fresh();
            WriteBytes(p, c.bytes);
            QFile::remove(p + QStringLiteral(".sum"));
            if (mode == 0)
                WriteBytes(p + QStringLiteral(".sum"), print);
            const QString exportPath = dir.file(QStringLiteral("法華経.dat"));
            QFile::remove(exportPath);
            if (mode < 2)
                WriteBytes(exportPath, exported);
            CacheSalvage salvage;
            QString error;
            ASSERT_TRUE(SalvageCache(TableId::Hok, salvage, &error)) << error.toStdString();
            EXPECT_TRUE(salvage.there);
            EXPECT_EQ(salvage.damaged, o.lost);
            EXPECT_EQ(salvage.damage, o.damage);
            const CorpusStore& s = Store();
            EXPECT_EQ(s.HokItemCount, o.rows);
            EXPECT_EQ(s.Hok.loadIncomplete, salvage.damaged);
            for (int r = 1; r <= o.rows; ++r) {
                // A row holds its own values, or nothing of the damaged file.
                for (int f = 1; f <= perRow; ++f)
                    ASSERT_EQ(s.Hok(f, r), o.kept.contains(r) ? written[std::make_pair(f, r)] : QString())
                        << r << " " << f;
            }
            // A damaged table is never written back.
            EXPECT_EQ(WriteCache(TableId::Hok), !salvage.damaged);
        }
    }

    // A missing file leaves the table alone; one that cannot be read at all
    // is refused.
    fresh();
    ASSERT_TRUE(QFile::remove(p));
    CacheSalvage salvage;
    EXPECT_TRUE(SalvageCache(TableId::Hok, salvage));
    EXPECT_FALSE(salvage.there);
    ASSERT_TRUE(QDir().mkpath(p));
    QString error;
    EXPECT_FALSE(SalvageCache(TableId::Hok, salvage, &error));
    EXPECT_EQ(error, QStringLiteral("通常のファイルではないため読み込めません: ") + p);
}

// The name a file as found is kept under, whether its bytes are given or
// read from the file where a copy of its size stands: the first free one of
// "<file>.damaged", "-2", "-3"..., or an earlier copy of the same bytes (a
// start stopped after the copy finds it again); a copy of other bytes, of
// the same size or not, a folder or a dangling link keeps its name taken.
TEST(DamagedCopyName, IsTheFirstFreeNameOrAnEarlierCopyOfTheSameBytes) {
    enum class Kind { SameBytes, OtherBytesSameSize, OtherSize, Folder, DanglingLink };
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, Kind>> there;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"nothing there", {}, ".damaged"},
        {"the same bytes kept", {{".damaged", Kind::SameBytes}}, ".damaged"},
        {"other bytes of the same size", {{".damaged", Kind::OtherBytesSameSize}}, ".damaged-2"},
        {"other bytes of another size", {{".damaged", Kind::OtherSize}}, ".damaged-2"},
        {"a folder", {{".damaged", Kind::Folder}}, ".damaged-2"},
        {"a dangling link", {{".damaged", Kind::DanglingLink}}, ".damaged-2"},
        {"the same bytes after a folder",
         {{".damaged", Kind::Folder}, {".damaged-2", Kind::SameBytes}},
         ".damaged-2"},
        {"the same bytes after others",
         {{".damaged", Kind::OtherBytesSameSize},
          {".damaged-2", Kind::OtherSize},
          {".damaged-3", Kind::SameBytes}},
         ".damaged-3"},
        {"others only",
         {{".damaged", Kind::OtherBytesSameSize}, {".damaged-2", Kind::OtherBytesSameSize}},
         ".damaged-3"},
    };
    const QByteArray bytes("\xFF\xFE" "a\0b\0\r\0\n\0", 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir scratch;
        const QString path = scratch.file(QStringLiteral("御書本文.dax"));
        WriteBytes(path, bytes);
        for (const auto& [suffix, kind] : c.there) {
            const QString copy = path + QString::fromLatin1(suffix);
            switch (kind) {
            case Kind::SameBytes:
                WriteBytes(copy, bytes);
                break;
            case Kind::OtherBytesSameSize: {
                QByteArray other = bytes;
                other[2] = 'c';
                WriteBytes(copy, other);
                break;
            }
            case Kind::OtherSize:
                WriteBytes(copy, bytes + bytes);
                break;
            case Kind::Folder:
                ASSERT_TRUE(QDir().mkpath(copy));
                break;
            case Kind::DanglingLink:
                ASSERT_TRUE(QFile::link(scratch.file(QStringLiteral("nowhere")), copy));
                break;
            }
        }
        const QString expected = path + QString::fromLatin1(c.name);
        EXPECT_EQ(DamagedCopyName(path, bytes), expected);
        EXPECT_EQ(DamagedCopyName(path), expected);
    }
}

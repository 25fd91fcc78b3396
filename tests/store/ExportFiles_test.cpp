// The export reader: the value dialect, the decoding, the header matching and
// the record loop with its per-table variations.

#include "store/ExportFiles.h"

#include "platform/Cp932.h"
#include "store/CacheBuild.h"
#include "store/FirstRun.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tavelor;
using namespace Qt::StringLiterals;
using tavelor::test::ScratchDir;
using tavelor::test::WriteBytes;

namespace {

QStringList valuesOf(const QString& text, bool* cut = nullptr) {
    ExportValues reader(text);
    QStringList out;
    QString value;
    while (reader.next(value))
        out << value;
    if (cut)
        *cut = reader.unclosedQuote();
    return out;
}

QByteArray utf16(const QString& text) {
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder(text);
}

} // namespace

TEST(ExportValues, ReadsTheDialect) {
    struct Case {
        const char16_t* text;
        QStringList values;
    };
    const Case cases[] = {
        // Quoted: commas belong to the value; what follows the closing quote
        // up to the separator is dropped; no escape for a quote.
        {u"\"a,b\"", {u"a,b"_s}},
        {u"\"ab\"cd,x", {u"ab"_s, u"x"_s}},
        {u"\"a\"\"b\",c", {u"a"_s, u"c"_s}},
        {u"\"  kept  \"", {u"  kept  "_s}},
        {u"  \"q\"", {u"q"_s}},
        // Unquoted: blanks around go, numbers take their shortest form.
        {u"  x", {u"x"_s}},
        {u"x  ,y", {u"x"_s, u"y"_s}},
        {u"007", {u"7"_s}},
        {u"1.50", {u"1.5"_s}},
        {u"524.10", {u"524.1"_s}},
        {u"-0.50,+3", {u"-0.5"_s, u"3"_s}},
        {u"1e3,1,000,0x10", {u"1e3"_s, u"1"_s, u"0"_s, u"0x10"_s}},
        {u"0,00,07 ,10,123456789012345,0123456789012345,1234567890123456",
         {u"0"_s, u"0"_s, u"7"_s, u"10"_s, u"123456789012345"_s, u"123456789012345"_s,
          u"1.23456789012346e+15"_s}},
        {u"\"007\"", {u"007"_s}},
        {u"´,a\"b", {u"´"_s, u"a\"b"_s}},
        // Empty values.
        {u",,", {QString(), QString(), QString()}},
        {u"a,", {u"a"_s, QString()}},
        {u"a,\r\nb", {u"a"_s, QString(), u"b"_s}},
        // Line ends: CR LF, LF or CR; empty lines hold no value.
        {u"a,b\r\nc,d\r\n", {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
        {u"a\nb\rc", {u"a"_s, u"b"_s, u"c"_s}},
        {u"a\r\n\r\n  \r\nb\r\n\r\n", {u"a"_s, u"b"_s}},
        // A quoted value over a line end: the break becomes "／".
        {u"\"one\r\ntwo\nthree\",x", {u"one／two／three"_s, u"x"_s}},
        // An end-of-file mark after the last record.
        {u"a\r\n\x1A", {u"a"_s}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(valuesOf(text), c.values) << text.toStdString();
    }
}

TEST(ExportValues, AnUnclosedQuoteStopsTheReader) {
    bool cut = false;
    EXPECT_EQ(valuesOf(u"a,\"b,c\r\nd"_s, &cut), QStringList{u"a"_s});
    EXPECT_TRUE(cut);
}

TEST(ExportText, DecodesCodePage932OrByItsMark) {
    // Code page 932 in the Microsoft mapping, user-defined codes included.
    const QByteArray cp932("\x81\x60\x81\x7C\x81\x5F\x81\x4C\x87\x40\xF0\x40\x96\x40", 14);
    EXPECT_EQ(DecodeExportText(cp932), u"～－＼´①\uE000法"_s);
    EXPECT_EQ(DecodeExportText(utf16(u"法華,𠮷"_s)), u"法華,𠮷"_s);
    EXPECT_EQ(DecodeExportText(QByteArray("\xEF\xBB\xBF") + u"御書"_s.toUtf8()), u"御書"_s);
    EXPECT_EQ(DecodeExportText(QByteArray("\xFE\xFF\x6C\xD5", 4)), u"法"_s);
}

TEST(ExportHeader, MatchesNamesToTheFirstFieldOfTheList) {
    ColumnMap map;
    // Quoted names in another order; "通番" is position 0 and dropped; a
    // renamed column is dropped; a later duplicate maps to the same field.
    const QString header =
        u"\"書名\",\"ｼｽﾃﾑNo.\",通番,\"番号\",書名(旧),\"定頁行\",ｼｽﾃﾑ\"No.\",作業3"_s;
    ASSERT_TRUE(MatchHeader(TableId::Dat, header, map, u"x.dat"_s, nullptr));
    ASSERT_EQ(map.columnCount(), 8);
    const int expected[] = {6, 2, 0, 4, 0, 22, 2, 49};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(map.field[static_cast<size_t>(c)], expected[c]) << c;
    EXPECT_EQ(map.names[6], u"ｼｽﾃﾑNo."_s);

    // The chronology's "尊基礎No" stands three times in its list: field 24.
    ASSERT_TRUE(
        MatchHeader(TableId::Nen, u"\"年基礎No\",\"尊基礎No\",ダミー"_s, map, u"x.dat"_s, nullptr));
    EXPECT_EQ(map.field[0], 1);
    EXPECT_EQ(map.field[1], 24);
    EXPECT_EQ(map.field[2], 0);
}

TEST(ExportHeader, RefusesTooManyColumnsAndAnEmptyLine) {
    ColumnMap map;
    QString error;
    QStringList names;
    for (int i = 0; i < 101; ++i)
        names << QStringLiteral("c%1").arg(i);
    EXPECT_TRUE(MatchHeader(TableId::Dat, names.join(u','), map, u"a.dat"_s, &error));
    names << u"c101"_s;
    EXPECT_FALSE(MatchHeader(TableId::Dat, names.join(u','), map, u"b.dat"_s, &error));
    EXPECT_TRUE(error.contains(u"b.dat"_s)) << error.toStdString();
    EXPECT_FALSE(MatchHeader(TableId::Dat, u"  "_s, map, u"c.dat"_s, &error));
    EXPECT_TRUE(error.contains(u"c.dat"_s));
}

class RecordLoop : public ::testing::Test {
protected:
    void SetUp() override { ResetStore(); }
    void write(TableId id, const QString& text) {
        WriteBytes(ExportPath(id, dir.path()), cp932::encode(text));
    }
    ScratchDir dir;
};

TEST_F(RecordLoop, RecordsNeedNotKeepToLines) {
    // Two records on one line, then one record over two lines.
    write(TableId::Tyu, u"注経No.,経文,ダミー\r\n1,\"甲\",x,2,\"乙\",y\r\n3\r\n\"丙\",z\r\n"_s);
    QString error;
    ASSERT_TRUE(ReadExportTable(TableId::Tyu, dir.path(), &error)) << error.toStdString();
    const CorpusStore& s = Store();
    EXPECT_EQ(s.TyuItemCount, 3);
    EXPECT_EQ(s.TyuColMax, 33);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(s.Tyu(0, r), QString::number(r));
        EXPECT_EQ(s.Tyu(1, r), QString::number(r));
    }
    EXPECT_EQ(s.Tyu(11, 1), u"甲"_s);
    EXPECT_EQ(s.Tyu(11, 2), u"乙"_s);
    EXPECT_EQ(s.Tyu(11, 3), u"丙"_s);
}

TEST_F(RecordLoop, OutlineKeepsOnlyRecordsWithTheirDivisionText) {
    // Five records, the second without "科文": four kept, rows 1..4 hold the
    // records 1, 3, 4 and 5; a dropped record's other values stay in its row
    // until the next record overwrites them.
    write(TableId::Sok, u"\"総科No.\",\"經名\",\"科文\",\"法華No.\",\"品名\"\r\n"
                        u"1,a,\"序分\",1,\"序品\"\r\n"
                        u"2,b,\"\",2,\"方便品\"\r\n"
                        u"3,c,\"正宗分\",3,\r\n"
                        u"4,d,\"流通分\",4,\"嘱累品\"\r\n"
                        u"5,e,\"結\",5,\"勧発品\"\r\n"_s);
    QString error;
    ASSERT_TRUE(ReadExportTable(TableId::Sok, dir.path(), &error)) << error.toStdString();
    const CorpusStore& s = Store();
    EXPECT_EQ(s.SokItemCount, 4);
    const QStringList outline = {u"序分"_s, u"正宗分"_s, u"流通分"_s, u"結"_s};
    const QStringList chapters = {u"序品"_s, QString(), u"嘱累品"_s, u"勧発品"_s};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(s.Sok(4, r), outline[r - 1]) << r;
        EXPECT_EQ(s.Sok(2, r), chapters[r - 1]) << r;
    }
    EXPECT_EQ(s.Sok(0, 4), u"4"_s);
}

TEST_F(RecordLoop, NumberedTablesClearTheirRowsAndNormalise) {
    CorpusStore& s = Store();
    // Stale content of an earlier fill is gone, above the count as well.
    for (int r = 1; r <= 5; ++r)
        s.Dat.set(50, r, u"stale"_s);
    write(TableId::Dat,
          u"\"通番\",\"ｼｽﾃﾑNo.\",\"番号\",\"C\",\"書名\",\"ｼｽﾃﾑ版御書\",\"定頁行\"\r\n"
          u"1,10001,\"001\",1,\"（甲）抄\",\"◆甲抄｢本文｣\",12.50\r\n"
          u"2,10002,\"付録1\",2,\"乙・書\",\"本文､二\",\"12.50\"\r\n"_s);
    QString error;
    ASSERT_TRUE(ReadExportTable(TableId::Dat, dir.path(), &error)) << error.toStdString();
    EXPECT_EQ(s.DatItemCount, 2);
    EXPECT_EQ(s.DatColMax, 53);
    EXPECT_EQ(s.Dat(2, 1), u"10001"_s);
    EXPECT_EQ(s.Dat(4, 1), u"001"_s);
    EXPECT_EQ(s.Dat(6, 1), u"(甲)抄"_s);
    EXPECT_EQ(s.Dat(8, 1), u"◆甲抄「本文」"_s);
    EXPECT_EQ(s.Dat(22, 1), u"12.5"_s);
    EXPECT_EQ(s.Dat(22, 2), u"12.50"_s);
    EXPECT_EQ(s.Dat(6, 2), u"乙･書"_s);
    EXPECT_EQ(s.Dat(8, 2), u"本文、二"_s);
    // An appendix unit is in category 6.
    EXPECT_EQ(s.Dat(7, 1), u"1"_s);
    EXPECT_EQ(s.Dat(7, 2), u"6"_s);
    for (int r = 1; r <= 5; ++r)
        EXPECT_TRUE(s.Dat(50, r).isEmpty()) << r;
}

TEST_F(RecordLoop, TheSutraKeepsItsMiddleDot) {
    write(TableId::Hok, u"\"法華No.\",\"開結真読\",\"経名\",\"文字列1\"\r\n"
                        u"1,\"如是・我聞（一）\",\"妙法・蓮華経\",\"memo｡\"\r\n"_s);
    ASSERT_TRUE(ReadExportTable(TableId::Hok, dir.path(), nullptr));
    EXPECT_EQ(Store().Hok(13, 1), u"如是・我聞(一)"_s);
    EXPECT_EQ(Store().Hok(8, 1), u"妙法・蓮華経"_s); // not a normalised field
    EXPECT_EQ(Store().Hok(36, 1), u"memo。"_s);
}

TEST_F(RecordLoop, BrokenFilesAreNamed) {
    struct Case {
        TableId id;
        QByteArray bytes; // empty: no file
        QString named;
    };
    QString wide = u"a"_s;
    for (int i = 1; i < 102; ++i)
        wide += u",a"_s;
    QString tooMany = u"\"法華No.\"\r\n"_s;
    for (int i = 1; i <= 3001; ++i)
        tooMany += QString::number(i) + u"\r\n"_s;
    const Case cases[] = {
        {TableId::Dic, {}, u"辞書事典.dat"_s},
        {TableId::Dic, QByteArray(""), u"辞書事典.dat"_s},
        {TableId::Dic, cp932::encode(wide + u"\r\n"_s), u"101"_s},
        // The last record ends early.
        {TableId::Dic, cp932::encode(u"辞基本No,見出項目\r\n1,\"甲\"\r\n2\r\n"_s), u"3 行目"_s},
        {TableId::Dic, cp932::encode(u"辞基本No,見出項目\r\n1,\"甲\r\n"_s), u"辞書事典.dat"_s},
        {TableId::Hok, cp932::encode(tooMany), u"3000"_s},
    };
    for (const Case& c : cases) {
        ScratchDir folder;
        if (!c.bytes.isNull())
            WriteBytes(ExportPath(c.id, folder.path()), c.bytes);
        QString error;
        EXPECT_FALSE(ReadExportTable(c.id, folder.path(), &error)) << c.named.toStdString();
        EXPECT_TRUE(error.contains(c.named)) << error.toStdString();
    }
}

TEST_F(RecordLoop, AHeaderWithoutRecordsGivesAnEmptyTable) {
    write(TableId::Hon, u"\"尊基礎No\",\"本尊No\"\r\n"_s);
    QString error;
    ASSERT_TRUE(ReadExportTable(TableId::Hon, dir.path(), &error)) << error.toStdString();
    EXPECT_EQ(Store().HonItemCount, 0);
    EXPECT_EQ(Store().HonColMax, 31);
}

TEST(ExportFile, NamesThatCannotBeReadAreRefusedBeforeAnythingIsRead) {
    ScratchDir dir;
    const QString folder = dir.path() + u"/"_s;
    const QString fifo = folder + u"年表.dat"_s;
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString sparse = folder + u"御書本文.dat"_s;
    {
        QFile file(sparse);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(600) * 1024 * 1024)); // a hole
    }
    const QString nowhere = folder + u"法華経.dat"_s;
    struct Case {
        TableId id;
        QString message;
    };
    const Case cases[] = {
        {TableId::Nen, u"通常のファイルではないため読み込めません: "_s + fifo},
        {TableId::Dat, u"ファイルが大きすぎるため読み込めません（600 MB）: "_s + sparse},
        {TableId::Hok, u"ファイルが見つかりません: "_s + nowhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ExportFile file;
        QString error;
        EXPECT_FALSE(file.ReadHeader(c.id, folder, &error));
        EXPECT_EQ(error, c.message);
    }
    // The first run's conversion refuses them alike.
    QString error;
    EXPECT_FALSE(ConvK3(fifo, true, folder + u"out.dat"_s, &error));
    EXPECT_EQ(error, u"通常のファイルではないため読み込めません: "_s + fifo);
    EXPECT_FALSE(QFile::exists(folder + u"out.dat"_s));
}

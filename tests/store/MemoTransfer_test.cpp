// The memo transfer files: their lines carry any memo both ways, the older
// code page 932 files still read, and memos without a home are kept.

#include "store/MemoTransfer.h"

#include "platform/Cp932.h"
#include "store/CacheFiles.h"
#include "store/Store.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace Qt::StringLiterals;
using tavelor::test::Fixture;
using tavelor::test::ReadBytes;
using tavelor::test::ScratchDir;
using tavelor::test::WriteBytes;

TEST(MemoTransfer, LinesCarryEveryMemoBothWays) {
    struct Case {
        QString memo;
        QString line;
    };
    const Case cases[] = {
        {u"注記"_s, u"12,\"注記\""_s},
        {u"\"引用\"と, 読点"_s, u"12,\"\"\"引用\"\"と, 読点\""_s},
        {u"𠮷野家の鷗外"_s, u"12,\"𠮷野家の鷗外\""_s},
        {u"\""_s, u"12,\"\"\"\""_s},
        {u"末尾に\"\""_s, u"12,\"末尾に\"\"\"\"\""_s},
        {u" 空白 "_s, u"12,\" 空白 \""_s},
    };
    for (const Case& c : cases) {
        const QString line = MemoLine(u"12", c.memo);
        EXPECT_EQ(line, c.line) << c.memo.toStdString();
        QString key, memo;
        ASSERT_TRUE(ParseMemoLine(line, key, memo));
        EXPECT_EQ(key, u"12"_s);
        EXPECT_EQ(memo, c.memo);
        // Through a file.
        EXPECT_EQ(DecodeMemoFile(EncodeMemoFile({line})), QStringList{line});
    }
    QString key, memo;
    EXPECT_FALSE(ParseMemoLine(u"no comma", key, memo));
}

TEST(MemoTransfer, FilesAreUnicodeAndOlderCodePageFilesStillRead) {
    const QByteArray bytes = EncodeMemoFile({u"1,\"𠮷\""_s, u"2,\"b\""_s});
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    EXPECT_TRUE(bytes.endsWith(QByteArray("\r\0\n\0", 4)));
    EXPECT_EQ(DecodeMemoFile(EncodeMemoFile({})), QStringList());

    // The older form: code page 932, nothing escaped.
    const QByteArray old = cp932::encode(u"10101,\"旧い注記\"\r\n3,\"引用\"の残り\"\r\n"_s);
    const QStringList lines = DecodeMemoFile(old);
    ASSERT_EQ(lines.size(), 2);
    QString key, memo;
    ASSERT_TRUE(ParseMemoLine(lines[0], key, memo));
    EXPECT_EQ(key, u"10101"_s);
    EXPECT_EQ(memo, u"旧い注記"_s);
    // A quote inside an old memo is kept rather than cutting the memo.
    ASSERT_TRUE(ParseMemoLine(lines[1], key, memo));
    EXPECT_EQ(memo, u"引用\"の残り"_s);
}

namespace {

// A fresh store with two units (system numbers 101 and 102) and three sutra
// lines.
void fillSmallStore() {
    ResetStore();
    CorpusStore& s = Store();
    s.DatItemCount = 2;
    s.DatColMax = 53;
    s.Dat.set(2, 1, u"101"_s);
    s.Dat.set(2, 2, u"102"_s);
    s.HokItemCount = 3;
    s.HokColMax = 36;
}

} // namespace

TEST(MemoTransfer, RestoreFindsRowsByKeyAndReportsWhatFitsNowhere) {
    fillSmallStore();
    CorpusStore& s = Store();
    ScratchDir dir;
    WriteBytes(dir.file(u"memo2.dat"_s),
               EncodeMemoFile({u"102,\"二\""_s, u"999,\"迷子\""_s, u"abc,\"数でない\""_s}));
    WriteBytes(dir.file(u"memoh.dat"_s),
               cp932::encode(u"3,\"経\"\r\n0,\"零\"\r\n4,\"外\"\r\n2.5,\"半\"\r\n"_s));
    // "memo3.dat" and "memos.dat" are missing: skipped.
    MemoRestoreReport report;
    QString error;
    ASSERT_TRUE(RestoreMemos(dir.path(), report, &error)) << error.toStdString();
    EXPECT_EQ(report.restored, 2);
    EXPECT_EQ(s.Dat(48, 2), u"二"_s);
    EXPECT_EQ(s.Hok(36, 3), u"経"_s);
    EXPECT_EQ(s.Dat(48, 3), QString()); // nothing in the spare row
    QStringList orphans;
    for (const OrphanMemo& o : report.orphans)
        orphans << o.file + u" "_s + o.key + u" "_s + o.memo;
    EXPECT_EQ(orphans,
              (QStringList{u"memo2.dat 999 迷子"_s, u"memo2.dat abc 数でない"_s,
                           u"memoh.dat 0 零"_s, u"memoh.dat 4 外"_s, u"memoh.dat 2.5 半"_s}));

    // Kept in a file, added to what an earlier rebuild kept there.
    QString path;
    ASSERT_TRUE(KeepOrphanMemos(dir.path(), report.orphans.mid(0, 1), &path, &error));
    ASSERT_TRUE(KeepOrphanMemos(dir.path(), report.orphans.mid(3, 1), &path, &error));
    EXPECT_EQ(path, dir.file(u"memo-orphans.txt"_s));
    EXPECT_EQ(DecodeMemoFile(ReadBytes(path)),
              (QStringList{u"memo2.dat,999,\"迷子\""_s, u"memoh.dat,4,\"外\""_s}));
    ResetStore();
}

TEST(MemoTransfer, ALoneLineFeedOrCarriageReturnEndsALine) {
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {cp932::encode(u"1,\"一\"\n2,\"二\"\n"_s), {u"1,\"一\""_s, u"2,\"二\""_s}},
        {cp932::encode(u"1,\"一\"\r2,\"二\"\r\n\n3,\"三\""_s),
         {u"1,\"一\""_s, u"2,\"二\""_s, u"3,\"三\""_s}},
        {EncodeMemoFile({u"1,\"一\n二\""_s}), {u"1,\"一"_s, u"二\""_s}},
        {QByteArray("1,\"\r", 4), {u"1,\""_s}},
        // A damaged file: a lone surrogate does not keep the lines together.
        {EncodeMemoFile({u"1,\"\xD842\""_s, u"2,\"二\""_s}), {u"1,\"\xD842\""_s, u"2,\"二\""_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeMemoFile(c.bytes), c.lines) << c.bytes.toHex().toStdString();
}

// Found by fuzzing: a memo file with a lone line feed (an older file that went
// through another system) or a lone carriage return gave a memo holding a line
// break; the cache of its table could then not be written, and the start
// stopped at every attempt since the memos stayed pending.
TEST(MemoTransfer, MemosFromFilesWithStrayLineBreaksCanBeKept) {
    for (const char* name : {"memo-lf-line-ends.dat", "memo-lone-carriage-return.dat"}) {
        SCOPED_TRACE(name);
        fillSmallStore();
        ScratchDir dir;
        const QByteArray found = ReadBytes(Fixture(u"store/fuzz/"_s + QLatin1String(name)));
        ASSERT_FALSE(found.isEmpty());
        for (const MemoFileDef& def : MemoFiles())
            WriteBytes(dir.path() + u"/"_s + QString::fromUtf16(def.name), found);
        MemoRestoreReport report;
        QString error;
        ASSERT_TRUE(RestoreMemos(dir.path(), report, &error)) << error.toStdString();
        EXPECT_GT(report.restored, 0);
        for (const TableId id : {TableId::Dat, TableId::Hok}) {
            EXPECT_TRUE(WriteCacheFile(id, dir.file(u"cache.dax"_s), &error))
                << error.toStdString();
        }
    }
    ResetStore();
}

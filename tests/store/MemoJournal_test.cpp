// The memo journal on the small corpus with its caches in a scratch data
// folder: a committed change is on the disk at once, the start's replay puts
// it back into the tables and the caches (healing caches a killed write-back
// left mixed), and a damaged journal gives every record it can and is kept.

#include "store/MemoJournal.h"

#include "platform/LineFile.h"
#include "store/CacheFiles.h"
#include "store/MemoTransfer.h"
#include "store/Store.h"
#include "support/SmallCorpus.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <vector>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

namespace {

ino_t Inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The bytes of a journal holding these lines.
QByteArray JournalBytes(const QStringList& lines) {
    QByteArray bytes;
    EXPECT_TRUE(EncodeLines(lines, bytes));
    return bytes;
}

class MemoJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillSmallCorpus();
        Store().DataPath = folder();
        for (const TableDef& def : TableDefs()) {
            if (Store().colMax(def.id) != 0) {
                ASSERT_TRUE(WriteCache(def.id));
            }
        }
        reload();
    }
    void TearDown() override { ResetStore(); }

    QString folder() const { return dir.path() + u"/"_s; }
    QString journal() const { return MemoJournalPath(folder()); }
    // The memo tables as the caches on disk hold them.
    void reload() {
        ResetStore();
        Store().DataPath = folder();
        for (int group : {0, 2, 6})
            ASSERT_TRUE(ReadData(group));
    }
    // The record that a change of (table, field, row) to text gives.
    MemoJournalRecord record(TableId table, int field, int row, const QString& text) const {
        const MemoFileDef* def = MemoFileOf(table, field);
        return {QString::fromUtf16(def->name), MemoKeyOf(*def, Store().table(table), row), text};
    }
    QString line(TableId table, int field, int row, const QString& text) const {
        return EncodeJournalRecord(record(table, field, row, text));
    }

    ScratchDir dir;
};

} // namespace

TEST_F(MemoJournalTest, RecordsCarryEveryMemoAndADamagedOneIsRefused) {
    const MemoJournalRecord quoted{u"memo3.dat"_s, u"10102"_s, u"引用\"あ\",い 𠮷／二行目"_s};
    const QString text = EncodeJournalRecord(quoted);
    EXPECT_TRUE(text.startsWith(u"memo3.dat,10102,\"引用\"\"あ\"\",い 𠮷／二行目\","_s))
        << text.toStdString();
    MemoJournalRecord back;
    ASSERT_TRUE(ParseJournalRecord(text, back));
    EXPECT_EQ(back, quoted);

    const QString good = EncodeJournalRecord({u"memoh.dat"_s, u"3"_s, u"経"_s});
    const QString crc = good.right(8);
    ASSERT_NE(crc.toLower(), crc) << "the fixture's check needs a letter";
    const struct {
        const char* what;
        QString line;
    } bad[] = {
        {"a changed text", QString(good).replace(u"経"_s, u"綱"_s)},
        {"a changed check", good.left(good.size() - 1) + (crc.endsWith(u'0') ? u'1' : u'0')},
        {"no check", good.left(good.size() - 9)},
        {"the check in lower case", good.left(good.size() - 8) + crc.toLower()},
        {"a cut line", good.left(good.size() - 3)},
        {"an unknown file",
         EncodeJournalRecord({u"memo9.dat"_s, u"3"_s, u"経"_s})},
        {"no key", EncodeJournalRecord({u"memoh.dat"_s, QString(), u"経"_s})},
        {"a line break in the memo",
         EncodeJournalRecord({u"memoh.dat"_s, u"3"_s, u"a\rb"_s})},
        {"an empty line", QString()},
        {"garbage", u"\u3042\u3044\u3046"_s},
    };
    for (const auto& c : bad)
        EXPECT_FALSE(ParseJournalRecord(c.line, back)) << c.what;
}

TEST_F(MemoJournalTest, ACommittedChangeIsOnTheDiskAndTheStartPutsItBack) {
    CorpusStore& s = Store();
    // Two changes of one memo, then one in each other memo file.
    s.Dat.set(48, 2, u"先の版"_s);
    ASSERT_TRUE(JournalMemoChange(s, TableId::Dat, 48, 2, nullptr));
    s.Dat.set(48, 2, u"後の版"_s);
    ASSERT_TRUE(JournalMemoChange(s, TableId::Dat, 48, 2, nullptr));
    s.Dat.set(49, 3, u"メモ３"_s);
    ASSERT_TRUE(JournalMemoChange(s, TableId::Dat, 49, 3, nullptr));
    s.Hok.set(36, 1, u"経のメモ"_s);
    ASSERT_TRUE(JournalMemoChange(s, TableId::Hok, 36, 1, nullptr));
    s.SDat.set(8, 4, u"史料のメモ"_s);
    ASSERT_TRUE(JournalMemoChange(s, TableId::SDat, 8, 4, nullptr));
    // A field no memo file carries is not journaled.
    ASSERT_TRUE(JournalMemoChange(s, TableId::Dat, 8, 2, nullptr));

    QStringList lines;
    ASSERT_TRUE(ReadLines(journal(), lines, nullptr));
    EXPECT_EQ(lines, (QStringList{line(TableId::Dat, 48, 2, u"先の版"_s),
                                  line(TableId::Dat, 48, 2, u"後の版"_s),
                                  line(TableId::Dat, 49, 3, u"メモ３"_s),
                                  line(TableId::Hok, 36, 1, u"経のメモ"_s),
                                  line(TableId::SDat, 8, 4, u"史料のメモ"_s)}));

    // The program dies: the next start finds the caches without the memos.
    reload();
    EXPECT_EQ(Store().Dat(48, 2), QString());
    MemoJournalReplay replay;
    QString error;
    ASSERT_TRUE(ReplayMemoJournal(folder(), replay, &error)) << error.toStdString();
    EXPECT_TRUE(replay.present);
    EXPECT_FALSE(replay.damaged);
    EXPECT_EQ(replay.records, 5);
    EXPECT_EQ(replay.changed, 4);
    EXPECT_EQ(replay.changedTables, (QList<TableId>{TableId::Dat, TableId::Hok, TableId::SDat}));
    EXPECT_FALSE(QFile::exists(journal()));
    // In the tables and, written at once, in the caches.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            reload();
        const CorpusStore& t = Store();
        EXPECT_EQ(t.Dat(48, 2), u"後の版"_s) << pass;
        EXPECT_EQ(t.Dat(49, 3), u"メモ３"_s) << pass;
        EXPECT_EQ(t.Hok(36, 1), u"経のメモ"_s) << pass;
        EXPECT_EQ(t.SDat(8, 4), u"史料のメモ"_s) << pass;
        EXPECT_EQ(t.DatMemoDirty, 0) << "nothing is left for the end to write";
    }
    // No journal: nothing happens.
    ASSERT_TRUE(ReplayMemoJournal(folder(), replay, &error));
    EXPECT_FALSE(replay.present);
}

TEST_F(MemoJournalTest, CachesLeftMixedByAKilledWriteBackAreHealedAndNothingElseIsWritten) {
    // The write-back wrote the writings' cache and was killed before the
    // sutra's: the journal still holds both changes.
    WriteBytes(journal(), JournalBytes({line(TableId::Dat, 48, 2, u"書けた"_s),
                                        line(TableId::Hok, 36, 1, u"書けなかった"_s)}));
    Store().Dat.set(48, 2, u"書けた"_s);
    ASSERT_TRUE(WriteCache(TableId::Dat));
    reload();
    const ino_t writings = Inode(CachePath(TableId::Dat));
    const ino_t documents = Inode(CachePath(TableId::SDat));

    MemoJournalReplay replay;
    ASSERT_TRUE(ReplayMemoJournal(folder(), replay, nullptr));
    EXPECT_EQ(replay.changed, 1);
    EXPECT_EQ(replay.changedTables, QList<TableId>{TableId::Hok});
    EXPECT_EQ(Inode(CachePath(TableId::Dat)), writings);
    EXPECT_EQ(Inode(CachePath(TableId::SDat)), documents);
    reload();
    EXPECT_EQ(Store().Hok(36, 1), u"書けなかった"_s);

    // Killed after the last cache, before the journal went: the replay
    // changes nothing and removes it without a word.
    WriteBytes(journal(), JournalBytes({line(TableId::Hok, 36, 1, u"書けなかった"_s)}));
    const ino_t sutra = Inode(CachePath(TableId::Hok));
    ASSERT_TRUE(ReplayMemoJournal(folder(), replay, nullptr));
    EXPECT_TRUE(replay.present);
    EXPECT_EQ(replay.changed, 0);
    EXPECT_EQ(Inode(CachePath(TableId::Hok)), sutra);
    EXPECT_FALSE(QFile::exists(journal()));

    // A journal created but killed before its first record is no damage.
    WriteBytes(journal(), QByteArray());
    ASSERT_TRUE(ReplayMemoJournal(folder(), replay, nullptr));
    EXPECT_FALSE(replay.damaged);
    EXPECT_FALSE(QFile::exists(journal()));
}

TEST_F(MemoJournalTest, AKeyWithoutARowIsKeptAsAnOrphanOnce) {
    WriteBytes(journal(), JournalBytes({
                              EncodeJournalRecord({u"memo2.dat"_s, u"99999"_s, u"先"_s}),
                              EncodeJournalRecord({u"memoh.dat"_s, u"9999"_s, u"経"_s}),
                              EncodeJournalRecord({u"memo2.dat"_s, u"99999"_s, u"後"_s}),
                          }));
    MemoJournalReplay replay;
    ASSERT_TRUE(ReplayMemoJournal(folder(), replay, nullptr));
    EXPECT_EQ(replay.changed, 0);
    ASSERT_EQ(replay.orphans.size(), 2);
    EXPECT_EQ(replay.orphansPath, folder() + u"memo-orphans.txt"_s);
    const QStringList kept = {u"memo2.dat,99999,\"後\""_s, u"memoh.dat,9999,\"経\""_s};
    EXPECT_EQ(DecodeMemoFile(ReadBytes(replay.orphansPath)), kept);

    // Killed before the journal went: the same orphans are not kept twice.
    WriteBytes(journal(), JournalBytes({EncodeJournalRecord({u"memo2.dat"_s, u"99999"_s, u"後"_s})}));
    ASSERT_TRUE(ReplayMemoJournal(folder(), replay, nullptr));
    EXPECT_EQ(DecodeMemoFile(ReadBytes(replay.orphansPath)), kept);
}

TEST_F(MemoJournalTest, ADamagedJournalGivesEveryGoodRecordAndIsKept) {
    const QString first = line(TableId::Dat, 48, 2, u"一つ目"_s);
    const QString second = line(TableId::Hok, 36, 1, u"二つ目"_s);
    const QString third = line(TableId::SDat, 8, 4, u"三つ目"_s);
    QString badCrc = second;
    badCrc.replace(u"二つ目"_s, u"二つ日"_s);
    const QByteArray whole = JournalBytes({first, second, third});
    const struct {
        const char* what;
        QByteArray bytes; // empty: a folder in the journal's place
        int records;
        bool back[3]; // which of the three memos came back
    } cases[] = {
        {"torn end", whole.left(whole.size() - 7), 2, {true, true, false}},
        {"torn in the middle of a code unit", whole.left(whole.size() - 3), 2, {true, true, false}},
        {"bad check mid-file", JournalBytes({first, badCrc, third}), 2, {true, false, true}},
        {"an unknown file",
         JournalBytes({first, EncodeJournalRecord({u"memo9.dat"_s, u"1"_s, u"x"_s})}), 1,
         {true, false, false}},
        {"garbage", QByteArray("\x00\x01garbage\xff", 11), 0, {false, false, false}},
        {"text without the mark", first.toUtf8() + "\r\n", 0, {false, false, false}},
        {"a stray byte", QByteArray("\xff", 1), 0, {false, false, false}},
        {"directory", QByteArray(), 0, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(journal() + u".damaged"_s).removeRecursively();
        QFile::remove(journal() + u".damaged"_s);
        SetUp(); // the caches as they were
        if (c.bytes.isEmpty())
            ASSERT_TRUE(QDir().mkpath(journal()));
        else
            WriteBytes(journal(), c.bytes);

        MemoJournalReplay replay;
        QString error;
        ASSERT_TRUE(ReplayMemoJournal(folder(), replay, &error)) << error.toStdString();
        EXPECT_TRUE(replay.damaged);
        EXPECT_EQ(replay.records, c.records);
        EXPECT_EQ(replay.unreadable, 1); // one damaged piece each
        EXPECT_EQ(replay.damagedPath, journal() + u".damaged"_s);
        EXPECT_FALSE(QFile::exists(journal()));
        if (c.bytes.isEmpty())
            EXPECT_TRUE(QFileInfo(replay.damagedPath).isDir());
        else
            EXPECT_EQ(ReadBytes(replay.damagedPath), c.bytes);
        reload();
        EXPECT_EQ(Store().Dat(48, 2), c.back[0] ? u"一つ目"_s : QString());
        EXPECT_EQ(Store().Hok(36, 1), c.back[1] ? u"二つ目"_s : QString());
        EXPECT_EQ(Store().SDat(8, 4), c.back[2] ? u"三つ目"_s : QString());
    }
    // A second damaged journal does not replace the first one kept.
    WriteBytes(journal(), "garbage");
    MemoJournalReplay replay;
    ASSERT_TRUE(ReplayMemoJournal(folder(), replay, nullptr));
    EXPECT_EQ(replay.damagedPath, journal() + u".damaged-2"_s);
    EXPECT_TRUE(QFileInfo(journal() + u".damaged"_s).isDir());
}

// Damage in the middle of a journal loses nothing after it: every record
// whose check holds comes back, in the order written (the later of two
// records of one memo wins), and the journal is kept as it was.
TEST_F(MemoJournalTest, RecordsAfterTheDamageComeBackInOrder) {
    const QString earlier = line(TableId::Dat, 48, 2, u"先の版"_s);
    const QString sutra = line(TableId::Hok, 36, 1, u"経のメモ"_s);
    const QString later = line(TableId::Dat, 48, 2, u"後の版"_s);
    const QByteArray garbage("\x00\x01\xfe\xff\x41\x00\r\x00\n\x00", 10);
    const QByteArray torn = JournalBytes({line(TableId::SDat, 8, 4, u"破れた記録"_s)}).mid(2);
    const QByteArray bytes = JournalBytes({earlier}) + garbage +
                             JournalBytes({sutra, later}).mid(2) + torn.left(torn.size() - 6);
    WriteBytes(journal(), bytes);

    MemoJournalReplay replay;
    QString error;
    ASSERT_TRUE(ReplayMemoJournal(folder(), replay, &error)) << error.toStdString();
    EXPECT_TRUE(replay.damaged);
    EXPECT_EQ(replay.records, 3);
    EXPECT_EQ(replay.unreadable, 2); // the garbage line and the torn record
    EXPECT_EQ(replay.damagedPath, journal() + u".damaged"_s);
    EXPECT_EQ(ReadBytes(replay.damagedPath), bytes);
    EXPECT_FALSE(QFile::exists(journal()));
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            reload(); // and in the caches
        EXPECT_EQ(Store().Dat(48, 2), u"後の版"_s) << pass;
        EXPECT_EQ(Store().Hok(36, 1), u"経のメモ"_s) << pass;
        EXPECT_EQ(Store().SDat(8, 4), QString()) << pass;
    }
}

// Damage of any kind gives back every record it did not touch, whatever
// came before it: a damaged mark, stray bytes that put the rest of the file
// one byte out of step, a zero block, garbage, a torn tail. The records
// come back in the order written (the later of two on one memo wins), and
// each stretch of damage counts as one unreadable piece.
TEST_F(MemoJournalTest, EveryRecordTheDamageDidNotTouchComesBack) {
    struct Written {
        TableId table;
        int field;
        int row;
        QString memo;
    };
    const Written written[] = {
        {TableId::Dat, 48, 2, u"一つ目"_s},  {TableId::Hok, 36, 1, u"二つ目"_s},
        {TableId::SDat, 8, 4, u"三つ目"_s},  {TableId::Dat, 49, 3, u"四つ目"_s},
        {TableId::Dat, 48, 2, u"五つ目"_s},  {TableId::SDat, 8, 2, u"六つ目"_s},
    };
    QStringList lines;
    for (const Written& w : written)
        lines.append(line(w.table, w.field, w.row, w.memo));
    const QByteArray whole = JournalBytes(lines);
    // Where record i (0-based) begins, and where its line end ends.
    const auto startOf = [&](int i) {
        qsizetype at = 2;
        for (int j = 0; j < i; ++j)
            at += lines[j].size() * 2 + 4;
        return at;
    };
    const auto endOf = [&](int i) { return startOf(i + 1); };
    const auto inserted = [&](qsizetype at, const QByteArray& stray) {
        QByteArray bytes = whole;
        return bytes.insert(at, stray);
    };
    const auto overwritten = [&](qsizetype from, qsizetype to, char with) {
        QByteArray bytes = whole;
        return bytes.replace(from, to - from, QByteArray(to - from, with));
    };
    const QByteArray garbage("\x07\xfe\x41gar\x00", 7);
    const struct {
        const char* what;
        QByteArray bytes;
        std::vector<int> back; // the records read, in order
        int unreadable;
    } cases[] = {
        {"sound", whole, {0, 1, 2, 3, 4, 5}, 0},
        {"mark overwritten", overwritten(0, 2, '\0'), {0, 1, 2, 3, 4, 5}, 1},
        {"no mark", whole.mid(2), {0, 1, 2, 3, 4, 5}, 0},
        {"odd insertion", inserted(startOf(2), garbage), {0, 1, 2, 3, 4, 5}, 1},
        {"odd zero insertion", inserted(startOf(2), QByteArray(33, '\0')), {0, 1, 2, 3, 4, 5}, 1},
        {"even insertion", inserted(startOf(3), garbage + 'x'), {0, 1, 2, 3, 4, 5}, 1},
        {"a byte inside a line end", inserted(endOf(1) - 2, "\x0d"), {0, 2, 3, 4, 5}, 1},
        {"zero block over one record", overwritten(startOf(2), endOf(2), '\0'), {0, 1, 3, 4, 5}, 1},
        {"zero block over a record, not its line end",
         overwritten(startOf(2), endOf(2) - 4, '\0'), {0, 1, 3, 4, 5}, 1},
        {"torn tail", whole.left(whole.size() - 5), {0, 1, 2, 3, 4}, 1},
        {"torn tail and a stray byte", whole.left(endOf(4) + 9), {0, 1, 2, 3, 4}, 1},
        {"garbage line", inserted(startOf(2), garbage + QByteArray("\r\0\n\0", 4)),
         {0, 1, 2, 3, 4, 5}, 1},
        {"mark, odd insertion and torn tail",
         overwritten(0, 2, 'x').insert(startOf(4), "\x01").left(whole.size() - 3),
         {0, 1, 2, 3, 4}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int unreadable = -1;
        const QList<MemoJournalRecord> read = ReadMemoJournalBytes(c.bytes, unreadable);
        QList<MemoJournalRecord> expected;
        for (int i : c.back)
            expected.append(record(written[i].table, written[i].field, written[i].row,
                                   written[i].memo));
        EXPECT_EQ(read, expected);
        EXPECT_EQ(unreadable, c.unreadable);

        // The start puts them back: each memo as its last record read says.
        QFile::remove(journal() + u".damaged"_s);
        SetUp();
        WriteBytes(journal(), c.bytes);
        MemoJournalReplay replay;
        QString error;
        ASSERT_TRUE(ReplayMemoJournal(folder(), replay, &error)) << error.toStdString();
        EXPECT_EQ(replay.records, static_cast<int>(c.back.size()));
        EXPECT_EQ(replay.unreadable, c.unreadable);
        EXPECT_EQ(replay.damaged, c.unreadable > 0);
        reload();
        for (const Written& w : written) {
            QString last;
            for (int i : c.back)
                if (written[i].table == w.table && written[i].field == w.field &&
                    written[i].row == w.row)
                    last = written[i].memo;
            EXPECT_EQ(Store().table(w.table)(w.field, w.row), last)
                << static_cast<int>(w.table) << " " << w.field << " " << w.row;
        }
    }
}

// A journal whose line ends were converted to "\n" (an editor's save) has
// one long line of records none of which can be read; a record appended
// after that comes back. The reader looks at each place a record may begin
// once, so such a journal of a few megabytes does not hold the start for
// minutes: the units it reads as record lines stay within the file's size.
TEST_F(MemoJournalTest, AJournalWithConvertedLineEndsIsReadInOnePass) {
    const int kRecords = 4000;
    QString converted;
    for (int i = 0; i < kRecords; ++i)
        converted += line(TableId::Dat, 48, 2, u"変換された%1"_s.arg(i)) + u"\n"_s;
    const QString appended = line(TableId::Hok, 36, 1, u"後から書いた"_s);
    const QString text = converted + appended + u"\r\n"_s;
    const QByteArray bytes =
        QByteArray("\xFF\xFE", 2) +
        QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    ASSERT_GT(bytes.size(), 200'000);

    int unreadable = -1;
    qsizetype parsed = -1;
    const QList<MemoJournalRecord> read = ReadMemoJournalBytes(bytes, unreadable, &parsed);
    EXPECT_EQ(read, QList<MemoJournalRecord>{record(TableId::Hok, 36, 1, u"後から書いた"_s)});
    EXPECT_EQ(unreadable, 1);
    EXPECT_LE(parsed, bytes.size() / 2);
}

// Eighteen starts, each finding a journal torn by the run before: only the
// three newest damaged journals stay beside it, each under a name after
// those of the ones before, and each start's good record is back.
TEST_F(MemoJournalTest, OnlyTheNewestDamagedJournalsAreKept) {
    std::vector<QByteArray> torn;
    for (int run = 1; run <= 18; ++run) {
        SCOPED_TRACE(run);
        const QByteArray whole = JournalBytes(
            {line(TableId::Dat, 48, 2, u"第%1回"_s.arg(run)), line(TableId::Hok, 36, 1, u"破れ"_s)});
        torn.push_back(whole.left(whole.size() - 5));
        WriteBytes(journal(), torn.back());
        MemoJournalReplay replay;
        QString error;
        ASSERT_TRUE(ReplayMemoJournal(folder(), replay, &error)) << error.toStdString();
        EXPECT_TRUE(replay.damaged);
        EXPECT_EQ(replay.damagedPath,
                  run == 1 ? journal() + u".damaged"_s : journal() + u".damaged-%1"_s.arg(run));
        EXPECT_EQ(Store().Dat(48, 2), u"第%1回"_s.arg(run));
        EXPECT_FALSE(QFile::exists(journal()));
    }
    QStringList kept = QDir(folder()).entryList({u"memo-journal.dat*"_s},
                                                QDir::AllEntries | QDir::System | QDir::Hidden);
    kept.sort();
    EXPECT_EQ(kept, (QStringList{u"memo-journal.dat.damaged-16"_s, u"memo-journal.dat.damaged-17"_s,
                                 u"memo-journal.dat.damaged-18"_s}));
    for (int run = 16; run <= 18; ++run)
        EXPECT_EQ(ReadBytes(journal() + u".damaged-%1"_s.arg(run)), torn[static_cast<size_t>(run - 1)]);
}

TEST_F(MemoJournalTest, CachesThatCannotBeWrittenKeepTheJournalAndTheMemosForTheEnd) {
    WriteBytes(journal(), JournalBytes({line(TableId::Dat, 48, 2, u"戻すメモ"_s)}));
    const QByteArray before = ReadBytes(journal());
    MemoJournalReplay replay;
    {
        FileSizeLimit full(100); // the disk takes nothing more
        EXPECT_FALSE(ReplayMemoJournal(folder(), replay, nullptr));
    }
    EXPECT_EQ(ReadBytes(journal()), before);
    EXPECT_EQ(Store().Dat(48, 2), u"戻すメモ"_s);
    EXPECT_EQ(Store().DatMemoDirty, 1);
    EXPECT_EQ(Store().HokMemoDirty, 0);
}

TEST_F(MemoJournalTest, TheEndOfAWriteBackRemovesTheJournal) {
    WriteBytes(journal(), JournalBytes({line(TableId::Dat, 48, 2, u"x"_s)}));
    ASSERT_TRUE(EndMemoJournal(folder(), nullptr));
    EXPECT_FALSE(QFile::exists(journal()));
    EXPECT_TRUE(EndMemoJournal(folder(), nullptr)) << "no journal: nothing to do";
    // Without a data folder there is nothing to journal or end.
    Store().DataPath.clear();
    EXPECT_TRUE(JournalMemoChange(Store(), TableId::Dat, 48, 2, nullptr));
    EXPECT_TRUE(EndMemoJournal(QString(), nullptr));
    EXPECT_FALSE(ApplyMemoJournal(QString()).present);
}

// The write-back of the memos at the end of the program, on the small corpus
// with its caches in a scratch folder: which files are written, what they
// hold, and what a failed write leaves.

#include "main/WriteBack.h"

#include "platform/LineFile.h"
#include "store/CacheFiles.h"
#include "store/MemoJournal.h"
#include "store/Orders.h"
#include "store/Store.h"
#include "support/SmallCorpus.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// These are the tables whose caches carry memos. SetUp records the state of their files, and the
// tests check the files against it.
const QList<TableId> kMemoTables = {TableId::Dat, TableId::Hok, TableId::SDat};

// A file replaced by a new one gets another inode even when its bytes are the same, so this
// reveals a needless rewrite. A failed stat gives 0.
ino_t Inode(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_ino;
}

// The small corpus in the store as the program has it after its start, with
// the caches of its tables written into a scratch data folder.
class WriteBackTest : public ::testing::Test {
protected:
    // DataPath must be set before WriteCache, because the caches go to that folder. The bytes and
    // inodes are recorded last, so that they describe the files as each test finds them.
    void SetUp() override {
        FillSmallCorpus();
        Store().DataPath = dir.path() + QLatin1Char('/');
        for (const TableDef& def : TableDefs()) {
            if (Store().colMax(def.id) == 0)
                continue; // a table the small corpus leaves empty
            QString error;
            ASSERT_TRUE(WriteCache(def.id, &error)) << error.toStdString();
        }
        StartViews();
        for (TableId id : kMemoTables) {
            oldBytes[id] = ReadBytes(CachePath(id));
            oldInode[id] = Inode(CachePath(id));
        }
    }
    void TearDown() override { ResetStore(); }

    // Both comparisons are needed: the inode shows a replaced file with equal content, the bytes
    // show a file rewritten in place.
    bool untouched(TableId id) const {
        return Inode(CachePath(id)) == oldInode.value(id) &&
               ReadBytes(CachePath(id)) == oldBytes.value(id);
    }
    // The lines of a cache file, without the byte-order mark.
    static QStringList lines(TableId id) {
        // A failed read is reported but does not stop the test. The callers use value(), which
        // gives an empty string past the end instead of an invalid access.
        QStringList out;
        QString error;
        EXPECT_TRUE(ReadLines(CachePath(id), out, &error)) << error.toStdString();
        return out;
    }
    // Dat field f of every row 1..DatItemCount as a written file holds it.
    static QStringList datField(const QStringList& file, int field) {
        const CorpusStore& s = Store();
        QStringList values;
        for (int r = 1; r <= s.DatItemCount; ++r)
            values.append(file.value(1 + r * s.DatColMax + (field - 1)));
        return values;
    }
    // No file beside the caches (a writer's temporary file).
    QStringList strayFiles() const {
        // A writer that fails halfway or forgets its temporary file leaves a name with another
        // ending than the cache and its ".sum" companion.
        QStringList stray;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
            if (!name.endsWith(QLatin1String(".dax")) && !name.endsWith(QLatin1String(".dax.sum")))
                stray.append(name);
        }
        return stray;
    }

    ScratchDir dir;
    QMap<TableId, QByteArray> oldBytes;
    QMap<TableId, ino_t> oldInode;
};

TEST_F(WriteBackTest, NoMemoChangedTouchesNoFileAndRebuildsNothing) {
    CorpusStore& s = Store();
    // Edition 22 differs from kCacheEdition, so a run that switched the edition without need would
    // show in Gk and in the contents rows.
    Select(22, 1);
    const std::vector<int> contents = ContentsRows();
    bool asked = false;
    // The question belongs to failed writes. The callback notes that it was called, because with
    // nothing to write it must not be.
    const WriteBackRun run = RunWriteBack([&](const WriteBackOutcome&) {
        asked = true;
        return WriteBackChoice::QuitAnyway;
    });
    EXPECT_FALSE(asked);
    EXPECT_TRUE(run.written.isEmpty());
    EXPECT_FALSE(run.normalised);
    for (TableId id : kMemoTables)
        EXPECT_TRUE(untouched(id)) << CachePath(id).toStdString();
    EXPECT_EQ(s.Gk, 22);
    EXPECT_EQ(ContentsRows(), contents);
}

TEST_F(WriteBackTest, OnlyTheSutraMemoChangedWritesOnlyTheSutraCache) {
    CorpusStore& s = Store();
    Select(22, 0);
    const std::vector<int> contents = ContentsRows();
    s.Hok.set(36, 1, QStringLiteral("経のメモ"));
    // The flag is what makes the run write the table, so a test that sets a memo directly must
    // raise it too.
    s.HokMemoDirty = 1;

    const WriteBackRun run = RunWriteBack({});
    EXPECT_EQ(run.written, QList<TableId>{TableId::Hok});
    EXPECT_TRUE(run.failed.isEmpty());
    // A sutra memo needs no switch of edition. That step serves the writings, whose heading texts
    // depend on the edition.
    EXPECT_FALSE(run.normalised);
    EXPECT_TRUE(untouched(TableId::Dat));
    EXPECT_TRUE(untouched(TableId::SDat));
    // The edition stays and nothing was rebuilt.
    EXPECT_EQ(s.Gk, 22);
    EXPECT_EQ(ContentsRows(), contents);

    // No row 0: the field count, then field 1 of row 1.
    const QByteArray bytes = ReadBytes(CachePath(TableId::Hok));
    // The expected bytes below spell out the count "36", so this has to hold first.
    ASSERT_EQ(s.HokColMax, 36);
    // UTF-16 little endian: the mark takes 2 bytes, "36" and its line end 8, "1" and its line end
    // 6, together 16. The length is given because the data contains zero bytes. The literal is
    // split because "\xFE" would swallow a following 3 as a hex digit, and "\0" a following 6 or 1
    // as an octal one.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE"
                                            "3\0"
                                            "6\0"
                                            "\r\0\n\0"
                                            "1\0\r\0\n\0",
                                            16)));
    const QStringList file = lines(TableId::Hok);
    EXPECT_EQ(file.size(), 1 + s.HokItemCount * s.HokColMax);
    EXPECT_EQ(file.value(36), QStringLiteral("経のメモ"));
}

TEST_F(WriteBackTest, TheWritingsCarryTheCacheHeadingMarksWhateverTheEdition) {
    CorpusStore& s = Store();
    Select(kCacheEdition, 0);
    // The heading texts are taken while the cache's edition is selected. Edition 35 then changes
    // them in memory, and the file must still hold the earlier ones.
    const QStringList canonical = HeadingTexts();
    Select(35, 1);
    // If both editions gave the same headings, the comparison with the file would prove nothing.
    ASSERT_NE(HeadingTexts(), canonical) << "edition 35 adds heading marks";

    // Holds CR LF, LF and CR in one memo. CR LF has to become one solidus, not two, so four lines
    // give three marks.
    s.Dat.set(48, 2, QStringLiteral("一行目\r\n二行目\n三行目\r四行目"));
    s.Dat.set(49, 3, QStringLiteral("メモ３"));
    s.DatMemoDirty = 1;
    // No SDat memo was changed. The flag alone is enough to have the table written.
    s.SDatMemoDirty = 1;
    const WriteBackRun run = RunWriteBack({});
    EXPECT_EQ(run.written, (QList<TableId>{TableId::Dat, TableId::SDat}));
    EXPECT_TRUE(run.normalised);
    EXPECT_EQ(run.previousGk, 35);
    EXPECT_EQ(s.Gk, kCacheEdition);
    EXPECT_TRUE(untouched(TableId::Hok));

    const QStringList file = lines(TableId::Dat);
    // Unlike the sutra cache, this one includes row 0, hence DatItemCount + 1 rows after the
    // count.
    EXPECT_EQ(file.size(), 1 + (s.DatItemCount + 1) * s.DatColMax);
    EXPECT_EQ(file.value(0), QString::number(s.DatColMax));
    EXPECT_EQ(file.value(1), s.Dat(1, 0)); // row 0 is written, from field 1
    EXPECT_EQ(datField(file, 9), canonical);
    // A memo typed over several lines is one line in the file.
    EXPECT_EQ(datField(file, 48).value(1), QStringLiteral("一行目／二行目／三行目／四行目"));
    EXPECT_EQ(datField(file, 49).value(2), QStringLiteral("メモ３"));

    // After a cancelled quit the user's edition comes back.
    RestoreEditionAfterWriteBack(run);
    EXPECT_EQ(s.Gk, 35);
    EXPECT_EQ(s.GkChanged, 1);
}

TEST_F(WriteBackTest, AWrittenCacheLoadsBackAsTheSameTable) {
    CorpusStore& s = Store();
    s.SDat.set(8, 4, QStringLiteral("史料のメモ"));
    s.SDatMemoDirty = 1;
    ASSERT_TRUE(RunWriteBack({}).failed.isEmpty());
    QStringList before;
    for (int r = 0; r <= s.SDatItemCount; ++r)
        for (int f = 1; f <= s.SDatColMax; ++f)
            before.append(s.SDat(f, r));

    // The path is copied first because ResetStore() clears the store. The reset itself makes sure
    // that what is compared afterwards came from the file and not from memory.
    const QString data = s.DataPath;
    ResetStore();
    Store().DataPath = data;
    QString error;
    ASSERT_TRUE(ReadData(6, &error)) << error.toStdString();
    QStringList after;
    for (int r = 0; r <= Store().SDatItemCount; ++r)
        for (int f = 1; f <= Store().SDatColMax; ++f)
            after.append(Store().SDat(f, r));
    EXPECT_EQ(after, before);
    EXPECT_EQ(Store().SDat(8, 4), QStringLiteral("史料のメモ"));
}

TEST_F(WriteBackTest, AFailedWriteLeavesTheOldFileAndTheNextIsStillWritten) {
    CorpusStore& s = Store();
    s.Dat.set(48, 1, QStringLiteral("新しいメモ"));
    s.Hok.set(36, 1, QStringLiteral("経のメモ"));
    s.DatMemoDirty = 1;
    s.HokMemoDirty = 1;
    const qint64 datSize = oldBytes[TableId::Dat].size();
    const qint64 hokSize = oldBytes[TableId::Hok].size();
    // The size limit must lie between the two files: the sutra cache and its new memo fit within
    // the extra 1000 bytes, while the writings' cache is larger than the limit and breaks off.
    ASSERT_LT(hokSize + 1000, datSize);

    QList<WriteBackOutcome> asked;
    WriteBackRun run;
    {
        // The disk takes the sutra's cache and refuses the writings' one in
        // the middle.
        FileSizeLimit limit(hokSize + 1000);
        run = RunWriteBack([&](const WriteBackOutcome& o) {
            asked.append(o);
            return WriteBackChoice::QuitAnyway;
        });
    }
    // One question for the whole run: the other table is still tried after the failure, and the
    // user is asked once with the result.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].failed, QList<TableId>{TableId::Dat});
    ASSERT_EQ(asked[0].errors.size(), 1);
    EXPECT_TRUE(asked[0].errors[0].contains(CachePath(TableId::Dat)))
        << asked[0].errors[0].toStdString();
    EXPECT_EQ(run.failed, QList<TableId>{TableId::Dat});
    EXPECT_EQ(run.written, QList<TableId>{TableId::Hok});
    EXPECT_FALSE(run.cancelled);

    // The old cache survives byte for byte, so a write must not touch it until the new content is
    // complete.
    EXPECT_EQ(ReadBytes(CachePath(TableId::Dat)), oldBytes[TableId::Dat]);
    EXPECT_EQ(lines(TableId::Hok).value(36), QStringLiteral("経のメモ"));
    EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(' ').toStdString();
    // The memo stays in memory.
    EXPECT_EQ(s.Dat(48, 1), QStringLiteral("新しいメモ"));

    const QString message = WriteBackFailureMessage(asked[0]);
    EXPECT_TRUE(message.contains(CachePath(TableId::Dat)));
    EXPECT_TRUE(message.startsWith(write_back_text::Failed));
}

TEST_F(WriteBackTest, RetryWritesOnlyWhatFailedAndCancelKeepsTheMemos) {
    CorpusStore& s = Store();
    Select(22, 0);
    s.Dat.set(48, 1, QStringLiteral("新しいメモ"));
    s.Hok.set(36, 1, QStringLiteral("経のメモ"));
    s.DatMemoDirty = 1;
    s.HokMemoDirty = 1;

    // A writer that fails the writings twice, then writes.
    int datTries = 0;
    QList<TableId> calls;
    const CacheWriter writer = [&](TableId id, QString* error) {
        calls.append(id);
        // The counter rises for the writings alone, since && stops at other tables. Tries 1 and 2
        // fail, and try 3 reaches WriteCache.
        if (id == TableId::Dat && ++datTries <= 2) {
            *error = QStringLiteral("書けません: ") + CachePath(id);
            return false;
        }
        return WriteCache(id, error);
    };
    int questions = 0;
    WriteBackRun run = RunWriteBack(
        [&](const WriteBackOutcome& o) {
            ++questions;
            EXPECT_EQ(o.failed, QList<TableId>{TableId::Dat});
            return WriteBackChoice::Retry;
        },
        writer);
    EXPECT_EQ(questions, 2);
    // The first pass tries both tables and each retry repeats the failed one: Dat, Hok, then Dat
    // twice.
    EXPECT_EQ(calls, (QList<TableId>{TableId::Dat, TableId::Hok, TableId::Dat, TableId::Dat}));
    EXPECT_TRUE(run.failed.isEmpty());
    // Tables are listed in the order in which they succeeded, so Hok comes before Dat although Dat
    // was tried first.
    EXPECT_EQ(run.written, (QList<TableId>{TableId::Hok, TableId::Dat}));
    EXPECT_EQ(datField(lines(TableId::Dat), 48).value(0), QStringLiteral("新しいメモ"));

    // Cancel: nothing more is tried, and the edition can be given back.
    datTries = 0;
    calls.clear();
    run = RunWriteBack([](const WriteBackOutcome&) { return WriteBackChoice::CancelQuit; }, writer);
    EXPECT_TRUE(run.cancelled);
    EXPECT_EQ(run.failed, QList<TableId>{TableId::Dat});
    // Neither flag was raised again, yet both tables are tried: a successful write leaves the
    // flags set. CancelQuit then ends the run after this one pass.
    EXPECT_EQ(calls, (QList<TableId>{TableId::Dat, TableId::Hok}));
    EXPECT_EQ(s.Dat(48, 1), QStringLiteral("新しいメモ"));
    EXPECT_EQ(run.previousGk, kCacheEdition); // the first run left the store in edition 29
}

TEST_F(WriteBackTest, TheJournalGoesOnlyOnceEveryChangedCacheIsWritten) {
    CorpusStore& s = Store();
    s.Dat.set(48, 1, QStringLiteral("記録済みのメモ"));
    s.DatMemoDirty = 1;
    // The sutra is marked without a changed memo, just to give the run a second table that can
    // fail.
    s.HokMemoDirty = 1;
    ASSERT_TRUE(JournalMemoChange(s, TableId::Dat, 48, 1, nullptr));
    const QString journal = MemoJournalPath(s.DataPath);
    const QByteArray recorded = ReadBytes(journal);

    // A cache that cannot be written, whatever the user then chooses: the
    // journal stays for the next start.
    for (WriteBackChoice choice : {WriteBackChoice::QuitAnyway, WriteBackChoice::CancelQuit}) {
        const WriteBackRun run = RunWriteBack(
            [choice](const WriteBackOutcome&) { return choice; },
            [](TableId id, QString* error) {
                // The comma expression sets the error text and yields false, so the sutra fails
                // while the writings are really written.
                return id == TableId::Hok ? (*error = QStringLiteral("full"), false)
                                          : WriteCache(id, error);
            });
        EXPECT_EQ(run.failed, QList<TableId>{TableId::Hok});
        EXPECT_FALSE(run.journalEnded);
        // The journalled memo belongs to Dat, which was written, yet the journal stays whole: one
        // failed table is enough to keep it.
        EXPECT_EQ(ReadBytes(journal), recorded);
    }

    const WriteBackRun run = RunWriteBack({});
    EXPECT_TRUE(run.failed.isEmpty());
    EXPECT_TRUE(run.journalEnded);
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(' ').toStdString();
}

TEST(FoldMemoLineBreaks, TouchesOnlyTheMemoFields) {
    FillSmallCorpus();
    CorpusStore& s = Store();
    s.Dat.set(48, 1, QStringLiteral("a\r\nb"));
    s.Dat.set(49, 0, QStringLiteral("c\rd"));
    s.Dat.set(8, 1, QStringLiteral("本文\n")); // not a memo: the writer refuses it
    s.Hok.set(36, 1, QStringLiteral("e\nf"));
    // The result counts changed fields, not line breaks: field 48 of row 1 and field 49 of row 0
    // make 2. Row 0 is folded as well.
    EXPECT_EQ(FoldMemoLineBreaks(TableId::Dat), 2);
    EXPECT_EQ(s.Dat(48, 1), QStringLiteral("a／b"));
    EXPECT_EQ(s.Dat(49, 0), QStringLiteral("c／d"));
    EXPECT_EQ(s.Dat(8, 1), QStringLiteral("本文\n"));
    // Folding works on one table at a time, so the sutra memo keeps its break until its own call.
    EXPECT_EQ(s.Hok(36, 1), QStringLiteral("e\nf"));
    EXPECT_EQ(FoldMemoLineBreaks(TableId::Hok), 1);
    EXPECT_EQ(s.Hok(36, 1), QStringLiteral("e／f"));
    // This test has no fixture to reset the store, so it does so itself.
    ResetStore();
}

} // namespace

// Sound memo caches that no fingerprint describes, whatever their memos say,
// and what the user is told about them:
//  - a memo text used in more than one place (a user's repeated note) in a
//    restored backup, in a cache copied from another folder and in a hand
//    edit: every memo kept, the user asked how many rows differ;
//  - a memo that is a value of the table (a number) beside another folder's
//    fingerprint, and edited by hand to another value;
//  - a backup written before a new version's rebuild whose export changed,
//    restored after it, also across the sample export of the release before;
//  - `writeback` refuses, with the start's words, a file the start would ask
//    about, and `load` and `memos` say what the start would ask.

#include "MemoCacheStarts.h"

#include "store/CacheBuild.h"

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

// A note a user types on several units.
const QString kRepeated = u"要確認"_s;

class SoundMemoCaches : public MemoCacheStarts {};

} // namespace

// ---------------------------------------------------------------------------
// A memo text used in more than one place.

// Yesterday's backup, in which units of rows 5 and 6 both say 要確認, put
// back beside today's fingerprint, in which row 5 says 確認済み: both kept
// once the user agrees, one row differing.
TEST_F(SoundMemoCaches, ARestoredBackupWhoseMemoIsAnotherUnitsMemoTooKeepsBoth) {
    plantWritings({{{5, ownField(5)}, kRepeated}, {{6, ownField(6)}, kRepeated}});
    const QString path = cachePath(TableId::Dat);
    const QByteArray backup = ReadBytes(path);
    const Memos backupMemos = plantedMemos();
    writeWritings([](Table& dat) { dat.set(ownField(5), 5, u"確認済み"_s); });
    WriteBytes(path, backup);

    const int memos = memosOf(TableId::Dat);
    expectToolsTell(backupMemos, toolsFinding(path, 1, memos));
    expectAskedThenKept({differs(path, 1, memos)}, backupMemos, path);
}

// The writings cache of another folder, whose rows 5 and 6 say 要確認,
// copied in beside this folder's fingerprint, which knows 要確認 on row 7:
// every memo of the copied file kept once the user agrees.
TEST_F(SoundMemoCaches, ACacheFromAnotherFolderHoldingARepeatedMemoKeepsEveryMemoOfIt) {
    plant([](const MemoFileDef& def, const Table& t, int row) {
        if (def.table == TableId::Dat && (row == 5 || row == 6) && def.memoField == ownField(row))
            return kRepeated;
        return onePerRow(def, t, row).isEmpty()
                   ? QString()
                   : u"別のフォルダーの注記「%1」"_s.arg(MemoKeyOf(def, t, row));
    });
    const QString path = cachePath(TableId::Dat);
    const QByteArray copied = ReadBytes(path);
    Memos copiedMemos;
    for (const auto& [at, text] : plantedMemos()) {
        if (at.first == u"memo2.dat"_s || at.first == u"memo3.dat"_s)
            copiedMemos[at] = text;
    }
    plantWritings({{{7, ownField(7)}, kRepeated}});
    const Memos expected = [&] {
        Memos m = without(plantedMemos(), TableId::Dat);
        m.insert(copiedMemos.begin(), copiedMemos.end());
        return m;
    }();
    WriteBytes(path, copied);

    const int memos = static_cast<int>(copiedMemos.size());
    const int rowCount = rows[TableId::Dat];
    expectToolsTell(expected, toolsFinding(path, rowCount, memos));
    expectAskedThenKept({differs(path, rowCount, memos)}, expected, path);
}

// A hand edit of unit row 3's second memo to a text that rows 5 and 6 hold
// too (and, for comparison, to one that no other row holds): the edit and
// the row's first memo kept once the user agrees.
TEST_F(SoundMemoCaches, AHandEditToATextUsedElsewhereKeepsTheEditAndTheRowsOtherMemo) {
    for (const QString& edit : {kRepeated, kRepeated + u"する"_s}) {
        SCOPED_TRACE(edit.toStdString());
        // (The copy the case before kept of its file goes with it.)
        QFile::remove(cachePath(TableId::Dat) + u".damaged"_s);
        plantWritings({{{3, 48}, u"一つ目の注記"_s},
                       {{5, ownField(5)}, kRepeated},
                       {{6, ownField(6)}, kRepeated}});
        const QString path = cachePath(TableId::Dat);
        WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                       const auto [at, n] = lineSpan(t, firstCachedLine(TableId::Dat, 3, 49));
                       t.replace(at, n, edit);
                   }));
        Memos expected = plantedMemos();
        for (const Planted& p : planted) {
            if (p.table == TableId::Dat && p.row == 3 && p.field == 49)
                expected[{p.file, p.key}] = edit;
        }
        ASSERT_EQ(
            std::count_if(planted.begin(), planted.end(),
                          [](const Planted& p) { return p.table == TableId::Dat && p.row == 3; }),
            2);
        const int memos = memosOf(TableId::Dat);
        expectToolsTell(expected, toolsFinding(path, 1, memos));
        expectAskedThenKept({differs(path, 1, memos)}, expected, path);
    }
}

// ---------------------------------------------------------------------------
// A memo that is a value of the table.

// The sutra's row 2 whose memo is "3" (the 法華No. of the next row): beside
// another folder's fingerprint, and edited by hand to "5" (and, for
// comparison, to "3と5を参照"): kept once the user agrees.
TEST_F(SoundMemoCaches, ASutraMemoThatIsAValueIsKeptBesideAnotherFoldersFingerprintAndAsEdited) {
    const auto sutraMemo = [](const QString& text) {
        return [text](const MemoFileDef& def, const Table& t, int row) {
            if (def.table == TableId::Hok && row == 2)
                return text;
            return onePerRow(def, t, row);
        };
    };
    const QString path = cachePath(TableId::Hok);
    const int memos = rows[TableId::Hok];
    {
        SCOPED_TRACE("another folder's fingerprint");
        plant([](const MemoFileDef& def, const Table& t, int row) {
            return u"別のフォルダーの注記「%1」"_s.arg(MemoKeyOf(def, t, row));
        });
        const QByteArray otherPrint = ReadBytes(printPath(TableId::Hok));
        plant(sutraMemo(u"3"_s));
        WriteBytes(printPath(TableId::Hok), otherPrint);
        expectToolsTell(plantedMemos(), toolsFinding(path, memos, memos));
        expectAskedThenKept({differs(path, memos, memos)}, plantedMemos(), path);
    }
    for (const QString& edit : {u"5"_s, u"3と5を参照"_s}) {
        SCOPED_TRACE(edit.toStdString());
        // (The copy the case before kept of its file goes with it.)
        QFile::remove(path + u".damaged"_s);
        plant(sutraMemo(u"3"_s));
        WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                       const auto [at, n] = lineSpan(t, firstCachedLine(TableId::Hok, 2, 36));
                       ASSERT_EQ(t.mid(at, n), u"3"_s);
                       t.replace(at, n, edit);
                   }));
        Memos expected = plantedMemos();
        expected[{u"memoh.dat"_s, u"2"_s}] = edit;
        expectToolsTell(expected, toolsFinding(path, 1, memos));
        expectAskedThenKept({differs(path, 1, memos)}, expected, path);
    }
}

// ---------------------------------------------------------------------------
// A backup from before a new version's rebuild whose export changed.

// Unit 10102's 定頁行 changed in the export (what a new correction or a new
// export does; it moves the unit in that edition's order, and so the
// editions' orders of most rows), the caches rebuilt by a new version, then
// the writings cache of before put back: every memo of it kept once the
// user agrees, the rows that differ counted, and the file never called
// malformed.
TEST_F(SoundMemoCaches, ABackupFromBeforeARebuildAfterAnExportValueChangedKeepsEveryMemo) {
    const auto original = FolderBytes(data());
    for (const QString& value : {u"101.05"_s, u"999.99"_s}) {
        SCOPED_TRACE(value.toStdString());
        restore(original);
        const QString path = cachePath(TableId::Dat);
        const QByteArray backup = ReadBytes(path);
        QString dat = DecodeExportText(ReadBytes(data() + u"御書本文.dat"_s));
        ASSERT_EQ(dat.count(u",\"和文\",101.04,52.04,"_s), 1);
        dat.replace(u",\"和文\",101.04,52.04,"_s, u",\"和文\","_s + value + u",52.04,"_s);
        WriteBytes(data() + u"御書本文.dat"_s, cp932::encode(dat));
        newVersion();
        StartResult r = startAnswering({});
        ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
        ASSERT_EQ(display.questions, QStringList());
        ASSERT_EQ(storeMemos(), plantedMemos());
        const int differing = rowsDiffering(TableId::Dat, backup, ReadBytes(path));
        ASSERT_GE(differing, 1);
        WriteBytes(path, backup);

        const int memos = memosOf(TableId::Dat);
        expectToolsTell(plantedMemos(), toolsFinding(path, differing, memos));
        expectAskedThenKept({differs(path, differing, memos)}, plantedMemos(), path);
    }
}

// A folder built from the sample export of the release before this one,
// with memos; the caches rebuilt from this release's sample export by a new
// version; then the three memo caches of before put back: every memo kept.
TEST_F(SoundMemoCaches, ABackupFromThePreviousReleasesSampleKeepsEveryMemo) {
    const QString previous = QStringLiteral(TAVELOR_FIXTURES_DIR) + u"/store/previous-sample"_s;
    QDir(data()).removeRecursively();
    {
        ResetStore();
        Store().DataPath = data();
        CacheBuildOptions options;
        options.exportFolder = previous;
        options.cacheFolder = data();
        options.copyExports = true;
        QString error;
        ASSERT_TRUE(ReadDataFirst(options, &error)) << error.toStdString();
        ResetStore();
    }
    normalStart();
    plant(onePerRow);
    std::map<TableId, QByteArray> backup;
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat})
        backup[id] = ReadBytes(cachePath(id));
    for (const QFileInfo& info : QDir(SampleFolder()).entryInfoList({u"*.dat"_s}, QDir::Files))
        WriteBytes(data() + info.fileName(), ReadBytes(info.filePath()));
    newVersion();
    StartResult r = startAnswering({true, true, true});
    ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
    ASSERT_EQ(storeMemos(), plantedMemos());

    QStringList questions, findings;
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat}) {
        const int differing = rowsDiffering(id, backup[id], ReadBytes(cachePath(id)));
        if (differing > 0) {
            questions << differs(cachePath(id), differing, memosOf(id));
            findings << toolsFinding(cachePath(id), differing, memosOf(id));
        }
        WriteBytes(cachePath(id), backup[id]);
    }
    ASSERT_FALSE(questions.isEmpty());
    expectToolsTell(plantedMemos(), findings);
    expectAskedThenKept(questions, plantedMemos(), cachePath(TableId::Dat));
}

// Backups of the memo caches written before an export change and put back
// after the rebuild, whose memos are texts the new export gives another
// field of their own row (or of a neighbour): beside the folder's own
// fingerprint, which knows each memo at its place, every memo is kept and the
// file is never called malformed; a memo that stands in its row's other memo
// field than the fingerprint knows stays in its row.

#include "MemoCacheStarts.h"

#include "store/CacheBuild.h"

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

class MemoBackupsAcrossExports : public MemoCacheStarts {
protected:
    // The writings export with unit's 系年 (its field after 年月日) changed
    // from `from` to `to`.
    void correctEraOf(const QString& unit, const QString& from, const QString& to) {
        QString dat = DecodeExportText(ReadBytes(data() + u"御書本文.dat"_s));
        QStringList lines = dat.split(u'\n');
        int changedLines = 0;
        for (QString& line : lines) {
            if (!line.contains(u","_s + unit + u","_s))
                continue;
            ASSERT_EQ(line.count(u",\""_s + from + u"\","_s), 1) << line.toStdString();
            line.replace(u",\""_s + from + u"\","_s, u",\""_s + to + u"\","_s);
            ++changedLines;
        }
        ASSERT_EQ(changedLines, 1);
        WriteBytes(data() + u"御書本文.dat"_s, cp932::encode(lines.join(u'\n')));
    }
};

} // namespace

// A user notes "文永十一年" and "1264" on unit 10103; the data owner then
// corrects 10103's 系年 to 文永十一年; a new version rebuilds, keeping both;
// the user puts the writings cache of before back: every memo kept once the
// user agrees, one row differing, never "形式".
TEST_F(MemoBackupsAcrossExports, AMemoTheNewExportGivesAnotherFieldOfItsRowIsKept) {
    plant([](const MemoFileDef& def, const Table& t, int row) {
        if (def.table == TableId::Dat && MemoKeyOf(def, t, row) == u"10103"_s)
            return def.memoField == 48 ? u"1264"_s : u"文永十一年"_s;
        return onePerRow(def, t, row);
    });
    const QString path = cachePath(TableId::Dat);
    const QByteArray backup = ReadBytes(path);
    correctEraOf(u"10103"_s, u"文永元年"_s, u"文永十一年"_s);
    if (HasFatalFailure())
        return;
    newVersion();
    StartResult r = startAnswering({});
    ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
    ASSERT_EQ(display.questions, QStringList());
    ASSERT_EQ(storeMemos(), plantedMemos());
    ASSERT_EQ(rowsDiffering(TableId::Dat, backup, ReadBytes(path)), 1);
    WriteBytes(path, backup);

    const int memos = memosOf(TableId::Dat);
    expectToolsTell(plantedMemos(), toolsFinding(path, 1, memos));
    expectAskedThenKept({differs(path, 1, memos)}, plantedMemos(), path);
}

// A folder of the previous release's sample whose memos are what this
// release's sample gives: unit 10501's memo "ﾅｼ" (the new value of its
// field 36, empty before), sutra row 1's "9.0001b" (its 蔵経 before, the
// next row's now) and document 50202's "1712" (its new 史料番号). Rebuilt
// by a new version from this release's sample, then the three memo caches
// of before put back: every memo kept.
TEST_F(MemoBackupsAcrossExports, ThePreviousReleasesBackupWithMemosOfTheNewValuesKeepsThemAll) {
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
    plant([](const MemoFileDef& def, const Table& t, int row) {
        const QString key = MemoKeyOf(def, t, row);
        if (def.table == TableId::Dat && key == u"10501"_s)
            return def.memoField == 48 ? u"ﾅｼ"_s : QString();
        if (def.table == TableId::Hok && row == 1)
            return u"9.0001b"_s;
        if (def.table == TableId::SDat && key == u"50202"_s)
            return u"1712"_s;
        return onePerRow(def, t, row);
    });
    std::map<TableId, QByteArray> backup;
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat})
        backup[id] = ReadBytes(cachePath(id));
    for (const QFileInfo& info : QDir(SampleFolder()).entryInfoList({u"*.dat"_s}, QDir::Files))
        WriteBytes(data() + info.fileName(), ReadBytes(info.filePath()));
    newVersion();
    StartResult r = startAnswering({true, true, true});
    ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
    ASSERT_EQ(storeMemos(), plantedMemos());
    // The new values are what the memos say.
    {
        ResetStore();
        Store().DataPath = data();
        ASSERT_TRUE(ReadData(0));
        ASSERT_TRUE(ReadData(2));
        ASSERT_TRUE(ReadData(6));
        EXPECT_EQ(Store().Dat(36, SysNo(10501)), u"ﾅｼ"_s);
        EXPECT_EQ(Store().Hok(10, 2), u"9.0001b"_s);
        bool found = false;
        for (int row = 1; row <= Store().SDatItemCount; ++row) {
            if (Store().SDat(2, row) == u"50202"_s) {
                EXPECT_EQ(Store().SDat(4, row), u"1712"_s);
                found = true;
            }
        }
        EXPECT_TRUE(found);
        ResetStore();
    }

    QStringList questions, findings;
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat}) {
        const int differing = rowsDiffering(id, backup[id], ReadBytes(cachePath(id)));
        ASSERT_GT(differing, 0);
        questions << differs(cachePath(id), differing, memosOf(id));
        findings << toolsFinding(cachePath(id), differing, memosOf(id));
        WriteBytes(cachePath(id), backup[id]);
    }
    expectToolsTell(plantedMemos(), findings);
    expectAskedThenKept(questions, plantedMemos(), cachePath(TableId::Dat));
}

// A backup in which a unit's memo stood in メモ3 where the program last wrote
// it in メモ2 (the other end of that "exchange" is an empty line, which says
// nothing of where a text came from), and one whose unit said "AB" in メモ2
// and nothing in メモ3 where the program last wrote "A" and "B": never
// refused, the backup's memos stay where the backup holds them, the user
// asked about one row.
TEST_F(MemoBackupsAcrossExports, AMemoInItsRowsOtherMemoFieldStaysInItsRow) {
    const int row = 8;
    struct Case {
        const char* what;
        std::map<std::pair<int, int>, QString> backup, today;
    };
    const Case cases[] = {
        {"moved from メモ2 to メモ3",
         {{{row, 48}, QString()}, {{row, 49}, u"移した注記"_s}},
         {{{row, 48}, u"移した注記"_s}, {{row, 49}, QString()}}},
        {"AB and nothing against A and B",
         {{{row, 48}, u"AB"_s}, {{row, 49}, QString()}},
         {{{row, 48}, u"A"_s}, {{row, 49}, u"B"_s}}},
    };
    const auto original = FolderBytes(data());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore(original);
        plantWritings(c.backup);
        const QString path = cachePath(TableId::Dat);
        const QByteArray backup = ReadBytes(path);
        const Memos backupMemos = plantedMemos();
        QString key;
        QStringList rowTexts; // the backup's memos of the row
        for (const Planted& p : planted) {
            if (p.table == TableId::Dat && p.row == row) {
                key = p.key;
                rowTexts << p.text;
            }
        }
        ASSERT_FALSE(key.isEmpty());
        writeWritings([&](Table& dat) {
            for (const auto& [at, text] : c.today)
                dat.set(at.second, at.first, text);
        });
        WriteBytes(path, backup);

        const int memos = memosOf(TableId::Dat);
        const auto prepared = FolderBytes(data());
        for (const bool rebuild : {false, true}) {
            SCOPED_TRACE(rebuild ? "new version" : "normal start");
            restore(prepared);
            if (rebuild)
                newVersion();
            const StartResult r = startAnswering({true, true, true});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            EXPECT_EQ(display.questions, QStringList{differs(path, 1, memos)});
            EXPECT_EQ(storeMemos(), backupMemos);
            const Memos kept = storeMemos();
            Memos others = kept, backupOthers = backupMemos;
            QStringList keptTexts;
            for (const QString& file : {u"memo2.dat"_s, u"memo3.dat"_s}) {
                if (others.count({file, key}))
                    keptTexts << others.at({file, key});
                others.erase({file, key});
                backupOthers.erase({file, key});
            }
            EXPECT_EQ(others, backupOthers);
            EXPECT_EQ(keptTexts, rowTexts);
        }
    }
}

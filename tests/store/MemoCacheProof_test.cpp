// What users and other programs do to the memo caches and their
// fingerprints, and what a normal start, a new version's rebuild and the
// tool's load and memos make of it:
//  - a cache or a fingerprint whose sizes this version's table cannot hold
//    (a later version's wider cache, a ColMax of 0 or 200, another table's
//    pair, a fingerprint claiming two million rows) crashes nothing, is named
//    with the loader's reason, and allocates no more than the table needs;
//  - a sound cache keeps every memo whatever its fingerprint says (none,
//    another folder's, today's beside a restored backup) and whatever changed
//    in the export since it was written; the user is asked when it is not
//    what the program last wrote;
//  - a cache in another form (LF line ends) keeps every memo and is kept as
//    found; a memo edited by hand is kept as edited once the user agrees;
//  - a damaged cache without a fingerprint never gives a memo a value of
//    another line or row, and its question counts what is kept;
//  - the fingerprint describes the cache on the disk after any number of
//    failed writes, and one that is a folder is moved aside;
//  - declining the first of two damaged caches names both.

#include "MemoCacheStarts.h"

#include "store/TableBuild.h"

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// Sizes that the table cannot have.

namespace {

struct CraftedCase {
    const char* what;
    // The cache's bytes and its fingerprint file's (none when empty), from
    // the sound cache.
    std::function<QByteArray(const QByteArray& sound)> cache;
    std::function<QByteArray(const QByteArray& sound, const QByteArray& cache)> print;
    // The loader's reason without the path; empty when every row is proven.
    QString reason;
};

} // namespace

// A writings cache of ColMax 0, 54 (a later version's, one column more) and
// 200, each with a fingerprint that describes it; a sound cache beside an
// entry that does not describe it and claims such a ColMax; a described
// cache without its byte-order mark: `load` and `memos` end without a crash
// naming the file and the loader's reason, or list every memo; a normal
// start asks to rebuild naming both, いいえ leaves the folder as it was, はい
// starts with every memo of the other caches.
TEST_F(MemoCacheProof, SizesTheTableCannotHoldCrashNothingAndAreNamed) {
    const auto same = [](const QByteArray& sound) { return sound; };
    const auto colMax = [](int n) {
        return [n](const QByteArray& sound) { return withColMax(TableId::Dat, sound, n); };
    };
    const auto describedAt = [](int n) {
        return [n](const QByteArray&, const QByteArray& cache) {
            return fingerprintFile(TableId::Dat, {claiming(TableId::Dat, cache, cache, n)});
        };
    };
    const auto describedByHash = [](const QByteArray&, const QByteArray& cache) {
        return fingerprintFile(TableId::Dat, {DescribeBytes(cache)});
    };
    const auto noFingerprint = [](const QByteArray&, const QByteArray&) { return QByteArray(); };
    const auto claimingAnother = [](int n) {
        return [n](const QByteArray& sound, const QByteArray&) {
            return fingerprintFile(TableId::Dat, {claiming(TableId::Dat, sound + "x", sound, n)});
        };
    };
    const QString tooWide = u"項目数が表の上限（53 項目）を超えています"_s;
    const QString malformed = u"ファイルの形式が正しくありません"_s;
    const CraftedCase cases[] = {
        {"ColMax 0, described by its hash", colMax(0), describedByHash, malformed},
        {"ColMax 54 (a later version's), described by an entry of 54", colMax(54), describedAt(54),
         tooWide},
        {"ColMax 54 (a later version's), described by its hash", colMax(54), describedByHash,
         tooWide},
        {"ColMax 54 (a later version's), no fingerprint", colMax(54), noFingerprint, tooWide},
        {"ColMax 200, described by an entry of 200", colMax(200), describedAt(200), tooWide},
        {"ColMax 200, described by its hash", colMax(200), describedByHash, tooWide},
        {"sound, an entry claiming ColMax 0", same, claimingAnother(0), {}},
        {"sound, an entry claiming ColMax 54", same, claimingAnother(54), {}},
        {"sound, an entry claiming ColMax 200", same, claimingAnother(200), {}},
        {"no byte-order mark, described by its hash",
         [](const QByteArray& sound) { return sound.mid(2); },
         describedByHash,
         {}},
    };

    const QString path = cachePath(TableId::Dat);
    const auto original = FolderBytes(data());
    for (const CraftedCase& c : cases) {
        SCOPED_TRACE(c.what);
        restore(original);
        const QByteArray sound = ReadBytes(path);
        const QByteArray cache = c.cache(sound);
        WriteBytes(path, cache);
        const QByteArray print = c.print(sound, cache);
        if (print.isEmpty())
            ASSERT_TRUE(QFile::remove(printPath(TableId::Dat)));
        else
            WriteBytes(printPath(TableId::Dat), print);
        if (c.reason.isEmpty()) {
            expectToolsList(plantedMemos());
            const StartResult r = startAnswering({});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            EXPECT_EQ(display.questions, QStringList());
            EXPECT_EQ(storeMemos(), plantedMemos());
            EXPECT_EQ(memosOnDisk(), plantedMemos());
            continue;
        }
        expectRefusedThenRebuilt(path, c.reason, TableId::Dat);
    }
}

// The writings cache and its fingerprint copied over the sutra's, the
// sutra's over the documents': the fingerprint names another table, and the
// cache is wider than the table: named as the loader names it, no crash.
TEST_F(MemoCacheProof, AnotherTablesCacheAndFingerprintAreNamedAndCrashNothing) {
    struct Pair {
        TableId from, to;
        QString reason;
    };
    const Pair pairs[] = {
        {TableId::Dat, TableId::Hok, u"項目数が表の上限（36 項目）を超えています"_s},
        {TableId::Hok, TableId::SDat, u"項目数が表の上限（14 項目）を超えています"_s},
    };
    const auto original = FolderBytes(data());
    for (const Pair& p : pairs) {
        const QString path = cachePath(p.to);
        SCOPED_TRACE(path.toStdString());
        restore(original);
        WriteBytes(path, ReadBytes(cachePath(p.from)));
        WriteBytes(printPath(p.to), ReadBytes(printPath(p.from)));
        expectRefusedThenRebuilt(path, p.reason, p.to);
    }
}

// A writings fingerprint claiming two million rows (what a damaged or
// crafted file may say): `load`, `memos` and a normal start, each in a
// process whose memory is limited to far less than a table of that many
// rows takes, end as with no fingerprint: every memo.
TEST_F(MemoCacheProof, AFingerprintClaimingTwoMillionRowsTakesNoMoreMemoryThanTheTable) {
    if (const QString child = qEnvironmentVariable(kChildData); !child.isEmpty()) {
        EnvVar dataFolder("TAVELOR_DATA_DIR", child.toUtf8());
        const StartResult r = startAnswering({});
        std::printf("started %d, questions %d, messages: %s\n", r.started ? 1 : 0,
                    static_cast<int>(display.questions.size()),
                    qPrintable(joined(display.messages)));
        std::fflush(stdout);
        std::_Exit(r.started && display.questions.isEmpty() ? 0 : 1);
    }
    const QByteArray sound = ReadBytes(cachePath(TableId::Dat));
    CacheFingerprint entry = DescribeBytes(sound + "x");
    entry.colMax = 53;
    entry.rows.resize(2'000'000);
    for (size_t i = 0; i < entry.rows.size(); ++i)
        entry.rows[i] = 0x9e3779b97f4a7c15ull * (i + 1);
    WriteBytes(printPath(TableId::Dat), fingerprintFile(TableId::Dat, {entry}));
    ASSERT_GE(QFileInfo(printPath(TableId::Dat)).size(), 16'000'000);

    const ToolRun load =
        RunWithLimitedMemory(QStringLiteral(TAVELOR_TOOL_PATH), {u"load"_s, data()});
    EXPECT_EQ(load.exitCode, 0) << load.err.toStdString();
    EXPECT_TRUE(load.out.startsWith(u"Dat "_s + QString::number(rows[TableId::Dat]) + u"\n"_s))
        << load.out.toStdString();
    const ToolRun memos =
        RunWithLimitedMemory(QStringLiteral(TAVELOR_TOOL_PATH), {u"memos"_s, data()});
    EXPECT_EQ(memos.exitCode, 0) << memos.err.toStdString();
    EXPECT_EQ(toolMemos(memos), plantedMemos());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildData), data());
    const QString self = QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
    const ToolRun start = RunWithLimitedMemory(
        self,
        {u"--gtest_filter=MemoCacheProof.AFingerprintClaimingTwoMillionRowsTakesNoMoreMemoryThanTheTable"_s},
        env);
    EXPECT_EQ(start.exitCode, 0) << start.out.toStdString() << start.err.toStdString();
    EXPECT_EQ(memosOnDisk(), plantedMemos());
}

// ---------------------------------------------------------------------------
// Sound caches that no fingerprint describes.

// A folder written before fingerprints (a memo in field 48 of every unit),
// then an export value changed (unit 10102's 定頁行, as a new correction or
// a new export does, which moves the unit in that edition's order): that
// unit's row is not what the build makes any more, and nothing tells such a
// change from lines exchanged, so a new version's rebuild asks once about
// that one row and keeps every memo, and so does a normal start, which gives
// the caches their fingerprints.
TEST_F(MemoCacheProof, ALegacyFolderKeepsEveryMemoThroughARebuildAfterAnExportValueChanged) {
    plant([](const MemoFileDef& def, const Table& t, int row) {
        if (def.table == TableId::Dat && def.memoField != 48)
            return QString();
        return plantedMemo(QString::fromUtf16(def.name), MemoKeyOf(def, t, row));
    });
    ASSERT_EQ(only(plantedMemos(), u"memo2.dat"_s).size(), 35u);
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat})
        ASSERT_TRUE(QFile::remove(printPath(id)));
    QString dat = DecodeExportText(ReadBytes(data() + u"御書本文.dat"_s));
    ASSERT_EQ(dat.count(u",\"和文\",101.04,52.04,"_s), 1);
    dat.replace(u",\"和文\",101.04,52.04,"_s, u",\"和文\",107.20,52.04,"_s);
    WriteBytes(data() + u"御書本文.dat"_s, cp932::encode(dat));
    const auto legacy = FolderBytes(data());

    expectToolsList(plantedMemos());

    const QString asked = differsByExport(cachePath(TableId::Dat), 1, 35);
    newVersion();
    StartResult r = startAnswering({true});
    ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
    EXPECT_EQ(r.kind, StartKind::Rebuild);
    EXPECT_EQ(display.questions, QStringList{asked});
    EXPECT_EQ(display.messages, QStringList{kConversionDone});
    EXPECT_EQ(storeMemos(), plantedMemos());
    EXPECT_EQ(memosOnDisk(), plantedMemos());
    EXPECT_EQ(orphanTexts(data()), QStringList());

    restore(legacy);
    r = startAnswering({true});
    ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
    EXPECT_EQ(r.kind, StartKind::Normal);
    EXPECT_EQ(display.questions, QStringList{asked});
    EXPECT_EQ(display.messages, QStringList());
    EXPECT_EQ(storeMemos(), plantedMemos());
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat})
        EXPECT_TRUE(QFileInfo(printPath(id)).isFile()) << printPath(id).toStdString();
}

namespace {

// Memos edited since a backup was taken.
struct EditsSince {
    const char* what;
    std::function<void(Table& dat)> edit;
    int rows; // the rows edited
};

} // namespace

// Yesterday's backup of the writings cache put back beside today's
// fingerprint, memos edited since: the user is asked, naming the rows that
// differ and the memos of the file, and every memo of the backup is kept;
// いいえ stops the start and changes nothing. The tools list the backup's
// memos.
TEST_F(MemoCacheProof, ARestoredBackupBesideTodaysFingerprintKeepsEveryMemoOfTheBackup) {
    const EditsSince cases[] = {
        {"one memo of units with two, the memo of others, one removed, one added",
         [](Table& dat) {
             for (int row : {2, 4, 6, 8, 11, 13})
                 dat.set(49, row, u"書き直した注記"_s);
             dat.set(49, 15, QString());
             dat.set(48, 17, u"足した注記"_s);
         },
         8},
        {"both memos of a unit",
         [](Table& dat) {
             dat.set(48, 8, u"書き直した注記"_s);
             dat.set(49, 8, u"書き直した二つ目の注記"_s);
         },
         1},
        {"a memo added beside the memo of a unit",
         [](Table& dat) { dat.set(48, 9, u"足した注記"_s); }, 1},
    };
    const auto original = FolderBytes(data());
    for (const EditsSince& c : cases) {
        SCOPED_TRACE(c.what);
        restore(original);
        // Units with a memo in field 48 get one in field 49 too.
        plant([](const MemoFileDef& def, const Table& t, int row) {
            if (def.table == TableId::Dat && def.memoField == 49 && row % 2 == 0 && row <= 8)
                return u"二つ目の注記「%1」"_s.arg(MemoKeyOf(def, t, row));
            return onePerRow(def, t, row);
        });
        const QString path = cachePath(TableId::Dat);
        const QByteArray backup = ReadBytes(path);
        const Memos backupMemos = plantedMemos();
        const int memos = memosOf(TableId::Dat);
        Store().DataPath = data();
        ASSERT_TRUE(ReadData(0));
        c.edit(Store().Dat);
        ASSERT_TRUE(WriteCache(TableId::Dat));
        ResetStore();
        WriteBytes(path, backup);
        const auto restored = FolderBytes(data());

        expectToolsList(backupMemos);
        const auto restoredFiles = folderFiles(data());
        StartResult r = startAnswering({false});
        EXPECT_FALSE(r.started);
        EXPECT_EQ(display.questions, QStringList{differs(path, c.rows, memos)});
        EXPECT_EQ(display.messages, QStringList{differsDeclined(path)});
        EXPECT_EQ(display.kinds, QList<MessageKind>{MessageKind::Stop});
        EXPECT_EQ(folderFiles(data()), restoredFiles);

        for (const bool rebuild : {false, true}) {
            SCOPED_TRACE(rebuild ? "new version" : "normal start");
            restore(restored);
            if (rebuild)
                newVersion();
            r = startAnswering({true});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            EXPECT_EQ(display.questions, QStringList{differs(path, c.rows, memos)});
            EXPECT_EQ(storeMemos(), backupMemos);
            EXPECT_EQ(memosOnDisk(), backupMemos);
            // From now on the file is what the program wrote.
            normalStart();
            r = startAnswering({});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            EXPECT_EQ(display.questions, QStringList());
        }
    }
}

// The fingerprints of another folder built from the same export, with other
// memos, copied in: every memo of this folder's caches is kept, each file
// asked about with the rows whose memos differ (here every row: each holds
// one memo, the other folder's another one).
TEST_F(MemoCacheProof, AnotherFoldersFingerprintsKeepEveryMemoOfThisFolder) {
    using MemoOf = std::function<QString(const MemoFileDef&, const Table&, int)>;
    const struct {
        const char* what;
        MemoOf other;
    } folders[] = {
        {"its memos in the same fields",
         [](const MemoFileDef& def, const Table& t, int row) {
             return onePerRow(def, t, row).isEmpty()
                        ? QString()
                        : u"別のフォルダーの注記「%1」"_s.arg(MemoKeyOf(def, t, row));
         }},
        {"its writings' memos in the other field of each unit",
         [](const MemoFileDef& def, const Table& t, int row) {
             if (def.table == TableId::Dat && (row % 2 == 0) == (def.memoField == 48))
                 return QString();
             return u"別のフォルダーの注記「%1」"_s.arg(MemoKeyOf(def, t, row));
         }},
    };
    const auto original = FolderBytes(data());
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.what);
        restore(original);
        plant(folder.other);
        std::map<TableId, QByteArray> otherPrints;
        for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat})
            otherPrints[id] = ReadBytes(printPath(id));
        plant(onePerRow); // this folder's own memos
        for (const auto& [id, bytes] : otherPrints)
            WriteBytes(printPath(id), bytes);
        const auto prepared = FolderBytes(data());

        expectToolsList(plantedMemos());
        for (const bool rebuild : {false, true}) {
            SCOPED_TRACE(rebuild ? "new version" : "normal start");
            restore(prepared);
            if (rebuild)
                newVersion();
            const StartResult r = startAnswering({true, true, true});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            QStringList asked;
            for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat})
                asked << differs(cachePath(id), rows[id], memosOf(id));
            EXPECT_EQ(display.questions, asked);
            EXPECT_EQ(storeMemos(), plantedMemos());
            EXPECT_EQ(memosOnDisk(), plantedMemos());
        }
    }
}

// The writings cache saved by an editor with LF line ends, beside its
// fingerprint and without one: every memo kept, nothing asked, the user
// told, the file as found kept as .damaged and the cache written again in
// the program's form.
TEST_F(MemoCacheProof, LineFeedLineEndsKeepEveryMemoAndTellTheUser) {
    const QString path = cachePath(TableId::Dat);
    const QByteArray sound = ReadBytes(path);
    QByteArray lf = sound;
    lf.replace(QByteArray("\r\0\n\0", 4), QByteArray("\n\0", 2));
    const int memos = memosOf(TableId::Dat);
    const auto original = FolderBytes(data());
    for (const bool fingerprint : {true, false}) {
        for (const bool rebuild : {false, true}) {
            SCOPED_TRACE(
                std::string(fingerprint ? "with its fingerprint" : "without a fingerprint") +
                (rebuild ? ", new version" : ", normal start"));
            restore(original);
            WriteBytes(path, lf);
            if (!fingerprint) {
                ASSERT_TRUE(QFile::remove(printPath(TableId::Dat)));
            }
            if (!rebuild)
                expectToolsList(plantedMemos());
            else
                newVersion();
            const StartResult r = startAnswering({});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            EXPECT_EQ(display.questions, QStringList());
            QStringList told{anotherForm(path, memos)};
            if (rebuild)
                told << kConversionDone;
            EXPECT_EQ(display.messages, told);
            EXPECT_EQ(storeMemos(), plantedMemos());
            EXPECT_EQ(memosOnDisk(), plantedMemos());
            EXPECT_EQ(ReadBytes(path + u".damaged"_s), lf);
            if (!rebuild) {
                EXPECT_EQ(ReadBytes(path), sound);
            }
        }
    }
}

// A memo edited in the file by hand, beside the file's fingerprint: the user
// is asked (one row differs), and the memo is kept as edited.
TEST_F(MemoCacheProof, AMemoEditedByHandIsKeptAsEditedOnceTheUserAgrees) {
    const QString edit = u"手で直した注記"_s;
    const auto original = FolderBytes(data());
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat}) {
        const int row = 3;
        const int field = memoFieldOf(id, row);
        const QString path = cachePath(id);
        Memos expected = plantedMemos();
        for (const Planted& p : planted) {
            if (p.table == id && p.row == row)
                expected[{p.file, p.key}] = edit;
        }
        const int memos = memosOf(id);
        for (const bool rebuild : {false, true}) {
            SCOPED_TRACE(path.toStdString() + (rebuild ? ", new version" : ", normal start"));
            restore(original);
            WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                           const auto [at, n] = lineSpan(t, firstCachedLine(id, row, field));
                           t.replace(at, n, edit);
                       }));
            if (!rebuild)
                expectToolsList(expected);
            else
                newVersion();
            const StartResult r = startAnswering({true});
            ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
            EXPECT_EQ(display.questions, QStringList{differs(path, 1, memos)});
            EXPECT_EQ(storeMemos(), expected);
            EXPECT_EQ(memosOnDisk(), expected);
        }
    }
}

// ---------------------------------------------------------------------------
// Damaged sutra caches without a fingerprint.

namespace {

struct SutraDamage {
    const char* what;
    // The damaged text from the sound one (row 4's memo "edit-3", row 8's
    // "edit-7", row 10's empty).
    std::function<void(QString& text)> damage;
    // Every memo the file holds stays readable (row 10 holds none).
    bool allKept = false;
};

} // namespace

// The sutra's memo is the last field of its row. Without a fingerprint,
// line ends lost after row 4's memo and after row 10's empty memo, and one
// added inside row 8's memo: no memo takes the next row's first value
// ("edit-35", "11") or a piece of itself ("ed"); the start asks, counting
// what it keeps (a new version's rebuild tells, where the file's every memo
// is kept); `load` and `memos` refuse the file.
TEST_F(MemoCacheProof, TheSutrasLostAndAddedLineEndsMakeNoValueAMemo) {
    plant([](const MemoFileDef& def, const Table& t, int row) {
        if (def.table == TableId::Hok)
            return row == 10 ? QString() : u"edit-%1"_s.arg(row - 1);
        return onePerRow(def, t, row);
    });
    ASSERT_TRUE(QFile::remove(printPath(TableId::Hok)));
    const QString path = cachePath(TableId::Hok);
    const auto lineEndAfter = [](const QString& t, int row) {
        const auto [at, n] = lineSpan(t, firstCachedLine(TableId::Hok, row, 36));
        return at + n;
    };
    const auto loseAfter4 = [&](QString& t) { t.remove(lineEndAfter(t, 4), 2); };
    const auto loseAfter10 = [&](QString& t) { t.remove(lineEndAfter(t, 10), 2); };
    const auto splitMemo8 = [&](QString& t) {
        const auto [at, n] = lineSpan(t, firstCachedLine(TableId::Hok, 8, 36));
        ASSERT_EQ(t.mid(at, n), u"edit-7"_s);
        t.insert(at + 2, u"\r\n"_s);
    };
    const SutraDamage damages[] = {
        {"a line end lost after row 4's memo", loseAfter4},
        {"a line end lost after row 10's empty memo", loseAfter10, true},
        {"a line end added inside row 8's memo", splitMemo8},
        {"all three", [&](QString& t) { loseAfter10(t), splitMemo8(t), loseAfter4(t); }},
    };
    const QRegularExpression count(u"読み取れた (\\d+) 件|メモ (\\d+) 件はすべて読み取れた"_s);
    const auto original = FolderBytes(data());
    for (const SutraDamage& d : damages) {
        for (const bool rebuild : {false, true}) {
            SCOPED_TRACE(std::string(d.what) + (rebuild ? ", new version" : ", normal start"));
            restore(original);
            WriteBytes(path, changed(ReadBytes(path), d.damage));
            if (rebuild)
                newVersion();
            else
                expectToolsRefuseNaming(path);
            // A normal start asks whether to rebuild; a rebuild asks where a
            // memo is not kept, and tells where every memo is.
            if (rebuild && d.allKept) {
                const StartResult r = startAnswering({true, true, true});
                ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
                EXPECT_EQ(display.questions, QStringList());
                display.questions = display.messages.filter(path + u" は壊れていましたが"_s);
                ASSERT_EQ(display.questions.size(), 1) << joined(display.messages).toStdString();
            } else {
                startAskingOnceAboutDamage(path, rebuild);
            }
            if (HasFatalFailure())
                return;
            // Each memo of the sutra is its own row's, none a value of
            // another line.
            int kept = 0;
            for (const auto& [at, text] : only(storeMemos(), u"memoh.dat"_s)) {
                EXPECT_EQ(text.toStdString(), u"edit-%1"_s.arg(at.second.toInt() - 1).toStdString())
                    << "row " << at.second.toStdString();
                ++kept;
            }
            EXPECT_EQ(without(storeMemos(), TableId::Hok), without(plantedMemos(), TableId::Hok));
            for (const QString& text : orphanTexts(data()))
                EXPECT_TRUE(text.contains(u"の注記「"_s)) << text.toStdString();
            for (const auto& [at, text] : memosOnDisk()) {
                if (at.first == u"memoh.dat"_s) {
                    EXPECT_EQ(text.toStdString(),
                              u"edit-%1"_s.arg(at.second.toInt() - 1).toStdString())
                        << "row " << at.second.toStdString();
                }
            }
            // The count is the memos kept; "すべて" only where every memo the
            // file holds is (row 10 holds none).
            const QRegularExpressionMatch m = count.match(display.questions[0]);
            ASSERT_TRUE(m.hasMatch()) << display.questions[0].toStdString();
            EXPECT_EQ(m.captured(1).toInt() + m.captured(2).toInt(), kept);
            if (!m.captured(2).isEmpty()) {
                EXPECT_EQ(kept, memosOf(TableId::Hok)) << display.questions[0].toStdString();
            }
        }
    }
}

// Two sutra rows exchanged whole in a cache without a fingerprint: each
// row's memo stays with its own passage (the row's number travels with it),
// none goes to the other row; a normal start asks, a rebuild tells the user
// and keeps the file as found; `writeback` refuses to give the file a
// fingerprint that would make the exchange look sound from then on.
TEST_F(MemoCacheProof, TwoSutraRowsExchangedAreAskedAboutAndMoveNoMemo) {
    ASSERT_TRUE(QFile::remove(printPath(TableId::Hok)));
    const QString path = cachePath(TableId::Hok);
    WriteBytes(path, changed(ReadBytes(path), [](QString& t) {
                   const qsizetype five = lineSpan(t, firstCachedLine(TableId::Hok, 5, 1)).first;
                   const qsizetype six = lineSpan(t, firstCachedLine(TableId::Hok, 6, 1)).first;
                   const qsizetype seven = lineSpan(t, firstCachedLine(TableId::Hok, 7, 1)).first;
                   const QString row5 = t.mid(five, six - five), row6 = t.mid(six, seven - six);
                   t.replace(five, seven - five, row6 + row5);
               }));
    const QByteArray exchangedCache = ReadBytes(path);
    const auto exchanged = FolderBytes(data());
    const auto exchangedFiles = folderFiles(data());
    const ToolRun writeback = RunTool({u"writeback"_s, data()});
    EXPECT_NE(writeback.exitCode, -1) << "writeback crashed";
    EXPECT_NE(writeback.exitCode, 0) << writeback.out.toStdString();
    EXPECT_EQ(writeback.err.trimmed().toStdString(),
              (u"ファイルの途中で行がずれています: "_s + path).toStdString());
    EXPECT_EQ(folderFiles(data()), exchangedFiles);
    expectToolsRefuse(u"ファイルの途中で行がずれています: "_s + path);

    const int memos = rows[TableId::Hok];
    for (const bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild ? "new version" : "normal start");
        restore(exchanged);
        if (rebuild)
            newVersion();
        const StartResult r = startAnswering({true});
        ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
        if (rebuild) {
            EXPECT_EQ(display.questions, QStringList());
            EXPECT_EQ(
                display.messages,
                (QStringList{
                    path + u" は壊れていましたが（ファイルの途中で行がずれています）、メモ "_s +
                        QString::number(memos) +
                        u" 件はすべて読み取れたので引き継ぎます。見つかったときのままのファイルを "_s +
                        path + u".damaged に残しました。"_s,
                    kConversionDone}));
        } else {
            EXPECT_EQ(
                display.questions,
                QStringList{
                    cannotLoad(path, u"ファイルの途中で行がずれています"_s) +
                    u"このファイルのメモ "_s + QString::number(memos) +
                    u" 件はすべて読み取れたので引き継ぎます。見つかったときのままのファイルを "_s +
                    path + u".damaged に残します。"_s});
        }
        EXPECT_EQ(storeMemos(), plantedMemos());
        EXPECT_EQ(memosOnDisk(), plantedMemos());
        EXPECT_EQ(ReadBytes(path + u".damaged"_s), exchangedCache);
    }
}

// ---------------------------------------------------------------------------
// Writes.

// The writings cache written four times in a row with other memos, each
// write failing before the new cache stands (the disk full for it): the
// fingerprint still describes the cache on the disk, and the next start
// takes it without a question.
TEST_F(MemoCacheProof, FourFailedWritesInARowLeaveTheCacheOnTheDiskDescribed) {
    const QString path = cachePath(TableId::Dat);
    const QByteArray onDisk = ReadBytes(path);
    const qint64 limit = onDisk.size() / 2;
    Store().DataPath = data();
    ASSERT_TRUE(ReadData(0));
    for (int attempt = 1; attempt <= 4; ++attempt) {
        Store().Dat.set(48, 2, u"書けなかった注記 %1"_s.arg(attempt));
        FileSizeLimit full(limit);
        EXPECT_FALSE(WriteCache(TableId::Dat)) << "attempt " << attempt;
        full.lift();
        ASSERT_EQ(ReadBytes(path), onDisk) << "attempt " << attempt;
        ASSERT_LT(QFileInfo(printPath(TableId::Dat)).size(), limit);
    }
    ResetStore();

    expectToolsList(plantedMemos());
    const StartResult r = startAnswering({});
    ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
    EXPECT_EQ(display.questions, QStringList());
    EXPECT_EQ(display.messages, QStringList());
    EXPECT_EQ(storeMemos(), plantedMemos());
}

// A folder where the writings' fingerprint should be: the write-back of
// the end and the start move it aside and write the fingerprint.
TEST_F(MemoCacheProof, AFingerprintThatIsAFolderIsMovedAsideAndTheStartWorks) {
    const QString print = printPath(TableId::Dat);
    ASSERT_TRUE(QFile::remove(print));
    WriteBytes(print + u"/inside.txt"_s, "a file the user put there");
    const auto prepared = FolderBytes(data());

    const ToolRun written = RunTool({u"writeback"_s, data()});
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_TRUE(QFileInfo(print).isFile());
    EXPECT_EQ(ReadBytes(print + u".damaged/inside.txt"_s), "a file the user put there");
    expectToolsList(plantedMemos());

    for (const bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild ? "new version" : "normal start");
        restore(prepared);
        if (rebuild)
            newVersion();
        StartResult r = startAnswering({});
        ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
        EXPECT_EQ(display.questions, QStringList());
        EXPECT_EQ(storeMemos(), plantedMemos());
        EXPECT_TRUE(QFileInfo(print).isFile());
        EXPECT_EQ(ReadBytes(print + u".damaged/inside.txt"_s), "a file the user put there");
        // And the program's own write at its end.
        ASSERT_TRUE(WriteCache(TableId::Dat));
        EXPECT_EQ(memosOnDisk(), plantedMemos());
    }
}

// Two damaged memo caches at a new version's rebuild, the first question
// declined: the stop names both files, and the folder is as it was.
TEST_F(MemoCacheProof, DecliningTheFirstOfTwoDamagedCachesNamesBoth) {
    for (TableId id : {TableId::Dat, TableId::SDat}) {
        const QString path = cachePath(id);
        const int row = rows[id] / 2;
        WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                       // A line end lost between two values, the length kept.
                       const auto [at, n] = lineSpan(t, firstCachedLine(id, row, 5));
                       t.replace(at + n, 2, u"ab"_s);
                   }));
    }
    newVersion();
    const auto before = FolderBytes(data());
    const StartResult r = startAnswering({false});
    EXPECT_FALSE(r.started);
    ASSERT_EQ(display.questions.size(), 1) << joined(display.questions).toStdString();
    EXPECT_TRUE(display.questions[0].startsWith(cachePath(TableId::Dat) + u" が壊れているため（"_s))
        << display.questions[0].toStdString();
    EXPECT_EQ(display.messages, QStringList{declinedNamingWritingsAndDocuments()});
    EXPECT_EQ(display.kinds, QList<MessageKind>{MessageKind::Stop});
    EXPECT_EQ(FolderBytes(data()), before);
}

// A writings cache written before a correction of the program emptied a
// value (or by a version without it), in a folder without fingerprints: the
// export's own text where the build now makes none is that row's value, not
// a memo out of its place. Both starts keep every memo and ask nothing, and
// the rebuilt cache holds the corrected value.
TEST_F(MemoCacheProof, AValueACorrectionEmptiesSinceIsNoMemoOutOfPlace) {
    ASSERT_TRUE(QFile::remove(printPath(TableId::Dat)));
    const QStringList keys = {u"10102"_s, u"10103"_s, u"10104"_s};
    const int field = 31; // "ﾅｼ" in every unit of the sample
    const auto prepared = FolderBytes(data());
    for (const bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild ? "new version's rebuild" : "normal start");
        restore(prepared);
        if (rebuild)
            newVersion();
        StartupServices s = services();
        const CorrectionSteps::Step program = s.corrections.FixVovaz;
        s.corrections.FixVovaz = [program, keys](const BuildFeedback& feedback) {
            if (program)
                program(feedback);
            CorpusStore& store = Store();
            for (int row = 1; row <= store.DatItemCount; ++row) {
                if (keys.contains(store.Dat(2, row)))
                    store.Dat.set(field, row, QString());
            }
        };
        ResetStore();
        display = RecordingDisplay();
        display.answers = {false};
        mainWindow.clear();
        const StartResult r = RunStartup(display, s);
        ASSERT_TRUE(r.started) << joined(display.messages + display.questions).toStdString();
        EXPECT_EQ(display.questions, QStringList());
        EXPECT_EQ(storeMemos(), plantedMemos());
        EXPECT_EQ(memosOnDisk(), plantedMemos());
    }
}

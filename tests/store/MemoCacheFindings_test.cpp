// Damaged memo caches whose damage only the export can tell, and what the
// start and the tools say about a memo cache:
//  - without a usable fingerprint, a memo line exchanged with a value line
//    (of its row or the next) makes no value a memo: the start asks;
//  - a sutra cache of an odd count of bytes, or one that lost its last rows
//    (its outline caches name rows past its end), is never whole;
//  - a stop after a decline names every damaged cache of that start;
//  - the start removes what a killed copy of a damaged cache left;
//  - `writeback` gives no fingerprint to a cache nothing could prove;
//  - a start proves each memo cache once, and says so while it does.

#include "MemoCacheStarts.h"

#include "store/proof/MemoCacheProof.h"

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

class MemoCacheFindings : public MemoCacheStarts {
protected:
    // Every memo of the store is the one planted for its file and key.
    void expectOnlyOwnMemos() {
        const Memos planted = plantedMemos();
        for (const auto& [at, text] : storeMemos()) {
            const auto hit = planted.find(at);
            EXPECT_TRUE(hit != planted.end() && hit->second == text)
                << at.first.toStdString() << " " << at.second.toStdString() << ": "
                << text.toStdString();
        }
    }
    // The question of a normal start about a damaged memo cache whose
    // memos are not all kept, and of a rebuild.
    QString someKept(const QString& path, const QString& cause, int memos) const {
        return cannotLoad(path, cause) + u"このファイルのメモは、読み取れた "_s +
               QString::number(memos) +
               u" 件だけを引き継ぎます。読み取れなかったメモは、見つかったときのままのファイル "_s +
               path + u".damaged に残します。"_s;
    }
};

} // namespace

// ---------------------------------------------------------------------------
// What only the export tells.

// Caches written before there were fingerprints: a row's memo line
// exchanged with a value line of its own row, or of the next row. Nothing
// tells that from a backup whose memo the new export agrees with: the tools
// say that the start asks how many rows differ from what the build makes,
// the start asks so, and, agreed, takes the memo lines as they stand (the
// file as found kept).
TEST_F(MemoCacheFindings, AMemoLineExchangedWithAValueLineIsAskedAboutWithoutAFingerprint) {
    struct Case {
        const char* what;
        TableId id;
        int row;
        int valueField;
        int valueRow; // the row of the value line
    };
    const int datRow = 7, sdatRow = 3;
    const Case cases[] = {
        {"the writings, with the row's title", TableId::Dat, datRow, 6, datRow},
        {"the writings, with the row's number", TableId::Dat, datRow, 4, datRow},
        {"the writings, with the next row's title", TableId::Dat, datRow, 6, datRow + 1},
        {"the documents, with the row's document number", TableId::SDat, sdatRow, 4, sdatRow},
        {"the documents, with the next row's title", TableId::SDat, sdatRow, 6, sdatRow + 1},
    };
    const auto original = FolderBytes(data());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = cachePath(c.id);
        const int memoField = memoFieldOf(c.id, c.row);
        restore(original);
        ASSERT_TRUE(QFile::remove(printPath(c.id)));
        QString value;
        WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                       const int memoLine = firstCachedLine(c.id, c.row, memoField);
                       const int valueLine = firstCachedLine(c.id, c.valueRow, c.valueField);
                       value = t.mid(lineSpan(t, valueLine).first, lineSpan(t, valueLine).second);
                       ASSERT_FALSE(value.isEmpty());
                       exchangeLines(t, memoLine, valueLine);
                   }));
        // The memo line holds the value now, and the memo is in no memo line.
        Memos held = plantedMemos();
        const MemoFileDef* def = MemoFileOf(c.id, memoField);
        held[{QString::fromUtf16(def->name), keyOf(c.id, c.row)}] = value;
        const int memos = memosOf(c.id);
        expectToolsTell(held, toolsFindingByExport(path, 1, memos));
        expectAskedThenKept({differsByExport(path, 1, memos)}, held, path);
    }
}

// A sutra cache without a fingerprint, cut one byte after a row's end (an
// odd count of bytes, which no cache the program writes has), or cut at a
// row's end so that its outline caches name rows past its end: the start
// asks, naming the file cut short, and keeps the memos of the rows before.
TEST_F(MemoCacheFindings, ASutraCacheCutShortIsNeverTakenWhole) {
    const QString path = cachePath(TableId::Hok);
    const QByteArray sound = ReadBytes(path);
    const int kept = 5;
    // The bytes up to the end of row `kept`.
    const qsizetype rowsEnd = [&] {
        const auto [at, n] = lineSpan(cacheText(sound), firstCachedLine(TableId::Hok, kept, 36));
        return 2 + 2 * (at + n + 2);
    }();
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"one byte after a row", sound.left(rowsEnd + 1)},
        {"at a row's end", sound.left(rowsEnd)},
    };
    const QString cutShort = u"ファイルが途中で切れています"_s;
    const auto original = FolderBytes(data());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restore(original);
        ASSERT_TRUE(QFile::remove(printPath(TableId::Hok)));
        WriteBytes(path, c.bytes);
        expectToolsRefuse(cutShort + u": "_s + path);
        const StartResult r = startAnswering({true, true, true});
        ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
        EXPECT_EQ(display.questions, QStringList{someKept(path, cutShort, kept)});
        expectOnlyOwnMemos();
        EXPECT_EQ(only(storeMemos(), u"memoh.dat"_s).size(), static_cast<size_t>(kept));
    }
}

// ---------------------------------------------------------------------------
// What the user is told.

// The writings cache damaged, the documents cache a backup put back: a
// normal start asks about the writings (はい), then the rebuild about the
// documents (いいえ): the stop names the documents cache and the writings
// cache, still damaged in the folder, and the folder is as it was.
TEST_F(MemoCacheFindings, YesToADamagedCacheThenNoToTheNextNamesBoth) {
    const QString dat = cachePath(TableId::Dat), sdat = cachePath(TableId::SDat);
    const QByteArray backup = ReadBytes(sdat);
    ResetStore();
    Store().DataPath = data();
    ASSERT_TRUE(ReadData(6));
    Store().SDat.set(8, 2, u"書き直した注記"_s);
    ASSERT_TRUE(WriteCache(TableId::SDat));
    ResetStore();
    WriteBytes(sdat, backup);
    WriteBytes(dat, changed(ReadBytes(dat), [&](QString& t) {
                   const auto [at, n] = lineSpan(t, firstCachedLine(TableId::Dat, 10, 5));
                   t.replace(at + n, 2, u"ab"_s);
               }));
    const auto before = FolderBytes(data());
    const StartResult r = startAnswering({true, false});
    EXPECT_FALSE(r.started);
    ASSERT_EQ(display.questions.size(), 2) << joined(display.questions).toStdString();
    EXPECT_TRUE(display.questions[0].startsWith(dat + u" を読み込めません（"_s))
        << display.questions[0].toStdString();
    EXPECT_EQ(display.questions[1], differs(sdat, 1, memosOf(TableId::SDat)));
    EXPECT_EQ(display.messages,
              QStringList{u"起動を中止しました。データフォルダーは何も変更していません。"
                          u"もう一度起動すると、もう一度尋ねます。"_s +
                          sdat +
                          u" を使わない場合は、このプログラムが最後に書き込んだファイルに戻してから"
                          u"起動し直してください。"_s +
                          dat +
                          u" のメモをすべて引き継ぐには、このファイルを元のファイルに戻してから"
                          u"起動し直してください。"_s});
    EXPECT_EQ(FolderBytes(data()), before);
}

// What a start killed while it kept a damaged cache as found left (the
// copy's unfinished file, empty or whole): the next start removes it.
TEST_F(MemoCacheFindings, TheStartRemovesAnUnfinishedCopyOfADamagedCache) {
    const QString path = cachePath(TableId::Dat);
    const QStringList leftovers{path + u".damaged.tavelor-write-a1B2c3"_s,
                                path + u".damaged-2.tavelor-write-Zz9Yy8"_s,
                                printPath(TableId::Dat) + u".damaged.tavelor-write-q0w9e8"_s};
    WriteBytes(leftovers[0], QByteArray());
    WriteBytes(leftovers[1], ReadBytes(path));
    WriteBytes(leftovers[2], "x");
    // The user's own files of such names stay, and so does an earlier
    // version's unfinished copy, named as a user's copy may be.
    WriteBytes(path + u".damaged"_s, "kept as found");
    WriteBytes(path + u".damaged.note"_s, "a note of the user's");
    WriteBytes(path + u".damaged.a1B2c3"_s, ReadBytes(path));
    const ToolRun memos = RunTool({u"memos"_s, data()});
    EXPECT_EQ(memos.exitCode, 0) << memos.err.toStdString();
    for (const QString& leftover : leftovers)
        EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();
    EXPECT_EQ(ReadBytes(path + u".damaged"_s), "kept as found");
    EXPECT_EQ(ReadBytes(path + u".damaged.note"_s), "a note of the user's");
    EXPECT_EQ(ReadBytes(path + u".damaged.a1B2c3"_s), ReadBytes(path));
}

// ---------------------------------------------------------------------------
// What writeback writes.

// A folder written before fingerprints, without its export files: nothing
// proves its caches, so `writeback` writes them without fingerprints and
// says so; a row with a line end lost and one added (its first memo holding
// half of its second) is then still found damaged once the export
// files are back.
TEST_F(MemoCacheFindings, WritebackGivesNoFingerprintToACacheNothingProves) {
    const QString path = cachePath(TableId::Dat);
    const int row = 9;
    ASSERT_EQ(memoFieldOf(TableId::Dat, row), 49);
    WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                   // The line end after field 6 (the title) lost, one
                   // added inside field 49's memo.
                   const auto [memo, n] = lineSpan(t, firstCachedLine(TableId::Dat, row, 49));
                   t.insert(memo + n / 2, u"\r\n"_s);
                   const auto [at, m] = lineSpan(t, firstCachedLine(TableId::Dat, row, 6));
                   ASSERT_GT(m, 0);
                   t.remove(at + m, 2);
               }));
    const QByteArray damaged = ReadBytes(path);
    std::map<QString, QByteArray> exports;
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat})
        ASSERT_TRUE(QFile::remove(printPath(id)));
    for (const QFileInfo& info : QDir(data()).entryInfoList({u"*.dat"_s}, QDir::Files)) {
        if (!info.fileName().startsWith(u"memo"_s)) {
            exports[info.fileName()] = ReadBytes(info.filePath());
            ASSERT_TRUE(QFile::remove(info.filePath()));
        }
    }
    const ToolRun written = RunTool({u"writeback"_s, data()});
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    QStringList told;
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat})
        told << u"writeback: "_s + cachePath(id) +
                    u" は、比べる書き出しファイル（.dat）も指紋もないため確かめられませんでした。"
                    u"指紋を付けずに書き込みます。"_s;
    EXPECT_EQ(written.err.trimmed(), told.join(u"\n"_s));
    for (TableId id : {TableId::Dat, TableId::Hok, TableId::SDat})
        EXPECT_FALSE(QFileInfo::exists(printPath(id))) << printPath(id).toStdString();
    EXPECT_EQ(ReadBytes(path), damaged);

    for (const auto& [name, bytes] : exports)
        WriteBytes(data() + name, bytes);
    const StartResult r = startAnswering({true, true, true});
    ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
    ASSERT_EQ(display.questions.size(), 1) << joined(display.messages).toStdString();
    EXPECT_TRUE(display.questions[0].startsWith(path + u" を読み込めません（"_s))
        << display.questions[0].toStdString();
    expectOnlyOwnMemos();
}

// ---------------------------------------------------------------------------
// One proof per start.

// A normal start that finds the writings cache damaged (a line end lost),
// asks, and rebuilds: the cache is proven once, and the start-up window says
// what it is doing meanwhile.
TEST_F(MemoCacheFindings, AStartProvesADamagedCacheOnceAndSaysSo) {
    const QString path = cachePath(TableId::Dat);
    WriteBytes(path, changed(ReadBytes(path), [&](QString& t) {
                   const auto [at, n] = lineSpan(t, firstCachedLine(TableId::Dat, 10, 5));
                   t.remove(at + n, 2);
               }));
    const int before = MemoCacheProofsMade();
    StartResult r = startAnswering({true});
    ASSERT_TRUE(r.started) << joined(display.messages).toStdString();
    EXPECT_EQ(MemoCacheProofsMade() - before, 1);
    const QStringList& texts = display.texts;
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& text) {
        return text.contains(u"メモのファイルを確かめています: "_s + path);
    })) << texts.join(u" | "_s).toStdString();
}

// ---------------------------------------------------------------------------
// Memory.

namespace {

// A child of the memory test below (this binary) starts the data folder
// this names.
constexpr char kLargeCacheChild[] = "TAVELOR_LARGE_CACHE_START_DATA";

} // namespace

// A writings cache of some 24 MB without a fingerprint, its rows repeated
// over and over (many more than the table holds): `load`, `memos` and a
// normal start, each in a process whose address space is limited to a small
// multiple of the file's size, prove it and name it (the proof keeps the
// file's bytes and a few bytes a line, not a copy of its text per reading).
TEST_F(MemoCacheFindings, TheProofOfALargeCacheTakesASmallMultipleOfItsSize) {
    if (const QString child = qEnvironmentVariable(kLargeCacheChild); !child.isEmpty()) {
        EnvVar dataFolder("TAVELOR_DATA_DIR", child.toUtf8());
        const StartResult r = startAnswering({});
        std::printf("started %d, questions: %s\n", r.started ? 1 : 0,
                    qPrintable(joined(display.questions)));
        std::fflush(stdout);
        std::_Exit(0);
    }
    const QString path = cachePath(TableId::Dat);
    ASSERT_TRUE(QFile::remove(printPath(TableId::Dat)));
    const QByteArray sound = ReadBytes(path);
    const qsizetype body = sound.indexOf(QByteArray("\r\0\n\0", 4)) + 4;
    QByteArray large = sound.left(body);
    const QByteArray rowsOnce = sound.mid(body);
    constexpr qsizetype kMiB = 1024 * 1024;
    large.reserve(24 * kMiB + rowsOnce.size());
    while (large.size() < 24 * kMiB)
        large += rowsOnce;
    WriteBytes(path, large);
    const int limit = 64 + 4 * static_cast<int>(large.size() / kMiB);
    // Under AddressSanitizer (its shadow and quarantine count) only a bound
    // on gross growth.
    const int sanitizerLimit = std::max(kMemoryMiB, 40 * static_cast<int>(large.size() / kMiB));
    const QString malformed = u"ファイルの形式が正しくありません: "_s + path;

    for (const QString& command : {u"load"_s, u"memos"_s}) {
        const ToolRun run =
            RunWithLimitedMemory(QStringLiteral(TAVELOR_TOOL_PATH), {command, data()},
                                 QProcessEnvironment::systemEnvironment(), limit, sanitizerLimit);
        EXPECT_EQ(run.exitCode, 1) << command.toStdString() << ": " << run.err.toStdString();
        EXPECT_EQ(run.err.trimmed().toStdString(), malformed.toStdString())
            << command.toStdString();
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kLargeCacheChild), data());
    const QString self = QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
    const ToolRun start = RunWithLimitedMemory(
        self,
        {u"--gtest_filter=MemoCacheFindings.TheProofOfALargeCacheTakesASmallMultipleOfItsSize"_s},
        env, limit + 64, sanitizerLimit);
    EXPECT_EQ(start.exitCode, 0) << start.out.toStdString() << start.err.toStdString();
    EXPECT_TRUE(start.out.contains(u"started 0, questions: "_s +
                                   cannotLoad(path, u"ファイルの形式が正しくありません"_s)))
        << start.out.toStdString();
}

// A full-size data folder as an older version left it (its memo caches
// without fingerprints, so that the first start proves them against the
// export files) started, and run through the tools, in processes whose
// address space is limited: to 64 MiB and four times its writings cache the
// proof fits; where memory runs out, the start and the tools end with a
// message and leave the folder as it was, never with an uncaught exception.
// A new version's start of the folder with its fingerprints runs out while
// it reads a memo cache or an export. And a rebuild of the sample that runs
// out of memory after it saved the memos, and at each of its steps.

#include "MemoCacheStarts.h"

#include <QTemporaryDir>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

// A child of these tests (this binary) starts the data folder this names.
constexpr char kStartChild[] = "TAVELOR_FULL_SIZE_START_DATA";

constexpr qint64 kMiB = 1024 * 1024;

// What the start and the tools say when memory runs out.
const QString kMessage =
    u"メモリが足りないため、処理を続けられません。データフォルダーは何も変更していません。"_s;

// The full-size folder of this run of the binary, made once by the tool,
// without the memo caches' fingerprints.
QString fullSizeFolder() {
    static QTemporaryDir dir;
    static const QString folder = [] {
        const QString path = dir.path() + u"/Data/"_s;
        const ToolRun gen = RunTool({u"gen"_s, path, u"--exports"_s});
        EXPECT_EQ(gen.exitCode, 0) << gen.err.toStdString();
        for (const QString& name : QDir(path).entryList({u"*.dax.sum"_s}, QDir::Files))
            EXPECT_TRUE(QFile::remove(path + name)) << name.toStdString();
        return path;
    }();
    return folder;
}

class FullSizeMemory : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString child = qEnvironmentVariable(kStartChild); !child.isEmpty())
            StartInChild(child);
        // Under AddressSanitizer a limit of the address space cannot be
        // given (its shadow takes far more), and its own limits end the
        // process instead of failing an allocation.
        if (kAddressSanitizer)
            GTEST_SKIP() << "a limit of the address space under AddressSanitizer";
        CopyFolderFiles(fullSizeFolder(), data());
        cacheBytes = QFileInfo(data() + u"御書本文.dax"_s).size();
        ASSERT_GT(cacheBytes, 40 * kMiB) << "not a full-size folder";
    }

    QString data() const { return scratch.path() + u"/Data/"_s; }
    // 64 MiB and times the writings cache's size, in MiB.
    int limit(int times) const { return 64 + static_cast<int>(times * cacheBytes / kMiB); }

    ToolRun tool(const QString& command, int mebibytes) const {
        return RunWithLimitedMemory(QStringLiteral(TAVELOR_TOOL_PATH), {command, data()},
                                    QProcessEnvironment::systemEnvironment(), mebibytes,
                                    mebibytes);
    }
    // The lines a start of the folder in a child says (StartInChild).
    QStringList start(int mebibytes) const {
        const ChildStart run = StartInLimitedChild(kStartChild, data(), qint64(mebibytes) * 1024);
        EXPECT_EQ(run.exitCode, 0) << "the start crashed: " << run.err.toStdString();
        return run.said;
    }

    ScratchDir scratch;
    IsolatedSettings settings;
    qint64 cacheBytes = 0;
};

} // namespace

// Within 64 MiB and four times the writings cache, `load` and `memos` of
// the folder, and its first start, each either prove the three memo caches
// (the tools listing the memos that they list without a limit, the start
// asking nothing and giving each cache its fingerprint) or end with the
// message and change nothing.
TEST_F(FullSizeMemory, TheFirstStartWithoutFingerprintsIsProvenOrSaysMemoryRanOut) {
    const int mebibytes = limit(4);
    const auto before = folderFiles(data());
    const ToolRun unlimited = RunTool({u"memos"_s, data()});
    ASSERT_EQ(unlimited.exitCode, 0) << unlimited.err.toStdString();
    ASSERT_TRUE(unlimited.out.endsWith(u" memos\n"_s)) << unlimited.out.right(200).toStdString();
    EXPECT_EQ(folderFiles(data()), before) << "memos changed the folder";
    for (const QString& command : {u"load"_s, u"memos"_s}) {
        const ToolRun run = tool(command, mebibytes);
        if (run.exitCode == 0) {
            EXPECT_EQ(run.err.toStdString(), "") << command.toStdString();
            if (command == u"memos"_s) {
                EXPECT_EQ(run.out, unlimited.out);
            }
        } else {
            EXPECT_EQ(run.exitCode, 1) << command.toStdString() << ": " << run.err.toStdString();
            EXPECT_EQ(run.err.trimmed().toStdString(), (command + u": "_s + kMessage).toStdString());
        }
        EXPECT_EQ(folderFiles(data()), before) << command.toStdString() << " changed the folder";
    }

    const QStringList said = start(mebibytes);
    if (said == QStringList{u"started 1"_s}) {
        for (const QString& cache : {u"御書本文.dax"_s, u"法華経.dax"_s, u"史料本文.dax"_s})
            EXPECT_TRUE(QFileInfo::exists(data() + cache + u".sum"_s)) << cache.toStdString();
    } else {
        EXPECT_EQ(said, (QStringList{u"started 0"_s, u"message: "_s + kMessage}));
        EXPECT_EQ(folderFiles(data()), before) << "the start changed the folder";
    }
}

// Where memory runs out during the proof (64 MiB and twice the writings
// cache), the tools and a start, normal or a new version's, end with the
// message and change nothing.
TEST_F(FullSizeMemory, RunningOutOfMemoryEndsWithAMessageAndChangesNothing) {
    const QString& message = kMessage;
    const int mebibytes = limit(2);
    const auto before = folderFiles(data());
    for (const QString& command : {u"load"_s, u"memos"_s, u"writeback"_s}) {
        const ToolRun run = tool(command, mebibytes);
        EXPECT_EQ(run.exitCode, 1) << command.toStdString() << ": " << run.err.toStdString();
        EXPECT_EQ(run.err.trimmed().toStdString(), (command + u": "_s + message).toStdString());
    }
    EXPECT_EQ(folderFiles(data()), before) << "the tools changed the folder";

    EXPECT_EQ(start(mebibytes), (QStringList{u"started 0"_s, u"message: "_s + message}));
    EXPECT_EQ(folderFiles(data()), before) << "the start changed the folder";

    WriteBytes(data() + u"ver.dax"_s, "0.9.0\r\n");
    const auto older = folderFiles(data());
    EXPECT_EQ(start(mebibytes), (QStringList{u"started 0"_s, u"message: "_s + message}));
    EXPECT_EQ(folderFiles(data()), older) << "the new version's start changed the folder";
}

// A new version's start of the full-size folder with its fingerprints,
// whose writings export holds one text so long that reading it needs more
// than what is left once the memo caches are read, in limits stepped from 64
// MiB and the writings cache up to eight times it: memory runs out while a
// memo cache is read (the start never calls it unreadable nor gives its
// memos up), while the export is read (a read that fails for want of
// memory, not a thrown one: the memo save goes back all the same), or later.
// Each start ends with the message and the folder as it was, or, once the
// new caches are committed, says that the memos come back at the next
// start, where they do; none asks a question.
TEST_F(FullSizeMemory, ANewVersionsStartSaysTrulyWhereverMemoryRunsOut) {
    const ToolRun fingerprinted = RunTool({u"writeback"_s, data()});
    ASSERT_EQ(fingerprinted.exitCode, 0) << fingerprinted.err.toStdString();
    const QString exportPath = data() + u"御書本文.dat"_s;
    {
        QString text = DecodeExportText(ReadBytes(exportPath));
        const qsizetype lastRow = text.lastIndexOf(u'\n', text.size() - 3);
        const qsizetype field = text.indexOf(u",\""_s, lastRow) + 2;
        ASSERT_GT(field, lastRow + 2);
        text.insert(field, QString(60'000'000, u'あ'));
        WriteBytes(exportPath, QByteArray("\xFF\xFE", 2) +
                                   QByteArray(reinterpret_cast<const char*>(text.utf16()),
                                              text.size() * 2));
    }
    WriteBytes(data() + u"ver.dax"_s, "0.9.0\r\n");
    const ToolRun listed = RunTool({u"memos"_s, data()});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    const auto before = folderFiles(data());
    const QString afterRebuild = u"メモリが足りないため、処理を続けられません。データは作り直してあり、"
                                 u"メモは次に起動したときに引き継ぎます。"_s;
    std::map<std::string, int> endings;
    for (int times = 1; times <= 8; ++times) {
        SCOPED_TRACE(times);
        const QStringList said = start(limit(times));
        ASSERT_FALSE(said.isEmpty());
        for (const QString& line : said)
            EXPECT_FALSE(line.startsWith(u"question: "_s)) << line.toStdString();
        if (said.last() == u"message: "_s + kMessage) {
            EXPECT_EQ(said, (QStringList{u"started 0"_s, u"message: "_s + kMessage}));
            EXPECT_EQ(folderFiles(data()), before) << "the start changed the folder";
            ++endings["unchanged"];
            continue;
        }
        EXPECT_EQ(said.last().toStdString(), (u"message: "_s + afterRebuild).toStdString());
        ++endings["rebuilt"];
        // The next start (`memos`) restores every memo.
        const ToolRun next = RunTool({u"memos"_s, data()});
        EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
        EXPECT_EQ(toolMemos(next), toolMemos(listed));
        break;
    }
    EXPECT_GT(endings["unchanged"], 0);
}

// Memory running out in a new version's rebuild once the memo files are
// written (the caches not yet replaced): the start says so and puts the
// folder back as it was. Once the caches are replaced it says that the
// memos come back at the next start, and they do.
TEST_F(Rebuild, MemoryRunningOutInARebuildPutsTheMemoSaveBackOrLeavesItToTheNextStart) {
    const auto runOutAt = [](StartupPoint at) {
        return [at](StartupPoint reached) {
            if (reached == at)
                throw std::bad_alloc();
            return true;
        };
    };
    const auto before = FolderBytes(data());
    StartResult r = start(services(runOutAt(StartupPoint::MemoFilesWritten)));
    EXPECT_FALSE(r.started);
    EXPECT_EQ(display.messages, QStringList{kMessage});
    EXPECT_EQ(FolderBytes(data()), before);

    r = start(services(runOutAt(StartupPoint::CachesBuilt)));
    EXPECT_FALSE(r.started);
    EXPECT_EQ(display.messages,
              QStringList{u"メモリが足りないため、処理を続けられません。データは作り直してあり、"
                          u"メモは次に起動したときに引き継ぎます。"_s});
    EXPECT_TRUE(MemoRestorePending(data()));
    r = start(services());
    ASSERT_TRUE(r.started) << display.messages.join(u" | "_s).toStdString();
    expectMemosBack();
}

// Memory running out at each step of a new version's rebuild: the memo save
// (each memo cache proven or read), each table built, each cache the commit
// moves into place, each fingerprint written after it, and the loader's
// restore of the memos. Before the commit the start says that nothing
// changed, and the folder is as it was; from the commit on, that the data
// was rebuilt and the memos come back at the next start: the caches are
// every one the rebuild's, and the next start restores every memo.
TEST_F(Rebuild, MemoryRunningOutAtEachStepOfARebuildSaysTrulyWhatItLeft) {
    // The start's steps, counted; the nth runs out of memory.
    struct Steps : RecordingDisplay {
        int count = 0;
        int runOutAt = 0;
        void step() {
            if (++count == runOutAt)
                throw std::bad_alloc();
        }
        void yield() override {
            RecordingDisplay::yield();
            step();
        }
    };
    const auto before = FolderBytes(data());
    const auto putBack = [&] {
        QDir(data()).removeRecursively();
        for (const auto& [name, bytes] : before)
            WriteBytes(data() + name, bytes);
    };
    // The caches of the rebuild: as its commit leaves them (stopped there as
    // if killed), and once the loader has written the memos back into the
    // memo caches.
    const auto cachesOf = [&] {
        std::map<QString, QByteArray> caches;
        for (const auto& [name, bytes] : FolderBytes(data())) {
            if (name.endsWith(u".dax"_s) && name != u"ver.dax"_s)
                caches[name] = bytes;
        }
        return caches;
    };
    ASSERT_FALSE(start(services([](StartupPoint p) { return p != StartupPoint::CachesBuilt; }))
                     .started);
    const auto committed = cachesOf();
    putBack();
    ASSERT_TRUE(start(services()).started) << display.messages.join(u" | "_s).toStdString();
    const auto restored = cachesOf();
    ASSERT_EQ(committed.size(), 12u);
    ASSERT_NE(committed.at(u"御書本文.dax"_s), before.at(u"御書本文.dax"_s));
    const QString unchanged = kMessage;
    const QString afterRebuild = u"メモリが足りないため、処理を続けられません。データは作り直してあり、"
                                 u"メモは次に起動したときに引き継ぎます。"_s;
    std::map<QString, int> endings;
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        putBack();
        ResetStore();
        Steps steps;
        steps.runOutAt = n;
        StartupServices s = services([&steps](StartupPoint) {
            steps.step();
            return true;
        });
        s.buildStep = [&steps] { steps.step(); };
        const StartResult r = RunStartup(steps, s);
        if (steps.count < n) {
            ASSERT_TRUE(r.started) << steps.messages.join(u" | "_s).toStdString();
            break; // every step passed
        }
        EXPECT_FALSE(r.started);
        ASSERT_FALSE(steps.messages.isEmpty());
        if (steps.messages.last() == unchanged) {
            EXPECT_EQ(steps.messages, QStringList{unchanged});
            EXPECT_EQ(FolderBytes(data()), before) << "the start changed the folder";
            ++endings[u"unchanged"_s];
            continue;
        }
        EXPECT_EQ(steps.messages.last(), afterRebuild);
        ++endings[u"rebuilt"_s];
        auto now = FolderBytes(data());
        for (const auto& [name, bytes] : committed)
            EXPECT_TRUE(now[name] == bytes || now[name] == restored.at(name))
                << name.toStdString() << " is not the rebuild's";
        EXPECT_FALSE(QFileInfo::exists(data() + u".staging"_s));
        const StartResult next = start(services());
        ASSERT_TRUE(next.started) << display.messages.join(u" | "_s).toStdString();
        expectMemosBack();
        // Each memo cache as its fingerprint describes it: a start asks
        // nothing.
        ASSERT_TRUE(start(services()).started) << display.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(display.questions, QStringList());
    }
    EXPECT_GT(endings[u"unchanged"_s], 0);
    EXPECT_GT(endings[u"rebuilt"_s], 0);
}

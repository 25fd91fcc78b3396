// A full-size data folder as an older version left it (its memo caches
// without fingerprints, so that the first start proves them against the
// export files) started, and run through the tools, in processes whose
// address space is limited: to 64 MiB and four times its writings cache the
// proof fits; where memory runs out, the start and the tools end with a
// message and leave the folder as it was, never with an uncaught exception.
// And a rebuild that runs out of memory after it saved the memos.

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

// In a child: starts the folder it is given (no question answered) and says
// whether it started, and every question and message, a line each.
void startAsChild(const QString& folder) {
    EnvVar dataDir("TAVELOR_DATA_DIR", folder.toUtf8());
    RecordingDisplay display;
    StartupServices services;
    services.processNames = [] { return QStringList(); };
    services.loadLoader = [&display] {
        LoaderServices l;
        l.message = [&display](const QString& text, MessageKind kind) {
            display.message(text, kind);
        };
        l.showMainWindow = [](int) { return true; };
        return LoadStore(l);
    };
    const StartResult r = RunStartup(display, services);
    std::printf("started %d\n", r.started ? 1 : 0);
    for (const QString& q : std::as_const(display.questions))
        std::printf("question: %s\n", qPrintable(q));
    for (const QString& m : std::as_const(display.messages))
        std::printf("message: %s\n", qPrintable(m));
    std::fflush(stdout);
    std::_Exit(0);
}

class FullSizeMemory : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString child = qEnvironmentVariable(kStartChild); !child.isEmpty())
            startAsChild(child);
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
    // The lines a start of the folder in a child says (see startAsChild).
    QStringList start(int mebibytes) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kStartChild), data());
        const QString self = QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
        const QString test = QString::fromUtf8(
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        const ToolRun run = RunWithLimitedMemory(
            self, {u"--gtest_filter=FullSizeMemory."_s + test}, env, mebibytes, mebibytes);
        EXPECT_EQ(run.exitCode, 0) << "the start crashed: " << run.err.toStdString();
        QStringList said;
        for (const QString& line : run.lines()) {
            if (line.startsWith(u"started "_s) || line.startsWith(u"question: "_s) ||
                line.startsWith(u"message: "_s))
                said << line;
        }
        return said;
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

// The tools and the start on the sample's data folder (its memo caches
// holding memos) in processes whose address space is limited, the limit
// stepped from a little below the smallest within which each works up to
// it: each run does its work as it does without a limit, or ends with the
// message of memory running out and exit status 1, the folder as it was (or,
// where `writeback` had committed memo changes to the memo journal, the
// journal kept, the message saying so, and every committed change found by
// the next start); never with a signal. Skipped under AddressSanitizer,
// whose shadow memory takes far more address space than such a limit.

#include "MemoCacheStarts.h"

#include <QRegularExpression>
#include <functional>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

// A child of these tests (this binary) starts the data folder this names.
constexpr char kStartChild[] = "TAVELOR_LOW_MEMORY_START_DATA";

// The messages of memory running out: nothing changed; memo changes kept in
// the memo journal; part of the work written.
const QString kUnchanged =
    u"メモリが足りないため、処理を続けられません。データフォルダーは何も変更していません。"_s;
const QString kJournalKept =
    u"メモリが足りないため、処理を続けられません。保存したメモの変更はメモの記録に残してあり、"
    u"次に起動したときに戻ります。"_s;
const QString kPartlyWritten =
    u"メモリが足りないため、処理を続けられません。データフォルダーには途中まで書き込みましたが、"
    u"メモは失われていません。"_s;

// How far below the smallest limit that works the steps begin, and the
// step, in KiB: never below where the program reaches its own code, plus a
// margin for the place the system loads it at.
constexpr qint64 kBelow = 4 * 1024;
constexpr qint64 kStep = 128;
constexpr qint64 kMargin = 1024;

// A data folder's files, to put it back as it was.
using Files = std::map<QString, QByteArray>;

void putBack(const QString& folder, const Files& files) {
    QDir(folder).removeRecursively();
    for (const auto& [name, bytes] : files)
        WriteBytes(folder + name, bytes);
}

// Whether the folder holds the files as they were (the lock file aside).
bool unchanged(const QString& folder, Files before) {
    Files now = FolderBytes(folder);
    now.erase(u"tavelor.lock"_s);
    before.erase(u"tavelor.lock"_s);
    return now == before;
}

// The memo lines `memos` lists (without a limit).
QStringList listMemos(const QString& folder) {
    const ToolRun run = RunTool({u"memos"_s, folder});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList lines = run.lines();
    if (!lines.isEmpty())
        lines.removeLast(); // "<n> memos"
    return lines;
}

ToolRun tool(const QStringList& args, qint64 kibibytes) {
    return RunWithAddressSpace(QStringLiteral(TAVELOR_TOOL_PATH), args,
                               QProcessEnvironment::systemEnvironment(), kibibytes);
}

// The smallest limit (to step) at which works() holds, between one at
// which it does not and one at which it does.
qint64 smallest(const std::function<bool(qint64)>& works, qint64 fails, qint64 worksAt,
                qint64 step = kStep) {
    EXPECT_FALSE(works(fails)) << fails;
    EXPECT_TRUE(works(worksAt)) << worksAt;
    while (worksAt - fails > step) {
        const qint64 mid = (fails + worksAt) / 2;
        (works(mid) ? worksAt : fails) = mid;
    }
    return worksAt;
}

// The limits to step through: from below the smallest at which the work
// succeeds (not below where the program gets to run at all) up to it.
std::vector<qint64> steps(qint64 runs, qint64 works, qint64 below = kBelow,
                          qint64 step = kStep) {
    std::vector<qint64> limits;
    for (qint64 kib = std::max(runs + kMargin, works - below); kib <= works; kib += step)
        limits.push_back(kib);
    EXPECT_GE(limits.size(), 4u) << "runs at " << runs << " KiB, works at " << works;
    return limits;
}

// The smallest limit at which the tool gets to run its own code (it prints
// its usage).
qint64 toolRuns() {
    return smallest([](qint64 kib) { return tool({}, kib).exitCode == 2; }, 1024, 1024 * 1024);
}

class LowMemory : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString child = qEnvironmentVariable(kStartChild); !child.isEmpty())
            StartInChild(child);
        if (kAddressSanitizer)
            GTEST_SKIP() << "a limit of the address space under AddressSanitizer";
        const ToolRun build = RunTool({u"build"_s, SampleFolder(), u"--out"_s, data()});
        ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
        const ToolRun memo = RunTool({u"writeback"_s, data(), u"--memo"_s, u"限られたメモ"_s});
        ASSERT_EQ(memo.exitCode, 0) << memo.err.toStdString();
        ASSERT_EQ(listMemos(data()).size(), 3);
        original = FolderBytes(data());
    }

    QString data() const { return scratch.path() + u"/Data/"_s; }
    ChildStart start(qint64 kibibytes) const {
        return StartInLimitedChild(kStartChild, data(), kibibytes);
    }

    ScratchDir scratch;
    IsolatedSettings settings;
    Files original;
};

// The edit texts that `writeback --edits` committed, as `memos` lists them.
QStringList committedEdits(const ToolRun& run) {
    QStringList texts;
    static const QRegularExpression committed(u"^committed (\\d+)$"_s);
    for (const QString& line : run.lines()) {
        const QRegularExpressionMatch m = committed.match(line);
        if (m.hasMatch())
            texts << u"edit-"_s + m.captured(1);
    }
    return texts;
}

// Whether every text is a memo of the lines `memos` listed.
bool listsEvery(const QStringList& memoLines, const QStringList& texts) {
    for (const QString& text : texts) {
        bool found = false;
        for (const QString& line : memoLines)
            found = found || line.endsWith(u"\t"_s + text);
        if (!found)
            return false;
    }
    return true;
}

} // namespace

// `load` and `memos` list what they list without a limit, or end with the
// message, the folder unchanged.
TEST_F(LowMemory, TheToolsThatReadSucceedOrSayMemoryRanOut) {
    const qint64 runs = toolRuns();
    for (const QString& command : {u"load"_s, u"memos"_s}) {
        SCOPED_TRACE(command.toStdString());
        const ToolRun unlimited = RunTool({command, data()});
        ASSERT_EQ(unlimited.exitCode, 0) << unlimited.err.toStdString();
        const auto listed = [&](const ToolRun& run) {
            QStringList lines = run.lines();
            if (command == u"load"_s && !lines.isEmpty())
                lines.removeLast(); // "loaded in <ms> ms"
            return lines;
        };
        const qint64 works = smallest(
            [&](qint64 kib) { return tool({command, data()}, kib).exitCode == 0; }, runs,
            1024 * 1024);
        int stopped = 0;
        for (const qint64 kib : steps(runs, works)) {
            SCOPED_TRACE(kib);
            const ToolRun run = tool({command, data()}, kib);
            ASSERT_NE(run.exitCode, -1) << "ended by a signal: " << run.err.toStdString();
            if (run.exitCode == 0) {
                EXPECT_EQ(listed(run), listed(unlimited));
            } else {
                EXPECT_EQ(run.exitCode, 1);
                EXPECT_EQ(run.err.toStdString(),
                          (command + u": "_s + kUnchanged + u"\n"_s).toStdString());
                ++stopped;
            }
            EXPECT_TRUE(unchanged(data(), original)) << "the folder changed";
        }
        EXPECT_GT(stopped, 0);
    }
}

// `writeback --edits 3` writes every edit into the caches, or ends with the
// message: the folder unchanged before its first committed edit; after it
// the journal kept (or the caches written) and every committed edit found
// by the next start's `memos`. On the sample the write-back needs less
// memory than the load before the edits; on a generated corpus a tenth of
// the full size it needs more, and memory runs out after the edits too.
TEST_F(LowMemory, TheWriteBackSucceedsOrKeepsWhatItCommitted) {
    const QString generated = scratch.path() + u"/Generated/"_s;
    const ToolRun gen = RunTool({u"gen"_s, generated, u"--scale"_s, u"0.1"_s});
    ASSERT_EQ(gen.exitCode, 0) << gen.err.toStdString();
    const struct {
        const char* what;
        QString folder;
        qint64 below, step;
        bool afterEdits; // memory runs out after the edits at some step
    } folders[] = {
        {"the sample", data(), kBelow, kStep, false},
        {"a generated corpus", generated, 16 * 1024, 256, true},
    };
    const qint64 runs = toolRuns();
    for (const auto& f : folders) {
        SCOPED_TRACE(f.what);
        const Files before = FolderBytes(f.folder);
        const QStringList memos = listMemos(f.folder);
        ASSERT_FALSE(memos.isEmpty());
        const QStringList args = {u"writeback"_s, f.folder, u"--edits"_s, u"3"_s};
        const qint64 works = smallest(
            [&](qint64 kib) {
                putBack(f.folder, before);
                return tool(args, kib).exitCode == 0;
            },
            runs, 1024 * 1024, f.step);
        std::map<QString, int> endings;
        for (const qint64 kib : steps(runs, works, f.below, f.step)) {
            SCOPED_TRACE(kib);
            putBack(f.folder, before);
            const ToolRun run = tool(args, kib);
            ASSERT_NE(run.exitCode, -1) << "ended by a signal: " << run.err.toStdString();
            const QStringList edits = committedEdits(run);
            const bool journal = QFileInfo::exists(f.folder + u"memo-journal.dat"_s);
            if (run.exitCode == 0) {
                EXPECT_EQ(edits.size(), 3);
                EXPECT_FALSE(journal);
                ++endings[u"written"_s];
            } else if (run.err == u"writeback: "_s + kUnchanged + u"\n"_s) {
                EXPECT_EQ(run.exitCode, 1);
                EXPECT_EQ(edits, QStringList()) << "edits committed, yet said unchanged";
                EXPECT_TRUE(unchanged(f.folder, before)) << "the folder changed";
                ++endings[u"unchanged"_s];
            } else if (run.err == u"writeback: "_s + kJournalKept + u"\n"_s) {
                EXPECT_EQ(run.exitCode, 1);
                EXPECT_FALSE(edits.isEmpty());
                EXPECT_TRUE(journal);
                ++endings[u"journal kept"_s];
            } else {
                EXPECT_EQ(run.exitCode, 1);
                EXPECT_EQ(run.err.toStdString(),
                          (u"writeback: "_s + kPartlyWritten + u"\n"_s).toStdString());
                EXPECT_FALSE(journal);
                ++endings[u"partly written"_s];
            }
            // The next start (`memos`) finds every committed edit, and the
            // memos of before.
            const QStringList now = listMemos(f.folder);
            EXPECT_TRUE(listsEvery(now, edits)) << now.join(u"\n"_s).toStdString();
            EXPECT_GE(now.size(), memos.size());
        }
        EXPECT_GT(endings[u"unchanged"_s], 0);
        if (f.afterEdits) {
            EXPECT_GT(endings[u"journal kept"_s] + endings[u"partly written"_s], 0);
        }
        putBack(f.folder, before);
    }
}

// The program's start (in a child of this binary) starts, or ends with the
// message, the folder unchanged (a first start wrote its bookmark file).
TEST_F(LowMemory, TheStartStartsOrSaysMemoryRanOut) {
    const ChildStart first = start(4 * 1024 * 1024);
    ASSERT_EQ(first.said, QStringList{u"started 1"_s}) << first.err.toStdString();
    original = FolderBytes(data());
    const QString self = QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
    const qint64 runs = smallest(
        [&](qint64 kib) {
            return RunWithAddressSpace(self, {u"--gtest_filter=NoSuchTest.None"_s},
                                       QProcessEnvironment::systemEnvironment(), kib)
                       .exitCode == 0;
        },
        1024, 4 * 1024 * 1024);
    const qint64 works =
        smallest([&](qint64 kib) { return start(kib).said == QStringList{u"started 1"_s}; },
                 runs, 4 * 1024 * 1024);
    int stopped = 0;
    for (const qint64 kib : steps(runs, works)) {
        SCOPED_TRACE(kib);
        const ChildStart run = start(kib);
        ASSERT_NE(run.exitCode, -1) << "ended by a signal: " << run.err.toStdString();
        if (run.exitCode == kChildWithoutMemory)
            continue; // the test's own child could not set up
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        if (run.said != QStringList{u"started 1"_s}) {
            EXPECT_EQ(run.said, (QStringList{u"started 0"_s, u"message: "_s + kUnchanged}));
            ++stopped;
        }
        EXPECT_TRUE(unchanged(data(), original)) << "the folder changed";
    }
    EXPECT_GT(stopped, 0);
}

// A start that puts exchanged lines of a memo cache back writes the cache
// again and keeps the file as found beside it: killed (SIGKILL) at each
// rename and removal it makes, the next start finds every memo at its place
// (asking again where the file as found is still there), and after it the
// cache is described by its fingerprint.

#include "MemoCacheStarts.h"
#include "TracedChild.h"

#include "store/DataFolder.h"

#include <set>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

// A child of the kill test below (this binary) starts on the data folder
// this names, answering はい.
constexpr char kChildStart[] = "TAVELOR_PUT_BACK_START_DATA";

class MemoPutBackKill : public MemoCacheStarts {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsSet(kChildStart))
            return; // the child starts the folder it is given
        MemoCacheStarts::SetUp();
    }
};

} // namespace

TEST_F(MemoPutBackKill, AStartPuttingLinesBackKilledAtEveryRenameAndRemovalLosesNoMemo) {
    if (const QString child = qEnvironmentVariable(kChildStart); !child.isEmpty()) {
        EnvVar dataFolder("TAVELOR_DATA_DIR", child.toUtf8());
        RemoveDataFolderLeftovers(child);
        const StartResult r = startAnswering({true, true, true});
        std::fflush(stdout);
        std::_Exit(r.started ? 0 : 1);
    }
    if (StracePath().isEmpty())
        GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";

    // Unit row 7's memo exchanged with row 8's title.
    const QString writings = cachePath(TableId::Dat);
    const QByteArray written = ReadBytes(writings);
    const int memoField = memoFieldOf(TableId::Dat, 7);
    ASSERT_NE(memoField, 0);
    WriteBytes(writings, changed(written, [&](QString& t) {
                   const auto [a, n] = lineSpan(t, firstCachedLine(TableId::Dat, 7, memoField));
                   const auto [b, m] = lineSpan(t, firstCachedLine(TableId::Dat, 8, 6));
                   const QString memo = t.mid(a, n), title = t.mid(b, m);
                   t.replace(b, m, memo);
                   t.replace(a, n, title);
               }));
    const QByteArray exchanged = ReadBytes(writings);
    const auto prepared = FolderBytes(data());
    const auto reset = [&] { restore(prepared); };
    const QString asked =
        differsMoving(writings, 2, memosOf(TableId::Dat), 1, keyOf(TableId::Dat, 7));

    // A start after the kill: every memo at its place, asked again only while
    // the file as found is there; then the cache is the one the program
    // writes, described by its fingerprint, and the file as found is kept.
    const auto restart = [&] {
        RemoveDataFolderLeftovers(data());
        const bool foundAsIs = ReadBytes(writings) == exchanged;
        const StartResult r = startAnswering({true, true, true});
        EXPECT_TRUE(r.started) << joined(display.messages).toStdString();
        EXPECT_EQ(display.questions, foundAsIs ? QStringList{asked} : QStringList());
        EXPECT_EQ(storeMemos(), plantedMemos());
        EXPECT_EQ(ReadBytes(writings), written);
        EXPECT_EQ(ReadBytes(writings + u".damaged"_s), exchanged);
        ResetStore();
        Store().DataPath = data();
        EXPECT_TRUE(ReadData(0));
        EXPECT_EQ(Store().MemoCacheFindings[static_cast<size_t>(TableId::Dat)].kind,
                  CorpusStore::MemoCacheFinding::None);
        ResetStore();
        return foundAsIs;
    };
    const auto runChild = [&](const QString& kill, int when) {
        return RunTracedChild(
            kChildStart, data(),
            u"MemoPutBackKill.AStartPuttingLinesBackKilledAtEveryRenameAndRemovalLosesNoMemo"_s,
            scratch.path() + u"/trace"_s, scratch.path() + u"/child-temp"_s, kill, when);
    };

    reset();
    const ToolRun clean = runChild(QString(), 0);
    ASSERT_EQ(clean.exitCode, 0) << clean.out.toStdString() << clean.err.toStdString();
    restart();
    ASSERT_FALSE(HasFailure());
    const QString traced = QString::fromUtf8(ReadBytes(scratch.path() + u"/trace"_s));

    int kills = 0, asIs = 0;
    for (const QString& call : kKilledCalls.split(u',')) {
        const int n = CountTracedCalls(traced, call);
        for (int when = 1; when <= n; ++when) {
            SCOPED_TRACE((call + u" #"_s + QString::number(when)).toStdString());
            reset();
            const ToolRun killed = runChild(call, when);
            EXPECT_EQ(killed.exitCode, -1) << killed.out.toStdString();
            ++kills;
            asIs += restart() ? 1 : 0;
            if (HasFailure())
                return;
        }
    }
    std::printf("kills: %d; the file as found still there at %d\n", kills, asIs);
    // The kills fell before the cache was written again and after.
    EXPECT_GT(kills, 2);
    EXPECT_GT(asIs, 0);
    EXPECT_LT(asIs, kills);
}

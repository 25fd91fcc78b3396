// The quit of a running program killed at random moments: each memo cache it
// writes stays old or new, and every memo typed in the three viewers comes
// back at the next start (children of this binary, one phase each).

#include "app/widgets/RegisterWindows.h"
#include "main/widgets/QuitSequence.h"
#include "platform/InstanceLock.h"
#include "platform/LineFile.h"
#include "platform/Paths.h"
#include "store/CacheFiles.h"
#include "store/Lookups.h"
#include "store/MemoJournal.h"
#include "store/Startup.h"
#include "store/Store.h"
#include "support/OtherUser.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"
#include "support/widgets/ChildProcesses.h"
#include "support/widgets/ProgramRun.h"
#include "support/widgets/WindowTestSupport.h"
#include "sutra/widgets/Form7.h"
#include "text/Openers.h"
#include "text/widgets/Form0.h"
#include "text/widgets/Form1.h"
#include "text/widgets/Startup.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/MemoEditor.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QAbstractButton>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTableWidget>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <vector>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

// The quit killed: a child types a memo in the writings, sutra and documents
// viewers and gets SIGTERM, which starts the quit that writes the three
// caches, then SIGKILL at a random moment before, during or after that
// writing; the first run's SIGKILL comes inside the writing on purpose, as
// soon as the first cache has been replaced. Each cache must then be as it was or as a clean quit writes it,
// byte for byte, and a restart must show every memo (from the caches or the
// memo journal). The children are this binary, in a phase named by
// TAVELOR_QUIT_KILL_PHASE; TAVELOR_QUIT_KILLS sets the number of kills and
// TAVELOR_QUIT_KILL_SEED their moments (tests/tools/quit_kill.sh runs it
// long). Each run prints a line of what it found, and the last line sums
// them up.
namespace {

constexpr char kPhaseVariable[] = "TAVELOR_QUIT_KILL_PHASE";
constexpr char kRowsVariable[] = "TAVELOR_QUIT_KILL_ROWS";
constexpr char kPicturesVariable[] = "TAVELOR_QUIT_KILL_PICTURES";

// The memo typed in each place, and as it is stored.
const QString kTypedMemos[] = {u"<b>x</b>\n二行目"_s, u"法華経のメモ"_s, u"史料の<i>メモ</i>"_s};
const QString kStoredMemos[] = {u"<b>x</b>／二行目"_s, u"法華経のメモ"_s, u"史料の<i>メモ</i>"_s};
// The caches the quit writes those memos into.
const QStringList kMemoCaches = {u"御書本文.dax"_s, u"法華経.dax"_s, u"史料本文.dax"_s};

// The program's event loop until it ends; its status told.
void RunUntilTheEnd() {
    TellParent(u"ended "_s + QString::number(QApplication::exec()));
}

// Phase "type": a memo typed and stored in each place; then the event loop
// runs until a signal ends the program.
void TypeTheMemosThenRun() {
    ASSERT_TRUE(StartTheProgram());
    QStringList rows;
    for (std::size_t i = 0; i < MemoPlaces().size(); ++i) {
        const MemoPlace& place = MemoPlaces()[i];
        SCOPED_TRACE(place.what);
        // Children run side by side on a busy machine: they wait longer.
        MemoEditor* box = OpenMemoEditor(place, 60000);
        ASSERT_NE(box, nullptr);
        const int row = box->memos().row();
        TypeMemo(box, kTypedMemos[i]);
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_FALSE(box->isVisible());
        ASSERT_EQ(MemoAt(place, row), kStoredMemos[i]);
        rows << QString::number(row);
    }
    TellParent(u"typed "_s + rows.join(u' '));
    RunUntilTheEnd();
}

// Phase "check": after the start every memo is in its row and shown in its
// viewer's memo pane (as text).
void FindTheMemosThenQuit() {
    const QStringList rows = qEnvironmentVariable(kRowsVariable).split(u' ');
    ASSERT_EQ(rows.size(), qsizetype(MemoPlaces().size()));
    ASSERT_TRUE(StartTheProgram());
    for (std::size_t i = 0; i < MemoPlaces().size(); ++i) {
        const MemoPlace& place = MemoPlaces()[i];
        SCOPED_TRACE(place.what);
        const int row = rows[qsizetype(i)].toInt();
        EXPECT_EQ(MemoAt(place, row), kStoredMemos[i]);
        ViewerPanes* panes = OpenMemoViewer(place);
        ASSERT_NE(panes, nullptr);
        const QString shown =
            panes->Web(place.pane)->runScriptAndWait(u"document.body.textContent"_s).toString();
        bool all = true;
        for (const QString& line : kTypedMemos[i].split(u'\n'))
            all = all && shown.contains(line);
        EXPECT_TRUE(all) << shown.toStdString();
        if (all && MemoAt(place, row) == kStoredMemos[i])
            TellParent(u"found "_s + QString::fromLatin1(place.what));
        if (qEnvironmentVariableIsSet(kPicturesVariable))
            SaveScreenshot(WidgetOf(place.kind), u"quit_kill_restart_"_s + QString::fromLatin1(place.what));
    }
    // Nothing more to see: the program ends at once (it changed nothing).
    std::fflush(stdout);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

// The caches (*.dax) of a data folder with their bytes.
std::map<QString, QByteArray> Caches(const QString& folder) {
    auto files = FolderBytes(folder);
    std::erase_if(files, [](const auto& f) { return !f.first.endsWith(u".dax"_s); });
    return files;
}

QStringList FileNames(const QString& folder) {
    QStringList names;
    for (const auto& [name, bytes] : FolderBytes(folder))
        names << name;
    return names;
}

// SIGKILL inside the quit's writing, whatever the machine's load: SIGTERM,
// then the child paced in steps until the folder shows the writing begun (a
// memo cache replaced, or the writer's "<cache>.tavelor-write-XXXXXX" beside
// one) or over (the journal gone); killed then. False when the writing was
// over before a step saw it in progress, or did not begin in time.
bool KillInsideTheWriting(QProcess& child, const QString& data, const QString& journal) {
    std::map<QString, quint64> inodes;
    for (const QString& name : kMemoCaches)
        inodes[name] = Inode(data + name);
    auto begun = [&] {
        for (const QString& name : kMemoCaches) {
            if (Inode(data + name) != inodes[name] ||
                !QDir(data).entryList({name + u".tavelor-write-??????"_s}, QDir::Files).isEmpty())
                return true;
        }
        return false;
    };
    auto over = [&] { return !QFile::exists(data + journal); };
    child.terminate();
    const bool seen = StepUntil(child.processId(), [&] { return over() || begun(); });
    const bool inside = seen && !over();
    child.kill();
    return inside;
}

// This binary in one phase of the test, on a data folder.
std::unique_ptr<TestChild> QuitKillChild(const QString& phase, const QString& data,
                                         const QString& rows = {}, bool pictures = false) {
    QList<QPair<QString, QString>> env = {{QString::fromLatin1(kPhaseVariable), phase},
                                          {QString::fromLatin1(kRowsVariable), rows}};
    if (pictures)
        env.append({QString::fromLatin1(kPicturesVariable), u"1"_s});
    return std::make_unique<TestChild>(data, env);
}

} // namespace

TEST(Program, TheQuitKilledAtAnyMomentLeavesEachCacheOldOrNewAndEveryMemoComesBack) {
    const QString phase = qEnvironmentVariable(kPhaseVariable);
    if (phase == u"type"_s)
        return TypeTheMemosThenRun();
    if (phase == u"check"_s)
        return FindTheMemosThenQuit();

    const int kills = qEnvironmentVariableIsSet("TAVELOR_QUIT_KILLS")
                          ? qEnvironmentVariableIntValue("TAVELOR_QUIT_KILLS")
                          : 6;
    const quint32 seed = qEnvironmentVariableIsSet("TAVELOR_QUIT_KILL_SEED")
                             ? qEnvironmentVariable("TAVELOR_QUIT_KILL_SEED").toUInt()
                             : QRandomGenerator::global()->generate();
    std::printf("seed %u (TAVELOR_QUIT_KILL_SEED)\n", seed);
    std::mt19937 random(seed);
    const QString journalName = u"memo-journal.dat"_s;

    ScratchDir scratch;
    const QString sample = scratch.path() + u"/sample/"_s;
    BuildSampleData(sample);
    const auto old = Caches(sample);
    for (const QString& name : kMemoCaches)
        ASSERT_TRUE(old.contains(name)) << name.toStdString();

    // The runs go in batches of children side by side: each batch types,
    // then its children are killed one after the other, then restarted. The
    // first batch types beside the clean quit's child.
    constexpr int kBatch = 3;
    struct Batch {
        int first = 0;
        std::vector<QString> folders;
        std::vector<std::unique_ptr<TestChild>> typists;
    };
    auto startBatch = [&](int first) {
        Batch batch{first, {}, {}};
        for (int run = first; run <= std::min(kills, first + kBatch - 1); ++run) {
            batch.folders.push_back(scratch.path() + u"/run%1/"_s.arg(run));
            CopyFolderFiles(sample, batch.folders.back());
            batch.typists.push_back(
                QuitKillChild(u"type"_s, batch.folders.back()));
        }
        return batch;
    };
    Batch pending = startBatch(1);

    // A clean quit: the caches it writes, and when its writing starts and
    // ends (the first cache replaced, the journal gone) after SIGTERM.
    const QString clean = scratch.path() + u"/clean/"_s;
    CopyFolderFiles(sample, clean);
    const std::unique_ptr<TestChild> typistRun = QuitKillChild(u"type"_s, clean);
    TestChild& typist = *typistRun;
    ASSERT_TRUE(typist.waitToBeTold(u"typed"_s, 120000)) << typist.output.toStdString();
    const QString rows = typist.told(u"typed"_s).first();
    EXPECT_TRUE(typist.told(u"message"_s).isEmpty()) << typist.output.toStdString();
    ASSERT_TRUE(QFile::exists(clean + journalName))
        << "no memo journal after the typing; the folder holds "
        << FileNames(clean).join(u", "_s).toStdString();
    QElapsedTimer sinceTerm;
    sinceTerm.start();
    typist.process.terminate();
    ASSERT_TRUE(WaitFor([&] { return ReadBytes(clean + kMemoCaches[0]) != old.at(kMemoCaches[0]); },
                        30000))
        << "the clean quit did not replace " << kMemoCaches[0].toStdString() << " within "
        << sinceTerm.elapsed() << " ms of SIGTERM; the child "
        << (typist.process.state() == QProcess::NotRunning ? "ended" : "runs") << ":\n"
        << typist.printed();
    const qint64 writingStarts = sinceTerm.elapsed();
    ASSERT_TRUE(WaitFor([&] { return !QFile::exists(clean + journalName); }, 30000))
        << "the clean quit kept its journal " << sinceTerm.elapsed()
        << " ms after SIGTERM; the folder holds " << FileNames(clean).join(u", "_s).toStdString()
        << "; the child:\n" << typist.printed();
    const qint64 writingEnds = sinceTerm.elapsed();
    ASSERT_TRUE(typist.waitForEnd(30000))
        << "the clean quit's child still runs " << sinceTerm.elapsed() << " ms after SIGTERM:\n"
        << typist.output.toStdString();
    EXPECT_EQ(typist.process.exitStatus(), QProcess::NormalExit) << typist.output.toStdString();
    EXPECT_EQ(typist.told(u"ended"_s), QStringList{u"0"_s}) << typist.output.toStdString();
    const auto fresh = Caches(clean);
    ASSERT_EQ(fresh.size(), old.size());
    for (const auto& [name, bytes] : old) {
        if (kMemoCaches.contains(name))
            EXPECT_NE(fresh.at(name), bytes) << name.toStdString() << " unchanged by the clean quit";
        else
            EXPECT_EQ(fresh.at(name), bytes) << name.toStdString() << " changed by the clean quit";
    }
    const QStringList cleanNames = FileNames(clean);
    std::printf("a clean quit writes the caches from %lld to %lld ms after SIGTERM\n",
                static_cast<long long>(writingStarts), static_cast<long long>(writingEnds));

    // The kills land from as long before the writing as it takes to as long
    // after it.
    const qint64 span = std::max<qint64>(writingEnds - writingStarts, 20);
    std::uniform_int_distribution<qint64> moment(std::max<qint64>(writingStarts - span, 0),
                                                 writingEnds + span);
    int before = 0, during = 0, after = 0, endedFirst = 0, found = 0;
    for (int first = 1; first <= kills; first += kBatch) {
        Batch batch = first == 1 ? std::move(pending) : startBatch(first);
        const std::vector<QString>& folders = batch.folders;
        auto& typists = batch.typists;
        for (auto& child : typists) {
            ASSERT_TRUE(child->waitToBeTold(u"typed"_s, 120000)) << child->output.toStdString();
            ASSERT_EQ(child->told(u"typed"_s).first(), rows);
        }
        std::vector<QString> moments;
        std::vector<bool> journals;
        std::vector<int> writtens;
        for (std::size_t i = 0; i < typists.size(); ++i) {
            const int run = first + int(i);
            SCOPED_TRACE(run);
            const QString& data = folders[i];
            TestChild& child = *typists[i];
            // The first run's kill comes inside the writing on purpose, the
            // others' at their moment.
            const qint64 delay = moment(random);
            sinceTerm.start();
            if (run == 1) {
                EXPECT_TRUE(KillInsideTheWriting(child.process, data, journalName))
                    << "the quit's writing was not seen in progress";
            } else {
                child.process.terminate();
                WaitFor([&] {
                    return sinceTerm.elapsed() >= delay ||
                           child.process.state() == QProcess::NotRunning;
                });
            }
            const qint64 killedAt = sinceTerm.elapsed();
            if (child.process.state() == QProcess::NotRunning)
                ++endedFirst;
            child.process.kill();
            ASSERT_TRUE(child.waitForEnd(30000))
                << "the child still runs after SIGKILL:\n" << child.output.toStdString();

            // Each cache old or new, and the journal gone only once all are
            // new.
            const auto now = Caches(data);
            int written = 0;
            for (const auto& [name, bytes] : old) {
                ASSERT_TRUE(now.contains(name)) << name.toStdString() << " is gone";
                const QByteArray& is = now.at(name);
                EXPECT_TRUE(is == bytes || is == fresh.at(name))
                    << name.toStdString() << " is neither old nor new: " << is.size()
                    << " bytes (old " << bytes.size() << ", new " << fresh.at(name).size() << ")";
                if (kMemoCaches.contains(name) && is == fresh.at(name))
                    ++written;
            }
            EXPECT_EQ(now.size(), old.size());
            const bool journal = QFile::exists(data + journalName);
            EXPECT_TRUE(journal || written == kMemoCaches.size())
                << "the journal is gone with " << written << " of 3 caches new";
            const bool leftovers =
                FileNames(data).size() > cleanNames.size() + (journal ? 1 : 0);
            const char* when = written == 0 && !leftovers                  ? "before"
                               : written == kMemoCaches.size() && !journal ? "after"
                                                                          : "during";
            before += std::strcmp(when, "before") == 0;
            during += std::strcmp(when, "during") == 0;
            after += std::strcmp(when, "after") == 0;
            journals.push_back(journal);
            writtens.push_back(written);
            moments.push_back(
                QString::asprintf("SIGKILL %lld ms after SIGTERM, %s the writing (%d of 3 caches "
                                  "new, journal %s, leftovers %s)",
                                  static_cast<long long>(killedAt), when, written,
                                  journal ? "kept" : "gone", leftovers ? "yes" : "no"));
        }
        typists.clear();

        // The restarts show every memo.
        std::vector<std::unique_ptr<TestChild>> checks;
        for (const QString& data : folders)
            checks.push_back(QuitKillChild(u"check"_s, data, rows, first == 1 && checks.empty()));
        for (std::size_t i = 0; i < checks.size(); ++i) {
            const int run = first + int(i);
            SCOPED_TRACE(run);
            TestChild& check = *checks[i];
            ASSERT_TRUE(check.waitForEnd(120000))
                << "the restart did not end:\n" << check.output.toStdString();
            EXPECT_EQ(check.process.exitStatus(), QProcess::NormalExit) << check.output.toStdString();
            EXPECT_EQ(check.process.exitCode(), 0) << check.output.toStdString();
            // It tells of the memos the caches did not hold yet, one a
            // cache.
            const int back = journals[i] ? 3 - writtens[i] : 0;
            EXPECT_EQ(check.told(u"message"_s),
                      back ? QStringList{u"前回の終了時に保存されていなかったメモ %1 件を記録から戻しました。"_s.arg(back)}
                           : QStringList())
                << check.output.toStdString();
            const int shown = int(check.told(u"found"_s).size());
            found += shown;
            // Nothing of the killed quit is left.
            EXPECT_EQ(FileNames(folders[i]), cleanNames) << "left in the folder after the restart";
            std::printf("run %d: %s; the restart shows %d of 3 memos\n", run,
                        moments[i].toUtf8().constData(), shown);
        }
    }
    const int typed = kills * int(MemoPlaces().size());
    std::printf("runs: %d; killed before the writing: %d, during: %d, after: %d (ended before "
                "the kill: %d); memos typed: %d; found: %d; lost: %d\n",
                kills, before, during, after, endedFirst, typed, found, typed - found);
    std::fflush(stdout);
    EXPECT_EQ(found, typed) << "memos lost";
    EXPECT_GE(during, 1) << "no kill landed inside the writing";
}

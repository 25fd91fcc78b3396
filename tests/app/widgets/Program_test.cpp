// The program as the README's run command starts it: on the caches of the
// sample corpus it shows the start-up window, then the main window. Their
// pictures land in <build>/screenshots/startup.png and program.png
// (ctest --test-dir build -R 'Program\.'). Then what a start does with the
// memo journal a run left (a memo typed in the viewer comes back after the
// program died; a damaged journal is told and kept), with a data folder
// another program holds, and with a memo cache whose lines went out of step.
// The quit killed at random moments is in ProgramQuitKill_test.cpp.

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

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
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

namespace {

// The memo journal's bytes from its lines.
QByteArray JournalBytes(const QStringList& lines) {
    QByteArray bytes;
    EXPECT_TRUE(EncodeLines(lines, bytes));
    return bytes;
}

} // namespace

TEST(Program, StartsOnTheSampleCorpusWithTheStartupWindowThenTheMainWindow) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    // Started below with options of this test's own; it ends with the test.
    InProcessProgram program(data);

    ProgramStartOptions options;
    QStringList messages;
    options.messages = [&](const QString& text, MessageKind) { messages << text; };
    QString startupShot;
    options.services.loadLoader = [&] {
        // The start-up window as it stands while the loader runs.
        auto* form0 = dynamic_cast<Form0*>(WidgetOf(WindowKind::Form0));
        EXPECT_NE(form0, nullptr);
        if (form0) {
            EXPECT_TRUE(form0->isVisible());
            EXPECT_TRUE(form0->Picture2->isVisible());
            EXPECT_FALSE(form0->Text->isVisible());
            EXPECT_EQ(form0->size(), form0->Picture2->size());
            startupShot = SaveScreenshot(form0, u"startup"_s);
        }
        return LoadLoaderWindow(options.messages);
    };
    int exitCode = -1;
    ASSERT_TRUE(StartProgram(exitCode, options)) << messages.join(u" | "_s).toStdString();
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_GT(QFileInfo(startupShot).size(), 0);

    // The start-up window is gone; the main window shows the contents.
    EXPECT_EQ(WidgetOf(WindowKind::Form0), nullptr);
    auto* main = dynamic_cast<ListWindow*>(WindowRegistry::instance().find(WindowKind::Form9));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Mpos, 1);
    EXPECT_EQ(main->Parent, u"@目次"_s);
    QWidget* mainWidget = WidgetOf(WindowKind::Form9);
    ASSERT_TRUE(WaitFor([&] { return mainWidget->isVisible(); }));
    auto* grid = mainWidget->findChild<QTableWidget*>(u"Grid"_s);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), Store().MokListCount);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->item(0, 3)->text(), u" 山居消息"_s);
    EXPECT_GT(QFileInfo(SaveScreenshot(mainWidget, u"program"_s)).size(), 0);

    // The loader window stays hidden and disabled; a close only hides it.
    auto* form1 = dynamic_cast<Form1*>(WidgetOf(WindowKind::Form1));
    ASSERT_NE(form1, nullptr);
    EXPECT_FALSE(form1->isVisible());
    EXPECT_FALSE(form1->isEnabled());
    EXPECT_EQ(form1->ParentForm, u"初期"_s);
    EXPECT_FALSE(form1->close());
    EXPECT_TRUE(WindowRegistry::instance().contains(form1));
    Store().QuitFlag = 1;
    EXPECT_TRUE(form1->close());
    Store().QuitFlag = 0;
}

// A program without its main window (no creator for it) does not run on: the
// start ends with status 1 and says why.
TEST(Program, WithoutItsMainWindowTheStartEndsWithStatusOne) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    // What the start leaves (its loader window) ends with the test.
    InProcessProgram program(data);
    WindowFactory::instance().setCreator(WindowKind::Form9, {});
    ProgramStartOptions options;
    QStringList messages;
    options.messages = [&](const QString& text, MessageKind) { messages << text; };
    int exitCode = -1;
    EXPECT_FALSE(StartProgram(exitCode, options));
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(messages, QStringList{u"目次のウィンドウを開けないため、起動を中止しました。"_s});
    EXPECT_EQ(WindowRegistry::instance().find(WindowKind::Form9), nullptr);
    RegisterWindows();
}

// The real program in a process of its own, on the sample's caches in a
// scratch data folder. Its runtime and temporary folders are in the scratch
// folder too: a program that a test kills leaves its per-login lock and its
// temporary files there, not in the machine's shared folders. A test that
// starts a second program on the same folder in this process gives it the
// same runtime folder.
struct ProgramProcess {
    ScratchDir scratch;
    QString data = scratch.path() + u"/Data/"_s;
    QString runtime = scratch.path() + u"/runtime"_s;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess process;

    ProgramProcess() {
        BuildSampleData(data);
        const QString temp = scratch.path() + u"/tmp"_s;
        EXPECT_TRUE(QDir().mkpath(temp));
        EXPECT_TRUE(QDir().mkpath(runtime));
        EXPECT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
        env.insert(u"TAVELOR_DATA_DIR"_s, data);
        env.insert(u"XDG_CONFIG_HOME"_s, scratch.path() + u"/config"_s);
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        env.insert(u"TMPDIR"_s, temp);
        env.insert(u"TEMP"_s, temp);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        process.setProcessEnvironment(env);
    }
    // Starts it and waits until it is up: its loader has written the
    // bookmark file, and its start has ended (the main window is open).
    void startAndWait() {
        process.start(QStringLiteral(TAVELOR_VIEWER_PATH), {});
        ASSERT_TRUE(process.waitForStarted(Scaled(30000)));
        ASSERT_TRUE(WaitFor([&] { return QFile::exists(data + u"vovaz.ini"_s); }, 30000))
            << process.readAllStandardError().toStdString();
        ASSERT_TRUE(WaitUntilIdle(process.processId()))
            << process.readAllStandardError().toStdString();
    }
};

TEST(Program, ASecondInstanceOnTheSameDataFolderEndsAtOnceWithoutTouchingIt) {
    ProgramProcess program;
    ASSERT_NO_FATAL_FAILURE(program.startAndWait());
    const QString& data = program.data;
    QProcess& first = program.process;
    const auto before = FolderBytes(data);

    QProcess second;
    second.setProcessEnvironment(program.env);
    second.start(QStringLiteral(TAVELOR_VIEWER_PATH), {});
    ASSERT_TRUE(second.waitForFinished(Scaled(10000)));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(FolderBytes(data), before);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
}

TEST(Program, ASignalToEndClosesItNormallyWithoutTouchingTheCaches) {
    ProgramProcess started;
    ASSERT_NO_FATAL_FAILURE(started.startAndWait());
    QProcess& program = started.process;
    auto caches = [&] {
        auto files = FolderBytes(started.data);
        std::erase_if(files, [](const auto& f) { return !f.first.endsWith(u".dax"_s); });
        return files;
    };
    const auto before = caches();

    program.terminate(); // SIGTERM
    ASSERT_TRUE(program.waitForFinished(Scaled(20000)));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit)
        << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(caches(), before);
}

TEST(Program, AMemoTypedInTheViewerIsInTheJournalAndComesBackAfterTheProgramDied) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    const QString journal = data + u"memo-journal.dat"_s;
    const QString memo = u"記録に残るメモ"_s;
    int row = 0;
    {
        InProcessProgram program(data);
        ASSERT_EQ(program.start(), -1) << program.messages.join(u" | "_s).toStdString();
        EXPECT_TRUE(program.messages.isEmpty());
        MemoEditor* box = OpenMemoEditor(MemoPlaces()[0]);
        ASSERT_NE(box, nullptr);
        row = box->memos().row();
        TypeMemo(box, memo);
        EXPECT_FALSE(QFile::exists(journal)) << "nothing is committed while the box is open";
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_FALSE(box->isVisible());

        // In the journal, on the disk, the moment the editor closed.
        QStringList lines;
        ASSERT_TRUE(ReadLines(journal, lines, nullptr));
        const QString key = MemoKeyOf(MemoFiles()[0], Store().Dat, row);
        EXPECT_EQ(lines, QStringList{EncodeJournalRecord({u"memo2.dat"_s, key, memo})});
        // The program dies here: the caches never got the memo.
    }
    {
        InProcessProgram program(data);
        ASSERT_EQ(program.start(), -1) << program.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(
            program.messages,
            QStringList{u"前回の終了時に保存されていなかったメモ 1 件を記録から戻しました。"_s});
        EXPECT_FALSE(QFile::exists(journal));
        EXPECT_EQ(Store().Dat(48, row), memo);
        // The viewer shows it on its unit.
        OpenGosyo(QString(), 1, 0, 0, 0, family::GosyoRoot);
        auto* f = dynamic_cast<Form2*>(WindowRegistry::instance().find(WindowKind::Form2));
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->panes()->waitWritten());
        EXPECT_TRUE(
            f->Web(5)->runScriptAndWait(u"document.body.textContent"_s).toString().contains(memo));
        SaveScreenshot(f, u"program_memo_from_journal"_s);
        program.end();
    }
    // In the cache itself: a third start has nothing to replay.
    InProcessProgram program(data);
    ASSERT_EQ(program.start(), -1);
    EXPECT_TRUE(program.messages.isEmpty());
    EXPECT_EQ(Store().Dat(48, row), memo);
}

// The end of the desktop session stores the memo still in an open editor and
// writes the caches; the program goes on showing the viewer.
TEST(Program, TheEndOfTheSessionWritesTheChangedMemosAndTheProgramGoesOn) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    const QString journal = data + u"memo-journal.dat"_s;
    // Stored in one line, its line break as "／".
    const QString memo = u"<b>x</b>／二行目"_s;
    int row = 0;
    {
        InProcessProgram program(data);
        ASSERT_EQ(program.start(), -1) << program.messages.join(u" | "_s).toStdString();
        MemoEditor* box = OpenMemoEditor(MemoPlaces()[0]);
        ASSERT_NE(box, nullptr);
        QWidget* f = box->window();
        row = box->memos().row();
        TypeMemo(box, u"<b>x</b>\n二行目"_s);
        ASSERT_TRUE(box->isVisible());
        const QByteArray cacheBefore = ReadBytes(data + u"御書本文.dax"_s);

        // The session ends while the editor is open; nobody may be asked.
        int released = 0, cancelled = 0;
        SessionEnds({false, [&] { ++released; }, [&] { ++cancelled; }});
        EXPECT_EQ(released, 0);
        EXPECT_EQ(cancelled, 0);
        EXPECT_NE(ReadBytes(data + u"御書本文.dax"_s), cacheBefore);
        EXPECT_FALSE(QFile::exists(journal));
        EXPECT_EQ(Store().Dat(48, row), memo);
        // The program goes on: the viewer is still open.
        EXPECT_TRUE(f->isVisible());
        // The program dies here.
    }
    // The cache holds the memo: nothing to replay.
    InProcessProgram program(data);
    ASSERT_EQ(program.start(), -1);
    EXPECT_TRUE(program.messages.isEmpty()) << program.messages.join(u" | "_s).toStdString();
    EXPECT_EQ(Store().Dat(48, row), memo);
}

// The sutra viewer's memo the same way: in the journal once the editor
// closed, back after the program died before it wrote its caches.
TEST(Program, ASutraMemoIsInTheJournalAndComesBackAfterTheProgramDied) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    const QString journal = data + u"memo-journal.dat"_s;
    const QString memo = u"経文のメモ"_s;
    constexpr int row = 3;
    {
        InProcessProgram program(data);
        ASSERT_EQ(program.start(), -1) << program.messages.join(u" | "_s).toStdString();
        // The sutra viewer at row 3, as a user opens it.
        const MemoPlace& place = MemoPlaces()[1];
        MemoEditor* box = OpenMemoEditor(place);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(dynamic_cast<Form7*>(box->window()));
        EXPECT_EQ(box->memos().row(), row);
        TypeMemo(box, memo);
        EXPECT_FALSE(QFile::exists(journal));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(Store().HokMemoDirty, 1);
        QStringList lines;
        ASSERT_TRUE(ReadLines(journal, lines, nullptr));
        const MemoFileDef& sutraMemos = MemoFiles()[2];
        ASSERT_EQ(sutraMemos.table, TableId::Hok);
        const QString key = MemoKeyOf(sutraMemos, Store().Hok, row);
        EXPECT_EQ(lines, QStringList{EncodeJournalRecord({u"memoh.dat"_s, key, memo})});
        // The program dies here.
    }
    {
        InProcessProgram program(data);
        ASSERT_EQ(program.start(), -1) << program.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(
            program.messages,
            QStringList{u"前回の終了時に保存されていなかったメモ 1 件を記録から戻しました。"_s});
        EXPECT_EQ(Store().Hok(36, row), memo);
        program.end();
    }
    InProcessProgram program(data);
    ASSERT_EQ(program.start(), -1);
    EXPECT_TRUE(program.messages.isEmpty());
    EXPECT_EQ(Store().Hok(36, row), memo);
}

TEST(Program, ADamagedJournalIsToldKeptAndGivesEveryMemoItCanRead) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    const QString journal = data + u"memo-journal.dat"_s;
    const QString first = EncodeJournalRecord({u"memo2.dat"_s, u"10101"_s, u"一つ目"_s});
    const QString second = EncodeJournalRecord({u"memo3.dat"_s, u"10101"_s, u"二つ目"_s});
    const QString after = EncodeJournalRecord({u"memoh.dat"_s, u"1"_s, u"損傷の後"_s});
    QString badCheck = second;
    badCheck.replace(u"二つ目"_s, u"二つ日"_s);
    const QByteArray whole = JournalBytes({first, second});
    const QByteArray torn = JournalBytes({after});
    const struct {
        const char* what;
        QByteArray bytes; // empty: a folder in the journal's place
        int read;
        int unreadable;
        bool afterBack; // the record after the damage came back
    } cases[] = {
        {"torn end", whole.left(whole.size() - 5), 1, 1, false},
        {"bad check mid-file, then a torn record",
         JournalBytes({first, badCheck, after}) + torn.mid(2, torn.size() - 8), 2, 2, true},
        {"garbage", QByteArray("\x89PNG\r\n\x1a\n", 8), 0, 1, false},
        {"directory", QByteArray(), 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString kept = journal + u".damaged"_s;
        QDir(kept).removeRecursively();
        QFile::remove(kept);
        if (c.bytes.isEmpty())
            ASSERT_TRUE(QDir().mkpath(journal));
        else
            WriteBytes(journal, c.bytes);

        InProcessProgram program(data);
        ASSERT_EQ(program.start(), -1) << program.messages.join(u" | "_s).toStdString();
        EXPECT_EQ(
            program.messages,
            QStringList{u"メモの記録の一部が読めませんでした。読めた %1 件を戻し、"
                        u"読めなかった %2 件を含む元の記録を次の名前で残しました: "_s.arg(c.read)
                            .arg(c.unreadable) +
                        kept +
                        u"\n（読めなかった記録は、新しいものから 3 つまで同じ場所に残します）"_s});
        EXPECT_FALSE(QFileInfo::exists(journal));
        if (c.bytes.isEmpty())
            EXPECT_TRUE(QFileInfo(kept).isDir());
        else
            EXPECT_EQ(ReadBytes(kept), c.bytes);
        EXPECT_EQ(Store().Dat(48, SysNo(10101)), c.read > 0 ? u"一つ目"_s : QString());
        EXPECT_EQ(Store().Dat(49, SysNo(10101)), QString());
        EXPECT_EQ(Store().Hok(36, 1), c.afterBack ? u"損傷の後"_s : QString());
        // The good records are in the caches: undone for the next case.
        Store().Dat.set(48, SysNo(10101), QString());
        Store().Hok.set(36, 1, QString());
        ASSERT_TRUE(WriteCache(TableId::Dat));
        ASSERT_TRUE(WriteCache(TableId::Hok));
    }
}

TEST(Program, ASecondStartOfTheSameUserOnAHeldFolderEndsSilently) {
    ProgramProcess program;
    ASSERT_NO_FATAL_FAILURE(program.startAndWait());
    const auto before = FolderBytes(program.data);

    EnvVar runtimeDir("XDG_RUNTIME_DIR", program.runtime.toUtf8());
    InProcessProgram second(program.data);
    EXPECT_EQ(second.start(), 0);
    EXPECT_TRUE(second.messages.isEmpty());
    EXPECT_EQ(WidgetOf(WindowKind::Form0), nullptr);
    EXPECT_EQ(FolderBytes(program.data), before);

    program.process.kill();
    program.process.waitForFinished();
}

// A lock file of this user's that no running program holds does not keep
// the program from starting: the one a killed program left, an empty one (a
// program killed between making it and writing itself in), one that is no
// lock file at all, and one naming a process that is gone or is another
// program. Each time the main window opens.
TEST(Program, AnInstanceLockThatNoProgramHoldsIsTakenOverAndTheMainWindowOpens) {
    ScratchDir runtime;
    EnvVar runtimeDir("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    ProgramProcess killed;
    killed.env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    killed.process.setProcessEnvironment(killed.env);
    ASSERT_NO_FATAL_FAILURE(killed.startAndWait());
    const QString lock = InstanceLockPath(killed.data);
    ASSERT_TRUE(QFileInfo::exists(lock));
    killed.process.kill();
    ASSERT_TRUE(killed.process.waitForFinished(Scaled(10000)));

    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"left by the killed program", ReadBytes(lock)},
        {"empty", QByteArray()},
        {"garbage", QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10)},
        {"a process that is gone", "2147483647\ntavelor-viewer\n" + host + "\n"},
        {"another program's process", "1\ntavelor-viewer\n" + host + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(lock, c.bytes);
        InProcessProgram program(killed.data);
        ASSERT_EQ(program.start(), -1) << program.messages.join(u" | "_s).toStdString();
        EXPECT_TRUE(program.messages.isEmpty());
        QWidget* main = WidgetOf(WindowKind::Form9);
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(WaitFor([&] { return main->isVisible(); }));
        program.end();
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
}

TEST(Program, AFolderHeldFromAnotherSessionIsNamedAndTheStartEndsWithStatus1) {
    ProgramProcess program;
    ScratchDir otherRuntime;
    program.env.insert(u"XDG_RUNTIME_DIR"_s, otherRuntime.path());
    program.process.setProcessEnvironment(program.env);
    ASSERT_NO_FATAL_FAILURE(program.startAndWait());
    const auto before = FolderBytes(program.data);
    const QString holder = QString::fromUtf8(ReadBytes(program.data + u"tavelor.lock"_s)).trimmed();
    EXPECT_TRUE(holder.endsWith(u" のプロセス "_s + QString::number(program.process.processId())))
        << holder.toStdString();

    InProcessProgram second(program.data);
    EXPECT_EQ(second.start(), 1);
    EXPECT_EQ(
        second.messages,
        QStringList{u"このデータフォルダーは別のプログラム（"_s + holder +
                    u"）が使用中のため起動できません。そちらを終了してから起動してください: "_s +
                    program.data});
    EXPECT_EQ(WidgetOf(WindowKind::Form0), nullptr);
    EXPECT_EQ(FolderBytes(program.data), before);
    // It gave its own instance lock back.
    EXPECT_EQ(AcquireInstanceLock(program.data).result, InstanceLockAttempt::Result::Taken);
    ReleaseInstanceLock(program.data);

    program.process.kill();
    program.process.waitForFinished();
}

// Another user's entries in the temporary folder never keep the program out
// nor end its start in silence: under the name the instance lock had before
// it moved into a folder of this user's own, a file that other user holds, a
// folder or a FIFO are not looked at, and the main window opens; one that
// takes the name of this user's folder is told with what to do, and the
// start ends with status 1. The other user is nobody: root only.
TEST(Program, AnotherUsersEntriesInTheTemporaryFolderNeverKeepTheProgramOut) {
    if (!CanActAsOtherUser())
        GTEST_SKIP() << "acting as a second user needs root";
    ScratchDir scratch, temp;
    ASSERT_EQ(::chmod(QFile::encodeName(temp.path()).constData(), 01777), 0);
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    EnvVar runtimeDir("XDG_RUNTIME_DIR", QByteArray());
    EnvVar tempDir("TEMP", temp.path().toUtf8());
    const QString user = QString::number(::geteuid());
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(data).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    const QByteArray oldName = QFile::encodeName(temp.path() + u"/TavelorViewer-"_s + user + u'-' +
                                                 QString::fromLatin1(hash) + u".lock"_s);
    const QString folder = temp.path() + u"/TavelorViewer-"_s + user;
    const QByteArray folderName = QFile::encodeName(folder);
    struct Case {
        const char* what;
        std::function<bool()> make;
        bool stay;   // the other user's process holds what it made
        bool starts; // else: the box
    };
    const Case cases[] = {
        {"a file held under the old name",
         [&] {
             const int fd = ::open(oldName.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
             return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
         },
         true, true},
        {"a folder under the old name", [&] { return ::mkdir(oldName.constData(), 0755) == 0; },
         false, true},
        {"a FIFO under the old name", [&] { return ::mkfifo(oldName.constData(), 0644) == 0; },
         false, true},
        {"a folder in place of this user's own",
         [&] { return ::mkdir(folderName.constData(), 0700) == 0; }, false, false},
        {"a FIFO in place of this user's own",
         [&] { return ::mkfifo(folderName.constData(), 0644) == 0; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QByteArray& name : {oldName, folderName}) {
            if (::rmdir(name.constData()) != 0)
                ::unlink(name.constData());
        }
        OtherUserProcess other(c.make, c.stay);
        ASSERT_TRUE(other.ok());
        const auto before = FolderBytes(data);
        InProcessProgram program(data);
        if (c.starts) {
            ASSERT_EQ(program.start(), -1) << program.messages.join(u" | "_s).toStdString();
            EXPECT_TRUE(program.messages.isEmpty());
            QWidget* main = WidgetOf(WindowKind::Form9);
            ASSERT_NE(main, nullptr);
            EXPECT_TRUE(WaitFor([&] { return main->isVisible(); }));
            EXPECT_TRUE(QFileInfo::exists(InstanceLockPath(data)));
            program.end();
            EXPECT_FALSE(QFileInfo::exists(InstanceLockPath(data)));
        } else {
            EXPECT_EQ(program.start(), 1);
            EXPECT_EQ(
                program.messages,
                QStringList{u"二重起動を防ぐためのロックファイルを置く場所が、ほかのユーザー（"_s +
                            OtherUserName() + u"）に使われているため起動できません: "_s + folder +
                            u"\nそのユーザーか管理者にこれを削除してもらってから起動し直して"
                            u"ください。環境変数 XDG_RUNTIME_DIR に自分だけが使えるフォルダーを"
                            u"指定して起動することもできます。"_s});
            EXPECT_EQ(WidgetOf(WindowKind::Form0), nullptr);
            EXPECT_EQ(FolderBytes(data), before);
        }
        struct stat st {};
        ASSERT_EQ(::lstat(c.starts ? oldName.constData() : folderName.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, kOtherUser);
    }
}

// Where the file system cannot lock the instance lock's file (a temporary
// folder over NFS without its lock service), the start goes on without that
// lock: the data folder's own lock still keeps a second program off the
// folder and names the one that holds it; alone on the folder, the program
// starts.
TEST(Program, AnInstanceLockThatTheFileSystemCannotTakeLeavesTheFolderLockToKeepASecondProgramOff) {
    ScratchDir runtime;
    EnvVar runtimeDir("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    ProgramProcess first;
    first.env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    first.process.setProcessEnvironment(first.env);
    ASSERT_NO_FATAL_FAILURE(first.startAndWait());
    const auto before = FolderBytes(first.data);
    const QString holder = QString::fromUtf8(ReadBytes(first.data + u"tavelor.lock"_s)).trimmed();
    ASSERT_TRUE(holder.endsWith(u" のプロセス "_s + QString::number(first.process.processId())))
        << holder.toStdString();

    struct LockAgain {
        ~LockAgain() { FailInstanceLockForTests(0); }
    } lockAgain;
    for (const int error : {ENOLCK, EOPNOTSUPP, EINVAL}) {
        SCOPED_TRACE(std::strerror(error));
        FailInstanceLockForTests(error);
        InProcessProgram second(first.data);
        EXPECT_EQ(second.start(), 1);
        EXPECT_EQ(second.messages,
                  QStringList{
                      u"このデータフォルダーは別のプログラム（"_s + holder +
                      u"）が使用中のため起動できません。そちらを終了してから起動してください: "_s +
                      first.data});
        EXPECT_EQ(WidgetOf(WindowKind::Form0), nullptr);
        EXPECT_EQ(FolderBytes(first.data), before);
    }

    first.process.kill();
    ASSERT_TRUE(first.process.waitForFinished(Scaled(10000)));
    FailInstanceLockForTests(ENOLCK);
    InProcessProgram program(first.data);
    ASSERT_EQ(program.start(), -1) << program.messages.join(u" | "_s).toStdString();
    EXPECT_TRUE(program.messages.isEmpty());
    QWidget* main = WidgetOf(WindowKind::Form9);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitFor([&] { return main->isVisible(); }));
}

// A program that ends normally gives its instance lock back and removes its
// file, so that the temporary folder does not fill with one file for every
// data folder ever used; the end by a signal is such an end. The data folder's
// own lock file stays, naming the last holder.
TEST(Program, ANormalEndRemovesTheInstanceLockFile) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        ScratchDir temp;
        ProgramProcess program;
        program.env.remove(u"XDG_RUNTIME_DIR"_s);
        program.env.insert(u"TEMP"_s, temp.path());
        program.process.setProcessEnvironment(program.env);
        ASSERT_NO_FATAL_FAILURE(program.startAndWait());
        EnvVar noRuntime("XDG_RUNTIME_DIR", QByteArray());
        EnvVar tempDir("TEMP", temp.path().toUtf8());
        const QString lock = InstanceLockPath(program.data);
        ASSERT_TRUE(lock.startsWith(temp.path() + u'/')) << lock.toStdString();
        EXPECT_TRUE(QFileInfo::exists(lock));

        ASSERT_EQ(::kill(program.process.processId(), signal), 0);
        ASSERT_TRUE(program.process.waitForFinished(Scaled(20000)));
        EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit)
            << program.process.readAllStandardError().toStdString();
        EXPECT_EQ(program.process.exitCode(), 0);
        EXPECT_FALSE(QFileInfo::exists(lock));
        EXPECT_TRUE(QFileInfo::exists(program.data + u"tavelor.lock"_s));
    }
}

// A writings cache whose lines went out of step though its line count is
// whole (a line end lost in one row, one added in a later one): the real
// start finds it by its fingerprint and asks, over the start-up window,
// naming the cause and the memos the rebuild keeps (only those: the two
// damaged rows hold texts at memo lines' places, and what the fingerprint
// says of rows it does not prove counts for nothing); いいえ stops the start
// with a message that says nothing was changed, and the folder is as it
// was. Pictures: startup-damaged-memo-cache.png (the question) and
// startup-damaged-memo-cache-stop.png (the stop).
TEST(Program, AMemoCacheWhoseLinesWentOutOfStepIsAskedAboutAndNoStopsTheStart) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    // Memos in four units, two before the damage and two after it.
    Store().DataPath = data;
    ASSERT_TRUE(ReadData(0));
    for (int row : {1, 2, 5, 8})
        Store().Dat.set(48, row, u"注記%1"_s.arg(row));
    ASSERT_TRUE(WriteCache(TableId::Dat));
    ResetStore();
    const QString cache = data + u"御書本文.dax"_s;
    const QByteArray sound = ReadBytes(cache);
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(sound.constData() + 2),
                                      (sound.size() - 2) / 2);
    // A line end added in the 400th line, one lost after the 200th.
    qsizetype at = 0;
    for (int n = 0; n < 400; ++n)
        at = text.indexOf(u"\r\n"_s, at) + 2;
    text.insert(at + 1, u"\r\n"_s);
    at = 0;
    for (int n = 0; n < 200; ++n)
        at = text.indexOf(u"\r\n"_s, at) + 2;
    text.remove(at - 2, 2);
    const QByteArray damaged =
        QByteArray("\xFF\xFE", 2) +
        QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    ASSERT_EQ(damaged.size(), sound.size());
    WriteBytes(cache, damaged);
    const auto before = FolderBytes(data);

    QString question, stop;
    std::shared_ptr<ModalSeen> stopSeen;
    const auto questionSeen = ActOnNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        question = box->text();
        SaveScreenshot(box, u"startup-damaged-memo-cache"_s);
        stopSeen = ActOnNextModal([&](QWidget* s) {
            if (auto* b = qobject_cast<QMessageBox*>(s)) {
                stop = b->text();
                SaveScreenshot(b, u"startup-damaged-memo-cache-stop"_s);
            }
        });
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == u"いいえ"_s)
                b->click();
        }
    });
    {
        // The start's own boxes, as the user sees them.
        InProcessProgram program(data);
        int exitCode = -1;
        EXPECT_FALSE(StartProgram(exitCode, ProgramStartOptions()));
        EXPECT_EQ(exitCode, 1);
    }
    EXPECT_TRUE(questionSeen->seen);
    ASSERT_TRUE(stopSeen && WaitFor([&] { return stopSeen->seen; }, 10000));
    EXPECT_TRUE(question.startsWith(
        cache + u" を読み込めません（ファイルの途中で行がずれています）。"
                u"書き出しファイル（.dat）からデータを作り直しますか？"
                u"このファイルのメモは、読み取れた 4 件だけを引き継ぎます。"_s))
        << question.toStdString();
    EXPECT_TRUE(stop.startsWith(u"データを読み込めないため、起動を中止しました:\n"
                                u"ファイルの途中で行がずれています: "_s +
                                cache + u"\nデータフォルダーは何も変更していません。"_s))
        << stop.toStdString();
    // As it was, but for the folder lock the program took (which stays).
    auto after = FolderBytes(data);
    after.erase(u"tavelor.lock"_s);
    EXPECT_TRUE(after == before);
}

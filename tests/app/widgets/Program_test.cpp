// The program as the README's run command starts it: on the caches of the
// sample corpus it shows the start-up window, then the main window. Their
// pictures land in <build>/screenshots/startup.png and program.png
// (ctest --test-dir build -R 'Program\.'). Then what a start does with the
// memo journal a run left (a memo typed in the viewer comes back after the
// program died; a damaged journal is told and kept), with a data folder
// another program holds, and with the memos of three viewers when the quit is
// killed at random moments (children of this binary).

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
        ASSERT_TRUE(WaitUntilIdle(process.processId())) << process.readAllStandardError().toStdString();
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
        EXPECT_EQ(program.messages,
                  QStringList{u"前回の終了時に保存されていなかったメモ 1 件を記録から戻しました。"_s});
        EXPECT_FALSE(QFile::exists(journal));
        EXPECT_EQ(Store().Dat(48, row), memo);
        // The viewer shows it on its unit.
        OpenGosyo(QString(), 1, 0, 0, 0, family::GosyoRoot);
        auto* f = dynamic_cast<Form2*>(WindowRegistry::instance().find(WindowKind::Form2));
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->panes()->waitWritten());
        EXPECT_TRUE(f->Web(5)
                        ->runScriptAndWait(u"document.body.textContent"_s)
                        .toString()
                        .contains(memo));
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
        EXPECT_EQ(program.messages,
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
        EXPECT_EQ(program.messages,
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
    EXPECT_EQ(second.messages,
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
// memo cache replaced, or the writer's "<cache>.XXXXXX" beside one) or over
// (the journal gone); killed then. False when the writing was over before a
// step saw it in progress, or did not begin in time.
bool KillInsideTheWriting(QProcess& child, const QString& data, const QString& journal) {
    std::map<QString, quint64> inodes;
    for (const QString& name : kMemoCaches)
        inodes[name] = Inode(data + name);
    auto begun = [&] {
        for (const QString& name : kMemoCaches) {
            if (Inode(data + name) != inodes[name] ||
                !QDir(data).entryList({name + u".??????"_s}, QDir::Files).isEmpty())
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

// A writings cache whose lines went out of step though its line count is
// whole (a line end lost in one row, one added in a later one): the real
// start finds it by its fingerprint and asks, over the start-up window,
// naming the cause and the memos the rebuild keeps; いいえ stops the start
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
    const QByteArray damaged = QByteArray("\xFF\xFE", 2) +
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
    EXPECT_TRUE(question.startsWith(cache + u" を読み込めません（ファイルの途中で行がずれています）。"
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

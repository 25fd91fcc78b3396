// The program as the README's run command starts it: on the caches of the
// sample corpus it shows the start-up window, then the main window. Their
// pictures land in <build>/screenshots/startup.png and program.png
// (ctest --test-dir build -R 'Program\.'). Then what a start does with the
// memo journal a run left (a memo typed in the viewer comes back after the
// program died; a damaged journal is told and kept), and with a data folder
// another program holds.

#include "main/widgets/QuitSequence.h"
#include "main/widgets/RegisterWindows.h"
#include "platform/InstanceLock.h"
#include "platform/LineFile.h"
#include "platform/Paths.h"
#include "platform/widgets/HtmlPane.h"
#include "store/CacheFiles.h"
#include "store/Lookups.h"
#include "store/MemoJournal.h"
#include "store/Startup.h"
#include "store/Store.h"
#include "store/widgets/Form0.h"
#include "store/widgets/Form1.h"
#include "store/widgets/Startup.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "sutra/widgets/Form7.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/MemoEditor.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

namespace {

QWidget* widgetOf(WindowKind kind) {
    return dynamic_cast<QWidget*>(WindowRegistry::instance().find(kind));
}

// The program started in this process on a data folder, its messages
// recorded; end() lets it die as a killed process would: no quit, no
// write-back, every window gone, the store and the locks given up.
struct InProcessProgram {
    QString data;
    EnvVar dataDir{"TAVELOR_DATA_DIR", data.toUtf8()};
    QStringList messages;

    explicit InProcessProgram(const QString& folder)
        : data(folder) {
        RegisterWindows();
    }
    ~InProcessProgram() { end(); }
    // StartProgram; the exit code when the program does not go on, else -1.
    int start() {
        ProgramStartOptions options;
        options.messages = [this](const QString& text, MessageKind) { messages << text; };
        int exitCode = -1;
        if (StartProgram(exitCode, options))
            return -1;
        return exitCode;
    }
    void end() {
        for (AppWindow* w : WindowRegistry::instance().windows())
            delete dynamic_cast<QWidget*>(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetStore();
        ReleaseInstanceLock(data);
        ReleaseFolderLock(data);
    }
};

// The memo journal's bytes from its lines.
QByteArray JournalBytes(const QStringList& lines) {
    QByteArray bytes;
    EXPECT_TRUE(EncodeLines(lines, bytes));
    return bytes;
}

// Opens the writings viewer at its first unit and, as the user does with
// Ctrl and a double click on the memo pane, its memo editor; nullptr when
// either does not come.
Form2* OpenWritingsMemoEditor() {
    OpenGosyo(QString(), 1, 0, 0, 0, family::GosyoRoot);
    auto* f = dynamic_cast<Form2*>(WindowRegistry::instance().find(WindowKind::Form2));
    if (!f)
        return nullptr;
    f->activateWindow();
    if (!f->panes()->waitWritten())
        return nullptr;
    HtmlPane* pane = f->Web(5);
    DoubleClick(pane->focusProxy() ? pane->focusProxy() : pane, QPoint(30, 12),
                Qt::ControlModifier);
    if (!WaitFor([f] { return f->EditBox->isVisible() && f->EditBox->hasFocus(); }))
        return nullptr;
    return f;
}

} // namespace

TEST(Program, StartsOnTheSampleCorpusWithTheStartupWindowThenTheMainWindow) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    EnvVar dataDir("TAVELOR_DATA_DIR", data.toUtf8());

    ProgramStartOptions options;
    QStringList messages;
    options.messages = [&](const QString& text, MessageKind) { messages << text; };
    QString startupShot;
    options.services.loadLoader = [&] {
        // The start-up window as it stands while the loader runs.
        auto* form0 = dynamic_cast<Form0*>(widgetOf(WindowKind::Form0));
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
    RegisterWindows();
    int exitCode = -1;
    ASSERT_TRUE(StartProgram(exitCode, options)) << messages.join(u" | "_s).toStdString();
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_GT(QFileInfo(startupShot).size(), 0);

    // The start-up window is gone; the main window shows the contents.
    EXPECT_EQ(widgetOf(WindowKind::Form0), nullptr);
    auto* main = dynamic_cast<ListWindow*>(WindowRegistry::instance().find(WindowKind::Form9));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Mpos, 1);
    EXPECT_EQ(main->Parent, u"@目次"_s);
    QWidget* mainWidget = widgetOf(WindowKind::Form9);
    ASSERT_TRUE(WaitFor([&] { return mainWidget->isVisible(); }));
    auto* grid = mainWidget->findChild<QTableWidget*>(u"Grid"_s);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), Store().MokListCount);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->item(0, 3)->text(), u" 山居消息"_s);
    EXPECT_GT(QFileInfo(SaveScreenshot(mainWidget, u"program"_s)).size(), 0);

    // The loader window stays hidden and disabled; a close only hides it.
    auto* form1 = dynamic_cast<Form1*>(widgetOf(WindowKind::Form1));
    ASSERT_NE(form1, nullptr);
    EXPECT_FALSE(form1->isVisible());
    EXPECT_FALSE(form1->isEnabled());
    EXPECT_EQ(form1->ParentForm, u"初期"_s);
    EXPECT_FALSE(form1->close());
    EXPECT_TRUE(WindowRegistry::instance().contains(form1));
    Store().QuitFlag = 1;
    EXPECT_TRUE(form1->close());
    Store().QuitFlag = 0;
    ReleaseInstanceLock(DataFolder());
}

// A program without its main window (no creator for it) does not run on: the
// start ends with status 1 and says why.
TEST(Program, WithoutItsMainWindowTheStartEndsWithStatusOne) {
    // The windows an earlier start in this process left open go first.
    Store().QuitFlag = 1;
    for (AppWindow* w : WindowRegistry::instance().windows())
        w->unloadWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetStore();
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    EnvVar dataDir("TAVELOR_DATA_DIR", data.toUtf8());
    RegisterWindows();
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
    ReleaseInstanceLock(DataFolder());
}

// The real program in a process of its own, on the sample's caches in a
// scratch data folder.
struct ProgramProcess {
    ScratchDir scratch;
    QString data = scratch.path() + u"/Data/"_s;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess process;

    ProgramProcess() {
        BuildSampleData(data);
        env.insert(u"TAVELOR_DATA_DIR"_s, data);
        env.insert(u"XDG_CONFIG_HOME"_s, scratch.path() + u"/config"_s);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        process.setProcessEnvironment(env);
    }
    // Starts it and waits until it is up: its loader has written the
    // bookmark file.
    void startAndWait() {
        process.start(QStringLiteral(TAVELOR_VIEWER_PATH), {});
        ASSERT_TRUE(process.waitForStarted());
        ASSERT_TRUE(WaitFor([&] { return QFile::exists(data + u"vovaz.ini"_s); }, 30000))
            << process.readAllStandardError().toStdString();
        Pump(300);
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
    ASSERT_TRUE(second.waitForFinished(10000));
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
    ASSERT_TRUE(program.waitForFinished(20000));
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
        Form2* f = OpenWritingsMemoEditor();
        ASSERT_NE(f, nullptr);
        row = f->EditBox->memos().row();
        QInputMethodEvent typed;
        typed.setCommitString(memo);
        QApplication::sendEvent(f->EditBox, &typed);
        EXPECT_FALSE(QFile::exists(journal)) << "nothing is committed while the box is open";
        QTest::keyClick(f->EditBox, Qt::Key_Return);
        EXPECT_FALSE(f->EditBox->isVisible());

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
        Form2* f = OpenWritingsMemoEditor();
        ASSERT_NE(f, nullptr);
        row = f->EditBox->memos().row();
        QInputMethodEvent typed;
        typed.setCommitString(u"<b>x</b>"_s);
        QApplication::sendEvent(f->EditBox, &typed);
        QApplication::clipboard()->setText(u"\n二行目"_s);
        QTest::keyClick(f->EditBox, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(f->EditBox->isVisible());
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
        OpenHoke(QString(), row, family::GosyoRoot);
        auto* f = dynamic_cast<Form7*>(WindowRegistry::instance().find(WindowKind::Form7));
        ASSERT_NE(f, nullptr);
        f->activateWindow();
        ASSERT_TRUE(f->panes()->waitWritten());
        HtmlPane* pane = f->Web(4);
        DoubleClick(pane->focusProxy() ? pane->focusProxy() : pane, QPoint(30, 12),
                    Qt::ControlModifier);
        ASSERT_TRUE(WaitFor([f] { return f->EditBox->isVisible() && f->EditBox->hasFocus(); }));
        EXPECT_EQ(f->EditBox->memos().row(), row);
        QInputMethodEvent typed;
        typed.setCommitString(memo);
        QApplication::sendEvent(f->EditBox, &typed);
        EXPECT_FALSE(QFile::exists(journal));
        QTest::keyClick(f->EditBox, Qt::Key_Return);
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

TEST(Program, ADamagedJournalIsToldKeptAndGivesTheMemosBeforeTheDamage) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    const QString journal = data + u"memo-journal.dat"_s;
    const QString first = EncodeJournalRecord({u"memo2.dat"_s, u"10101"_s, u"一つ目"_s});
    const QString second = EncodeJournalRecord({u"memo3.dat"_s, u"10101"_s, u"二つ目"_s});
    QString badCheck = second;
    badCheck.replace(u"二つ目"_s, u"二つ日"_s);
    const QByteArray whole = JournalBytes({first, second});
    const struct {
        const char* what;
        QByteArray bytes; // empty: a folder in the journal's place
        int read;
    } cases[] = {
        {"torn end", whole.left(whole.size() - 5), 1},
        {"bad check mid-file",
         JournalBytes({first, badCheck, EncodeJournalRecord({u"memoh.dat"_s, u"1"_s, u"x"_s})}), 1},
        {"garbage", QByteArray("\x89PNG\r\n\x1a\n", 8), 0},
        {"directory", QByteArray(), 0},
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
                              u"元の記録を次の名前で残しました: "_s.arg(c.read) +
                              kept});
        EXPECT_FALSE(QFileInfo::exists(journal));
        if (c.bytes.isEmpty())
            EXPECT_TRUE(QFileInfo(kept).isDir());
        else
            EXPECT_EQ(ReadBytes(kept), c.bytes);
        EXPECT_EQ(Store().Dat(48, SysNo(10101)), c.read > 0 ? u"一つ目"_s : QString());
        EXPECT_EQ(Store().Dat(49, SysNo(10101)), QString());
        // The good record is in the cache: undo it for the next case.
        Store().Dat.set(48, SysNo(10101), QString());
        ASSERT_TRUE(WriteCache(TableId::Dat));
    }
}

TEST(Program, ASecondStartOfTheSameUserOnAHeldFolderEndsSilently) {
    ProgramProcess program;
    ASSERT_NO_FATAL_FAILURE(program.startAndWait());
    const auto before = FolderBytes(program.data);

    InProcessProgram second(program.data);
    EXPECT_EQ(second.start(), 0);
    EXPECT_TRUE(second.messages.isEmpty());
    EXPECT_EQ(widgetOf(WindowKind::Form0), nullptr);
    EXPECT_EQ(FolderBytes(program.data), before);

    program.process.kill();
    program.process.waitForFinished();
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
    EXPECT_EQ(widgetOf(WindowKind::Form0), nullptr);
    EXPECT_EQ(FolderBytes(program.data), before);
    // It gave its own instance lock back.
    EXPECT_TRUE(AcquireInstanceLock(program.data));
    ReleaseInstanceLock(program.data);

    program.process.kill();
    program.process.waitForFinished();
}

// The program as the README's run command starts it: on the caches of the
// sample corpus it shows the start-up window, then the main window. Their
// pictures land in <build>/screenshots/startup.png and program.png
// (ctest --test-dir build -R 'Program\.').

#include "main/widgets/RegisterWindows.h"
#include "platform/InstanceLock.h"
#include "platform/Paths.h"
#include "store/Startup.h"
#include "store/Store.h"
#include "store/widgets/Form0.h"
#include "store/widgets/Form1.h"
#include "store/widgets/Startup.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"
#include "support/widgets/WindowTestSupport.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTableWidget>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

namespace {

QWidget* widgetOf(WindowKind kind) {
    return dynamic_cast<QWidget*>(WindowRegistry::instance().find(kind));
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

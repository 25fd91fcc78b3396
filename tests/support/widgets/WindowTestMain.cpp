// The main of the window tests: a QApplication on the offscreen platform with
// the web engine ready; each test starts as it would alone in a process of
// its own: on settings of its own in a scratch folder, with the pointer where
// it stood at the start, and on an application that was never told to end.

#include "platform/Settings.h"
#include "platform/widgets/AppSetup.h"
#include "support/widgets/WindowTestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test starts on empty settings, as it does when it runs alone: what a
// test or its windows stored (a window's place, a choice) reaches no other.
// The folder of the test before stays until the next one starts, for the
// windows that store their place as they go.
class FreshSettings : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                      QStringLiteral("/tavelor-window-test-XXXXXX"));
        tavelor::UseSettingsFolder(folder->path());
        m_folder = std::move(folder);
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { m_folder.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

// Each test starts with the pointer where a fresh process has it: a window
// of the program may move it (a dialog puts it on its default button), and
// a button that a later test hovers with synthetic moves takes the screen's
// pointer into account.
class PointerBack : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const ::testing::UnitTest&) override { m_start = QCursor::pos(); }
    void OnTestStart(const ::testing::TestInfo&) override { QCursor::setPos(m_start); }

private:
    QPoint m_start;
};

// A test that drives the program to its end (the quit, the uninstall) leaves
// the application told to end, as the program's own loop would take it
// (QCoreApplication::exit, called or queued). Once told, every local event
// loop (a pane's wait, a dialog) returns at once, in whatever test comes
// next. So after each test that did, the application's loop runs and takes
// that end, as the program's main does.
class ProgramEndTaken : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override {
        // What the test queued (the program's end among it) runs first.
        QCoreApplication::sendPostedEvents();
        if (!toldToEnd())
            return;
        QTimer end; // ends the loop once what is queued has run
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        end.start(0);
        QApplication::exec();
    }

private:
    // Whether the application was told to end: a local loop then does not run.
    static bool toldToEnd() {
        constexpr int kRan = 4242; // no status the program ends with
        QEventLoop probe;
        QTimer ran;
        ran.setSingleShot(true);
        QObject::connect(&ran, &QTimer::timeout, &probe, [&probe] { probe.exit(kRan); });
        ran.start(0);
        return probe.exec() != kRan;
    }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tavelor::test::UseWindowTestEnvironment();
    tavelor::PrepareApplication();
    QApplication app(argc, argv);
    tavelor::SetUpApplication();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PointerBack);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramEndTaken);
    return RUN_ALL_TESTS();
}

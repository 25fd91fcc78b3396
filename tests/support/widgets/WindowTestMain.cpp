// The main of the window tests: a QApplication on the offscreen platform with
// the web engine ready, and the settings kept in a scratch folder.

#include "platform/Settings.h"
#include "platform/widgets/AppSetup.h"
#include "support/widgets/WindowTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tavelor::test::UseWindowTestEnvironment();
    tavelor::PrepareApplication();
    QApplication app(argc, argv);
    tavelor::SetUpApplication();
    QTemporaryDir settings(QDir::tempPath() + QStringLiteral("/tavelor-window-test-XXXXXX"));
    tavelor::UseSettingsFolder(settings.path());
    return RUN_ALL_TESTS();
}

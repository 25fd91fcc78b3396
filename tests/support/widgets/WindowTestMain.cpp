// The main of the window tests: a QApplication on the offscreen platform with
// the web engine ready, and the settings kept in a scratch folder.

#include "platform/Settings.h"
#include "platform/widgets/AppSetup.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    }
    tavelor::PrepareApplication();
    QApplication app(argc, argv);
    tavelor::SetUpApplication();
    QTemporaryDir settings(QDir::tempPath() + QStringLiteral("/tavelor-window-test-XXXXXX"));
    tavelor::UseSettingsFolder(settings.path());
    return RUN_ALL_TESTS();
}

#include "BenchWindows.h"

#include "platform/widgets/AppSetup.h"

#include <unistd.h>

namespace tavelor::bench {

std::unique_ptr<QApplication> MakeBenchApplication(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    PrepareApplication();
    auto app = std::make_unique<QApplication>(argc, argv);
    SetUpApplication();
    return app;
}

} // namespace tavelor::bench

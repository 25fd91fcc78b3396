#include "BenchWindows.h"

#include "platform/widgets/AppSetup.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QElapsedTimer>
#include <QVariant>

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

std::vector<int> WritesSent(const ViewerPanes& panes) {
    std::vector<int> sent;
    for (int i = 1; i <= panes.profile().paneCount; ++i)
        sent.push_back(panes.writesSent(i));
    return sent;
}

std::vector<int> WrittenSince(const ViewerPanes& panes, const std::vector<int>& before) {
    const std::vector<int> now = WritesSent(panes);
    std::vector<int> written;
    for (size_t k = 0; k < now.size() && k < before.size(); ++k) {
        if (now[k] != before[k])
            written.push_back(static_cast<int>(k) + 1);
    }
    return written;
}

int WaitForWritesSince(ViewerPanes& panes, const std::vector<int>& before) {
    const std::vector<int> written = WrittenSince(panes, before);
    if (!written.empty() && !panes.waitWritten(15000, written)) {
        std::fprintf(stderr, "a pane's write did not complete\n");
        return -1;
    }
    return static_cast<int>(written.size());
}

bool WaitForFrames(ViewerPanes& panes, const std::vector<int>& which) {
    // The second animation frame's callback runs once the frame that holds
    // everything before the first has been drawn.
    for (int i : which) {
        panes.Web(i)->runScript(QStringLiteral(
            "window.benchFrame = 0; requestAnimationFrame(function () {"
            " requestAnimationFrame(function () { window.benchFrame = 1; }); });"));
    }
    QElapsedTimer timer;
    timer.start();
    for (int i : which) {
        for (;;) {
            bool ok = false;
            const QVariant drawn =
                panes.Web(i)->runScriptAndWait(QStringLiteral("window.benchFrame === 1"), 15000, &ok);
            if (ok && drawn.toBool())
                break;
            if (!ok || timer.elapsed() > 15000) {
                std::fprintf(stderr, "pane %d drew no frame\n", i);
                return false;
            }
        }
    }
    return true;
}

} // namespace tavelor::bench

/*
 * Prepares the application for a window benchmark and tells when a viewer's panes have finished
 * the work a call caused. A caller takes a snapshot with WritesSent, makes the call, then passes
 * the snapshot to WaitForWritesSince, which waits only for panes whose count moved. Frame probes
 * go further, to drawing: StartFrameProbes leaves a flag in the page and WaitForFrameProbes polls
 * it under the same name.
 */
#include "BenchWindows.h"

#include "platform/widgets/AppSetup.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QElapsedTimer>
#include <QVariant>

#include <unistd.h>

namespace tavelor::bench {

std::unique_ptr<QApplication> MakeBenchApplication(int& argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that.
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
        // Counts are compared by index and reported as pane numbers: before {2, 5, 1} and now {2,
        // 6, 1} give {2}.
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

std::vector<int> StartFrameProbes(ViewerPanes& panes, const std::vector<int>& which,
                                  const char* name) {
    // Zeroing the flag first keeps an earlier probe of the same name from passing for this one.
    const QString probe = QStringLiteral("window.%1 = 0; requestAnimationFrame(function () {"
                                         " requestAnimationFrame(function () { window.%1 = 1; }); });")
                              .arg(QLatin1String(name));
    std::vector<int> probed;
    for (int i : which) {
        if (!panes.Web(i)->isLoaded())
            continue;
        panes.Web(i)->runScript(probe);
        probed.push_back(i);
    }
    // Wait on this list, not on `which`: a skipped pane never gets its flag set by this probe.
    return probed;
}

bool WaitForFrameProbes(ViewerPanes& panes, const std::vector<int>& which, const char* name) {
    const QString drawn = QStringLiteral("window.%1 === 1").arg(QLatin1String(name));
    QElapsedTimer timer;
    timer.start();
    for (int i : which) {
        for (;;) {
            bool ok = false;
            const QVariant seen = panes.Web(i)->runScriptAndWait(drawn, 15000, &ok);
            if (ok && seen.toBool())
                break;
            // The flag is tested before the clock, so a pane that has already drawn passes even if
            // earlier panes used up the shared time.
            if (!ok || timer.elapsed() > 15000) {
                std::fprintf(stderr, "pane %d drew no frame\n", i);
                return false;
            }
        }
    }
    return true;
}

} // namespace tavelor::bench

#pragma once
// What the window benchmarks share: their application on the offscreen
// platform, and the window an opener has just made.

#include "text/WindowProtocol.h"

#include <QApplication>
#include <cstdio>
#include <memory>
#include <vector>

namespace tavelor {
class ViewerPanes;
}

namespace tavelor::bench {

// The application of a window benchmark, set up as the program's: on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise, and, run as
// root, with the engine's sandbox off unless QTWEBENGINE_CHROMIUM_FLAGS says
// otherwise. argc must outlive the application.
std::unique_ptr<QApplication> MakeBenchApplication(int& argc, char** argv);

// The newest window of a kind (the one an opener has just made); null, with
// "no <what> opened" on stderr, when there is none.
template <class W> W* OpenedWindow(const char* what) {
    W* last = nullptr;
    for (AppWindow* w : WindowRegistry::instance().windows()) {
        if (auto* f = dynamic_cast<W*>(w))
            last = f;
    }
    if (!last)
        std::fprintf(stderr, "no %s opened\n", what);
    return last;
}

// The body writes each pane of a viewer has been sent so far (index 0 for
// pane 1), to tell after a call which panes it wrote.
std::vector<int> WritesSent(const ViewerPanes& panes);
// Waits until the panes written since `before` (from WritesSent) have run
// their writes (a script round trip each); the number of them, or -1, with
// a message on stderr, when one did not answer in time.
int WaitForWritesSince(ViewerPanes& panes, const std::vector<int>& before);
// The panes written since `before`, as pane numbers.
std::vector<int> WrittenSince(const ViewerPanes& panes, const std::vector<int>& before);
// Frame probes: a script that counts two animation frames of a pane's page.
// A page runs its scripts in order, so a probe sent right behind a write
// fires in the frame that holds the write (its first frame) and once that
// frame has been drawn (its second). Probes are told apart by name.
//
// Sends a probe to each given pane that shows its page (a pane still loading
// a document would run it on the old one); the panes probed.
std::vector<int> StartFrameProbes(ViewerPanes& panes, const std::vector<int>& which,
                                  const char* name);
// Waits until each probe of that name sent to the given panes has seen its
// second frame; false, with a message on stderr, when one did not within
// 15 s.
bool WaitForFrameProbes(ViewerPanes& panes, const std::vector<int>& which, const char* name);

} // namespace tavelor::bench

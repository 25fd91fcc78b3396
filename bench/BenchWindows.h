#pragma once
// What the window benchmarks share: their application on the offscreen
// platform, and the window an opener has just made.

#include "text/WindowProtocol.h"

#include <QApplication>
#include <cstdio>
#include <memory>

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

} // namespace tavelor::bench

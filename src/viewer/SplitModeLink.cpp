/*
 * Keeps one process-wide mode, initially 0, behind a getter and setter.
 */
#include "viewer/SplitModeLink.h"

namespace tavelor {

namespace {
int g_splitMode = 0;
}

int CurrentSplitMode() {
    return g_splitMode;
}

void SetCurrentSplitMode(int mode) {
    g_splitMode = mode;
}

} // namespace tavelor

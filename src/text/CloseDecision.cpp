/*
 * Checks three flags in turn; the pin matters only when neither earlier flag is set.
 */
#include "text/CloseDecision.h"

namespace tavelor {

ViewerClose ViewerCloseDecision(bool menuOpen, bool quitting, bool pinned) {
    if (menuOpen)
        return ViewerClose::CloseMenuOnly;
    if (quitting)
        return ViewerClose::Close;
    return pinned ? ViewerClose::Stay : ViewerClose::Close;
}

} // namespace tavelor

#pragma once
// What a close request of a window that may be pinned does (the text
// viewers, the records and dictionary windows, the list windows that stay
// loaded), in this order: while the context menu is open only the menu
// closes; while the program quits the window closes whatever its pin says; a
// pinned window stays; any other window closes.

namespace tavelor {

enum class ViewerClose {
    CloseMenuOnly,
    Stay,
    Close,
};
ViewerClose ViewerCloseDecision(bool menuOpen, bool quitting, bool pinned);

} // namespace tavelor

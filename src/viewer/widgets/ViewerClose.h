#pragma once
// The close request of a viewer window (the text viewers, the records and
// the dictionary windows): while the context menu is open only the menu
// closes; a pinned window stays unless the program quits; any other request
// goes on.

class QCloseEvent;

namespace tavelor {

// Whether the window closes now. When it does not, the event is ignored
// (and the context menu closed when it was the menu that was open).
bool ViewerMayClose(QCloseEvent* event, bool pinned);

} // namespace tavelor

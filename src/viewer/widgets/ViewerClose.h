#pragma once
// The close request of a viewer window (the text viewers, the records and
// the dictionary windows): while the context menu is open only the menu
// closes; a pinned window stays unless the program quits; any other request
// goes on.

class QCloseEvent;
class QWidget;

namespace tavelor {

class AppWindow;

// Whether the window closes now. When it does not, the event is ignored
// (and the context menu closed when it was the menu that was open).
bool ViewerMayClose(QCloseEvent* event, bool pinned);

// The close of a window that hands back to its family (the records and the
// dictionary windows): unless ViewerMayClose keeps it, the window hides, the
// family's window comes forward (ShowParent) and the window is unloaded.
void CloseIntoFamily(QCloseEvent* event, QWidget* window, AppWindow& app);

} // namespace tavelor

/*
 * Passes requests to open the settings, bookmark and selection dialogs on to the callables held in
 * one shared table, created at its first use; a request whose slot is still empty does nothing.
 */
#include "viewer/ViewerWindows.h"

namespace tavelor {

ViewerDialogs& TheViewerDialogs() {
    static ViewerDialogs dialogs;
    return dialogs;
}

void OpenSettingsDialog(AppWindow* caller, const QRectF& callerFrame) {
    if (TheViewerDialogs().settings)
        TheViewerDialogs().settings(caller, callerFrame);
}

void OpenBookmarkDialog(AppWindow* caller, double x, double y) {
    if (TheViewerDialogs().bookmarks)
        TheViewerDialogs().bookmarks(caller, x, y);
}

void OpenSelectionDialog(AppWindow* caller, double x, double y) {
    if (TheViewerDialogs().selection)
        TheViewerDialogs().selection(caller, x, y);
}

} // namespace tavelor

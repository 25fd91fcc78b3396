#pragma once
// The dialogs the main window and the text viewers open: the edition and
// category selection, the settings and the bookmarks. Each is opened modal
// over its caller and returns when it has closed; what it changes it applies
// itself.

#include <QPointF>

namespace tavelor {

class AppWindow;

// The selection dialog (Form3, tag "@選択") with its top-left corner at the
// screen position given in twips.
void ShowSelectionDialog(AppWindow* caller, QPointF topLeftTwips);

// The settings dialog (Form13) centred over the caller.
void ShowSettingsDialog(AppWindow* caller);

// The bookmark dialog (Form17, tag "@しおり") of a text viewer, with its
// top-left corner at the screen position given in twips.
void ShowBookmarkDialog(AppWindow* caller, QPointF topLeftTwips);

} // namespace tavelor

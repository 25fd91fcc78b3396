#pragma once
// The dialogs the main window and the text viewers open: the edition and
// category selection, the settings and the bookmarks. Each is created for one
// use, opened modal over its caller and returns when it has closed; what it
// changes it applies itself.

#include <QPointF>

namespace tavelor {

class AppWindow;

// The selection dialog (Form3, tag "@選択") with its top-left corner at the
// screen position given in twips (below the caller's category strip).
void ShowSelectionDialog(AppWindow* caller, QPointF topLeftTwips);

// The settings dialog (Form13, tag "@設定") centred over the caller. After
// its uninstall was confirmed, the dialog closes, every setting of the
// program is deleted (nothing writes the settings any more) and the program
// ends as by "終了", once the calls that opened the dialog have returned.
void ShowSettingsDialog(AppWindow* caller);

// The bookmark dialog (Form17, tag "@しおり") of a text viewer (the writings,
// sutra or documents viewer), with its top-left corner at the screen position
// given in twips (below the viewer's bookmark button). Nothing opens for a
// caller that is not a text viewer.
void ShowBookmarkDialog(AppWindow* caller, QPointF topLeftTwips);

} // namespace tavelor

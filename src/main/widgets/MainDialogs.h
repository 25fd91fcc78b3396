#pragma once
// The dialogs the windows open: the edition and category selection, the
// settings and the bookmarks. Each is created for one use, opened modal and
// returns when it has closed; what it changes it applies itself.

#include <QPointF>

namespace tavelor {

class AppWindow;
class TextViewerWindow;

// The selection dialog (Form3, tag "@選択") with its top-left corner at the
// screen position given in twips (below the caller's category strip).
void ShowSelectionDialog(AppWindow* caller, QPointF topLeftTwips);

// The settings dialog (Form13, tag "@設定") centred over the caller. After
// its uninstall was confirmed, the dialog closes, every setting of the
// program is deleted (nothing writes the settings any more) and the program
// ends as by "終了", once the calls that opened the dialog have returned.
void ShowSettingsDialog(AppWindow* caller);

// The bookmark dialog (Form17, tag "@しおり") of a text viewer (the writings,
// sutra or documents viewer; f = the viewer), with its top-left corner at the
// screen position given in twips (below the viewer's bookmark button).
void ShowBookmarkDialog(TextViewerWindow* viewer, QPointF topLeftTwips);

} // namespace tavelor

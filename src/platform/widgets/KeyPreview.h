#pragma once
// A window's key preview: the window sees a key pressed in one of its
// controls before the control does, once, at the control the key is for.
// And the kinds of control the windows tell apart when they route keys and
// the focus.

class QObject;
class QWidget;

namespace tavelor {

// Line edits and text edits.
bool IsTextBox(const QWidget* w);
// Text boxes and combo boxes: the controls the user types into.
bool TakesTypedText(const QWidget* w);

// Puts the window itself as event filter on each of its controls, except
// those inside an HTML pane (a pane hands its keys to the window itself).
void InstallKeyPreview(QWidget* window);

// Whether a key press the window's filter sees at watched is the one to
// preview: seen at the control with the focus (or at the window when none of
// its controls has it), with the focus in this window and not in a pane.
bool PreviewsKeyAt(const QWidget* window, const QObject* watched);

} // namespace tavelor

#pragma once
// What the HTML panes of a window report, handled so that the panes behave
// as parts of the window and not as a browser. The text viewers, the result
// list, the records window and the dictionary window each own one, give it
// their panes and say what their own parts of it do (Actions):
//
//   PaneEvents::Actions a;
//   a.keyMap = [this](int key, int shift) { return KeyDownAll(key, shift); };
//   a.focusSearch = [this] { focusSearchBox(); };
//   m_events.emplace(this, ActivePane, a);     // ActivePane: the window's member
//   m_events->attach(1, Web(1)); ...
//
// For every pane:
//   - a press makes the pane the active one and clears the selection of every
//     other pane (DocMouseDown), then runs the window's mouseDown;
//   - a double click runs the window's doubleClick; when that does not take
//     it, the engine selects the word as after a press;
//   - the mouse moving over a pane gives it the focus, unless the window is
//     not active or a control the user types into has the focus
//     (DocMouseOver);
//   - the wheel with Ctrl does nothing (no zoom); alone it scrolls;
//   - keys (DocKeyDown): the balloon help goes; Esc runs the window's escape
//     (its close button, once the opener made it the cancel button); then see
//     PaneKeyAction (viewer/ViewerKeys.h): while the context menu is open a
//     key only closes it, Ctrl+F goes to the search box, the engine's print,
//     window, open, address, zoom and reload keys do nothing, Ctrl+C copies
//     the plain text of the selection (the pane's that got the key, else the
//     active pane's) and goes on, the arrows go to the window's key map and
//     never scroll the pane; every other key goes to the engine, or first to
//     the key map where the window asks for that (passOn).
// The program's context menu over a pane is the window hooks' (WindowHooks).
//
// The selection is read from the engine (selectedText), never through the
// clipboard, which keeps what the user put there.

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QAbstractButton;
class QEvent;
class QKeyEvent;
class QMouseEvent;

namespace tavelor {

class AppWindow;
class HtmlPane;

class PaneEvents {
public:
    struct Actions {
        // The window's key map (KeyDownAll): the arrows reach it.
        std::function<bool(int key, int shift)> keyMap;
        // Keys the rules leave to the engine reach this first (the text
        // viewers' key map); true takes the key. None: they go to the engine.
        std::function<bool(int key, int shift)> passOn;
        // Ctrl+F: the search box with its text selected. None: the key does
        // nothing.
        std::function<void()> focusSearch;
        // Esc: true when the window took it (closed).
        std::function<bool()> escape;
        // A press in pane n, after it became the active pane.
        std::function<void(int n)> mouseDown;
        // A double click in pane n: true takes it (the engine selects
        // nothing and the press handling does not run again).
        std::function<bool(int n, QMouseEvent* event)> doubleClick;
        // Pane n got the focus.
        std::function<void(int n)> focusIn;
    };

    // The escape of a window whose Esc presses its close button once the
    // opener made that the cancel button (on).
    static std::function<bool()> pressWhen(const bool& on, QAbstractButton* button);

    // window: the window of the panes (its balloon help goes at a key);
    // activePane: the window's number of the pane pressed last, 0 for none.
    PaneEvents(AppWindow* window, int& activePane, Actions actions);
    ~PaneEvents();
    PaneEvents(const PaneEvents&) = delete;
    PaneEvents& operator=(const PaneEvents&) = delete;

    // Pane n (1, 2, ...) reports its events here from now on.
    void attach(int n, HtmlPane* pane);
    // The panes report nothing any more (before the window's controls go).
    void detach();
    HtmlPane* pane(int n) const;
    int count() const { return static_cast<int>(m_panes.size()) - 1; }

    // Clears the selection of every pane but n (all of them for 0) and
    // makes n the active pane (SetActivePane).
    void SetActivePane(int n);
    // Clears the selection of pane n.
    void clearSelection(int n);
    // The text selected in the panes (each pane's, in pane order, with trim
    // cut of its blanks at both ends); every pane's selection is cleared.
    QString GetSelection(bool trim = true);
    // The focus follows the mouse into pane n.
    void DocMouseOver(int n);
    // Ctrl+C in pane n: the plain text of its selection, else of the active
    // pane's, on the clipboard.
    void copySelection(int n);

private:
    bool input(int n, QEvent* event);
    bool key(int n, QKeyEvent* event);

    AppWindow* m_window;
    int& m_activePane;
    Actions m_actions;
    QList<QPointer<HtmlPane>> m_panes{nullptr}; // index 0 unused
};

} // namespace tavelor

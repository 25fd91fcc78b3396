#pragma once
// The hooks a program window gets from its base (WidgetWindow), for the main,
// list and viewer windows, the result list and the outline, never in Test
// Mode:
//  - the window may be dragged to twice the screen size;
//  - on activation it becomes ActForm;
//  - when a move or resize of it has ended (no further move or resize for a
//    short while) ResizeLatch is cleared and its ResizeEnd runs;
//  - its text boxes, combo boxes and grids show the program's context menu
//    (Menu1) in place of the standard one; while that menu is open a key
//    other than Esc closes it and does nothing else;
//  - the wheel over a grid or a multi-line text box scrolls faster;
//  - a left press on a grid's header row is ignored;
//  - in the chronology the cell editor closes before the wheel scrolls or the
//    window moves.
// The HTML panes of these windows open the program's menu too, and a key
// other than Esc in a pane closes an open menu, in Test Mode as well.

#include <QObject>
#include <QSize>

class QTimer;
class QWidget;

namespace tavelor {

class AppWindow;

class WindowHooks : public QObject {
    Q_OBJECT
public:
    // window and app are the same object, seen as widget and as program
    // window.
    WindowHooks(QWidget* window, AppWindow* app);
    ~WindowHooks() override;

    // Whether the hooks of this window act: a window kind that installs them,
    // outside Test Mode.
    bool hooked() const;

    // The largest size a hooked window may be dragged to: twice the screen.
    static QSize MaxTrackSize();

    // Ends a pending move or resize at once (the placement is stored).
    void flushMoveEnd();
    // Whether a move or resize by the window system has not ended yet.
    bool moveEndPending() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveEnded();
    void connectPanes();
    void paneMenuRequested();

    QWidget* m_window;
    AppWindow* m_app;
    QTimer* m_moveEnd;
};

} // namespace tavelor

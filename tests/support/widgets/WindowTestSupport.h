#pragma once
// Helpers of the window tests.

#include "support/TestSupport.h"
#include "text/WindowProtocol.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QPoint>
#include <QString>
#include <QWidget>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

class QPixmap;
class QWidget;

namespace tavelor {
class HtmlPane;
class Menu1;
}

namespace tavelor::test {

// The environment of a window-test binary, set before its application is
// made: the offscreen platform unless another is asked for and, as root, the
// web engine without its sandbox; the panes' deadlines stretched by the
// time scale (TimeScale, support/TestSupport.h).
void UseWindowTestEnvironment();

// Clicks an item of the context menu as the mouse does: over it, then a click.
void ClickItem(tavelor::Menu1* menu, int item);

// Saves a picture of the widget as <build>/screenshots/<name>.png and returns
// the path. Lets the panes paint first.
QString SaveScreenshot(QWidget* widget, const QString& name);
// The same at once, without letting events run first (for windows that are
// about to change, such as a blinking notice).
QString SaveScreenshotNow(QWidget* widget, const QString& name);
// Saves a picture under the same folder.
QString SavePicture(const QPixmap& picture, const QString& name);

// The captions of a window that do not fit their controls: of its shown
// buttons, check boxes, option buttons and labels, those whose text is wider
// than the room the style gives it, or whose ink (its lines, for a caption
// of several) is taller; each as "objectName: text (w x h in W x H)", a line
// break shown as "/".
QStringList ClippedCaptions(QWidget* window);

// Processes events until the condition holds or the time is up (the
// deadline times the time scale; the default one only a hang reaches).
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 30000);

// Waits until a move or resize of the window by the window system (a drag,
// or the window system placing it as it shows) has ended: what was queued
// has run, and neither the window's end-of-move timer nor its layout's
// end-of-drag timer is pending. False if one still is at the deadline.
bool WaitForMoveEnd(QWidget* window);

// Processes events for the given time.
void Pump(int ms);

// Returns once everything queued so far (posted events, calls and timers of
// no delay) has run: a marker queued now is waited for.
void AfterQueued();

// A double click as the window system delivers it at a point of the widget:
// press, release, double click, release, with the given modifiers.
void DoubleClick(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = {});

// Clicks, as the user does, the middle of an element of a pane (scrolled
// into view first): element is a script expression that gives the element,
// or null (then nothing is clicked and the result is false).
bool ClickElement(tavelor::HtmlPane* pane, const QString& element);
// The same for the first link of a pane whose text is linkText.
bool ClickLink(tavelor::HtmlPane* pane, const QString& linkText);

// The same as the window system delivers a click of the mouse: the pointer
// moves over the link's middle, then the button goes down and up a little
// later, each through the window (which finds the widget under the pointer,
// activates and focuses as for a real click). False when there is no such
// link.
bool ClickLinkAsTheMouse(tavelor::HtmlPane* pane, const QString& linkText);

// The widget of a pane that takes the mouse and the keys.
QWidget* PaneInput(tavelor::HtmlPane* pane);

// What a script in a pane says from now on. The script runs at once (the
// making waits until it ran) as the body of a function given say(text),
// which it calls then or later, from a handler of the document's events.
// Each saying reaches the test as the pane's scriptMessage signal, so a wait
// for one asks the pane nothing while it lasts. A new document says nothing.
class PaneSays : public QObject {
public:
    PaneSays(tavelor::HtmlPane* pane, const QString& script);
    // What the script has said so far, in order.
    const QStringList& said() const { return m_said; }
    // Waits until it has said something; false at the deadline (times the
    // time scale).
    bool wait(int timeoutMs = 30000);

private:
    QString m_tag;
    QStringList m_said;
};

// Waits until the pane has drawn its document as it stands, so that a
// picture shows it and the wheel and the mouse act on what it shows: two
// animation frames have passed since the call, and the document's first
// paint is on the pane (the engine tells it once the pane took that frame;
// of its text when it has some, else of its background when that is not
// white; a white page without text paints nothing to wait for).
bool WaitForFrame(tavelor::HtmlPane* pane);

// Records, from now on, the key presses that reach the document of a pane
// (as its scripts would see them: keydown events): their keys in order
// ("p", "F5"...; the modifier keys left out).
class KeysReaching : public PaneSays {
public:
    explicit KeysReaching(tavelor::HtmlPane* pane);
};

// The newest window of a kind (the last one made), or null.
template <class W> W* NewestWindow() {
    W* last = nullptr;
    for (AppWindow* w : WindowRegistry::instance().windows()) {
        if (auto* f = dynamic_cast<W*>(w))
            last = f;
    }
    return last;
}

// The text viewer of a kind an opener has just made: the newest, made the
// active window, its panes written; null when none was made.
template <class V> V* NewestViewer() {
    V* f = NewestWindow<V>();
    if (f) {
        f->activateWindow();
        WaitFor([f] { return f->isActiveWindow(); });
        f->panes()->waitWritten();
    }
    return f;
}

// Opens a viewer's memo editor with Ctrl + double click on its memo pane;
// true once the editor shows and has the focus.
bool OpenMemoEditor(tavelor::HtmlPane* memoPane, QWidget* editBox);
// Text typed into a box as the input method commits it.
void CommitText(QWidget* box, const QString& text);
// The text a viewer's pane shows once its panes are written.
QString WrittenPaneText(tavelor::ViewerPanes* panes, int pane);

// Selects characters [from, to) of the first text of a pane's body (the
// engine reports the selection a little later).
void SelectInPane(tavelor::HtmlPane* pane, int from, int to);
// The centre of those characters, in the pane's pixels (a null point when
// the pane has no such text).
QPoint CharactersAt(tavelor::HtmlPane* pane, int from, int to);
// Double-clicks character at of the first text of a pane's body, as the
// user does, and waits until the pane's selection is word; the selection it
// came to.
QString DoubleClickedWord(tavelor::HtmlPane* pane, int at, const QString& word);

// The paint events of a window's widgets, recorded from its making until it
// goes, in order: each widget's name, class and parent's name, and whether
// it lies in an HTML pane.
class WindowPaints : public QObject {
public:
    struct Paint {
        QString name;
        QString className;
        QString parentName;
        bool inPane = false;
    };
    explicit WindowPaints(QWidget* window);
    ~WindowPaints() override;
    const QList<Paint>& paints() const { return m_paints; }
    // The names of the widgets painted (one per paint).
    QStringList names() const;
    // The paints in HTML panes, and those of the other controls.
    int inPanes() const;
    int outsidePanes() const;
    // Each paint as " Class 'name' in 'parent'", to name them when a check
    // fails.
    std::string describe() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QList<Paint> m_paints;
};

// Whether a widget is an HTML pane or lies in one.
bool InHtmlPane(const QWidget* widget);

// Whether the screen shows a widget (as much of it as lies in its window) as
// its window draws it now.
bool ScreenShows(QWidget* widget);

// The DatOrder position of the unit with a system number; 0 when none.
int PositionOfUnit(int systemNumber);

// What a modal window looked like when ActOnNextModal found it.
struct ModalSeen {
    bool seen = false;
    QString name;   // its objectName
    QPoint topLeft; // its top-left on the screen, in pixels
    QSize size;     // its size with its frame
};
// Watches, from now on, for the next modal window (the one a click or key of
// the test is about to open): once it has been shown and activated, it is
// recorded, handed to act (which may click its buttons) and then closed by
// its close box if it is still open. The record fills in meanwhile; the
// watch gives up after timeoutMs (times the time scale).
std::shared_ptr<ModalSeen> ActOnNextModal(const std::function<void(QWidget*)>& act = {},
                                          int timeoutMs = 10000);

} // namespace tavelor::test

#pragma once
// The program's own context menu and the calls that open and close it.

#include "text/ContextMenu.h"
#include "text/widgets/WidgetWindow.h"

#include <QPointer>

namespace tavelor {

// Menu1: the program's context menu: look-ups in the dictionary, the
// writings, the sutra and the documents, and cut, copy and paste. It never
// takes the activation from the window it was opened over; a press anywhere
// outside it closes it.
class Menu1 : public WidgetWindow<QWidget, AppWindow> {
    Q_OBJECT
public:
    Menu1();
    ~Menu1() override;

    // The open menu, or nullptr.
    static Menu1* current();

    int HotItem = 0; // the item under the mouse, 0 for none
    int ItemCount = kMenuItemCount;
    QPointer<QWidget> CallerForm; // the window the menu was opened over
    QPointer<QWidget> MenuCtl;    // the control the menu acts on
    MenuControl MenuCtlKind = MenuControl::Other;
    MenuStateArray MenuState{};

    // Repaints every item.
    void DrawMenu();
    // Places the menu at the cursor for the calling window.
    void MoveMe(QWidget* frm, const QPoint& cursor);
    // Runs item n.
    void MenuGo(int n);

    void MenuJisho();
    void MenuVovaz();
    void MenuHokke();
    void MenuShiryo();
    void MenuCut();
    void MenuCopy();
    void MenuPaste();

    // The box of item i in pixels, inside the menu window.
    QRect itemBox(int i) const;
    // The panel in pixels.
    QRect panelRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void lookUp(MenuAction action);
    void trackPointer(const QPoint& pos);
};

// Opens the menu for the focused control of the active window.
void PopMenu();
// Opens the menu for the control (a text box, the edit box of a combo box, an
// HTML pane or any control inside one; other controls get a menu with every
// item disabled) at the mouse cursor.
void PopMenu(QWidget* control);
// Closes the menu; true when it was open.
bool CloseMenu();
// Whether the menu is open (or still running an item).
bool MenuIsOpen();

// The kind of control the menu treats the widget as; control becomes the
// widget the menu acts on (the pane around a pane's inner widget, the edit
// box of a combo box, the text box around its viewport).
MenuControl MenuControlOf(QWidget*& control);
// The selected text of such a control.
QString SelectedTextOf(QWidget* control, MenuControl kind);

} // namespace tavelor

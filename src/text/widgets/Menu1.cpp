/*
 * Draws and runs the context menu for text boxes and HTML panes, as a single window held in
 * g_menu. PopMenu works out which control is meant, records it with its kind and the state of each
 * item, and shows the menu at the pointer. Moving the mouse sets HotItem, and releasing the button
 * hides the menu, runs that item's action on the recorded control and closes the menu. The menu
 * never takes the focus, so the control keeps its selection and caret for the action. CloseMenu
 * also runs when the application stops being the active one.
 */
#include "text/widgets/Menu1.h"

#include "platform/Units.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/HtmlPane.h"
#include "platform/widgets/QtColors.h"
#include "strings/TextHelpers.h"
#include "text/widgets/SearchBox.h"
#include "text/widgets/ShadowBand.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWebEnginePage>
#include <type_traits>

namespace tavelor {

namespace {

// The one open menu, or null. CloseMenu clears it before unloading, so the next PopMenu builds a
// new window.
QPointer<Menu1> g_menu;

// The size of the captions' face.
constexpr int kMenuFontPoints = 9;
// The panel's one-pixel frame.
constexpr std::uint32_t kMenuFrameColor = 0x80000010; // button shadow

// Runs f on the text box as what it is: a single-line or a multi-line one.
template <class F> void OnTextBox(QWidget* control, F&& f) {
    // For a control of another type f is not called at all.
    if (auto* line = qobject_cast<QLineEdit*>(control))
        f(line);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        f(plain);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        f(rich);
}

// The caret to the end of its line.
void CaretToLineEnd(QLineEdit* box) {
    box->end(false);
}
template <class MultiLine> void CaretToLineEnd(MultiLine* box) {
    box->moveCursor(QTextCursor::EndOfLine);
}

} // namespace

// Sorts the control into a kind and may replace it with the widget the actions have to work on.
// Callers must go on with the changed pointer, since later casts rely on the pair matching.
MenuControl MenuControlOf(QWidget*& control) {
    // The focus may sit on a child deep inside a pane, so the parents are searched too, up to and
    // including the window.
    for (QWidget* p = control; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        if (qobject_cast<HtmlPane*>(p)) {
            control = p;
            return MenuControl::Browser;
        }
    }
    if (!control)
        return MenuControl::Other;
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // A combo box without a line edit has no text to edit; with one, the line edit takes its
        // place, so that the later casts find a text box.
        if (!combo->lineEdit())
            return MenuControl::Other;
        control = combo->lineEdit();
        return MenuControl::TextBox;
    }
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control) ||
        qobject_cast<QTextEdit*>(control))
        return MenuControl::TextBox;
    // The viewport of a multi-line text box.
    QWidget* parent = control->parentWidget();
    // A null parent fails both casts and falls through to Other.
    if (qobject_cast<QPlainTextEdit*>(parent) || qobject_cast<QTextEdit*>(parent)) {
        control = parent;
        return MenuControl::TextBox;
    }
    return MenuControl::Other;
}

QString SelectedTextOf(QWidget* control, MenuControl kind) {
    if (!control)
        return QString();
    // The cast is unchecked: kind must be the one MenuControlOf gave for this same control.
    if (kind == MenuControl::Browser)
        return static_cast<HtmlPane*>(control)->selection();
    if (kind != MenuControl::TextBox)
        return QString();
    QString text;
    OnTextBox(control, [&](auto* box) {
        // The lambda is compiled for each of the three box types, and QLineEdit has no
        // textCursor(), so the branch must be chosen at compile time.
        if constexpr (std::is_same_v<decltype(box), QLineEdit*>)
            text = box->selectedText();
        else
            text = box->textCursor().selectedText();
    });
    // Line breaks as the multi-line boxes keep them in a selection.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

Menu1::Menu1()
    : WidgetWindow<QWidget, AppWindow>(nullptr, WindowKind::Menu1) {
    // A window of its own that never takes the activation or the focus: the
    // keys stay with the control the menu was opened over.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing the window destroys it; hiding it does not, which mouseReleaseEvent relies on.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    QFont font(kUiGothicFace);
    font.setPointSize(kMenuFontPoints);
    setFont(font);
    setFixedSize(TwipsToPx(MenuLayout().window));
    // Only the panel and the shadow band along its right and bottom edges
    // belong to the window; the corners beside the band are see-through.
    setMask(ShadowedShape(panelRect(), size()));
}

Menu1::~Menu1() {
    // A menu already replaced by a newer one must not clear the newer one's pointer.
    if (g_menu == this)
        g_menu = nullptr;
}

Menu1* Menu1::current() {
    return g_menu;
}

QRect Menu1::itemBox(int i) const {
    return TwipsToPx(MenuLayout().items[i]);
}

QRect Menu1::panelRect() const {
    return QRect(QPoint(0, 0), TwipsToPx(MenuLayout().panel));
}

void Menu1::DrawMenu() {
    update();
}

void Menu1::MoveMe(QWidget* frm, const QPoint& cursor) {
    CallerForm = frm;
    // A pointer that lies on no screen falls back to the primary one, and without any screen a
    // fixed area is used.
    const QScreen* screen = QGuiApplication::screenAt(cursor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    move(MenuPosition(cursor, size(), work));
}

void Menu1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const MenuGeometry& g = MenuLayout();
    // The shadow first: the panel covers all of it but the band.
    PaintShadowBand(p, g.window, 0);
    const QRect panel = panelRect();
    p.fillRect(panel, OleColor(kMenuFaceColor));
    p.setPen(OleColor(kMenuFrameColor));
    // A one-pixel pen draws one pixel past the rectangle's width and height: for a panel 100 wide,
    // a rectangle of width 99 covers columns 0 to 99.
    p.drawRect(panel.adjusted(0, 0, -1, -1));

    const MenuCaptionArray& caption = MenuCaption();
    const int captionLeft = TwipsToPx(kMenuCaptionLeft);
    for (int i = 1; i <= ItemCount; ++i) {
        const QRect box = itemBox(i);
        // A caption of "-" stands for a separator: it gets a line across the middle of its box and
        // neither highlight nor text.
        if (caption[i] == QLatin1String("-")) {
            const int inset = TwipsToPx(kMenuSeparatorInset);
            const int y = box.y() + box.height() / 2;
            p.setPen(OleColor(kMenuSeparatorColor));
            p.drawLine(box.x() + inset, y, box.x() + box.width() - inset, y);
            continue;
        }
        const bool enabled = MenuState[i] == 1;
        std::uint32_t back = kMenuFaceColor;
        // A disabled item is highlighted too, in a colour of its own.
        if (i == HotItem)
            back = enabled ? kMenuHotColor : kMenuHotDisabledColor;
        p.fillRect(box, OleColor(back));
        p.setPen(OleColor(enabled ? kMenuTextColor : kMenuDisabledTextColor));
        p.drawText(QRect(box.x() + captionLeft, box.y(), box.width() - captionLeft, box.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, caption[i]);
    }
}

void Menu1::trackPointer(const QPoint& pos) {
    const QRect panel = panelRect();
    // Outside the panel the last highlight stays.
    if (pos.x() <= 0 || pos.y() <= 0 || pos.x() >= panel.width() || pos.y() >= panel.height())
        return;
    std::array<QRect, kMenuItemCount + 1> boxes;
    for (int i = 1; i <= kMenuItemCount; ++i)
        boxes[i] = itemBox(i);
    const int hot = MenuItemAt(boxes, pos);
    // Repaints only when the item changes, not at each mouse move.
    if (hot != HotItem) {
        HotItem = hot;
        DrawMenu();
    }
}

void Menu1::mouseMoveEvent(QMouseEvent* event) {
    trackPointer(event->position().toPoint());
}

void Menu1::mousePressEvent(QMouseEvent* event) {
    // A press inside the menu does nothing.
    event->accept();
}

void Menu1::mouseReleaseEvent(QMouseEvent* event) {
    trackPointer(event->position().toPoint());
    // Taken after trackPointer, which leaves HotItem alone outside the panel; a release there acts
    // on the item lit last. The range check below must come before MenuState is indexed.
    const int n = HotItem;
    if (n < 1 || n > kMenuItemCount || MenuState[n] != 1)
        return;
    // The action may process events and so close or destroy this menu, or open another. The menu
    // is closed afterwards only if it still exists and is still the current one.
    QPointer<Menu1> self(this);
    // Hidden rather than closed, because MenuGo still needs the recorded control and caller.
    hide();
    MenuGo(n);
    if (self && g_menu == self)
        CloseMenu();
}

void Menu1::MenuGo(int n) {
    switch (MenuItemAction(n)) {
    case MenuAction::Jisho:
        MenuJisho();
        break;
    case MenuAction::Vovaz:
        MenuVovaz();
        break;
    case MenuAction::Hokke:
        MenuHokke();
        break;
    case MenuAction::Shiryo:
        MenuShiryo();
        break;
    case MenuAction::Cut:
        MenuCut();
        break;
    case MenuAction::Copy:
        MenuCopy();
        break;
    case MenuAction::Paste:
        MenuPaste();
        break;
    case MenuAction::None:
        break;
    }
}

void Menu1::lookUp(MenuAction action) {
    // The selection as it is now; a pane's selection is cleared after it.
    const QString selection = SelectedTextOf(MenuCtl, MenuCtlKind);
    // The selection had to be read first, as this empties it. MenuCtl is null when the control has
    // gone; the look-up then runs with an empty text.
    if (MenuCtlKind == MenuControl::Browser && MenuCtl)
        static_cast<HtmlPane*>(MenuCtl.data())->triggerPageAction(QWebEnginePage::Unselect);
    auto* caller = dynamic_cast<AppWindow*>(CallerForm.data());
    // Without a calling AppWindow the look-up gets the menu's own kind and an empty family.
    const WindowKind kind = caller ? caller->kind() : WindowKind::Menu1;
    const QString family = caller ? caller->ParentForm : QString();
    RunMenuLookUp(action, selection, kind, family);
}

void Menu1::MenuJisho() {
    lookUp(MenuAction::Jisho);
}
void Menu1::MenuVovaz() {
    lookUp(MenuAction::Vovaz);
}
void Menu1::MenuHokke() {
    lookUp(MenuAction::Hokke);
}
void Menu1::MenuShiryo() {
    lookUp(MenuAction::Shiryo);
}

void Menu1::MenuCut() {
    if (MenuCtlKind != MenuControl::TextBox || !MenuCtl)
        return;
    OnTextBox(MenuCtl, [](auto* box) {
        // A read-only box keeps its text, even if the item was enabled.
        if (!box->isReadOnly())
            box->cut();
    });
}

void Menu1::MenuCopy() {
    if (!MenuCtl)
        return;
    if (MenuCtlKind == MenuControl::Browser) {
        // The pane's own copy; its selection stays.
        static_cast<HtmlPane*>(MenuCtl.data())->triggerPageAction(QWebEnginePage::Copy);
        return;
    }
    OnTextBox(MenuCtl, [](auto* box) { box->copy(); });
}

void Menu1::MenuPaste() {
    if (MenuCtlKind != MenuControl::TextBox || !MenuCtl)
        return;
    // The text goes in and the caret ends at the end of the line.
    OnTextBox(MenuCtl, [](auto* box) {
        if constexpr (std::is_same_v<decltype(box), QLineEdit*>) {
            // A one-line box takes the clipboard's text without its line breaks.
            if (auto* search = qobject_cast<SearchBox*>(box))
                search->pasteOneLine();
            else if (!box->isReadOnly())
                box->insert(WithoutLineBreaks(QGuiApplication::clipboard()->text()));
        } else {
            box->paste();
        }
        // A single-line box goes to the end of its whole text, a multi-line one only to the end of
        // the line the caret is on.
        CaretToLineEnd(box);
    });
}

void PopMenu() {
    PopMenu(QApplication::focusWidget());
}

// Item states are worked out from the selection and the clipboard at this moment and do not follow
// later changes while the menu is open.
void PopMenu(QWidget* control) {
    QWidget* ctl = control;
    const MenuControl kind = MenuControlOf(ctl);
    const QString selection = SelectedTextOf(ctl, kind);
    const bool clipboardText =
        kind != MenuControl::Other && !QGuiApplication::clipboard()->text().isEmpty();
    // An open menu is reused and moved, so the connection is made once for each window. With the
    // menu as its context object, it ends when the menu is destroyed.
    if (!g_menu) {
        g_menu = new Menu1;
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, g_menu,
                         [](Qt::ApplicationState state) {
                             // A press in another program's window.
                             if (state != Qt::ApplicationActive)
                                 CloseMenu();
                         });
    }
    Menu1* menu = g_menu;
    menu->MenuCtl = ctl;
    menu->MenuCtlKind = kind;
    menu->MenuState = MenuStates(kind, selection, clipboardText);
    // Clears the highlight a reused menu may still have from its last place.
    menu->HotItem = 0;
    menu->MoveMe(ctl ? ctl->window() : nullptr, QCursor::pos());
    menu->show();
    menu->DrawMenu();
}

bool CloseMenu() {
    if (!g_menu)
        return false;
    Menu1* menu = g_menu;
    // Cleared before unloading, so that a nested call finds no menu and returns false instead of
    // unloading it twice.
    g_menu = nullptr;
    menu->unloadWindow();
    return true;
}

bool MenuIsOpen() {
    // Stays true while a chosen action runs with the menu hidden, unless that action closes the
    // menu itself.
    return g_menu != nullptr;
}

} // namespace tavelor

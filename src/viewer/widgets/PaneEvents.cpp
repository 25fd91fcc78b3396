/*
 * Turns the input of a window's HTML panes into actions of the window. A handler set on each
 * attached pane leads to input, which sorts the events by type and sends key presses on to key;
 * true stops an event there, false lets the engine have it. The window's number of the active pane
 * is shared by reference, so a press seen here changes the window's own variable. detach takes the
 * handlers out again and also runs in the destructor.
 */
#include "viewer/widgets/PaneEvents.h"

#include "help/Help.h"
#include "platform/widgets/HtmlPane.h"
#include "text/widgets/Menu1.h"
#include "viewer/TextRules.h"
#include "viewer/ViewerKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace tavelor {

PaneEvents::PaneEvents(AppWindow* window, int& activePane, Actions actions)
    : m_window(window), m_activePane(activePane), m_actions(std::move(actions)) {}

std::function<bool()> PaneEvents::pressWhen(const bool& on, QAbstractButton* button) {
    // The flag is captured by reference and read at each Esc, so it may be set later; flag and
    // button must outlive the returned function.
    return [&on, button] {
        if (!on)
            return false;
        button->click();
        return true;
    };
}

PaneEvents::~PaneEvents() {
    detach();
}

void PaneEvents::attach(int n, HtmlPane* pane) {
    if (n < 1 || !pane)
        return;
    // Fills the gap with null entries so that index n exists: attaching pane 3 to a fresh list of
    // size 1 grows it to 4, and count() gives 3.
    while (m_panes.size() <= n)
        m_panes.append(nullptr);
    m_panes[n] = pane;
    pane->setInputHandler([this, n](HtmlPane*, QEvent* e) { return input(n, e); });
}

void PaneEvents::detach() {
    for (const QPointer<HtmlPane>& pane : m_panes) {
        // The entry is null for a number that was skipped or a pane already deleted.
        if (pane)
            pane->setInputHandler({});
    }
}

HtmlPane* PaneEvents::pane(int n) const {
    return n >= 1 && n < m_panes.size() ? m_panes[n].data() : nullptr;
}

void PaneEvents::clearSelection(int n) {
    // The engine's own command acts only in a focused page; the document's
    // selection is cleared in any.
    if (HtmlPane* p = pane(n))
        p->runScript(QStringLiteral("window.getSelection().removeAllRanges();"));
}

void PaneEvents::SetActivePane(int n) {
    for (int i = 1; i <= count(); ++i) {
        if (i != n)
            clearSelection(i);
    }
    m_activePane = n;
}

QString PaneEvents::GetSelection(bool trim) {
    QString text;
    for (int i = 1; i <= count(); ++i) {
        if (HtmlPane* p = pane(i))
            text += p->selectedText();
        clearSelection(i);
    }
    return trim ? TrimBlanks(text) : text;
}

void PaneEvents::DocMouseOver(int n) {
    if (HtmlPane* p = pane(n))
        p->takeFocusFromMouse();
}

// The selection of the pane the key came to; the pane pressed last when that
// one holds none.
void PaneEvents::copySelection(int n) {
    QString text = pane(n) ? pane(n)->selectedText() : QString();
    // The active pane may be 0 or unattached; pane() then gives null and the clipboard keeps its
    // content.
    if (text.isEmpty() && pane(m_activePane))
        text = pane(m_activePane)->selectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

bool PaneEvents::input(int n, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return key(n, static_cast<QKeyEvent*>(event));
    case QEvent::Wheel:
        // No zoom by the wheel; a plain wheel scrolls.
        return (static_cast<QWheelEvent*>(event)->modifiers() & Qt::ControlModifier) != 0;
    case QEvent::MouseButtonPress:
        SetActivePane(n);
        if (m_actions.mouseDown)
            m_actions.mouseDown(n);
        return false;
    case QEvent::MouseButtonDblClick:
        if (m_actions.doubleClick && m_actions.doubleClick(n, static_cast<QMouseEvent*>(event)))
            return true;
        // The word is made whole by the pane's script once the engine has
        // selected it.
        SetActivePane(n);
        if (m_actions.mouseDown)
            m_actions.mouseDown(n);
        return false;
    case QEvent::MouseMove:
        DocMouseOver(n);
        return false;
    case QEvent::FocusIn:
        if (m_actions.focusIn)
            m_actions.focusIn(n);
        return false;
    default:
        return false;
    }
}

bool PaneEvents::key(int n, QKeyEvent* event) {
    TipOff(m_window);
    const int key = VirtualKey(event->key());
    const int shift = ShiftMask(static_cast<int>(event->modifiers()));
    // Esc is settled before CloseMenu is called, so an open menu plays no part in it.
    if (key == vk::Esc)
        return m_actions.escape && m_actions.escape();
    const bool menuWasOpen = CloseMenu();
    switch (PaneKeyAction(key, shift, menuWasOpen)) {
    case PaneKey::Swallow:
        return true;
    case PaneKey::FocusSearch:
        if (m_actions.focusSearch)
            m_actions.focusSearch();
        return true;
    case PaneKey::Copy:
        // The engine copies too.
        copySelection(n);
        return false;
    case PaneKey::KeyMap:
        // The key map's answer is dropped on purpose of the rule: the key is consumed even when
        // the map has no use for it, or the engine would scroll the pane.
        if (m_actions.keyMap)
            m_actions.keyMap(key, shift);
        return true;
    case PaneKey::PassOn:
        return key != 0 && m_actions.passOn && m_actions.passOn(key, shift);
    }
    return false;
}

} // namespace tavelor

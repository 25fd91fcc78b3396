#include "viewer/widgets/TextViewerFrame.h"

#include "button/widgets/ButtonFactories.h"
#include "button/widgets/nqButtons_H.h"
#include "help/Help.h"
#include "main/LayoutRules.h"
#include "main/widgets/MainDialogs.h"
#include "platform/Units.h"
#include "platform/widgets/KeyPreview.h"
#include "platform/widgets/Screen.h"
#include "store/Store.h"
#include "text/Openers.h"
#include "text/widgets/Menu1.h"
#include "viewer/TextRules.h"
#include "viewer/ViewerKeys.h"
#include "viewer/widgets/ViewerClose.h"
#include "viewer/widgets/MemoEditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace tavelor {

template <class Interface>
void TextViewerFrame<Interface>::setUpFrame(const ViewerProfile& profile, WordFold fold) {
    QWidget* w = this;
    w->setMouseTracking(true);

    Pic1 = new QFrame(w);
    Pic1->setObjectName(QStringLiteral("Pic1"));
    Pic1->setFocusPolicy(Qt::ClickFocus);

    Pin = MakePin(w);
    BMark = MakeBMark(w);
    QObject::connect(Pin, &nqButtons_H::Click, w, [this] { Pin_Click(); });
    QObject::connect(BMark, &nqButtons_H::Click, w, [this] { BMark_Click(); });

    CXL = new QPushButton(viewer_text::Close, w);
    CXL->setObjectName(QStringLiteral("CXL"));
    CXL->setFocusPolicy(Qt::NoFocus);
    CXL->hide();
    QObject::connect(CXL, &QPushButton::clicked, w, [w] { w->close(); });

    Command3 = new QPushButton(viewer_text::TateYoko, w);
    Command3->setObjectName(QStringLiteral("Command3"));
    QObject::connect(Command3, &QPushButton::clicked, w, [this] { Command3_Click(); });

    UD = new QFrame(w);
    UD->setObjectName(QStringLiteral("UD"));
    BTup = new QPushButton(viewer_text::PageUp, UD);
    BTup->setObjectName(QStringLiteral("BTup"));
    BTdown = new QPushButton(viewer_text::PageDown, UD);
    BTdown->setObjectName(QStringLiteral("BTdown"));
    Okuri = new QCheckBox(UD);
    Okuri->setObjectName(QStringLiteral("Okuri"));
    QObject::connect(BTup, &QPushButton::clicked, w, [this] { BTup_Click(); });
    QObject::connect(BTdown, &QPushButton::clicked, w, [this] { BTdown_Click(); });
    QObject::connect(Okuri, &QCheckBox::clicked, w, [this] { Okuri_Click(); });
    BTup->installEventFilter(this);
    BTdown->installEventFilter(this);
    for (QWidget* c : std::initializer_list<QWidget*>{Command3, BTup, BTdown, Okuri})
        c->setFocusPolicy(Qt::NoFocus);

    m_panes = new ViewerPanes(profile, w);
    for (int i = 1; i <= profile.paneCount; ++i) {
        HtmlPane* pane = m_panes->Web(i);
        pane->addScript(QStringLiteral("tavelor-words"), WordWidenScript(fold));
        pane->setInputHandler([this, i](HtmlPane*, QEvent* e) { return paneInput(i, e); });
        QObject::connect(pane, &HtmlPane::linkClicked, w,
                         [this](const QUrl& url) { linkActivated(LinkTarget(url)); });
    }

    // The panes zoom with the window's width; they keep the zoom when a new
    // document loads.
    this->proportionalLayout()->setAfterScale([this](double, double g) {
        m_panes->setZoom(PaneZoomFactor(PaneZoomPercent(g, GetDpi())));
    });
    w->installEventFilter(this);
}

template <class Interface> TextViewerFrame<Interface>::~TextViewerFrame() {
    // The controls go after this part of the window: nothing of theirs may
    // reach it any more.
    for (int i = 1; i <= m_panes->profile().paneCount; ++i)
        m_panes->Web(i)->setInputHandler({});
    for (QObject* c : this->template findChildren<QObject*>()) {
        c->removeEventFilter(this);
        QObject::disconnect(c, nullptr, this, nullptr);
    }
    this->removeEventFilter(this);
}

template <class Interface> bool TextViewerFrame<Interface>::isPinned() const {
    return Pin && Pin->Value();
}

template <class Interface> void TextViewerFrame<Interface>::parkFocus() {
    if (Pic1)
        Pic1->setFocus(Qt::OtherFocusReason);
}

// --- Pane events ------------------------------------------------------------------

template <class Interface> void TextViewerFrame<Interface>::clearSelection(int i) {
    // The engine's own command acts only in a focused page; the document's
    // selection is cleared in any.
    if (HtmlPane* pane = Web(i))
        pane->runScript(QStringLiteral("window.getSelection().removeAllRanges();"));
}

template <class Interface> void TextViewerFrame<Interface>::DocMouseDown(int n) {
    for (int i = 1; i <= m_panes->profile().paneCount; ++i) {
        if (i != n)
            clearSelection(i);
    }
    if (this->Muki1 == 0 && n == 2)
        UD->hide();
    ActivePane = n;
}

template <class Interface> void TextViewerFrame<Interface>::DocMouseOver(int n) {
    if (HtmlPane* pane = Web(n))
        pane->takeFocusFromMouse();
}

template <class Interface> bool TextViewerFrame<Interface>::paneInput(int n, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return paneKey(n, static_cast<QKeyEvent*>(event));
    case QEvent::Wheel:
        // No zoom by the wheel; a plain wheel scrolls.
        return (static_cast<QWheelEvent*>(event)->modifiers() & Qt::ControlModifier) != 0;
    case QEvent::MouseButtonPress:
        DocMouseDown(n);
        return false;
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if ((mouse->modifiers() & Qt::ControlModifier) && isMemoPane(n)) {
            DocMouseDown(0);
            m_memoClickAt = mouse->globalPosition().toPoint();
            MemoEdit(n);
            return true;
        }
        // The word is made whole by the pane's script once the engine has
        // selected it.
        DocMouseDown(n);
        return false;
    }
    case QEvent::MouseMove:
        DocMouseOver(n);
        return false;
    case QEvent::FocusIn:
        docFocusIn(n);
        return false;
    default:
        return false;
    }
}

template <class Interface> bool TextViewerFrame<Interface>::paneKey(int n, QKeyEvent* event) {
    TipOff(this);
    const int key = VirtualKey(event->key());
    const int shift = ShiftMask(static_cast<int>(event->modifiers()));
    if (key == vk::Esc) {
        if (!m_escapeCloses)
            return false;
        CXL->click();
        return true;
    }
    const bool menuWasOpen = CloseMenu();
    switch (PaneKeyAction(key, shift, menuWasOpen)) {
    case PaneKey::Swallow:
        return true;
    case PaneKey::FocusSearch:
        focusSearchBox();
        return true;
    case PaneKey::Copy:
        copySelection(n);
        return false;
    case PaneKey::KeyMap:
        KeyDownAll(key, shift);
        return true;
    case PaneKey::PassOn:
        return key != 0 && Form_KeyDown(key, shift);
    }
    return false;
}

// The selection of the pane the key came to; the pane pressed last when that
// one holds none.
template <class Interface> void TextViewerFrame<Interface>::copySelection(int n) {
    QString text = Web(n) ? Web(n)->selectedText() : QString();
    if (text.isEmpty() && Web(ActivePane))
        text = Web(ActivePane)->selectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

template <class Interface> QString TextViewerFrame<Interface>::GetSelection() {
    QString text;
    for (int i = 1; i <= m_panes->profile().paneCount; ++i) {
        text += Web(i)->selectedText();
        clearSelection(i);
    }
    return TrimBlanks(text);
}

// --- Memos ------------------------------------------------------------------------

template <class Interface>
MemoEditor* TextViewerFrame<Interface>::makeMemoEditor(MemoEditing memos,
                                                       std::function<int()> currentRow) {
    MemoEditor::Host host;
    host.pane = [this](int n) -> QWidget* { return Web(n); };
    host.currentRow = std::move(currentRow);
    host.parkFocus = [this] { parkFocus(); };
    host.retakeSnapshot = [this] { this->proportionalLayout()->ClipControl(); };
    host.redisplay = [this] { this->Hyouji(); };
    m_memoEditor = new MemoEditor(std::move(memos), std::move(host), this);
    return m_memoEditor;
}

template <class Interface> bool TextViewerFrame<Interface>::isMemoPane(int n) const {
    return m_memoEditor && m_memoEditor->editsPane(n);
}

template <class Interface> void TextViewerFrame<Interface>::MemoEdit(int pane) {
    if (m_memoEditor)
        m_memoEditor->MemoEdit(pane, m_memoClickAt);
}

template <class Interface> void TextViewerFrame<Interface>::commitPendingEdits() {
    if (m_memoEditor)
        m_memoEditor->commit();
}

// --- Keys -------------------------------------------------------------------------

template <class Interface>
bool TextViewerFrame<Interface>::previewsKeys(const QWidget* focus) const {
    // Controls that type text see their keys first; read-only boxes do not.
    if (const auto* box = qobject_cast<const QLineEdit*>(focus))
        return box->isReadOnly();
    return !focus || !TakesTypedText(focus);
}

// The window sees a key once, at the control it is for, before the control.
template <class Interface>
bool TextViewerFrame<Interface>::previewKey(QObject* watched, QKeyEvent* event) {
    if (!PreviewsKeyAt(this, watched))
        return false;
    QWidget* focus = QApplication::focusWidget();
    const int key = VirtualKey(event->key());
    if (key == vk::Esc && m_escapeCloses) {
        CXL->click();
        return true;
    }
    if (!previewsKeys(focus) || key == 0)
        return false;
    return Form_KeyDown(key, ShiftMask(static_cast<int>(event->modifiers())));
}

// --- Buttons ----------------------------------------------------------------------

template <class Interface> void TextViewerFrame<Interface>::Command3_Click() {
    parkFocus();
    if (m_switchGuard.take())
        TateYoko();
}

template <class Interface> void TextViewerFrame<Interface>::BTdown_Click() {
    parkFocus();
    KeyDownAll(vk::Down, BtShift);
}

template <class Interface> void TextViewerFrame<Interface>::BTup_Click() {
    parkFocus();
    KeyDownAll(vk::Up, BtShift);
}

template <class Interface> void TextViewerFrame<Interface>::Okuri_Click() {
    parkFocus();
}

template <class Interface> void TextViewerFrame<Interface>::Pin_Click() {
    // The pin's picture follows its state by itself.
    parkFocus();
}

// The bookmark dialog opens just below the button: at the button's left and
// the header's top plus the button's height.
template <class Interface> QPointF TextViewerFrame<Interface>::bookmarkDialogPosition() const {
    const QPoint left = BMark->mapToGlobal(QPoint(0, 0));
    const QPoint top = Pic1->mapToGlobal(QPoint(0, 0));
    return QPointF(PixelsToTwips(left.x()), PixelsToTwips(top.y() + BMark->height()));
}

template <class Interface> void TextViewerFrame<Interface>::BMark_Click() {
    parkFocus();
    ShowBookmarkDialog(this, bookmarkDialogPosition());
    parkFocus();
}

template <class Interface> void TextViewerFrame<Interface>::OpenSettings() {
    ShowSettingsDialog(this);
}

// --- The window -------------------------------------------------------------------

template <class Interface>
void TextViewerFrame<Interface>::watchSurface(QWidget* frame, bool showsPaging, bool tips,
                                              bool tipsOnClick) {
    frame->setMouseTracking(true);
    frame->installEventFilter(this);
    if (showsPaging)
        m_pagingSurfaces.append(frame);
    if (tips)
        m_tipSurfaces.append(frame);
    if (tipsOnClick)
        m_tipClickSurfaces.append(frame);
}

template <class Interface> void TextViewerFrame<Interface>::mouseMoveEvent(QMouseEvent* event) {
    UD->show();
    WidgetWindow<QWidget, Interface>::mouseMoveEvent(event);
}

template <class Interface>
bool TextViewerFrame<Interface>::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (watched == this)
            InstallKeyPreview(this);
        break;
    case QEvent::KeyPress:
        if (previewKey(watched, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == BTup || watched == BTdown)
            BtShift = ShiftMask(static_cast<int>(mouse->modifiers()));
        if (m_tipClickSurfaces.contains(watched))
            SetTips(this);
        break;
    }
    case QEvent::MouseMove: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || (!m_pagingSurfaces.contains(w) && !m_tipSurfaces.contains(w)))
            break;
        if (m_pagingSurfaces.contains(w))
            UD->show();
        if (m_tipSurfaces.contains(w))
            SetTips(this);
        // Movement over a frame is the frame's, not the window's.
        return true;
    }
    default:
        break;
    }
    return WidgetWindow<QWidget, Interface>::eventFilter(watched, event);
}

template <class Interface> bool TextViewerFrame<Interface>::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        activated();
        break;
    case QEvent::WindowDeactivate:
        deactivated();
        break;
    default:
        break;
    }
    return WidgetWindow<QWidget, Interface>::event(event);
}

template <class Interface> void TextViewerFrame<Interface>::activated() {
    // What the settings dialog left for the next activation.
    if (this->TateModFlag == 1) {
        this->TateInit();
        this->Hyouji();
        this->TateModFlag = 0;
    }
    if (this->Gcm1ModFlag == 1) {
        this->Gcm1Change();
        this->Gcm1ModFlag = 0;
    }
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        FitScreen(this, this->proportionalLayout()->DpiRatio(), [this] { this->ResizeEnd(); });
    }
}

template <class Interface> void TextViewerFrame<Interface>::closeEvent(QCloseEvent* event) {
    const bool quitting = Store().QuitFlag == 1;
    if (!ViewerMayClose(event, isPinned()))
        return;
    // A memo still being edited is stored before the window goes.
    this->commitPendingEdits();
    closeOwnedWindows(quitting);
    this->hide();
    ShowParent(this->ParentForm);
    this->unloadWindow();
    event->accept();
}

template class TextViewerFrame<WritingsViewerWindow>;
template class TextViewerFrame<PagedViewerWindow>;
template class TextViewerFrame<SutraViewerWindow>;

} // namespace tavelor

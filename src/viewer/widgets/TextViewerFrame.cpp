/*
 * Gives the text viewers their common window: HTML panes, paging box, search bar with scope tabs,
 * memo editor and two layouts, horizontal for Muki1 0 and vertical for 1. setUpFrame makes and
 * wires the controls; from then on input arrives through the event filter and PaneEvents and ends
 * in a step, a search or a change of layout. A change sets the position or Muki1 first, lets
 * arrange place the controls where the layout is concerned, and then has Hyouji build the page.
 * The child controls outlive this part of the window, so the destructor cuts their ties to it.
 */
#include "viewer/widgets/TextViewerFrame.h"

#include "button/widgets/ButtonFactories.h"
#include "button/widgets/nqButtons_H.h"
#include "help/Help.h"
#include "main/widgets/MainDialogs.h"
#include "platform/NumberText.h"
#include "platform/Units.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/KeyPreview.h"
#include "platform/widgets/QtColors.h"
#include "platform/widgets/Screen.h"
#include "store/Store.h"
#include "text/LayoutRules.h"
#include "text/Openers.h"
#include "text/SearchBarText.h"
#include "text/widgets/SearchBox.h"
#include "viewer/PageHtml.h"
#include "viewer/Paging.h"
#include "viewer/ViewerKeys.h"
#include "viewer/widgets/ArrangementWidgets.h"
#include "viewer/widgets/MemoEditor.h"
#include "viewer/widgets/VerticalTab.h"
#include "viewer/widgets/ViewerClose.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <type_traits>

namespace tavelor {

namespace {

// Returns the widget in its own type, so that creating and naming it fit in one expression. The
// names are used later: currentBoxes reports a control's container by its object name.
template <class W> W* Named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// Takes no focus when clicked, so the focus stays where it was until a click handler parks it.
QPushButton* FrameButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = Named(new QPushButton(caption, parent), name);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The code a typed key has for the page boxes' filter: 8 Backspace, 13
// Enter, 3 Ctrl+C, 22 Ctrl+V, else the character typed; 0 for keys that
// type nothing (arrows, Delete...).
int KeyAscii(const QKeyEvent* e) {
    if (IsEnter(e->key()))
        return 13;
    if (e->key() == Qt::Key_Backspace)
        return 8;
    if (e->modifiers() & Qt::ControlModifier) {
        // Ctrl with a letter gives the letter's place in the alphabet: V lies 21 after A, so
        // Ctrl+V gives 22. Enter and Backspace are tested earlier, so Ctrl does not change their
        // codes.
        if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
            return e->key() - Qt::Key_A + 1;
        return 0;
    }
    const QString text = e->text();
    return text.isEmpty() || !text[0].isPrint() ? 0 : text[0].unicode();
}

} // namespace

// The order of creation matters. The Esc action keeps a copy of the pointer CXL, so CXL must exist
// before setUpPaneEvents runs, and the panes must exist before they are attached there. The
// connections name the window as their context object, which lets the destructor cut them with one
// call for each child.
template <class Interface> void TextViewerFrame<Interface>::setUpFrame(WordFold fold) {
    QWidget* w = this;
    // Without tracking, mouseMoveEvent would come only while a button is held, and plain movement
    // would not bring up the paging box.
    w->setMouseTracking(true);
    QFont font(html::DesignFace);
    font.setPointSizeF(kViewerPoints);
    w->setFont(font);

    Pic1 = Named(new QFrame(w), QStringLiteral("Pic1"));
    Pic1->setFocusPolicy(Qt::ClickFocus);

    Pin = MakePin(w);
    BMark = MakeBMark(w);
    QObject::connect(Pin, &nqButtons_H::Click, w, [this] { Pin_Click(); });
    QObject::connect(BMark, &nqButtons_H::Click, w, [this] { BMark_Click(); });

    CXL = FrameButton(viewer_text::Close, QStringLiteral("CXL"), w);
    // click() works on a hidden button too, so Esc can still press it.
    CXL->hide();
    QObject::connect(CXL, &QPushButton::clicked, w, [w] { w->close(); });

    Command3 = FrameButton(viewer_text::TateYoko, QStringLiteral("Command3"), w);
    QObject::connect(Command3, &QPushButton::clicked, w, [this] { Command3_Click(); });

    UD = Named(new QFrame(w), QStringLiteral("UD"));
    BTup = FrameButton(viewer_text::PageUp, QStringLiteral("BTup"), UD);
    BTdown = FrameButton(viewer_text::PageDown, QStringLiteral("BTdown"), UD);
    Okuri = Named(new QCheckBox(UD), QStringLiteral("Okuri"));
    Okuri->setFocusPolicy(Qt::NoFocus);
    QObject::connect(BTup, &QPushButton::clicked, w, [this] { BTup_Click(); });
    QObject::connect(BTdown, &QPushButton::clicked, w, [this] { BTdown_Click(); });
    QObject::connect(Okuri, &QCheckBox::clicked, w, [this] { Okuri_Click(); });
    // The clicked signal carries no modifiers. The filter notes them in BtShift at the mouse
    // press, before the click handler reads them.
    BTup->installEventFilter(this);
    BTdown->installEventFilter(this);

    m_panes = new ViewerPanes(m_profile, w);
    setUpPaneEvents();
    for (int i = 1; i <= m_profile.paneCount; ++i) {
        HtmlPane* pane = m_panes->Web(i);
        pane->addScript(QStringLiteral("tavelor-words"), WordWidenScript(fold));
        QObject::connect(pane, &HtmlPane::linkClicked, w,
                         [this](const QUrl& url) { linkActivated(LinkTarget(url)); });
    }
    createSearchControls();

    // The panes zoom with the window's width; they keep the zoom when a new
    // document loads.
    this->proportionalLayout()->bindSkipFlag(&ResizeSkip);
    this->proportionalLayout()->setAfterScale([this](double, double g) {
        m_panes->setZoom(PaneZoomFactor(PaneZoomPercent(g, GetDpi())));
    });
    // The window filters its own events as well: its Show event, which installs the key preview,
    // is caught in eventFilter.
    w->installEventFilter(this);
}

// The search bar, the refine controls and the scope tabs, in their designed
// look; the viewer places them.
template <class Interface> void TextViewerFrame<Interface>::createSearchControls() {
    QWidget* w = this;
    SearchBox::Options box;
    box.selectAllAfterFocus = true;
    box.dropCtrlEnter = true;
    Combo = Named(new QComboBox(w), QStringLiteral("Combo"));
    Combo->setFocusPolicy(Qt::NoFocus);
    Combo1 = Named(new SearchBox(box, w), QStringLiteral("Combo1"));
    Combo1->setHistoryBox(Combo);
    Command12 = FrameButton(search_bar_text::History, QStringLiteral("Command12"), w);
    Command1 = FrameButton(Command1Caption(SearchOp::And), QStringLiteral("Command1"), w);
    SetFontPoints(Command1, kViewerSmallPoints);
    // Tab reaches the button but a click does not move the focus to it; eventFilter handles Enter
    // while it has the focus.
    if (m_profile.searchButtonTakesFocus)
        Command1->setFocusPolicy(Qt::TabFocus);
    Label3 = FrameButton(viewer_text::Counter, QStringLiteral("Label3"), w);
    Limit = Named(new QCheckBox(w), QStringLiteral("Limit"));
    Limit->setFocusPolicy(Qt::NoFocus);
    Command14 = FrameButton(search_bar_text::Refine, QStringLiteral("Command14"), w);
    Command15 = FrameButton(search_bar_text::Undo, QStringLiteral("Command15"), w);
    RefineLevel = Named(new QLineEdit(w), QStringLiteral("RefineLevel"));
    RefineLevel->setReadOnly(true);
    RefineLevel->setFocusPolicy(Qt::NoFocus);
    RefineLevel->setAlignment(Qt::AlignCenter);
    SetFontPoints(RefineLevel, kViewerSmallPoints);

    m_scopes = new QButtonGroup(w);
    const int tabs = static_cast<int>(m_profile.tabs.size());
    for (int i = 0; i < tabs; ++i) {
        const ScopeTab& t = m_profile.tabs[static_cast<size_t>(i)];
        auto* tab = Named(new VerticalTab(w), QStringLiteral("TagT_%1").arg(i));
        tab->setText(QString::fromUtf16(t.text));
        tab->setColor(t.tabColor);
        SetFontPoints(tab, kTabLabelPoints);
        TagT.push_back(tab);
        auto* option = Named(new QRadioButton(w), QStringLiteral("TagB_%1").arg(i));
        option->setFocusPolicy(Qt::NoFocus);
        if (t.buttonColor != kButtonFace) {
            option->setAutoFillBackground(true);
            SetControlColor(option, QPalette::Window, t.buttonColor);
        }
        // The tab keeps its text clear of the button lying on it.
        tab->setButton(option);
        // The id equals the index into TagB and TagT, so idClicked hands the scope's number
        // straight to TagB_Click.
        m_scopes->addButton(option, i);
        TagB.push_back(option);
        // A click on a tab chooses its scope, which searches when it changes.
        QObject::connect(tab, &VerticalTab::clicked, w, [this, i] {
            // click() is used and not setChecked, because only a click makes the group emit
            // idClicked. A scope already chosen is left alone, so it is not searched again, and a
            // tab whose button is hidden does nothing.
            QRadioButton* b = TagB[static_cast<size_t>(i)];
            if (!b->isChecked() && !b->isHidden())
                b->click();
        });
        parkOnPress(tab);
        option->installEventFilter(this);
    }
    // setChecked emits no clicked signal, so the first scope is chosen without TagB_Click running.
    if (!TagB.empty())
        TagB.front()->setChecked(true);

    QObject::connect(Command1, &QPushButton::clicked, w, [this] { Command1_Click(); });
    QObject::connect(Command12, &QPushButton::clicked, w, [this] { Command12_Click(); });
    QObject::connect(Command14, &QPushButton::clicked, w, [this] { Command14_Click(); });
    QObject::connect(Command15, &QPushButton::clicked, w, [this] { Command15_Click(); });
    QObject::connect(Label3, &QPushButton::clicked, w, [this] { Label3_Click(); });
    QObject::connect(Limit, &QCheckBox::clicked, w, [this] { Limit_Click(); });
    QObject::connect(m_scopes, &QButtonGroup::idClicked, w, [this](int i) { TagB_Click(i); });
    QObject::connect(Combo1, &QLineEdit::textChanged, w, [this] { FitQueryBox(); });
    QObject::connect(Combo1, &SearchBox::enterPressed, w, [this] {
        // Enter does nothing while a search is running; otherwise the focus leaves the box before
        // the search starts.
        if (!m_search.busy()) {
            parkFocus();
            m_search.Kensaku(0);
        }
    });
    QObject::connect(Combo1, &SearchBox::focusGained, w, [this] {
        // 0 is no pane: the selections of all panes are cleared and none is active while the user
        // types in the box.
        DocMouseDown(0);
        FitQueryBox();
    });
    QObject::connect(Combo1, &SearchBox::focusLost, w, [this] { boxLostFocus(); });
    Command1->installEventFilter(this);
    parkOnPress(RefineLevel);
}

// QWidget deletes the children in its own destructor, when the members of this class are already
// gone, so a late signal or filtered event would run on destroyed members. The panes' handlers and
// the memo editor's callbacks go first, then the filter and the connections of each child. Expects
// setUpFrame to have run, which makes m_events.
template <class Interface> TextViewerFrame<Interface>::~TextViewerFrame() {
    // The controls go after this part of the window: nothing of theirs may
    // reach it any more.
    m_events->detach();
    if (m_memoEditor)
        m_memoEditor->detach();
    for (QObject* c : this->template findChildren<QObject*>()) {
        c->removeEventFilter(this);
        QObject::disconnect(c, nullptr, this, nullptr);
    }
    this->removeEventFilter(this);
}

template <class Interface> bool TextViewerFrame<Interface>::isPinned() const {
    return Pin && Pin->Value();
}

// Pic1 holds the focus when no control should have it: a plain frame takes no typed text, so keys
// can go to the viewer's key map. Taking the focus from an open memo editor also makes that editor
// store its memo.
template <class Interface> void TextViewerFrame<Interface>::parkFocus() {
    if (Pic1)
        Pic1->setFocus(Qt::OtherFocusReason);
}

// --- Pane events ------------------------------------------------------------------

template <class Interface> void TextViewerFrame<Interface>::FocusAway() {
    DocMouseDown(0);
}

template <class Interface> void TextViewerFrame<Interface>::setUpPaneEvents() {
    PaneEvents::Actions a;
    a.keyMap = [this](int key, int shift) { return KeyDownAll(key, shift); };
    a.passOn = [this](int key, int shift) { return Form_KeyDown(key, shift); };
    a.focusSearch = [this] { focusSearchBox(); };
    // The flag is passed by reference, so the opener may still set it after this point.
    a.escape = PaneEvents::pressWhen(m_escapeCloses, CXL);
    a.mouseDown = [this](int n) {
        // In the horizontal layout a press in the lower pane hides the
        // paging box.
        if (this->Muki1 == 0 && n == 2)
            UD->hide();
    };
    a.doubleClick = [this](int n, QMouseEvent* mouse) {
        // Without Ctrl, or on a pane without a memo, the double click goes back to PaneEvents,
        // which then handles it as a press.
        if (!(mouse->modifiers() & Qt::ControlModifier) || !isMemoPane(n))
            return false;
        DocMouseDown(0);
        // MemoEdit takes only a pane number, so the screen position of the click is left here
        // first; the editor places its caret by it.
        m_memoClickAt = mouse->globalPosition().toPoint();
        MemoEdit(n);
        return true;
    };
    a.focusIn = [this](int n) {
        if (n == m_profile.pagingPane)
            UD->show();
    };
    m_events = std::make_unique<PaneEvents>(this, ActivePane, a);
    for (int i = 1; i <= m_profile.paneCount; ++i)
        m_events->attach(i, m_panes->Web(i));
}

template <class Interface> void TextViewerFrame<Interface>::clearSelection(int i) {
    m_events->clearSelection(i);
}

template <class Interface> void TextViewerFrame<Interface>::DocMouseDown(int n) {
    m_events->SetActivePane(n);
    // SetActivePane does not run the mouseDown action, so the rule for the lower pane stands here
    // again for calls from the window's own code.
    if (this->Muki1 == 0 && n == 2)
        UD->hide();
}

template <class Interface> void TextViewerFrame<Interface>::DocMouseOver(int n) {
    m_events->DocMouseOver(n);
}

template <class Interface> QString TextViewerFrame<Interface>::GetSelection() {
    return m_events->GetSelection(m_profile.trimSelection);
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
    // The table is read now because memos is moved into the editor further down. After a stored
    // change the callback offers table and row to the other open viewers, and memoStored decides
    // in each whether its page is concerned.
    host.changed = [this, table = memos.table()](int row) {
        if (Store().QuitFlag == 1)
            return; // the windows are closing
        // A viewer told may run events that close others: each one is
        // looked at only while it is still open.
        for (AppWindow* w : WindowRegistry::instance().windows()) {
            if (w == this || !WindowRegistry::instance().contains(w))
                continue;
            if (auto* viewer = dynamic_cast<TextViewerWindow*>(w))
                viewer->memoStored(table, row);
        }
    };
    host.selectAllLimit = m_profile.memoSelectAllLimit;
    m_memoEditor = new MemoEditor(std::move(memos), std::move(host), this);
    return m_memoEditor;
}

// Gathers the state of the search, the window and the caller's page units in one value.
// takePagedViewState writes back only the position, PageBack and the page units; the search's part
// and Muki1 are not returned.
template <class Interface>
PagedViewState TextViewerFrame<Interface>::pagedViewState(int pageUnits) const {
    PagedViewState s;
    static_cast<PageSearchState&>(s) = m_search.pageState();
    // The type of Mpos differs between the viewers. Where it is no int, this line is left out at
    // compile time and s.Mpos keeps its initial value.
    if constexpr (std::is_same_v<decltype(Interface::Mpos), int>)
        s.Mpos = this->Mpos;
    s.Lpos = this->Lpos;
    s.Muki1 = this->Muki1;
    s.PageBack = PageBack;
    s.PageUnits = pageUnits;
    return s;
}

template <class Interface>
void TextViewerFrame<Interface>::takePagedViewState(const PagedViewState& s, int& pageUnits) {
    if constexpr (std::is_same_v<decltype(Interface::Mpos), int>)
        this->Mpos = s.Mpos;
    this->Lpos = s.Lpos;
    PageBack = s.PageBack;
    pageUnits = s.PageUnits;
}

// ArrowKey works on a local state, so a key it declines changes nothing in the viewer. When it
// returns true, the position, the page units and PageBack are all taken over before Hyouji, which
// must find them complete.
template <class Interface>
void TextViewerFrame<Interface>::arrowStep(const UnitWalker& walker, const UnitPos& from,
                                           int& pageUnits, int key, int shift) {
    ArrowState s{from, this->Muki1 == 1, pageUnits, PageBack};
    if (!ArrowKey(s, walker, key, shift, Okuri->isChecked()))
        return;
    setPosition(s.pos);
    pageUnits = s.PageUnits;
    PageBack = s.PageBack;
    this->Hyouji();
}

template <class Interface> UnitPos TextViewerFrame<Interface>::position() const {
    if constexpr (std::is_same_v<decltype(Interface::Mpos), int>)
        return {this->Mpos, this->Lpos};
    else
        return {0, this->Lpos};
}

template <class Interface> void TextViewerFrame<Interface>::setPosition(const UnitPos& pos) {
    if constexpr (std::is_same_v<decltype(Interface::Mpos), int>)
        this->Mpos = pos.Mpos;
    this->Lpos = pos.Lpos;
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
    // With no focused control nobody is typing, so the window may look at the key.
    if (!focus)
        return true;
    // These boxes handle their own keys, in SearchBox and in pageBoxEvent; the key map must not
    // take characters typed there.
    if (focus == Combo1 || m_pageBoxes.count(focus) != 0)
        return false;
    // The focus may lie in the editor itself or in a widget inside it; both count as typing a
    // memo.
    if (m_memoEditor && (focus == m_memoEditor || m_memoEditor->isAncestorOf(focus)))
        return false;
    // Other controls that type text see their keys first; read-only boxes do not.
    if (const auto* box = qobject_cast<const QLineEdit*>(focus))
        return box->isReadOnly();
    return !TakesTypedText(focus);
}

// The window sees a key once, at the control it is for, before the control.
template <class Interface>
bool TextViewerFrame<Interface>::previewKey(QObject* watched, QKeyEvent* event) {
    if (!PreviewsKeyAt(this, watched))
        return false;
    QWidget* focus = QApplication::focusWidget();
    const int key = VirtualKey(event->key());
    // Esc is tested before the focus, so it presses the close button even from the search box or
    // the memo editor. While it is not the cancel key it goes on like other keys. Key 0 has no
    // virtual code and stays with the control.
    if (key == vk::Esc && m_escapeCloses) {
        CXL->click();
        return true;
    }
    if (!previewsKeys(focus) || key == 0)
        return false;
    return Form_KeyDown(key, ShiftMask(static_cast<int>(event->modifiers())));
}

// Looks the key up in the viewer's key map and tells whether it was used. While Mpos is 0 it only
// hides the tip. The actions common to the viewers are carried out here, the others go to
// viewerKey, whose answer is passed on. The paging buttons come this way too, as arrow keys.
template <class Interface> bool TextViewerFrame<Interface>::KeyDownAll(int key, int shift) {
    TipOff(this);
    if (position().Mpos == 0)
        return false;
    const ViewerKeyAction action = KeyMapAction(m_profile.keys, key, shift, this->Muki1 == 1);
    switch (action) {
    case ViewerKeyAction::None:
        return false;
    case ViewerKeyAction::Settings:
        OpenSettings();
        break;
    case ViewerKeyAction::SwitchLayout:
        Command3_Click();
        break;
    case ViewerKeyAction::ToggleLimit:
        // A click, and not a change of state, so that the box turns over and Limit_Click runs as
        // it does for the mouse.
        Limit->click();
        break;
    case ViewerKeyAction::FocusSearch:
        focusSearchBox();
        break;
    case ViewerKeyAction::NextHit:
        SrnNext();
        break;
    case ViewerKeyAction::PreviousHit:
        SrnBack();
        break;
    default:
        return viewerKey(action, key, shift);
    }
    return true;
}

// Turns the caller's switch between 0 and 1 (1 - 0 = 1, 1 - 1 = 0), but only in the vertical
// layout with Gcm1 on. The value changes before TateInit, so the new arrangement can depend on it.
// The focus is parked in either case.
template <class Interface> void TextViewerFrame<Interface>::switchPanePair(int& kirikae) {
    if (OptionOn(Store().Gcm1) && this->Muki1 == 1) {
        kirikae = 1 - kirikae;
        TateInit();
        this->Hyouji();
    }
    parkFocus();
}

template <class Interface> void TextViewerFrame<Interface>::ComboMenu(QWidget* h) {
    if (h == Combo1)
        Combo1->setFocus(Qt::OtherFocusReason);
}

template <class Interface> void TextViewerFrame<Interface>::focusSearchBox() {
    Combo1->setFocus(Qt::ShortcutFocusReason);
    Combo1->selectAll();
}

// --- The page boxes ---------------------------------------------------------------

template <class Interface>
bool TextViewerFrame<Interface>::pageBoxEvent(int index, QLineEdit* box, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // Done at the release because the press sets the caret in the box, which would drop a
        // selection made earlier.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            DocMouseDown(0);
            box->selectAll();
        }
        return false;
    case QEvent::KeyPress: {
        const int ascii = KeyAscii(static_cast<QKeyEvent*>(event));
        // Enter is consumed even while a search runs; it then goes no further and has no effect.
        if (ascii == 13) {
            if (!m_search.busy())
                pageBoxEnter(index, box->text());
            return true;
        }
        // True drops the key. Arrows, Delete and Esc have code 0 and pass; the digit 7 has code 55
        // and is dropped unless PageBoxKeepsKey accepts it.
        return ascii != 0 && !PageBoxKeepsKey(ascii, m_profile.pageBoxKeeps);
    }
    default:
        return false;
    }
}

// --- Buttons ----------------------------------------------------------------------

template <class Interface> void TextViewerFrame<Interface>::Command3_Click() {
    parkFocus();
    // The guard is asked only in viewers that use one; when take() returns false, the click has
    // parked the focus and does nothing more.
    if (!m_profile.guardsLayoutSwitch || m_switchGuard.take())
        TateYoko();
}

template <class Interface> void TextViewerFrame<Interface>::Command8_Click() {
    parkFocus();
    // GetSelection clears the selections while reading them, so the text cannot be read a second
    // time. With nothing selected the viewer supplies the word.
    QString word = GetSelection();
    if (word.isEmpty())
        word = dictionaryWord();
    OpenDic(word, this->ParentForm);
}

template <class Interface> void TextViewerFrame<Interface>::BTdown_Click() {
    parkFocus();
    // The button acts as the Down key, with the modifiers noted at the mouse press.
    KeyDownAll(vk::Down, BtShift);
}

template <class Interface> void TextViewerFrame<Interface>::BTup_Click() {
    parkFocus();
    KeyDownAll(vk::Up, BtShift);
}

// The state of the box is read at the next arrow step, so a click needs no redisplay.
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
    // Both corners are in screen pixels and are converted after the addition: a header top at 100
    // and a button 24 high give 124 pixels, then twips.
    const QPoint left = BMark->mapToGlobal(QPoint(0, 0));
    const QPoint top = Pic1->mapToGlobal(QPoint(0, 0));
    return QPointF(PixelsToTwips(left.x()), PixelsToTwips(top.y() + BMark->height()));
}

template <class Interface> void TextViewerFrame<Interface>::BMark_Click() {
    parkFocus();
    ShowBookmarkDialog(this, bookmarkDialogPosition());
    // Parked once more, in case the dialog moved the focus.
    parkFocus();
}

template <class Interface> void TextViewerFrame<Interface>::OpenSettings() {
    ShowSettingsDialog(this);
}

// --- Layouts ----------------------------------------------------------------------

template <class Interface> LayoutBoxes TextViewerFrame<Interface>::currentBoxes() const {
    // Describes where the arranged controls are now, in twips, as the starting point for the next
    // arrangement.
    LayoutBoxes boxes;
    for (const auto& [name, c] : m_arranged) {
        const QRect g = c->geometry();
        Box& b = boxes[name];
        b.left = PixelsToTwips(g.x());
        b.top = PixelsToTwips(g.y());
        b.width = PixelsToTwips(g.width());
        b.height = PixelsToTwips(g.height());
        // isHidden speaks of the control itself; isVisible would also be false for a control that
        // is merely inside a window not yet shown.
        b.visible = !c->isHidden();
        // The positions are relative to the parent, so the container belongs to them; an empty
        // name stands for the window.
        b.container = c->parentWidget() == this ? QString() : c->parentWidget()->objectName();
        if (auto* button = qobject_cast<QAbstractButton*>(c))
            b.caption = button->text();
    }
    return boxes;
}

// Puts the window into the given layout. Muki1 is set first, so that layoutState can already see
// the new value, and the current boxes are read before ApplyArrangement moves the controls. The
// panes get new skeletons, but the page is not built here: callers that need it run Hyouji
// afterwards. PageBack starts again from 0.
template <class Interface> void TextViewerFrame<Interface>::arrange(bool vertical) {
    this->Muki1 = vertical ? 1 : 0;
    ViewerLayoutState state = layoutState();
    state.vertical = vertical;
    const Arrangement a = m_profile.arrangements->arrange(currentBoxes(), state);
    // A change of the window's height is the window's own: it does not
    // rescale the controls.
    if (TwipsToPx(a.clientHeight) != this->height())
        ResizeSkip = 1;
    ApplyArrangement(a, m_arranged, this);
    layoutApplied(a);
    // Retakes the layout's snapshot from the new places, so it must come after the controls have
    // been moved.
    this->proportionalLayout()->ClipControl();
    m_panes->writeSkeletons(vertical ? VerticalSkeletons(m_profile, a.pane1ScrollBarsOff)
                                     : HorizontalSkeletons(m_profile));
    m_layoutMuki = this->Muki1;
    PageBack = 0;
}

template <class Interface> void TextViewerFrame<Interface>::YokoInit() {
    arrange(false);
}

template <class Interface> void TextViewerFrame<Interface>::TateInit() {
    arrange(true);
}

// m_layoutMuki is the layout last arranged, Muki1 the one wanted. Where Muki1 was set without
// arranging, the two differ and the layout is made up for here.
template <class Interface> void TextViewerFrame<Interface>::ensureLayout() {
    if (m_layoutMuki != this->Muki1)
        arrange(this->Muki1 == 1);
}

// Arranges again in the same direction, because the option can change the places without changing
// Muki1, and then builds the page anew.
template <class Interface> void TextViewerFrame<Interface>::Gcm1Change() {
    arrange(this->Muki1 == 1);
    this->Hyouji();
}

// Holds the painting of the window and its panes while a page is built. A flag is kept and no
// count: a second call does nothing, and the first endRefresh releases everything. A caller that
// may run inside another refresh must therefore remember whether the hold is its own, as
// memoStored does.
template <class Interface> void TextViewerFrame<Interface>::beginRefresh() {
    if (m_refreshing)
        return;
    m_refreshing = true;
    m_refreshPaint.hold(this);
    m_panes->hold();
}

template <class Interface> void TextViewerFrame<Interface>::endRefresh() {
    if (!m_refreshing)
        return;
    m_refreshing = false;
    // Released in the reverse order of the hold, the panes before the window.
    m_panes->release();
    m_refreshPaint.release();
}

template <class Interface>
void TextViewerFrame<Interface>::memoStored(TableId table, int row) {
    // Only a page that shows the stored memo, of the same table and row, is built again. A viewer
    // whose own editor is open is left alone, so the text being typed there is not disturbed.
    if (!m_memoEditor || m_memoEditor->isEditing() || m_memoEditor->memos().table() != table ||
        m_memoEditor->shownRow() != row)
        return;
    // Inside a refresh of its own (the memo came in while it waited on a
    // pane) the page is built again in that refresh, which ends the hold.
    const bool holds = !m_refreshing;
    // Building the page can run events that close this window. ref is tested before the hold is
    // ended, so that a window already gone is not touched.
    const WindowRef ref(this);
    if (holds)
        beginRefresh();
    this->Hyouji();
    if (ref && holds)
        endRefresh();
}

template <class Interface> void TextViewerFrame<Interface>::TateYoko() {
    // Turns the layout round: Muki1 0 asks for the vertical one, 1 for the horizontal one. The fit
    // to the screen comes last because arrange can change the window's height.
    arrange(this->Muki1 == 0);
    this->Hyouji();
    FitScreen2(this, this->proportionalLayout()->DpiRatio(), [this] { this->ResizeEnd(); });
}

// --- The window -------------------------------------------------------------------

template <class Interface> void TextViewerFrame<Interface>::mouseMoveEvent(QMouseEvent* event) {
    UD->show();
    WidgetWindow<QWidget, Interface>::mouseMoveEvent(event);
}

template <class Interface>
bool TextViewerFrame<Interface>::eventFilter(QObject* watched, QEvent* event) {
    // The page boxes look at their events first, and what they let through goes on to the common
    // handling below. So Esc in a page box, which has code 0 there, still reaches previewKey.
    if (const auto it = m_pageBoxes.find(qobject_cast<QWidget*>(watched));
        it != m_pageBoxes.end()) {
        if (pageBoxEvent(it->second, static_cast<QLineEdit*>(watched), event))
            return true;
    }
    switch (event->type()) {
    case QEvent::Show:
        // Show events of filtered children pass here too; only the window's own installs the
        // preview.
        if (watched == this)
            InstallKeyPreview(this);
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (previewKey(watched, key))
            return true;
        // Enter on 検索 searches; Ctrl+V there pastes nothing.
        if (watched == Command1 && m_profile.searchButtonTakesFocus) {
            // Reached only when previewKey has left the key. Enter is consumed during a search as
            // well, and starts no second one.
            if (IsEnter(key->key())) {
                if (!m_search.busy())
                    m_search.Kensaku(0);
                return true;
            }
            if (key->key() == Qt::Key_V && (key->modifiers() & Qt::ControlModifier))
                return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (m_readOnlyBoxes.contains(watched))
            FocusAway();
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == BTup || watched == BTdown)
            BtShift = ShiftMask(static_cast<int>(mouse->modifiers()));
        // The clicked signal tells neither the mouse button nor the modifiers, so the search gets
        // them here, ahead of Command1_Click.
        if (watched == Command1)
            m_search.Command1_MouseDown(mouse->button() == Qt::LeftButton,
                                        ShiftMask(static_cast<int>(mouse->modifiers())));
        if (m_tipClickSurfaces.contains(watched))
            SetTips(this);
        if (m_parkOnPress.contains(watched)) {
            parkFocus();
            // A read-only box takes no focus of its own.
            if (watched == RefineLevel)
                return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == Command1)
            m_search.Command1_MouseUp(mouse->button() == Qt::RightButton);
        // The button emits its click while it handles this release, after the filter has run. The
        // queued call parks the focus once that is over.
        if (TagB.end() != std::find(TagB.begin(), TagB.end(), watched))
            QMetaObject::invokeMethod(
                this, [this] { parkFocus(); }, Qt::QueuedConnection);
        break;
    }
    case QEvent::MouseMove: {
        auto* w = qobject_cast<QWidget*>(watched);
        // Movement over other filtered objects, such as the paging buttons, is left to the base
        // class.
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
    // The hooks run first, and the event goes on to the base class in every case.
    if (event->type() == QEvent::WindowActivate)
        activated();
    else if (event->type() == QEvent::WindowDeactivate)
        deactivated();
    return WidgetWindow<QWidget, Interface>::event(event);
}

// Each flag is cleared once its work is done, so that the next activation does not repeat it. The
// TateModFlag work comes before the Gcm1 change, which arranges by the Muki1 left by TateInit.
template <class Interface> void TextViewerFrame<Interface>::activated() {
    // What the settings dialog left for the next activation.
    if (this->TateModFlag == 1) {
        TateInit();
        this->Hyouji();
        this->TateModFlag = 0;
    }
    if (this->Gcm1ModFlag == 1) {
        Gcm1Change();
        this->Gcm1ModFlag = 0;
    }
    if (!m_activatedOnce) {
        // Set before the fitting, so that an activation during FitScreen does not start it again.
        m_activatedOnce = true;
        FitScreen(this, this->proportionalLayout()->DpiRatio(), [this] { this->ResizeEnd(); });
    }
}

// When ViewerMayClose refuses, the function returns before any step of the closing. Otherwise the
// memo is stored while the viewer is still complete, which also tells the other viewers unless the
// program is quitting. The owned windows are closed and this one is hidden before the parent is
// shown, and unloadWindow comes after that.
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

// The frame of each viewer, with the members defined here; the search's are
// instantiated in TextViewerFrameSearch.cpp, the placing's in
// TextViewerFramePlaces.cpp.
template class TextViewerFrame<WritingsViewerWindow>;
// The member bodies are in .cpp files, so each window type needs its instantiation here; a frame
// for another type would not link without a line of its own.
template class TextViewerFrame<PagedViewerWindow>;
template class TextViewerFrame<SutraViewerWindow>;

} // namespace tavelor

#include "viewer/widgets/TextViewerFrame.h"

#include "button/widgets/ButtonFactories.h"
#include "button/widgets/nqButtons_H.h"
#include "help/Help.h"
#include "main/LayoutRules.h"
#include "main/widgets/MainDialogs.h"
#include "platform/NumberText.h"
#include "platform/Units.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/KeyPreview.h"
#include "platform/widgets/QtColors.h"
#include "platform/widgets/Screen.h"
#include "store/Store.h"
#include "text/Notices.h"
#include "text/Openers.h"
#include "text/widgets/SearchBox.h"
#include "viewer/PageHtml.h"
#include "viewer/Paging.h"
#include "viewer/ViewerKeys.h"
#include "viewer/WritingsPage.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <type_traits>

namespace tavelor {

namespace {

// The scope buttons on their tabs (twips).
constexpr int kOptionRight = 15;
constexpr int kOptionDown = 20;
constexpr QSize kOptionSize(190, 173);

template <class W> W* Named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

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
        if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
            return e->key() - Qt::Key_A + 1;
        return 0;
    }
    const QString text = e->text();
    return text.isEmpty() || !text[0].isPrint() ? 0 : text[0].unicode();
}

} // namespace

// What the search asks of the window.
template <class Interface> class TextViewerFrame<Interface>::FrameSearchHost : public SearchHost {
public:
    explicit FrameSearchHost(TextViewerFrame& frame)
        : m_frame(frame) {}
    QString boxText() const override { return m_frame.searchText(); }
    void setBoxText(const QString& text) override { m_frame.setSearchText(text); }
    void boxLostFocus() override { m_frame.boxLostFocus(); }
    UnitPos position() const override { return m_frame.position(); }
    void setPosition(const UnitPos& pos) override { m_frame.setPosition(pos); }
    void Hyouji() override { m_frame.Hyouji(); }
    void resultListPage(int page) override { m_frame.resultListPage(page); }
    void resultListRebuild() override { m_frame.resultListRebuild(); }
    void resultListHide() override { m_frame.resultListHide(); }
    void notFound() override {
        // The notice is shown over the page the refresh has come to.
        m_frame.endRefresh();
        NotFound(&m_frame);
    }
    void searching(bool on) override { m_frame.searching(on); }
    void searchControlsChanged() override { m_frame.searchControlsChanged(); }

private:
    TextViewerFrame& m_frame;
};

template <class Interface>
std::unique_ptr<SearchHost> TextViewerFrame<Interface>::makeSearchHost() {
    return std::make_unique<FrameSearchHost>(*this);
}

template <class Interface> void TextViewerFrame<Interface>::setUpFrame(WordFold fold) {
    QWidget* w = this;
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
    Command12 = FrameButton(viewer_text::History, QStringLiteral("Command12"), w);
    Command1 = FrameButton(Command1Caption(SearchOp::And), QStringLiteral("Command1"), w);
    SetFontPoints(Command1, kViewerSmallPoints);
    if (m_profile.searchButtonTakesFocus)
        Command1->setFocusPolicy(Qt::TabFocus);
    Label3 = FrameButton(viewer_text::Counter, QStringLiteral("Label3"), w);
    Limit = Named(new QCheckBox(w), QStringLiteral("Limit"));
    Limit->setFocusPolicy(Qt::NoFocus);
    Command14 = FrameButton(viewer_text::Refine, QStringLiteral("Command14"), w);
    Command15 = FrameButton(viewer_text::Undo, QStringLiteral("Command15"), w);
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
        SetFontPoints(tab, kViewerSmallPoints);
        TagT.push_back(tab);
        auto* option = Named(new QRadioButton(w), QStringLiteral("TagB_%1").arg(i));
        option->setFocusPolicy(Qt::NoFocus);
        if (t.buttonColor != kButtonFace) {
            option->setAutoFillBackground(true);
            SetControlColor(option, QPalette::Window, t.buttonColor);
        }
        // The tab keeps its text clear of the button lying on it.
        tab->setButton(option);
        m_scopes->addButton(option, i);
        TagB.push_back(option);
        // A click on a tab chooses its scope, which searches when it changes.
        QObject::connect(tab, &VerticalTab::clicked, w, [this, i] {
            QRadioButton* b = TagB[static_cast<size_t>(i)];
            if (!b->isChecked() && !b->isHidden())
                b->click();
        });
        parkOnPress(tab);
        option->installEventFilter(this);
    }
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
        if (!m_search.busy()) {
            parkFocus();
            m_search.Kensaku(0);
        }
    });
    QObject::connect(Combo1, &SearchBox::focusGained, w, [this] {
        DocMouseDown(0);
        FitQueryBox();
    });
    QObject::connect(Combo1, &SearchBox::focusLost, w, [this] { boxLostFocus(); });
    Command1->installEventFilter(this);
    parkOnPress(RefineLevel);
}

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

template <class Interface> void TextViewerFrame<Interface>::parkFocus() {
    if (Pic1)
        Pic1->setFocus(Qt::OtherFocusReason);
}

// --- Placing the controls ------------------------------------------------------------

template <class Interface>
void TextViewerFrame<Interface>::addContainer(const QString& name, QWidget* container) {
    m_containers[name] = container;
}

template <class Interface>
QWidget* TextViewerFrame<Interface>::container(const QString& name) const {
    if (name.isEmpty())
        return const_cast<TextViewerFrame*>(this);
    const auto it = m_containers.find(name);
    return it == m_containers.end() ? nullptr : it->second;
}

template <class Interface> QFrame* TextViewerFrame<Interface>::addFrame(const QString& name) {
    auto* f = new QFrame(this);
    f->setObjectName(name);
    addContainer(name, f);
    return f;
}

template <class Interface>
ViewerLayoutState TextViewerFrame<Interface>::LayoutLines(int lines1, int lines2) {
    ViewerLayoutState s;
    s.compact = OptionOn(Store().Gcm1);
    s.lines1 = lines1;
    s.lines2 = lines2;
    return s;
}

template <class Interface>
void TextViewerFrame<Interface>::placeContainers(QFrame* toolBar, QFrame* memoStrip,
                                                 const QString& placesFile) {
    m_places = LoadDesignedPlaces(placesFile).places;
    m_toolBar = toolBar;
    m_memoStrip = memoStrip;
    Pic4 = addFrame(QStringLiteral("Pic4"));
    addContainer(QStringLiteral("Pic1"), Pic1);
    addContainer(QStringLiteral("UD"), UD);
    for (QFrame* f : {toolBar, Pic1, Pic4, memoStrip}) {
        f->setAutoFillBackground(true);
        placeDesigned(f);
    }
}

template <class Interface>
QWidget* TextViewerFrame<Interface>::placeDesigned(QWidget* c, QAnyStringView name) {
    const QString n = name.toString();
    if (placeArranged(c, n))
        return c;
    c->setObjectName(n);
    for (const DesignedPlace& p : m_places) {
        if (n != p.name)
            continue;
        c->setParent(container(p.container));
        c->setGeometry(TwipsToPx(QRect(p.left, p.top, p.width, p.height)));
        break;
    }
    return c;
}

template <class Interface> QWidget* TextViewerFrame<Interface>::placeDesigned(QWidget* c) {
    return placeDesigned(c, c->objectName());
}

template <class Interface>
QPushButton* TextViewerFrame<Interface>::placeButton(const QString& caption, QAnyStringView name,
                                                     std::function<void()> onClick) {
    auto* b = new QPushButton(caption, this);
    b->setFocusPolicy(Qt::NoFocus);
    placeDesigned(b, name);
    if (onClick)
        QObject::connect(b, &QPushButton::clicked, this, std::move(onClick));
    return b;
}

template <class Interface> QLineEdit* TextViewerFrame<Interface>::placeInfoBox(QAnyStringView name) {
    auto* box = new QLineEdit(this);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    placeDesigned(box, name);
    return box;
}

template <class Interface> void TextViewerFrame<Interface>::placeSearchBar(QWidget* reach) {
    setQueryBoxReach(reach);
    const std::initializer_list<QWidget*> bar = {Combo, Combo1, Command12, Command1, Label3,
                                                 Limit, Command14, Command15, RefineLevel};
    for (const DesignedPlace& p : m_places) {
        for (QWidget* c : bar) {
            if (c->objectName() == p.name)
                placeDesigned(c);
        }
    }
}

template <class Interface> void TextViewerFrame<Interface>::placePagingBoxAndGuides() {
    for (QWidget* c : std::initializer_list<QWidget*>{UD, BTdown, BTup, Okuri})
        placeDesigned(c);
    UD->setAutoFillBackground(true);
    placeGuideBoxes();
}

template <class Interface>
void TextViewerFrame<Interface>::stackContainers(std::initializer_list<QWidget*> overPaging,
                                                 bool memoTipsOnMove) {
    m_toolBar->lower();
    for (QWidget* c : std::initializer_list<QWidget*>{Pic1, m_memoStrip, Pic4, UD})
        c->raise();
    for (QWidget* c : overPaging)
        c->raise();
    CXL->raise();

    watchSurface(Pic1, false, true);
    watchSurface(m_toolBar, false, true);
    watchSurface(Pic4, true, true);
    watchSurface(m_memoStrip, false, memoTipsOnMove, !memoTipsOnMove);
}

template <class Interface>
void TextViewerFrame<Interface>::registerControls(std::initializer_list<QWidget*> more) {
    ProportionalLayout* layout = this->proportionalLayout();
    for (int i = 1; i <= m_profile.paneCount; ++i)
        layout->add(Web(i));
    for (QWidget* c : this->template findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c != Web9() && c != CXL)
            layout->add(c);
    }
    std::vector<QWidget*> homes = {m_toolBar, Pic1, Pic4, m_memoStrip};
    homes.insert(homes.end(), more.begin(), more.end());
    homes.push_back(UD);
    for (QWidget* home : homes) {
        for (QWidget* c : home->template findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            layout->add(c);
    }
}

template <class Interface>
std::pair<QLabel*, QLineEdit*>
TextViewerFrame<Interface>::placePageBox(const QString& title, int titleIndex, int boxIndex,
                                         const QRect& titleTwips, const QRect& boxTwips) {
    auto* label = new QLabel(title, Pic1);
    label->setObjectName(QStringLiteral("PageTitle_%1").arg(titleIndex));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setGeometry(TwipsToPx(titleTwips));
    SetFontPoints(label, kViewerSmallPoints);
    parkOnPress(label);
    auto* box = new QLineEdit(Pic1);
    box->setObjectName(QStringLiteral("Page_%1").arg(boxIndex));
    box->setGeometry(TwipsToPx(boxTwips));
    box->setAlignment(Qt::AlignCenter);
    SetFontPoints(box, kViewerSmallPoints);
    watchPageBox(boxIndex, box);
    return {label, box};
}

template <class Interface>
void TextViewerFrame<Interface>::placePanesAndTabs() {
    for (int i = 1; i <= m_profile.paneCount; ++i)
        placeDesigned(Web(i), QStringLiteral("Web_%1").arg(i));
    Web9()->setParent(this);
    Web9()->hide();
    for (int i = 0; i < static_cast<int>(TagT.size()); ++i) {
        placeDesigned(TagT[static_cast<size_t>(i)], QStringLiteral("TagT_%1").arg(i));
        placeDesigned(TagB[static_cast<size_t>(i)], QStringLiteral("TagB_%1").arg(i));
        sitOnTab(i);
    }
}

template <class Interface>
void TextViewerFrame<Interface>::ShowFromStart(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setCursorPosition(0);
}

template <class Interface>
bool TextViewerFrame<Interface>::placeArranged(QWidget* c, const QString& name) {
    const LayoutBoxes& design = m_profile.arrangements->design;
    if (!design.has(name))
        return false;
    const Box& b = design.at(name);
    c->setObjectName(name);
    if (QWidget* home = container(b.container))
        c->setParent(home);
    c->setGeometry(TwipsToPx(QRect(static_cast<int>(b.left), static_cast<int>(b.top),
                                   static_cast<int>(b.width), static_cast<int>(b.height))));
    c->setVisible(b.visible);
    if (auto* button = qobject_cast<QAbstractButton*>(c); button && !b.caption.isEmpty())
        button->setText(b.caption);
    m_arranged[name] = c;
    return true;
}

template <class Interface>
void TextViewerFrame<Interface>::finishLoad(QWidget* widthControl,
                                            const std::function<void()>& between) {
    LayoutLoadWork work;
    work.ownWidth = [widthControl] { return static_cast<double>(widthControl->width()); };
    this->proportionalLayout()->load(work);
    if (between)
        between();
    if (this->Muki1 == 1)
        TateInit();
    else
        YokoInit();
    this->ClevWrite();
    searchControlsChanged();
}

template <class Interface> void TextViewerFrame<Interface>::placeGuideBoxes() {
    for (const auto& [name, box] : m_profile.arrangements->design.all()) {
        if (m_arranged.count(name) == 0 && name != Web9()->objectName() && container(box.container))
            placeArranged(new QWidget(this), name);
    }
}

template <class Interface> void TextViewerFrame<Interface>::sitOnTab(int i) {
    QWidget* tab = TagT[static_cast<size_t>(i)];
    QWidget* option = TagB[static_cast<size_t>(i)];
    if (option->parentWidget() != tab->parentWidget())
        option->setParent(tab->parentWidget());
    option->setGeometry(tab->x() + TwipsToPx(kOptionRight), tab->y() + TwipsToPx(kOptionDown),
                        TwipsToPx(kOptionSize.width()), TwipsToPx(kOptionSize.height()));
}

template <class Interface>
void TextViewerFrame<Interface>::watchPageBox(int index, QLineEdit* box) {
    m_pageBoxes[box] = index;
    box->installEventFilter(this);
}

template <class Interface> void TextViewerFrame<Interface>::watchReadOnlyBox(QLineEdit* box) {
    m_readOnlyBoxes.append(box);
    box->installEventFilter(this);
}

template <class Interface> void TextViewerFrame<Interface>::parkOnPress(QWidget* control) {
    m_parkOnPress.append(control);
    control->installEventFilter(this);
}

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

// --- Pane events ------------------------------------------------------------------

template <class Interface> void TextViewerFrame<Interface>::FocusAway() {
    DocMouseDown(0);
}

template <class Interface> void TextViewerFrame<Interface>::setUpPaneEvents() {
    PaneEvents::Actions a;
    a.keyMap = [this](int key, int shift) { return KeyDownAll(key, shift); };
    a.passOn = [this](int key, int shift) { return Form_KeyDown(key, shift); };
    a.focusSearch = [this] { focusSearchBox(); };
    a.escape = PaneEvents::pressWhen(m_escapeCloses, CXL);
    a.mouseDown = [this](int n) {
        // In the horizontal layout a press in the lower pane hides the
        // paging box.
        if (this->Muki1 == 0 && n == 2)
            UD->hide();
    };
    a.doubleClick = [this](int n, QMouseEvent* mouse) {
        if (!(mouse->modifiers() & Qt::ControlModifier) || !isMemoPane(n))
            return false;
        DocMouseDown(0);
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
    host.selectAllLimit = m_profile.memoSelectAllLimit;
    m_memoEditor = new MemoEditor(std::move(memos), std::move(host), this);
    return m_memoEditor;
}

template <class Interface>
PagedViewState TextViewerFrame<Interface>::pagedViewState(int pageUnits) const {
    PagedViewState s;
    static_cast<PageSearchState&>(s) = m_search.pageState();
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
    if (!focus)
        return true;
    if (focus == Combo1 || m_pageBoxes.count(focus) != 0)
        return false;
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
    if (key == vk::Esc && m_escapeCloses) {
        CXL->click();
        return true;
    }
    if (!previewsKeys(focus) || key == 0)
        return false;
    return Form_KeyDown(key, ShiftMask(static_cast<int>(event->modifiers())));
}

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
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            DocMouseDown(0);
            box->selectAll();
        }
        return false;
    case QEvent::KeyPress: {
        const int ascii = KeyAscii(static_cast<QKeyEvent*>(event));
        if (ascii == 13) {
            if (!m_search.busy())
                pageBoxEnter(index, box->text());
            return true;
        }
        return ascii != 0 && !PageBoxKeepsKey(ascii, m_profile.pageBoxKeeps);
    }
    default:
        return false;
    }
}

// --- The search -------------------------------------------------------------------

template <class Interface> QString TextViewerFrame<Interface>::searchText() const {
    return Combo1->text();
}

template <class Interface> void TextViewerFrame<Interface>::setSearchText(const QString& text) {
    Combo1->setText(text);
}

template <class Interface> void TextViewerFrame<Interface>::Kensaku(int clr) {
    m_search.Kensaku(clr);
}

template <class Interface> void TextViewerFrame<Interface>::GetBack(int k) {
    m_search.GetBack(k);
}

template <class Interface>
void TextViewerFrame<Interface>::KensakuPage(int& Gkk, const QString& PageNo) {
    m_search.KensakuPage(Gkk, PageNo);
}

template <class Interface> void TextViewerFrame<Interface>::SrnBack() {
    m_search.SrnBack();
}

template <class Interface> void TextViewerFrame<Interface>::SrnNext() {
    m_search.SrnNext();
}

template <class Interface> void TextViewerFrame<Interface>::Hyouji2() {
    const int pos = CurrentHitNumber(
        m_search.Srn(), m_search.SrnPos(),
        [this](int i) {
            return UnitPos{m_search.getSr(i, 0), m_search.getSr(i, 1)};
        },
        position());
    m_search.setSrnPos(pos);
    Label3->setText(HitCounterCaption(m_search.SrnPos(), m_search.Srn()));
}

template <class Interface>
QString TextViewerFrame<Interface>::HiLight(const QString& text, int scope) {
    return m_search.HiLight(text, scope, position().Lpos);
}

// Back in the history box's place, grey, the caret at the start.
template <class Interface> void TextViewerFrame<Interface>::boxLostFocus() {
    Combo1->settle();
    Combo1->setGeometry(Combo->x(), Combo->y(), Command12->x() - Combo->x(), Combo->height());
    Combo1->setSelection(0, 0);
    Combo1->setCursorPosition(0);
}

template <class Interface> void TextViewerFrame<Interface>::FitQueryBox() {
    const int w1 = Command12->x() - Combo->x();
    const int left = m_queryBoxReach ? m_queryBoxReach->x() : Combo->x();
    const int w2 = Command12->x() - left;
    const QFontMetrics fm(Combo1->font());
    const int need =
        fm.horizontalAdvance(QStringLiteral("12")) + fm.horizontalAdvance(Combo1->text());
    if (need <= w1 || !Combo1->hasFocus()) {
        Combo1->setGeometry(Combo->x(), Combo->y(), w1, Combo->height());
    } else {
        Combo1->setGeometry(left, 0, w2, Pic1->y());
        Combo1->raise();
    }
}

template <class Interface> void TextViewerFrame<Interface>::searching(bool on) {
    if (on) {
        // The counter's new look is drawn before the search; a click or key
        // that waits now is handled after it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

template <class Interface> void TextViewerFrame<Interface>::searchControlsChanged() {
    SetControlColor(Label3, QPalette::Button, m_search.Label3Color());
    Label3->setEnabled(m_search.Label3Enabled());
    Command1->setText(Command1Caption(m_search.SrOp()));
    const LimitLook look = LimitBoxLook(m_search.Limit());
    {
        const QSignalBlocker block(Limit);
        Limit->setChecked(m_search.Limit());
    }
    Limit->setText(look.caption);
    SetControlColor(Limit, QPalette::WindowText, look.color);
    SetFontPoints(Limit, Limit->font().pointSizeF(), look.bold);
    Combo1->setHistory(m_search.History());
    const int scope = m_search.TagB();
    if (scope >= 0 && scope < static_cast<int>(TagB.size()) &&
        !TagB[static_cast<size_t>(scope)]->isChecked()) {
        const QSignalBlocker block(m_scopes);
        TagB[static_cast<size_t>(scope)]->setChecked(true);
    }
    const RefineButtons& b = m_search.Buttons();
    Command14->setVisible(b.Command14Visible);
    Command14->setEnabled(b.Command14Enabled);
    Command15->setVisible(b.Command15Visible);
    Command15->setEnabled(b.Command15Enabled);
    RefineLevel->setVisible(b.RefineLevelVisible);
    RefineLevel->setText(b.RefineLevel);
    refineLookChanged(b);
}

// --- The search's handlers ----------------------------------------------------------

template <class Interface> void TextViewerFrame<Interface>::Command1_Click() {
    parkFocus();
    m_search.Command1_Click(GetSelection());
}

template <class Interface> void TextViewerFrame<Interface>::Command12_Click() {
    parkFocus();
    Combo1->showHistory();
}

template <class Interface> void TextViewerFrame<Interface>::Command14_Click() {
    parkFocus();
    m_search.Command14_Click();
}

template <class Interface> void TextViewerFrame<Interface>::Command15_Click() {
    parkFocus();
    m_search.Command15_Click();
}

template <class Interface> void TextViewerFrame<Interface>::Label3_Click() {
    parkFocus();
    m_search.Label3_Click();
}

template <class Interface> void TextViewerFrame<Interface>::Limit_Click() {
    parkFocus();
    m_search.Limit_Click(Limit->isChecked());
}

template <class Interface> void TextViewerFrame<Interface>::TagB_Click(int index) {
    if (!this->isEnabled())
        return;
    parkFocus();
    m_search.TagB_Click(index);
}

// --- Buttons ----------------------------------------------------------------------

template <class Interface> void TextViewerFrame<Interface>::Command3_Click() {
    parkFocus();
    if (!m_profile.guardsLayoutSwitch || m_switchGuard.take())
        TateYoko();
}

template <class Interface> void TextViewerFrame<Interface>::Command8_Click() {
    parkFocus();
    QString word = GetSelection();
    if (word.isEmpty())
        word = dictionaryWord();
    OpenDic(word, this->ParentForm);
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

// --- Layouts ----------------------------------------------------------------------

template <class Interface> LayoutBoxes TextViewerFrame<Interface>::currentBoxes() const {
    LayoutBoxes boxes;
    for (const auto& [name, c] : m_arranged) {
        const QRect g = c->geometry();
        Box& b = boxes[name];
        b.left = PixelsToTwips(g.x());
        b.top = PixelsToTwips(g.y());
        b.width = PixelsToTwips(g.width());
        b.height = PixelsToTwips(g.height());
        b.visible = !c->isHidden();
        b.container = c->parentWidget() == this ? QString() : c->parentWidget()->objectName();
        if (auto* button = qobject_cast<QAbstractButton*>(c))
            b.caption = button->text();
    }
    return boxes;
}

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

template <class Interface> void TextViewerFrame<Interface>::ensureLayout() {
    if (m_layoutMuki != this->Muki1)
        arrange(this->Muki1 == 1);
}

template <class Interface> void TextViewerFrame<Interface>::Gcm1Change() {
    arrange(this->Muki1 == 1);
    this->Hyouji();
}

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
    m_panes->release();
    m_refreshPaint.release();
}

template <class Interface> void TextViewerFrame<Interface>::TateYoko() {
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
    if (const auto it = m_pageBoxes.find(qobject_cast<QWidget*>(watched));
        it != m_pageBoxes.end()) {
        if (pageBoxEvent(it->second, static_cast<QLineEdit*>(watched), event))
            return true;
    }
    switch (event->type()) {
    case QEvent::Show:
        if (watched == this)
            InstallKeyPreview(this);
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (previewKey(watched, key))
            return true;
        // Enter on 検索 searches; Ctrl+V there pastes nothing.
        if (watched == Command1 && m_profile.searchButtonTakesFocus) {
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
        if (TagB.end() != std::find(TagB.begin(), TagB.end(), watched))
            QMetaObject::invokeMethod(
                this, [this] { parkFocus(); }, Qt::QueuedConnection);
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
    if (event->type() == QEvent::WindowActivate)
        activated();
    else if (event->type() == QEvent::WindowDeactivate)
        deactivated();
    return WidgetWindow<QWidget, Interface>::event(event);
}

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

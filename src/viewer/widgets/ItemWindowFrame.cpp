/*
 * Carries the common work of windows that show one item at a time in HTML panes and search their
 * own list. A derived constructor places the controls first and then calls finishFrame, which
 * wires them and so needs them to exist. A search goes from a button, Enter or a target through
 * Kensaku to the SearchDriver, which calls back through FrameSearchHost into the derived
 * searchItems and Hyouji. Keys from the panes and from the other controls meet in KeyDownAll,
 * where the derived keyAction names the deed and the frame carries it out.
 */
#include "viewer/widgets/ItemWindowFrame.h"

#include "button/widgets/ButtonFactories.h"
#include "button/widgets/nqButtons_H.h"
#include "help/Help.h"
#include "main/widgets/DialogFrame.h"
#include "main/widgets/MainBars.h"
#include "main/widgets/MainDialogs.h"
#include "platform/widgets/KeyPreview.h"
#include "platform/widgets/Screen.h"
#include "text/Notices.h"
#include "text/SearchBarText.h"
#include "text/SearchDriver.h"
#include "text/widgets/SearchBox.h"
#include "viewer/TextVariants.h"
#include "viewer/widgets/ViewerClose.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

namespace tavelor {

namespace {

// The face and size of the item windows.
const char16_t* const kFace = u"ＭＳ ゴシック";
constexpr double kFontPoints = 9;

// The hit counter after a search with hits (0x00BBGGRR).
constexpr std::uint32_t kCounterLit = 0x00C0FFFF;

const QString kCounter = QStringLiteral("0/0");

} // namespace

QLineEdit* ItemDisplayBox(QWidget* parent, const QRect& twips, const QString& name,
                          const QString& text) {
    auto* box = Placed(new QLineEdit(text, parent), twips, name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

// The window's side of its search button (text/SearchDriver.h).
template <class Interface>
class ItemWindowFrame<Interface>::FrameSearchHost : public SearchDriverHost {
public:
    // The window owns its host, so the reference holds for the host's whole life.
    explicit FrameSearchHost(ItemWindowFrame& w)
        : m_w(w) {}

    // Combo1 is looked up at each call and not kept, because the host is made in the frame's
    // constructor, before placeSearchBar creates the box.
    QString boxText() const override { return m_w.Combo1->text(); }
    void setBoxText(const QString& text) override { m_w.Combo1->setText(text); }
    int search(const QString& text) override { return m_w.searchItems(text); }
    void Hyouji() override { m_w.Hyouji(); }
    void notFound() override { NotFound(&m_w); }
    void searchStarts() override {
        // The counter's new look is drawn before the search; a click or key
        // that waits now is handled after it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Qt stacks override cursors: each searchStarts needs one searchEnds, or the wait cursor
        // stays on.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    void searchEnds() override { QApplication::restoreOverrideCursor(); }
    void boxLostFocus() override { m_w.Combo1->settle(); }
    void historyChanged(const QStringList& history) override { m_w.Combo1->setHistory(history); }
    // The lit colour has blue C0, green FF and red FF, a light yellow; switched off, the counter
    // looks like a button again.
    void counterLit(bool on) override { SetBackground(m_w.Label3, on ? kCounterLit : kButtonFace); }
    void refineShown(bool on) override { m_w.refineShown(on); }

private:
    ItemWindowFrame& m_w;
};

// --- Load ---------------------------------------------------------------------------

template <class Interface>
ItemWindowFrame<Interface>::ItemWindowFrame(const QString& caption, const ViewerProfile& profile,
                                            int targets)
    : WidgetWindow<QWidget, Interface>(nullptr)
    , Sel(static_cast<size_t>(targets), nullptr) {
    this->setWindowTitle(caption);
    QFont font(QString::fromUtf16(kFace));
    font.setPointSizeF(kFontPoints);
    this->setFont(font);
    m_panes = new ViewerPanes(profile, this, ViewerPanes::Measuring::None);
    m_targets = new QButtonGroup(this);
    // The driver works through a reference to the host, so the host is made first. The members are
    // declared in the same order, so the driver is also destroyed first.
    m_searchHost = std::make_unique<FrameSearchHost>(*this);
    m_driver = std::make_unique<SearchDriver>(*m_searchHost);
}

// m_events is null until finishFrame has run, hence the test. The child widgets are deleted later,
// by QWidget's destructor, when the frame's own members are already gone.
template <class Interface> ItemWindowFrame<Interface>::~ItemWindowFrame() {
    // Before the controls go: nothing reports to the window any more.
    if (m_events)
        m_events->detach();
    // findChildren goes through all descendants. Taking the filter from one that never had it does
    // nothing.
    for (QObject* c : this->template findChildren<QObject*>())
        c->removeEventFilter(this);
    this->removeEventFilter(this);
}

template <class Interface>
QFrame* ItemWindowFrame<Interface>::addBand(const QRect& twips, const QString& name) {
    auto* f = Placed(new QFrame(this), twips, name);
    f->setFrameShape(QFrame::Panel);
    f->setAutoFillBackground(true);
    // Without tracking, Qt reports mouse moves only while a button is held, and the tips wouldn't
    // come back on a plain move.
    f->setMouseTracking(true);
    // finishFrame and registerControls go through this list, so a band has to be added before they
    // run to get its event filter and its place in the layout.
    m_bands.append(f);
    return f;
}

template <class Interface>
void ItemWindowFrame<Interface>::placeBands(const QRect& picture2, const QRect& picture1) {
    // The bands come before the other controls: the part buttons and the search bar are made as
    // children of Picture2, and parkFocus needs Picture1.
    Picture2 = addBand(picture2, QStringLiteral("Picture2"));
    Picture1 = addBand(picture1, QStringLiteral("Picture1"));
    Picture1->setFocusPolicy(Qt::ClickFocus);
}

template <class Interface>
void ItemWindowFrame<Interface>::placePartButtons(int left, const QList<PartButton>& buttons) {
    constexpr int kWidth = 540;
    constexpr int kHeight = 420;
    int x = left;
    // Each entry points to one of the window's own button pointers, which is filled here. From
    // left 0, three buttons stand at 0, 540 and 1080 twips.
    for (const PartButton& b : buttons) {
        *b.button = PlacedButton(Picture2, b.caption, QRect(x, 0, kWidth, kHeight),
                                 QString::fromLatin1(b.name));
        x += kWidth;
    }
}

template <class Interface>
void ItemWindowFrame<Interface>::placeSearchBar(const ItemSearchBarPlaces& places) {
    QWidget* bar = Picture2;
    Pin = Placed(MakePin(bar), places.Pin, QStringLiteral("Pin"));
    // The history list is made before the search box: Qt puts the later of two siblings on top, so
    // the box covers the list where they overlap.
    Combo = Placed(new QComboBox(bar), places.Combo, QStringLiteral("Combo"));
    Combo->setFocusPolicy(Qt::NoFocus);
    SearchBox::Options box;
    box.pasteOverWholeSelection = true;
    Combo1 = Placed(new SearchBox(box, bar), places.Combo1, QStringLiteral("Combo1"));
    Combo1->setHistoryBox(Combo);
    Command12 =
        PlacedButton(bar, search_bar_text::History, places.Command12, QStringLiteral("Command12"));
    Command1 =
        PlacedButton(bar, search_bar_text::Search, places.Command1, QStringLiteral("Command1"));
    // Label3 is a push button in spite of its name; finishFrame makes its click clear the search.
    Label3 = PlacedButton(bar, kCounter, places.Label3, QStringLiteral("Label3"));
    SetBackground(Label3, kButtonFace);
}

template <class Interface>
QRadioButton* ItemWindowFrame<Interface>::placeTarget(int i, QWidget* parent, const QRect& twips) {
    auto* option = Placed(new QRadioButton(parent), twips, QStringLiteral("Sel_%1").arg(i));
    option->setFocusPolicy(Qt::NoFocus);
    // The group makes the targets exclude each other even when they have different parents. The id
    // i is what Sel_Click and checkedTarget get.
    m_targets->addButton(option, i);
    // The constructor gave Sel its size, and the index isn't tested, so i has to be from 0 up to
    // one less than the number of targets passed there.
    Sel[static_cast<size_t>(i)] = option;
    return option;
}

template <class Interface>
QPushButton* ItemWindowFrame<Interface>::makeCloseButton(const QString& caption) {
    // Made before finishFrame, which copies the pointer into the key handling and connects its
    // click to close().
    CXL = new QPushButton(caption, this);
    CXL->setObjectName(QStringLiteral("CXL"));
    CXL->setFocusPolicy(Qt::NoFocus);
    CXL->hide();
    return CXL;
}

template <class Interface> void ItemWindowFrame<Interface>::watchDisplayBox(QWidget* box) {
    // eventFilter looks the box up in this list when it gets the focus; the filter alone wouldn't
    // tell it from other watched controls.
    m_displayBoxes.append(box);
    box->installEventFilter(this);
}

template <class Interface>
void ItemWindowFrame<Interface>::registerControls(std::initializer_list<QWidget*> containers) {
    ProportionalLayout* layout = this->proportionalLayout();
    // Panes are numbered from 1, so the count itself is the last valid number.
    for (int i = 1; i <= m_panes->profile().paneCount; ++i)
        layout->add(Web(i));
    for (QWidget* band : m_bands)
        layout->add(band);
    for (QWidget* container : containers) {
        // Taking direct children only leaves the inner parts of a composite control to that
        // control. Controls made after this call aren't found, so it comes after the last of them.
        for (QWidget* c : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            layout->add(c);
    }
}

template <class Interface> void ItemWindowFrame<Interface>::finishFrame(PaneEvents::Actions more) {
    // The pointers of CXL and Combo1 are copied now, so both must exist. The Esc flag goes in by
    // address, so a later setEscapeCloses takes effect without wiring again.
    m_keys = {CXL, &m_escapeCloses, Combo1,
              [this](int key, int shift) { return KeyDownAll(key, shift); }};

    // These three actions are overwritten whatever the caller put there; the other fields of more
    // stay as the window filled them.
    more.keyMap = [this](int key, int shift) { return KeyDownAll(key, shift); };
    more.focusSearch = [this] { focusSearchBox(); };
    more.escape = PaneEvents::pressWhen(m_escapeCloses, CXL);
    m_events = std::make_unique<PaneEvents>(this, ActivePane, std::move(more));
    for (int i = 1; i <= m_panes->profile().paneCount; ++i) {
        m_events->attach(i, Web(i));
        // After the pane's own handling of the click, from a timer: a link
        // may open a vertical viewer, which measures its page in a local
        // loop, and such a loop started from a queued call may not hear
        // from the engine (see HtmlPane's hand-over of clicks).
        QObject::connect(Web(i), &HtmlPane::linkClicked, this, [this](const QUrl& url) {
            // The target is worked out now and kept by value. The window is the timer's context,
            // so if it is deleted before the timer fires, the call is dropped.
            QTimer::singleShot(1, this, [this, target = LinkTarget(url)] { linkActivated(target); });
        });
    }

    QObject::connect(CXL, &QPushButton::clicked, this, [this] { this->close(); });
    QObject::connect(Pin, &nqButtons_H::Click, this, [this] { parkFocus(); });
    QObject::connect(Label3, &QPushButton::clicked, this, [this] {
        // The focus is parked first, then 1 clears the search.
        parkFocus();
        Kensaku(1);
    });
    QObject::connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    QObject::connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    QObject::connect(m_targets, &QButtonGroup::idClicked, this, [this](int i) { Sel_Click(i); });
    // Enter during a running search is ignored before the focus moves, so the box keeps it and no
    // second search starts inside the first.
    QObject::connect(Combo1, &SearchBox::enterPressed, this, [this] {
        if (m_driver->busy())
            return;
        parkFocus();
        Kensaku(0);
    });
    // The filter on the box is for its FocusIn, the one on the bands for their mouse moves.
    Combo1->installEventFilter(this);
    for (QWidget* band : m_bands)
        band->installEventFilter(this);
}

// --- The window protocol ----------------------------------------------------------

template <class Interface> QString ItemWindowFrame<Interface>::searchText() const {
    return Combo1->text();
}

template <class Interface> void ItemWindowFrame<Interface>::setSearchText(const QString& text) {
    Combo1->setText(text);
}

template <class Interface> bool ItemWindowFrame<Interface>::isPinned() const {
    return Pin && Pin->Value();
}

// --- Panes and focus ------------------------------------------------------------------

template <class Interface> QString ItemWindowFrame<Interface>::GetSelection() {
    return m_events->GetSelection();
}

template <class Interface> void ItemWindowFrame<Interface>::SetActivePane(int n) {
    m_events->SetActivePane(n);
}

template <class Interface> void ItemWindowFrame<Interface>::FocusAway() {
    // Panes count from 1, so 0 names none of them and all lose their selection.
    SetActivePane(0);
}

template <class Interface> void ItemWindowFrame<Interface>::parkFocus() {
    Picture1->setFocus(Qt::OtherFocusReason);
}

template <class Interface> void ItemWindowFrame<Interface>::focusSearchBox() {
    Combo1->setFocus(Qt::ShortcutFocusReason);
    Combo1->selectAll();
}

// --- Search -----------------------------------------------------------------------

template <class Interface> void ItemWindowFrame<Interface>::Kensaku(int clr) {
    // The driver gets at the window only through FrameSearchHost, for the box text, the search
    // itself, the counter and the redraw.
    m_driver->Kensaku(clr);
}

// The item is drawn again only when stepHit says so; at the first hit the panes can stay as they
// are.
template <class Interface> void ItemWindowFrame<Interface>::SrnBack() {
    if (stepHit(-1))
        this->Hyouji();
}

template <class Interface> void ItemWindowFrame<Interface>::SrnNext() {
    if (stepHit(1))
        this->Hyouji();
}

// click() is used rather than setChecked because only a click raises idClicked and so runs
// Sel_Click with its new search. A target already on is left alone, which saves a repeated search.
template <class Interface> void ItemWindowFrame<Interface>::chooseTarget(int index) {
    QRadioButton* option = Sel[static_cast<size_t>(index)];
    if (!option->isChecked())
        option->click();
}

template <class Interface> int ItemWindowFrame<Interface>::checkedTarget() const {
    return m_targets->checkedId();
}

template <class Interface> void ItemWindowFrame<Interface>::Command1_Click() {
    parkFocus();
    // The test comes before GetSelection, which clears the panes' selections: a press during a
    // search thus loses no selection and leaves the box text alone.
    if (m_driver->busy())
        return;
    const QString s = GetSelection();
    // Selected text replaces the box text. With nothing selected, the search runs over what the
    // box already holds.
    if (!s.isEmpty())
        Combo1->setText(s);
    Kensaku(0);
}

template <class Interface> void ItemWindowFrame<Interface>::Command12_Click() {
    parkFocus();
    Combo1->showHistory();
}

// The index isn't needed: the group has already checked the option, and a search can ask
// checkedTarget for it. With an empty box the choice is kept for the next search and nothing runs
// now.
template <class Interface> void ItemWindowFrame<Interface>::Sel_Click(int) {
    parkFocus();
    if (!Combo1->text().isEmpty())
        Kensaku(0);
}

// --- Keys -------------------------------------------------------------------------

template <class Interface> bool ItemWindowFrame<Interface>::KeyDownAll(int key, int shift) {
    // Any key that gets here takes the balloon help away, even one without a meaning in the key
    // map.
    TipOff(this);
    // Apart from None, a key counts as taken even when its step changes nothing, such as the next
    // hit at the last one, so it isn't handed on to the control.
    switch (keyAction(key, shift)) {
    case ItemKey::None:
        return false;
    case ItemKey::Settings:
        OpenSettings();
        break;
    case ItemKey::PreviousItem:
        // ItemPosition gives a reference, so this changes the window's Mpos or Dpos itself. The
        // ends of the list aren't tested here: keyAction and Hyouji have to reckon with a step
        // past them.
        --ItemPosition(*this);
        this->Hyouji();
        break;
    case ItemKey::NextItem:
        ++ItemPosition(*this);
        this->Hyouji();
        break;
    case ItemKey::NextHit:
        SrnNext();
        break;
    case ItemKey::PreviousHit:
        SrnBack();
        break;
    case ItemKey::FocusSearch:
        focusSearchBox();
        break;
    }
    return true;
}

template <class Interface> void ItemWindowFrame<Interface>::OpenSettings() {
    ShowSettingsDialog(this);
}

template <class Interface> void ItemWindowFrame<Interface>::keyPressEvent(QKeyEvent* event) {
    // Qt passes a key press that a child ignored up to its parent, so keys left over by the
    // controls can still arrive here. Those that don't press the close button get QWidget's usual
    // handling.
    if (!EscapePressesClose(event, m_keys))
        QWidget::keyPressEvent(event);
}

// --- The window -------------------------------------------------------------------

template <class Interface> bool ItemWindowFrame<Interface>::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        activated();
        if (!m_activatedOnce) {
            // Set before the fitting, so that an activation arriving during it doesn't start a
            // second one. Later activations keep the size the user has chosen.
            m_activatedOnce = true;
            FitScreen(this, this->proportionalLayout()->DpiRatio(), [this] { this->ResizeEnd(); });
        }
        break;
    case QEvent::WindowDeactivate:
        deactivated();
        break;
    default:
        break;
    }
    // The base class still gets the event in each case; closeEvent and keyPressEvent are reached
    // from there.
    return WidgetWindow<QWidget, Interface>::event(event);
}

template <class Interface>
bool ItemWindowFrame<Interface>::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        // Other watched objects send Show events too; the preview is installed for the window's
        // own.
        if (watched == this)
            InstallKeyPreview(this);
        break;
    case QEvent::KeyPress:
        // The window sees a key once, at the control it is for, before the
        // control; not while the search box has the focus.
        return PreviewItemKey(this, watched, static_cast<QKeyEvent*>(event), m_keys);
    case QEvent::FocusIn:
        // Typing goes to the search box, or a box's text is to be selected:
        // no pane keeps a selection.
        if (watched == Combo1)
            SetActivePane(0);
        else if (m_displayBoxes.contains(watched))
            FocusAway();
        break;
    case QEvent::MouseMove:
        // The search box and the display boxes are watched as well, but a move over them doesn't
        // bring the tips back.
        if (std::find(m_bands.cbegin(), m_bands.cend(), watched) != m_bands.cend())
            SetTips(this);
        break;
    default:
        break;
    }
    // False lets the event go on to its object: of the cases above, only a key press can be taken.
    return false;
}

template <class Interface> void ItemWindowFrame<Interface>::closeEvent(QCloseEvent* event) {
    CloseIntoFamily(event, this, *this);
}

// The member bodies are in this source file, and the header declares these two instantiations
// extern. A further kind of window needs its line in both places and an ItemPosition overload for
// KeyDownAll.
template class ItemWindowFrame<RecordsWindow>;
template class ItemWindowFrame<DictionaryWindow>;

} // namespace tavelor

/*
 * Shows the hits of a viewer's search as pages of HTML and sends the viewer to the hit whose link
 * is clicked. The constructor makes the controls, registers them with the proportional layout,
 * loads the stored place and draws page 1. Buttons, arrow keys and page-size options change Page
 * through turnTo and end in Hyouji, which reads the hits afresh from the owning viewer and writes
 * the settled page back to Page and PageMax. The window keeps no copy of the hits, so Hyouji has
 * to be called again after they change. Keys come in through the event filter or through the
 * pane's events, and both ways lead to KeyDownAll.
 */
#include "viewer/widgets/Form4.h"

#include "button/widgets/ButtonFactories.h"
#include "button/widgets/nqButtons_H.h"
#include "main/widgets/DialogFrame.h"
#include "platform/Fit.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/Units.h"
#include "platform/widgets/KeyPreview.h"
#include "platform/widgets/Screen.h"
#include "store/RegInit.h"
#include "store/Store.h"
#include "text/LayoutTable.h"
#include "text/widgets/Menu1.h"
#include "viewer/DesignedPlaces.h"
#include "viewer/ResultList.h"
#include "viewer/ViewerFrameRules.h"
#include "viewer/ViewerKeys.h"
#include "viewer/WordSelection.h"
#include "viewer/widgets/PaneEvents.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace tavelor {

namespace {

// The window's face.
const char16_t* const kFace = u"ＭＳ ゴシック";
constexpr double kFontPoints = 9;

// The viewer's hits as the list's HTML reads them; no hits without a viewer.
class OwnerSource : public ResultListSource {
public:
    // The owner may be null and isn't owned. Hyouji makes the source on its stack for one drawing,
    // so the pointer isn't kept beyond that call.
    explicit OwnerSource(WritingsViewerWindow* owner)
        : m_owner(owner) {}
    // Without a viewer the counts are 0, so the page sum and the HTML see an empty search and need
    // no null test of their own.
    int Srn() const override { return m_owner ? m_owner->Srn() : 0; }
    int Srk() const override { return m_owner ? m_owner->Srk() : 0; }
    int SrGk() const override { return m_owner ? m_owner->SrGk() : 0; }
    int Nok() const override { return m_owner ? m_owner->Nok : 0; }
    int getSr(int i, int j) const override { return m_owner ? m_owner->getSr(i, j) : 0; }
    QString HiLight(const QString& html, int scope, int lpos) const override {
        return m_owner ? m_owner->HiLightAt(html, scope, lpos) : html;
    }

private:
    WritingsViewerWindow* m_owner;
};

} // namespace

// --- Load -------------------------------------------------------------------------

Form4::Form4() {
    setWindowTitle(result_list_text::Caption);
    QFont font(QString::fromUtf16(kFace));
    font.setPointSizeF(kFontPoints);
    setFont(font);
    createControls();

    // CXL is left out: it stays hidden and needs no place. The pointers are filled by
    // createControls, which therefore runs first.
    ProportionalLayout* layout = proportionalLayout();
    for (QWidget* c : std::initializer_list<QWidget*>{Picture1, Command2, Command3, Command4,
                                                      Command5, Label2, Label1})
        layout->add(c);
    layout->add(Opt);
    layout->add(Pin);
    layout->add(Web[1]);
    // With no place stored yet, the first list opens beside its viewer.
    m_besideOwner = GetSetting(tag::Kekka, placement_key::W).isEmpty();
    LayoutLoadWork work;
    work.mainControl = Web[1];
    layout->load(work);

    // The page size of the setting; the list starts empty.
    const int k = PageSizeIndex(Store().DispN);
    // setChecked doesn't raise idClicked, so Opt_Click doesn't run here and nothing is saved.
    // Hyouji reads the checked option and Page, so both are set before it.
    Opt[static_cast<size_t>(k)]->setChecked(true);
    Page = 1;
    Hyouji();
    ParentForm = family::Gosyo;
}

// The child widgets are deleted by QWidget's destructor, after m_events and the other members are
// gone. The pane's events are detached and the filters removed while the window is still whole, so
// that no late event reaches it.
Form4::~Form4() {
    m_events->detach();
    for (QObject* c : findChildren<QObject*>())
        c->removeEventFilter(this);
    removeEventFilter(this);
}

// Each control finds its designed place by its name; the places are in twips and become pixels
// here. The signals are connected last, when the controls they need exist.
void Form4::createControls() {
    QWidget* w = this;
    const DesignedPlaces places = LoadDesignedPlaces(QStringLiteral(":/places/Form4"));
    const auto place = [&places](QStringView name) { return PlaceOf(places, name); };
    Picture1 = new QFrame(w);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(TwipsToPx(place(u"Picture1")));
    Picture1->setFocusPolicy(Qt::ClickFocus);

    namespace text = result_list_text;
    Command2 = PlacedButton(w, text::First, place(u"Command2"), QStringLiteral("Command2"));
    Command3 = PlacedButton(w, text::Previous, place(u"Command3"), QStringLiteral("Command3"));
    Command4 = PlacedButton(w, text::Next, place(u"Command4"), QStringLiteral("Command4"));
    Command5 = PlacedButton(w, text::Last, place(u"Command5"), QStringLiteral("Command5"));

    Label2 = new QLabel(PageCaption(0, 0), w);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(TwipsToPx(place(u"Label2")));
    Label1 = new QLabel(HitCountCaption(0), w);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsToPx(place(u"Label1")));
    // A QLabel has no clicked signal, so the window sees presses on the two labels through its
    // event filter.
    for (QLabel* label : {Label1, Label2})
        label->installEventFilter(this);

    // The group keeps one option on at a time. Its ids are the indexes of Opt, so checkedId and
    // idClicked give the page-size index that DispN holds too.
    m_opts = new QButtonGroup(w);
    for (int k = 0; k < static_cast<int>(Opt.size()); ++k) {
        auto* option = new QRadioButton(text::PageSizeCaptions[static_cast<size_t>(k)], w);
        option->setObjectName(QStringLiteral("Opt_%1").arg(k));
        option->setFocusPolicy(Qt::NoFocus);
        // The object name is also the key of the place: option 2 is looked up as "Opt_2".
        option->setGeometry(TwipsToPx(place(option->objectName())));
        m_opts->addButton(option, k);
        Opt[static_cast<size_t>(k)] = option;
    }
    Opt[0]->setChecked(true);

    Pin = MakePin(w);
    Pin->setObjectName(QStringLiteral("Pin"));
    Pin->setGeometry(TwipsToPx(place(u"Pin")));

    // A hidden button can still be pressed with click(), so Esc closes the window by way of this
    // button's clicked signal.
    CXL = new QPushButton(viewer_text::Close, w);
    CXL->setObjectName(QStringLiteral("CXL"));
    CXL->setFocusPolicy(Qt::NoFocus);
    CXL->hide();

    auto* pane = new HtmlPane(w);
    pane->setObjectName(QStringLiteral("Web_1"));
    pane->setGeometry(TwipsToPx(place(u"Web_1")));
    pane->addScript(QStringLiteral("tavelor-words"), WordWidenScript(WordFold::Wide));
    Web[1] = pane;
    PaneEvents::Actions a;
    // The arrows never scroll the list: Right and Left turn pages.
    a.keyMap = [this](int key, int shift) { return KeyDownAll(key, shift); };
    // CXL has to exist by now, as its pointer goes into the action.
    a.escape = PaneEvents::pressWhen(m_escapeCloses, CXL);
    m_events = std::make_unique<PaneEvents>(this, m_currentPane, a);
    m_events->attach(1, pane);

    QObject::connect(Command2, &QPushButton::clicked, w, [this] { Command2_Click(); });
    QObject::connect(Command3, &QPushButton::clicked, w, [this] { Command3_Click(); });
    QObject::connect(Command4, &QPushButton::clicked, w, [this] { Command4_Click(); });
    QObject::connect(Command5, &QPushButton::clicked, w, [this] { Command5_Click(); });
    // idClicked comes from a click even when the option was already on. Opt_Click then leaves the
    // setting alone but still goes back to page 1.
    QObject::connect(m_opts, &QButtonGroup::idClicked, w, [this](int k) { Opt_Click(k); });
    QObject::connect(CXL, &QPushButton::clicked, w, [w] { w->close(); });
    QObject::connect(pane, &HtmlPane::linkClicked, w,
                     [this](const QUrl& url) { Web_Navigate(url.toString()); });
    // The window filters itself too, so that eventFilter sees its own Show event.
    w->installEventFilter(this);
}

// --- The list ---------------------------------------------------------------------

WritingsViewerWindow* Form4::OwnerView() {
    return owner<WritingsViewerWindow>(WindowKind::Form2);
}

void Form4::Hyouji() {
    // The page size is the window's own choice (the setting only gives a
    // new list its first one).
    const OwnerSource source(OwnerView());
    // checkedId is -1 when no option is on; max makes that 0, the first page size. The answer
    // replaces Page and PageMax, so the captions, the HTML and the next turn work from the same
    // numbers.
    const ResultPage p = ResultPageOf(source.Srn(), Page, std::max(0, m_opts->checkedId()));
    Page = p.Page;
    PageMax = p.PageMax;
    Label1->setText(HitCountCaption(source.Srn()));
    Label2->setText(PageCaption(Page, PageMax));
    // A new document starts at its top.
    Web[1]->setDocument(ResultListHtml(Store(), source, p));
}

bool Form4::isPinned() const {
    return Pin && Pin->Value();
}

void Form4::parkFocus() {
    Picture1->setFocus(Qt::OtherFocusReason);
}

// The page isn't tested here: the callers stop at the ends, and Hyouji replaces Page with the one
// ResultPageOf gives.
void Form4::turnTo(int page) {
    Page = page;
    Hyouji();
}

// On page 1 already, nothing is drawn again, so the list keeps its scroll position.
void Form4::Command2_Click() {
    parkFocus();
    if (Page != 1)
        turnTo(1);
}

void Form4::Command3_Click() {
    parkFocus();
    if (Page != 1)
        turnTo(Page - 1);
}

// Also the Right key. With PageMax 3, page 2 turns to 3 and a further press changes nothing. The
// test relies on the PageMax of the last Hyouji.
void Form4::Command4_Click() {
    parkFocus();
    if (Page != PageMax)
        turnTo(Page + 1);
}

void Form4::Command5_Click() {
    parkFocus();
    if (Page != PageMax)
        turnTo(PageMax);
}

// The group has already checked the option, so Hyouji picks up the new size by itself. The list
// goes back to page 1 because a page number means other hits in another size: hit 25 is on page 3
// at 10 a page, but on page 2 at 20.
void Form4::Opt_Click(int index) {
    if (isVisible())
        parkFocus();
    CorpusStore& s = Store();
    if (s.DispN != index) {
        s.DispN = index;
        SaveSetting(OptionsSection(), PageSizeSettingKey(), NumText(static_cast<qint32>(index)));
    }
    turnTo(1);
}

// The shift state is ignored. An arrow counts as taken even at the first or last page, where
// nothing turns, so it isn't passed on to scroll the list.
bool Form4::KeyDownAll(int key, int) {
    switch (key) {
    case vk::Right:
        Command4_Click();
        return true;
    case vk::Left:
        Command3_Click();
        return true;
    default:
        return false;
    }
}

// Hits count from 1: with 12 hits, 12 is accepted, while 0 and 13 are ignored. The upper test
// matters when the viewer's hits have changed since the page was drawn.
void Form4::Web_Navigate(const QString& address) {
    const int n = ResultLinkNumber(address);
    WritingsViewerWindow* owner = OwnerView();
    if (n <= 0 || !owner || n > owner->Srn())
        return;
    // The hit number and both positions are set before the viewer's Hyouji, so that it draws with
    // all three in step.
    owner->setSrnPos(n);
    owner->Mpos = owner->getSr(n, 0);
    owner->Lpos = owner->getSr(n, 1);
    owner->Hyouji();
    owner->showWindow();
    owner->restoreNormal();
    // Shown means in front: the viewer comes before the list, active.
    owner->giveFocus();
}

void Form4::showWindow() {
    if (m_besideOwner && !isVisible()) {
        // Cleared before the viewer is looked up, so the placing is tried once; later showings
        // leave the window where the user put it.
        m_besideOwner = false;
        if (auto* owner = dynamic_cast<QWidget*>(OwnerView())) {
            // Not framed yet: its frame is taken to be as thick as the last.
            const QSize outer = size() + QSize(proportionalLayout()->Xwaku(),
                                               proportionalLayout()->Ywaku());
            // The move comes before the base class shows the window, so the list appears at its
            // place at once. With a client size of 600 by 400 and frame sums of 16 and 39, outer
            // is 616 by 439.
            move(BesideWindow(OuterRect(owner), outer, WorkArea(owner)));
            ResizeEnd();
        }
    }
    WidgetWindow::showWindow();
}

// --- Keys -------------------------------------------------------------------------

// The window sees a key once, at the control it is for, before the control.
bool Form4::previewKey(QObject* watched, QKeyEvent* event) {
    if (!PreviewsKeyAt(this, watched))
        return false;
    const int key = VirtualKey(event->key());
    // While the viewer hasn't allowed Esc to close, the key falls through to KeyDownAll, which
    // doesn't know it, and so goes on to the control.
    if (key == vk::Esc && m_escapeCloses) {
        CXL->click();
        return true;
    }
    return KeyDownAll(key, ShiftMask(static_cast<int>(event->modifiers())));
}

// --- The window -------------------------------------------------------------------

bool Form4::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (watched == this)
            InstallKeyPreview(this);
        break;
    case QEvent::KeyPress:
        if (previewKey(watched, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonPress:
        // The press isn't consumed; it goes on to the base filter below like the other events not
        // taken here.
        if (watched == Label1 || watched == Label2)
            parkFocus();
        break;
    default:
        break;
    }
    return WidgetWindow::eventFilter(watched, event);
}

} // namespace tavelor

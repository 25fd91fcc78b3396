#include "dictionary/widgets/Form6.h"

#include "button/widgets/ButtonFactories.h"
#include "button/widgets/nqButtons_H.h"
#include "dictionary/EntryView.h"
#include "help/Help.h"
#include "main/widgets/DialogFrame.h"
#include "main/widgets/MainBars.h"
#include "main/widgets/MainDialogs.h"
#include "platform/Units.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/HtmlPane.h"
#include "platform/widgets/KeyPreview.h"
#include "platform/widgets/QtColors.h"
#include "platform/widgets/Screen.h"
#include "store/Store.h"
#include "text/Notices.h"
#include "text/Openers.h"
#include "text/SearchDriver.h"
#include "text/widgets/SearchBox.h"
#include "viewer/TextVariants.h"
#include "viewer/ViewerKeys.h"
#include "viewer/widgets/PaneEvents.h"
#include "viewer/widgets/ItemWindowKeys.h"
#include "viewer/widgets/ViewerClose.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace tavelor {

namespace {

// The window's face and size.
const char16_t* const kFace = u"ＭＳ ゴシック";
constexpr double kFontPoints = 9;
constexpr double kHeadwordPoints = 12;

// Colours of the design (0x00BBGGRR; 0x800000nn system colours).
constexpr std::uint32_t kBandBack = 0x00C0FFFF;   // behind the headword
constexpr std::uint32_t kGreyText = 0x80000011;   // the category's text
constexpr std::uint32_t kNumberText = 0x00008000; // the heading number
constexpr std::uint32_t kRelatedText = 0x00FF0000;
constexpr std::uint32_t kCounterLit = 0x00C0FFFF; // the counter after a search with hits

// The captions.
namespace caption {
const QString Mokuji = QStringLiteral("目次");
const QString Gosyo = QStringLiteral("御書");
const QString Siryo = QStringLiteral("資料");
const QString Hoke = QStringLiteral("法華");
const QString History = QStringLiteral("▼");
const QString Search = QStringLiteral("検索");
const QString Counter = QStringLiteral("0/0");
const QString TateYoko = QStringLiteral("縦横");
const QString Kaisetsu = QStringLiteral("解　説");
const QString Dash = QStringLiteral("－");
const QString Close = QStringLiteral("CXL");
} // namespace caption

// The related-entry boxes: two rows of four.
constexpr int kRelatedLefts[] = {2160, 3480, 4800, 6120};
constexpr int kRelatedTops[] = {600, 840};

// A read-only display box: its text can be selected and copied.
QLineEdit* DisplayBox(QWidget* parent, const QRect& twips, const QString& name,
                      const QString& text = QString()) {
    auto* box = Placed(new QLineEdit(text, parent), twips, name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    box->setFrame(false);
    return box;
}

QFrame* Band(QWidget* parent, const QRect& twips, const QString& name) {
    auto* f = Placed(new QFrame(parent), twips, name);
    f->setFrameShape(QFrame::Panel);
    f->setAutoFillBackground(true);
    f->setMouseTracking(true);
    return f;
}

} // namespace

// The window's side of its search button (text/SearchDriver.h).
class Form6::SearchHost : public SearchDriverHost {
public:
    explicit SearchHost(Form6& w) : m_w(w) {}

    QString boxText() const override { return m_w.Combo1->text(); }
    void setBoxText(const QString& text) override { m_w.Combo1->setText(text); }
    int search(const QString& text) override {
        m_w.m_search.SelIdx = m_w.Sel[1]->isChecked() ? 1 : 0;
        m_w.m_search.KensakuDic(text);
        return m_w.m_search.Srn();
    }
    void Hyouji() override { m_w.Hyouji(); }
    void notFound() override { NotFound(&m_w); }
    void searchStarts() override {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    void searchEnds() override { QApplication::restoreOverrideCursor(); }
    void boxLostFocus() override { m_w.Combo1->settle(); }
    void historyChanged(const QStringList& history) override { m_w.Combo1->setHistory(history); }
    void counterLit(bool on) override { SetBackground(m_w.Label3, on ? kCounterLit : kButtonFace); }

private:
    Form6& m_w;
};

// --- Load -------------------------------------------------------------------------

Form6::Form6() : WidgetWindow(nullptr) {
    setWindowTitle(kDictionaryCaption);
    QFont font(QString::fromUtf16(kFace));
    font.setPointSizeF(kFontPoints);
    setFont(font);
    m_panes = new ViewerPanes(DictionaryProfile(), this, ViewerPanes::Measuring::None);
    m_searchHost = std::make_unique<SearchHost>(*this);
    m_driver = std::make_unique<SearchDriver>(*m_searchHost);
    createControls();
    m_keys = {CXL, &m_escapeCloses, Combo1,
              [this](int key, int shift) { return KeyDownAll(key, shift); }};
    setUpPaneEvents();
    connectHandlers();
    registerLayout();

    // The width fits the pane with equal margins; the layout zooms the pane
    // and keeps its bottom margin.
    LayoutLoadWork work;
    work.mainControl = Web(1);
    proportionalLayout()->load(work);
    m_search.SrnPos = 0;
    YokoInit();
    installEventFilter(this);
}

Form6::~Form6() {
    m_events->detach();
    for (QObject* c : findChildren<QObject*>())
        c->removeEventFilter(this);
    removeEventFilter(this);
}

void Form6::createControls() {
    QWidget* w = this;
    resize(TwipsToPx(QSize(8340, 7320)));
    Picture2 = Band(w, QRect(0, 0, 9495, 690), QStringLiteral("Picture2"));
    Picture1 = Band(w, QRect(0, 480, 9495, 1215), QStringLiteral("Picture1"));
    Picture1->setFocusPolicy(Qt::ClickFocus);

    // The button bar.
    Command4 = PlacedButton(Picture2, caption::Mokuji, QRect(0, 0, 540, 420), QStringLiteral("Command4"));
    Command2 = PlacedButton(Picture2, caption::Gosyo, QRect(540, 0, 540, 420), QStringLiteral("Command2"));
    Command3 = PlacedButton(Picture2, caption::Siryo, QRect(1080, 0, 540, 420), QStringLiteral("Command3"));
    Command5 = PlacedButton(Picture2, caption::Hoke, QRect(1620, 0, 540, 420), QStringLiteral("Command5"));
    SetBackground(Command4, kGosyoFamilyColor);
    Pin = Placed(MakePin(Picture2), QRect(2175, 60, 315, 315), QStringLiteral("Pin"));
    Combo = Placed(new QComboBox(Picture2), QRect(2520, 60, 3340, 315), QStringLiteral("Combo"));
    Combo->setFocusPolicy(Qt::NoFocus);
    SearchBox::Options box;
    box.pasteOverWholeSelection = true;
    Combo1 = Placed(new SearchBox(box, Picture2), QRect(2520, 60, 3105, 315), QStringLiteral("Combo1"));
    Combo1->setHistoryBox(Combo);
    Command12 = PlacedButton(Picture2, caption::History, QRect(5610, 60, 255, 315), QStringLiteral("Command12"));
    Command1 = PlacedButton(Picture2, caption::Search, QRect(5880, 0, 650, 420), QStringLiteral("Command1"));
    Label3 = PlacedButton(Picture2, caption::Counter, QRect(6525, 0, 1215, 420), QStringLiteral("Label3"));
    SetBackground(Label3, kButtonFace);

    // The entry header.
    Picture3 = Placed(new QFrame(Picture1), QRect(720, 0, 6255, 375), QStringLiteral("Picture3"));
    SetBackground(Picture3, kBandBack);
    Picture3->setFrameShape(QFrame::Box);
    Text3 = DisplayBox(Picture1, QRect(90, 60, 555, 270), QStringLiteral("Text3"), caption::Gosyo);
    SetBackground(Text3, kButtonFace);
    SetControlColor(Text3, QPalette::Text, kGreyText);
    Text4 = DisplayBox(Picture1, QRect(900, 60, 6030, 240), QStringLiteral("Text4"), caption::Dash);
    SetBackground(Text4, kBandBack);
    SetFontPoints(Text4, kHeadwordPoints, true);
    Command6 = PlacedButton(Picture1, caption::TateYoko, QRect(7020, 40, 615, 300), QStringLiteral("Command6"));
    Command6->setEnabled(false);
    Text2 = DisplayBox(Picture1, QRect(120, 400, 495, 180), QStringLiteral("Text2"), QStringLiteral("-"));
    Text2->setEnabled(false);
    SetControlColor(Text2, QPalette::Text, kNumberText);
    {
        QPalette p = Text2->palette();
        p.setColor(QPalette::Disabled, QPalette::Text, OleColor(kNumberText));
        Text2->setPalette(p);
    }
    Label1 = DisplayBox(Picture1, QRect(900, 390, 6075, 270), QStringLiteral("Label1"), caption::Dash);
    Label1->setCursor(Qt::ArrowCursor);
    Label2 = Placed(new QLabel(caption::Kaisetsu, Picture1), QRect(120, 810, 1575, 270), QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    for (int i = 1; i <= 8; ++i) {
        const int left = kRelatedLefts[(i - 1) % 4];
        const int top = kRelatedTops[(i - 1) / 4];
        QLineEdit* k = DisplayBox(Picture1, QRect(left, top, 1335, 270), QStringLiteral("Kanren_%1").arg(i));
        k->setFocusPolicy(Qt::NoFocus);
        k->setCursor(Qt::PointingHandCursor);
        k->setEnabled(false);
        SetControlColor(k, QPalette::Text, kRelatedText);
        Kanren[static_cast<size_t>(i)] = k;
    }
    m_targets = new QButtonGroup(w);
    auto target = [&](int i, const QRect& twips) {
        auto* option = Placed(new QRadioButton(Picture1), twips, QStringLiteral("Sel_%1").arg(i));
        option->setFocusPolicy(Qt::NoFocus);
        m_targets->addButton(option, i);
        Sel[static_cast<size_t>(i)] = option;
    };
    // Beside the band and beside 解　説 (designed on the window, kept in the
    // header).
    target(0, QRect(750, 90, 195, 180));
    target(1, QRect(210, 855, 195, 180));
    SetBackground(Sel[0], kBandBack);
    Sel[0]->setChecked(true);
    Sel[0]->raise();

    // The pane.
    HtmlPane* pane = Web(1);
    pane->setParent(w);
    Placed(pane, QRect(120, 1560, 7455, 5415), pane->objectName());

    CXL = Placed(new QPushButton(caption::Close, w), QRect(8010, 6090, 555, 255), QStringLiteral("CXL"));
    CXL->setFocusPolicy(Qt::NoFocus);
    CXL->hide();

    // Stacking: the header over the bar, the band under the header's boxes,
    // the pane over both.
    Picture2->lower();
    Picture1->raise();
    Picture3->lower();
    pane->raise();
}

// Every designed control scales with the window; the pane, registered
// first, zooms instead of scaling its font.
void Form6::registerLayout() {
    ProportionalLayout* layout = proportionalLayout();
    layout->add(Web(1));
    for (QWidget* c : std::initializer_list<QWidget*>{Picture2, Picture1})
        layout->add(c);
    for (QWidget* container : std::initializer_list<QWidget*>{Picture2, Picture1}) {
        for (QWidget* c : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            layout->add(c);
    }
}

void Form6::connectHandlers() {
    QWidget* w = this;
    QObject::connect(CXL, &QPushButton::clicked, w, [w] { w->close(); });
    QObject::connect(Pin, &nqButtons_H::Click, w, [this] { parkFocus(); });
    QObject::connect(Label3, &QPushButton::clicked, w, [this] {
        parkFocus();
        Kensaku(1);
    });
    QObject::connect(Command1, &QPushButton::clicked, w, [this] { Command1_Click(); });
    QObject::connect(Command2, &QPushButton::clicked, w, [this] { Command2_Click(); });
    QObject::connect(Command3, &QPushButton::clicked, w, [this] { Command3_Click(); });
    QObject::connect(Command4, &QPushButton::clicked, w, [this] { Command4_Click(); });
    QObject::connect(Command5, &QPushButton::clicked, w, [this] { Command5_Click(); });
    QObject::connect(Command12, &QPushButton::clicked, w, [this] { Command12_Click(); });
    QObject::connect(m_targets, &QButtonGroup::idClicked, w, [this](int i) { Sel_Click(i); });
    QObject::connect(Combo1, &SearchBox::enterPressed, w, [this] {
        if (m_driver->busy())
            return;
        parkFocus();
        Kensaku(0);
    });
    // The pane's own click handling has ended before the link is followed
    // (a window the link opens may run a local event loop).
    QObject::connect(
        Web(1), &HtmlPane::linkClicked, w,
        [this](const QUrl& url) { linkActivated(LinkTarget(url)); }, Qt::QueuedConnection);
    for (QWidget* c : std::initializer_list<QWidget*>{Combo1, Picture1, Picture2, Text2, Text3,
                                                      Text4, Label1, Label2})
        c->installEventFilter(this);
    for (size_t i = 1; i < Kanren.size(); ++i)
        Kanren[i]->installEventFilter(this);
}

// --- Pane ---------------------------------------------------------------------------

HtmlPane* Form6::Web(int i) const {
    return m_panes->Web(i);
}

void Form6::YokoInit() {
    m_panes->writeSkeletons(HorizontalSkeletons(DictionaryProfile()));
}

void Form6::setUpPaneEvents() {
    PaneEvents::Actions a;
    a.keyMap = [this](int key, int shift) { return KeyDownAll(key, shift); };
    a.focusSearch = [this] { focusSearchBox(); };
    a.escape = PaneEvents::pressWhen(m_escapeCloses, CXL);
    m_events = std::make_unique<PaneEvents>(this, ActivePane, a);
    m_events->attach(1, Web(1));
}

QString Form6::GetSelection() {
    return m_events->GetSelection();
}

void Form6::SetActivePane(int n) {
    m_events->SetActivePane(n);
}

void Form6::FocusAway() {
    SetActivePane(0);
}

void Form6::parkFocus() {
    Picture1->setFocus(Qt::OtherFocusReason);
}

void Form6::focusSearchBox() {
    Combo1->setFocus(Qt::ShortcutFocusReason);
    Combo1->selectAll();
}

// --- The entry ------------------------------------------------------------------------

void Form6::Hyouji() {
    const CorpusStore& s = Store();
    // The position stays in the list; an empty list shows no entry.
    if (s.DicListCount > 0)
        Dpos = std::clamp(Dpos, 1, s.DicListCount);
    const EntryView v = BuildEntryView({Dpos, m_search.SrnPos, m_search.Srn()}, s);
    setWindowTitle(v.Caption);
    Text4->setText(v.Text4);
    Text2->setText(v.Text2);
    Text3->setText(v.Text3);
    Label1->setText(v.Label1);
    for (QLineEdit* b : {Text4, Text2, Text3, Label1})
        b->setCursorPosition(0);
    Command3->setEnabled(v.recordsButton);
    Label3->setText(v.Label3);
    for (size_t i = 1; i < Kanren.size(); ++i) {
        Kanren[i]->setText(v.Kanren[i].text);
        Kanren[i]->setCursorPosition(0);
        Kanren[i]->setEnabled(v.Kanren[i].enabled);
    }
    SectionText = v.SectionText;
    SectionHtml = m_search.HiLight(v.SectionHtml, 1);
    // An entry without explanation empties the pane.
    PaneWrites writes;
    writes[1] = {true, SectionHtml, QString(), PaneScroll::Top};
    m_panes->write(writes);
    Combo1->settle();
}

void Form6::linkActivated(const QString& target) {
    FollowDictionaryLink(DictionaryLinkActionFor(target, Store()), HeadwordAt(Store(), Dpos),
                         ParentForm);
}

QString Form6::buttonTerm() {
    return ButtonTerm(GetSelection(), HeadwordAt(Store(), Dpos));
}

// --- The window protocol ----------------------------------------------------------

QString Form6::searchText() const {
    return Combo1->text();
}

void Form6::setSearchText(const QString& text) {
    Combo1->setText(text);
}

bool Form6::isPinned() const {
    return Pin && Pin->Value();
}

void Form6::paintFamilyButton(std::uint32_t color, const QString& text) {
    SetBackground(Command4, color);
    if (!text.isEmpty())
        Command2->setText(text);
}

// --- Search -----------------------------------------------------------------------

void Form6::Kensaku(int clr) {
    m_driver->Kensaku(clr);
}

void Form6::SrnBack() {
    if (m_search.SrnBack())
        Hyouji();
}

void Form6::SrnNext() {
    if (m_search.SrnNext())
        Hyouji();
}

bool Form6::KeyDownAll(int key, int shift) {
    TipOff(this);
    switch (DictionaryKeyAction(key, shift, Dpos, Store().DicListCount)) {
    case DictionaryKey::None:
        return false;
    case DictionaryKey::Settings:
        OpenSettings();
        break;
    case DictionaryKey::PreviousEntry:
        --Dpos;
        Hyouji();
        break;
    case DictionaryKey::NextEntry:
        ++Dpos;
        Hyouji();
        break;
    case DictionaryKey::NextHit:
        SrnNext();
        break;
    case DictionaryKey::PreviousHit:
        SrnBack();
        break;
    case DictionaryKey::FocusSearch:
        focusSearchBox();
        break;
    }
    return true;
}

void Form6::OpenSettings() {
    ShowSettingsDialog(this);
}

// --- Buttons ----------------------------------------------------------------------

void Form6::Command1_Click() {
    parkFocus();
    if (m_driver->busy())
        return;
    const QString s = GetSelection();
    if (!s.isEmpty())
        Combo1->setText(s);
    Kensaku(0);
}

void Form6::Command2_Click() {
    parkFocus();
    const QString term = buttonTerm();
    if (Command2->text() == caption::Gosyo)
        OpenGosyo(term, 0, 0, 0, 0, ParentForm);
    else
        OpenSiryo(term, 0, 0, 0, 0, ParentForm);
}

void Form6::Command3_Click() {
    parkFocus();
    if (Store().MokListCount == 0)
        return;
    OpenGosyoSiryo(buttonTerm(), 0, ParentForm);
}

void Form6::Command4_Click() {
    parkFocus();
    if (Command2->text() != caption::Gosyo) {
        ShowSirMokuji(QString(), 0);
        return;
    }
    if (AppWindow* main = WindowRegistry::instance().find(WindowKind::Form9)) {
        main->showWindow();
        main->restoreNormal();
        main->Hyouji();
    }
}

void Form6::Command5_Click() {
    parkFocus();
    OpenHoke(buttonTerm(), 0, ParentForm);
}

void Form6::Command12_Click() {
    parkFocus();
    Combo1->showHistory();
}

void Form6::Kanren_Click(int index) {
    if (index < 1 || index > 8)
        return;
    const std::optional<QString> term =
        RelatedTerm(Store(), Dpos, Kanren[static_cast<size_t>(index)]->text());
    if (term)
        OpenDic(*term, ParentForm);
}

void Form6::chooseTarget(int index) {
    QRadioButton* option = Sel[static_cast<size_t>(index)];
    if (!option->isChecked())
        option->click();
}

void Form6::Sel_Click(int) {
    parkFocus();
    if (!Combo1->text().isEmpty())
        Kensaku(0);
}

void Form6::Text4_Click() {
    chooseTarget(0);
}

void Form6::Label2_Click() {
    parkFocus();
    chooseTarget(1);
}

// --- Activation and closing -----------------------------------------------------------

bool Form6::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !m_activatedOnce) {
        m_activatedOnce = true;
        FitScreen(this, proportionalLayout()->DpiRatio(), [this] { ResizeEnd(); });
    }
    return WidgetWindow::event(event);
}

bool Form6::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show && watched == this) {
        InstallKeyPreview(this);
        return false;
    }
    if (type == QEvent::KeyPress && previewKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    if (type == QEvent::FocusIn && watched == Combo1) {
        // Typing goes to the box: the pane keeps no selection.
        SetActivePane(0);
        return false;
    }
    if (type == QEvent::MouseMove && (watched == Picture1 || watched == Picture2)) {
        SetTips(this);
        return false;
    }
    if (type == QEvent::FocusIn && (watched == Text4 || watched == Label1)) {
        FocusAway();
        return false;
    }
    if (type == QEvent::MouseButtonRelease && watched == Text4) {
        Text4_Click();
        return false;
    }
    if (type == QEvent::MouseButtonPress && (watched == Text2 || watched == Text3)) {
        parkFocus();
        return true;
    }
    if (type == QEvent::MouseButtonPress && watched == Label2) {
        Label2_Click();
        return true;
    }
    for (size_t i = 1; i < Kanren.size(); ++i) {
        if (watched != Kanren[i])
            continue;
        if (type == QEvent::MouseButtonPress) {
            parkFocus();
            return true;
        }
        if (type == QEvent::MouseButtonRelease && Kanren[i]->isEnabled()) {
            const int index = static_cast<int>(i);
            // The related window opens once the click has been handled.
            QTimer::singleShot(0, this, [this, index] { Kanren_Click(index); });
            return true;
        }
        return false;
    }
    return false;
}

// The window sees a key once, at the control it is for, before the control;
// not while the search box has the focus.
bool Form6::previewKey(QObject* watched, QKeyEvent* event) {
    return PreviewItemKey(this, watched, event, m_keys);
}

void Form6::keyPressEvent(QKeyEvent* event) {
    if (!EscapePressesClose(event, m_keys))
        QWidget::keyPressEvent(event);
}

void Form6::closeEvent(QCloseEvent* event) {
    CloseIntoFamily(event, this, *this);
}

} // namespace tavelor

#include "records/widgets/Form5.h"

#include "button/widgets/ButtonFactories.h"
#include "button/widgets/nqButtons_H.h"
#include "help/Help.h"
#include "main/widgets/DialogFrame.h"
#include "main/widgets/MainBars.h"
#include "main/widgets/MainDialogs.h"
#include "platform/NumberText.h"
#include "platform/Units.h"
#include "platform/widgets/HtmlPane.h"
#include "platform/widgets/KeyPreview.h"
#include "platform/widgets/QtColors.h"
#include "platform/widgets/Screen.h"
#include "records/RecordDisplay.h"
#include "records/RecordLinks.h"
#include "records/RecordsLayout.h"
#include "records/RecordsSearch.h"
#include "store/Store.h"
#include "text/LayoutRules.h"
#include "text/Notices.h"
#include "text/Openers.h"
#include "text/SearchDriver.h"
#include "text/ViewSide.h"
#include "text/widgets/SearchBox.h"
#include "viewer/TextVariants.h"
#include "viewer/ViewerFrameRules.h"
#include "viewer/ViewerKeys.h"
#include "viewer/WordSelection.h"
#include "viewer/widgets/ItemWindowKeys.h"
#include "viewer/widgets/PaneEvents.h"
#include "viewer/widgets/VerticalTab.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cmath>

namespace tavelor {

namespace {

// The window's face and sizes.
const char16_t* const kFace = u"ＭＳ ゴシック";
constexpr double kFontPoints = 9;
constexpr double kSmallPoints = 7.5;

// Colours of the design (0x00BBGGRR; 0x800000nn system colours).
constexpr std::uint32_t kNumberBack = 0x00EAF6FE;    // the number and the two numbers beside it
constexpr std::uint32_t kTitleBack = 0x0099CCFF;     // the dating, title, category, addressee
constexpr std::uint32_t kYearBack = 0x00DAF3F3;      // the year and the age
constexpr std::uint32_t kSubtitleBack = 0x00E6E6E6;
constexpr std::uint32_t kBannerBack = 0x00FFFF00;    // the name of the section shown large
constexpr std::uint32_t kMarkerText = 0x00C00000;    // the marker over that section's pane
constexpr std::uint32_t kMokujiBack = 0x00C0FFFF;    // 目次
constexpr std::uint32_t kJishoBack = 0x00FFD0D0;     // 辞書
constexpr std::uint32_t kRefineBack = 0x00FFFFFF;    // 絞込
constexpr std::uint32_t kWindowBack = 0x80000005;    // the section headings
constexpr std::uint32_t kCounterLit = 0x00C0FFFF;    // the hit counter after a search with hits

// The design width of the pane panel, which gives the window's scale.
constexpr double kPanelWidthTwips = 13410;
// A section heading's height, three characters one under the other.
constexpr int kHeadingHeight = 690;
// How much smaller than its pane the marker is.
constexpr double kMarkerInset = 25;

// The captions.
namespace caption {
const QString Mokuji = QStringLiteral("目次");
const QString Honbun = QStringLiteral("本文");
const QString Hoke = QStringLiteral("法華");
const QString Nenpyo = QStringLiteral("年表");
const QString Jisho = QStringLiteral("辞書");
const QString History = QStringLiteral("▼");
const QString Search = QStringLiteral("検索");
const QString Counter = QStringLiteral("0/0");
const QString Refine = QStringLiteral("絞込");
const QString TateYoko = QStringLiteral("縦横");
const QString Close = QStringLiteral("close");
const QString Teiban = QStringLiteral("定番");
const QString Shinban = QStringLiteral("新番");
const QString Marker = QStringLiteral("左枠に表示中");
} // namespace caption

// The edition row: each edition's title with its left, its page box's left
// and width (twips, in Picture5), left to right; the caption where this
// window's differs from the edition's title.
struct EditionPlace {
    int gk;
    int titleLeft;
    int boxLeft;
    int boxWidth;
    const char16_t* caption;
};
constexpr EditionPlace kEditionRow[] = {
    {0, 0, 450, 735, nullptr},          {22, 1230, 1620, 735, nullptr},
    {23, 2400, 2790, 735, nullptr},     {25, 3570, 3960, 735, nullptr},
    {28, 4740, 5160, 735, nullptr},     {29, 5940, 6360, 735, nullptr},
    {24, 7140, 7380, 735, nullptr},     {26, 8250, 8490, 735, nullptr},
    {27, 9360, 9600, 735, nullptr},     {31, 10470, 10890, 735, u"対照"},
    {35, 11730, 12150, 1005, u"集成"},
};
constexpr int kRowHeight = 270;

void SetColor(QWidget* w, QPalette::ColorRole role, std::uint32_t ole) {
    QPalette p = w->palette();
    p.setColor(role, OleColor(ole));
    w->setPalette(p);
}

// The back colour of a box, label or button.
void SetBack(QWidget* w, std::uint32_t ole) {
    QPalette p = w->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(role, OleColor(ole));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void SetFontPoints(QWidget* w, double points) {
    QFont f = w->font();
    f.setPointSizeF(points);
    w->setFont(f);
}

QRect Twips(int left, int top, int width, int height) {
    return QRect(left, top, width, height);
}

// A read-only display box: its text can be selected and copied; it shows no
// caret.
QLineEdit* DisplayBox(QWidget* parent, const QRect& twips, const QString& name,
                      std::uint32_t back) {
    auto* box = Placed(new QLineEdit(parent), twips, name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    SetBack(box, back);
    return box;
}

QFrame* Band(QWidget* parent, const QRect& twips, const QString& name) {
    auto* f = Placed(new QFrame(parent), twips, name);
    f->setFrameShape(QFrame::Panel);
    f->setAutoFillBackground(true);
    f->setMouseTracking(true);
    return f;
}

QRect Rounded(const QRectF& r) {
    const int left = static_cast<int>(std::lround(r.left()));
    const int top = static_cast<int>(std::lround(r.top()));
    return QRect(left, top, static_cast<int>(std::lround(r.right())) - left,
                 static_cast<int>(std::lround(r.bottom())) - top);
}

} // namespace

// The window's side of its search button (text/SearchDriver.h).
class Form5::SearchHost : public SearchDriverHost {
public:
    explicit SearchHost(Form5& w) : m_w(w) {}

    QString boxText() const override { return m_w.Combo1->text(); }
    void setBoxText(const QString& text) override { m_w.Combo1->setText(text); }
    int search(const QString& text) override {
        // The target of the option button that is on (none: the last one).
        const int target = m_w.m_targets->checkedId();
        return m_w.m_search.KensakuSiryo(text, target >= 0 ? target : m_w.m_search.SelIdx);
    }
    void Hyouji() override { m_w.Hyouji(); }
    void notFound() override { NotFound(&m_w); }
    void searchStarts() override {
        // The counter's new look is drawn before the search; a click or key
        // that waits now is handled after it.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    void searchEnds() override { QApplication::restoreOverrideCursor(); }
    void boxLostFocus() override { m_w.Combo1->settle(); }
    void historyChanged(const QStringList& history) override { m_w.Combo1->setHistory(history); }
    void counterLit(bool on) override { SetBack(m_w.Label3, on ? kCounterLit : kButtonFace); }
    void refineShown(bool on) override { m_w.Command14->setVisible(on); }

private:
    Form5& m_w;
};

// --- Load -------------------------------------------------------------------------

Form5::Form5() : WidgetWindow(nullptr) {
    setWindowTitle(kRecordsCaption);
    QFont font(QString::fromUtf16(kFace));
    font.setPointSizeF(kFontPoints);
    setFont(font);
    m_panes = new ViewerPanes(RecordsProfile(), this, ViewerPanes::Measuring::None);
    // A double click in the large pane selects a whole run of kanji.
    Web(1)->addScript(QStringLiteral("tavelor-words"), WordWidenScript(WordFold::Wide));
    m_searchHost = std::make_unique<SearchHost>(*this);
    m_driver = std::make_unique<SearchDriver>(*m_searchHost);
    createControls();
    m_keys = {CXL, &m_escapeCloses, Combo1,
              [this](int key, int shift) { return KeyDownAll(key, shift); }};
    setUpPaneEvents();
    connectHandlers();
    registerLayout();

    ProportionalLayout* layout = proportionalLayout();
    layout->bindSkipFlag(&Resize);
    // The panes zoom with the window (the layout zooms them); a document
    // loaded later takes the same zoom.
    layout->setAfterScale([this](double, double g) {
        m_panes->setZoom(PaneZoomFactor(PaneZoomPercent(g, GetDpi())));
    });
    // The client area ends one panel margin right of the small panes.
    LayoutLoadWork work;
    work.ownWidth = [this] {
        return static_cast<double>(2 * Picture4->x() + Web(2)->x() + Web(2)->width());
    };
    resize(width(), Picture4->geometry().bottom() + 1);
    layout->load(work);

    LargeSection = 1;
    YokoInit();
    installEventFilter(this);
}

Form5::~Form5() {
    m_events->detach();
    for (QObject* c : findChildren<QObject*>())
        c->removeEventFilter(this);
    removeEventFilter(this);
}

void Form5::createControls() {
    QWidget* w = this;
    Picture2 = Band(w, Twips(0, 0, 13995, 690), QStringLiteral("Picture2"));
    Picture1 = Band(w, Twips(-120, 480, 13815, 1575), QStringLiteral("Picture1"));
    Picture1->setFocusPolicy(Qt::ClickFocus);
    Picture5 = Band(w, Twips(120, 1200, 13575, 1695), QStringLiteral("Picture5"));
    Picture4 = Band(w, Twips(120, 1560, 13410, 8295), QStringLiteral("Picture4"));

    // The tool bar.
    Bangou = DisplayBox(Picture2, Twips(120, 120, 855, 285), QStringLiteral("Bangou"), kNumberBack);
    Text1 = DisplayBox(Picture2, Twips(1050, 120, 3015, 270), QStringLiteral("Text1"), kTitleBack);
    Picture3 = Placed(new QFrame(Picture2), Twips(4140, 120, 1575, 255), QStringLiteral("Picture3"));
    for (int i = 0; i <= 10; ++i) {
        auto* label = new QLabel(i == 10 ? QStringLiteral("S") : QString::number(i), Picture3);
        Placed(label, Twips(i == 10 ? 0 : 120 + 120 * i, 0, 135, 255), QStringLiteral("Clev_%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setFrameShape(QFrame::Box);
        SetFontPoints(label, kSmallPoints);
        Clev[static_cast<size_t>(i)] = label;
    }
    Command4 = PlacedButton(Picture2, caption::Mokuji, Twips(5520, 0, 540, 420), QStringLiteral("Command4"));
    Command5 = PlacedButton(Picture2, caption::Honbun, Twips(6060, 0, 540, 420), QStringLiteral("Command5"));
    Command6 = PlacedButton(Picture2, caption::Hoke, Twips(6600, 0, 540, 420), QStringLiteral("Command6"));
    Command7 = PlacedButton(Picture2, caption::Nenpyo, Twips(7140, 0, 540, 420), QStringLiteral("Command7"));
    Command8 = PlacedButton(Picture2, caption::Jisho, Twips(7680, 0, 540, 420), QStringLiteral("Command8"));
    SetBack(Command4, kMokujiBack);
    SetBack(Command8, kJishoBack);
    Pin = Placed(MakePin(Picture2), Twips(8280, 60, 315, 315), QStringLiteral("Pin"));
    Combo = Placed(new QComboBox(Picture2), Twips(8640, 60, 3100, 315), QStringLiteral("Combo"));
    Combo->setFocusPolicy(Qt::NoFocus);
    SearchBox::Options box;
    box.pasteOverWholeSelection = true;
    Combo1 = Placed(new SearchBox(box, Picture2), Twips(8640, 60, 2865, 315), QStringLiteral("Combo1"));
    Combo1->setHistoryBox(Combo);
    Command12 = PlacedButton(Picture2, caption::History, Twips(11480, 60, 255, 315), QStringLiteral("Command12"));
    Command1 = PlacedButton(Picture2, caption::Search, Twips(11760, 0, 555, 420), QStringLiteral("Command1"));
    Label3 = PlacedButton(Picture2, caption::Counter, Twips(12360, 0, 1020, 420), QStringLiteral("Label3"));
    Command14 = PlacedButton(Picture2, caption::Refine, Twips(13620, 0, 675, 420), QStringLiteral("Command14"));
    SetBack(Command14, kRefineBack);
    Command14->hide();
    SetBack(Label3, kButtonFace);

    // The identification band.
    auto number = [&](int index, const QString& title, int top) {
        auto* label = Placed(new QLabel(title, Picture1), Twips(240, top, 495, kRowHeight),
                             QStringLiteral("PageTitle_%1").arg(index));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        PageTitle[static_cast<size_t>(index)] = label;
        const int box = index == 1 ? 5 : 7;
        Page[static_cast<size_t>(box)] = DisplayBox(Picture1, Twips(720, top, 735, kRowHeight),
                                                    QStringLiteral("Page_%1").arg(box), kNumberBack);
    };
    number(1, caption::Teiban, 0);
    number(2, caption::Shinban, 360);
    Text6 = DisplayBox(Picture1, Twips(1560, 0, 735, 270), QStringLiteral("Text6"), kYearBack);
    Text2 = DisplayBox(Picture1, Twips(1560, 360, 735, 270), QStringLiteral("Text2"), kYearBack);
    WakuForText4 = Placed(new QFrame(Picture1), Twips(2400, 0, 4695, 330), QStringLiteral("WakuForText4"));
    SetBack(WakuForText4, kTitleBack);
    WakuForText4->setFrameShape(QFrame::Box);
    Text4 = DisplayBox(Picture1, Twips(2600, 45, 4450, 270), QStringLiteral("Text4"), kTitleBack);
    Text4->setFrame(false);
    Text7 = DisplayBox(Picture1, Twips(2400, 360, 8020, 270), QStringLiteral("Text7"), kButtonFace);
    Text5 = DisplayBox(Picture1, Twips(7140, 0, 270, 330), QStringLiteral("Text5"), kTitleBack);
    Text5->setAlignment(Qt::AlignCenter);
    Text8 = DisplayBox(Picture1, Twips(7450, 50, 2970, 270), QStringLiteral("Text8"), kSubtitleBack);
    Pcture6 = Placed(new QFrame(Picture1), Twips(10480, 0, 2295, 615), QStringLiteral("Pcture6"));
    SetBack(Pcture6, kTitleBack);
    Pcture6->setFrameShape(QFrame::Panel);
    Text3 = Placed(new QPlainTextEdit(Pcture6), Twips(0, 80, 2260, 435), QStringLiteral("Text3"));
    Text3->setReadOnly(true);
    Text3->setFrameShape(QFrame::NoFrame);
    Text3->setFocusPolicy(Qt::ClickFocus);
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetBack(Text3, kTitleBack);
    Command3 = PlacedButton(Picture1, caption::TateYoko, Twips(0, 0, 540, 420), QStringLiteral("Command3"));
    Command3->hide();

    m_targets = new QButtonGroup(w);
    auto target = [&](int i, QWidget* parent, int left, int top) {
        auto* option = Placed(new QRadioButton(parent), Twips(left, top, 190, 173),
                              QStringLiteral("Sel_%1").arg(i));
        option->setFocusPolicy(Qt::NoFocus);
        m_targets->addButton(option, i);
        Sel[static_cast<size_t>(i)] = option;
    };
    target(0, Picture1, 2415, 60);
    Sel[0]->setChecked(true);
    WakuForText4->lower();

    createEditionRow();
    createPanePanel();
    // Each section's option button on the corner of its heading.
    target(1, Picture4, 105, 30);
    for (int i = 2; i <= 7; ++i)
        target(i, Picture4, 7820, static_cast<int>(RecordsTemplatesOf(false).pane[static_cast<size_t>(i)].top) + 20);

    CXL = new QPushButton(caption::Close, w);
    CXL->setObjectName(QStringLiteral("CXL"));
    CXL->setFocusPolicy(Qt::NoFocus);
    CXL->hide();

    // Stacking: the bands from the tool bar down, each over the one above.
    Picture2->lower();
    Picture1->raise();
    Picture5->raise();
    Picture4->raise();
    Pic->raise();
}

void Form5::createEditionRow() {
    for (const EditionPlace& e : kEditionRow) {
        const EditionTitle* edition = nullptr;
        for (const EditionTitle& t : EditionTitles()) {
            if (t.gk == e.gk)
                edition = &t;
        }
        const QString caption = QString::fromUtf16(e.caption ? e.caption : edition->caption);
        auto* title = Placed(new QLabel(caption, Picture5),
                             Twips(e.titleLeft, 0, e.boxLeft - e.titleLeft, kRowHeight),
                             QStringLiteral("PageTitle_%1").arg(e.gk));
        title->setAlignment(Qt::AlignCenter);
        title->setAutoFillBackground(true);
        SetFontPoints(title, kSmallPoints);
        PageTitle[static_cast<size_t>(e.gk)] = title;
        QLineEdit* box = DisplayBox(Picture5, Twips(e.boxLeft, 0, e.boxWidth, kRowHeight),
                                    QStringLiteral("Page_%1").arg(edition->box), kWindowBack);
        box->setAlignment(Qt::AlignCenter);
        SetFontPoints(box, kSmallPoints);
        Page[static_cast<size_t>(edition->box)] = box;
    }
}

void Form5::createPanePanel() {
    const RecordsTemplates& design = RecordsTemplatesOf(false);
    auto* large = Placed(new QLabel(QString::fromUtf16(RecordSectionOf(1).heading), Picture4),
                         Twips(0, 0, 1095, 270), QStringLiteral("Label1_1"));
    large->setAlignment(Qt::AlignCenter);
    SetBack(large, kWindowBack);
    Label1[1] = large;
    Text9 = DisplayBox(Picture4, Twips(1560, 0, 5055, 270), QStringLiteral("Text9"), kBannerBack);
    Text9->hide();
    for (int i = 1; i <= 7; ++i) {
        HtmlPane* pane = Web(i);
        pane->setParent(Picture4);
        const PaneTemplate& t = design.pane[static_cast<size_t>(i)];
        if (i == 1) {
            Placed(pane, Twips(0, static_cast<int>(t.top), 7695, static_cast<int>(t.height)),
                   pane->objectName());
            continue;
        }
        Placed(pane, Twips(8040, static_cast<int>(t.top), 5175, static_cast<int>(t.height)),
               pane->objectName());
        auto* heading = new VerticalTab(Picture4);
        heading->setText(QString::fromUtf16(RecordSectionOf(i).heading));
        heading->setColor(kWindowBack);
        Placed(heading, Twips(7800, static_cast<int>(t.top), 255, kHeadingHeight),
               QStringLiteral("Label1_%1").arg(i));
        Label1[static_cast<size_t>(i)] = heading;
    }
    Pic = Placed(new QLabel(caption::Marker, Picture4), QRect(), QStringLiteral("Pic"));
    Pic->setAlignment(Qt::AlignCenter);
    SetBack(Pic, kNumberBack);
    SetColor(Pic, QPalette::WindowText, kMarkerText);
    Pic->hide();
}

// Every designed control scales with the window; the panes, registered
// first, zoom instead of scaling their font.
void Form5::registerLayout() {
    ProportionalLayout* layout = proportionalLayout();
    for (int i = 1; i <= 7; ++i)
        layout->add(Web(i));
    for (QWidget* c : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c != CXL)
            layout->add(c);
    }
    for (QWidget* container : std::initializer_list<QWidget*>{Picture2, Picture1, Picture5,
                                                              Picture4, Picture3, Pcture6}) {
        for (QWidget* c : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            layout->add(c);
    }
}

void Form5::connectHandlers() {
    QWidget* w = this;
    QObject::connect(CXL, &QPushButton::clicked, w, [w] { w->close(); });
    QObject::connect(Pin, &nqButtons_H::Click, w, [this] { parkFocus(); });
    QObject::connect(Label3, &QPushButton::clicked, w, [this] {
        parkFocus();
        Kensaku(1);
    });
    QObject::connect(Command1, &QPushButton::clicked, w, [this] { Command1_Click(); });
    QObject::connect(Command12, &QPushButton::clicked, w, [this] { Command12_Click(); });
    QObject::connect(Command3, &QPushButton::clicked, w, [this] { Command3_Click(); });
    QObject::connect(Command4, &QPushButton::clicked, w, [this] { Command4_Click(); });
    QObject::connect(Command5, &QPushButton::clicked, w, [this] { Command5_Click(); });
    QObject::connect(Command6, &QPushButton::clicked, w, [this] { Command6_Click(); });
    QObject::connect(Command7, &QPushButton::clicked, w, [this] { Command7_Click(); });
    QObject::connect(Command8, &QPushButton::clicked, w, [this] { Command8_Click(); });
    QObject::connect(m_targets, &QButtonGroup::idClicked, w, [this](int i) { Sel_Click(i); });
    // Any change of the box text takes the refine button away.
    QObject::connect(Combo1, &QLineEdit::textChanged, w, [this] { Command14->hide(); });
    QObject::connect(Combo1, &SearchBox::enterPressed, w, [this] {
        if (m_driver->busy())
            return;
        parkFocus();
        Kensaku(0);
    });
    Combo1->installEventFilter(this);
    for (QWidget* c : Clev)
        c->installEventFilter(this);
    for (int i = 1; i <= 7; ++i) {
        // The pane's own click handling has ended before the link is
        // followed (a window the link opens may run a local event loop).
        QObject::connect(
            Web(i), &HtmlPane::linkClicked, w,
            [this](const QUrl& url) { linkActivated(LinkTarget(url)); }, Qt::QueuedConnection);
    }
    for (QWidget* c : std::initializer_list<QWidget*>{Bangou, Text1, Text2, Text3, Text4, Text5,
                                                      Text6, Text7, Text8, Text9, Pic})
        c->installEventFilter(this);
    for (QWidget* c : Label1)
        if (c)
            c->installEventFilter(this);
    for (QWidget* c : PageTitle)
        if (c)
            c->installEventFilter(this);
    for (QWidget* c : Page)
        if (c)
            c->installEventFilter(this);
    for (QWidget* c : std::initializer_list<QWidget*>{Picture1, Picture2, Picture4, Picture5})
        c->installEventFilter(this);
}

// --- Layout -----------------------------------------------------------------------

HtmlPane* Form5::Web(int i) const {
    return m_panes->Web(i);
}

void Form5::YokoInit() {
    // The pane documents: the head and the body of each pane's section kind.
    m_panes->writeSkeletons(HorizontalSkeletons(RecordsProfile()));

    // The pane layout of the setting, at the window's present scale.
    RecordsPaneRects now;
    for (int i = 1; i <= 7; ++i) {
        now.Web[static_cast<size_t>(i)] = QRectF(Web(i)->geometry());
        now.Label1[static_cast<size_t>(i)] = QRectF(Label1[static_cast<size_t>(i)]->geometry());
        now.Sel[static_cast<size_t>(i)] = QRectF(Sel[static_cast<size_t>(i)]->geometry());
    }
    now.Picture4 = QRectF(Picture4->geometry());
    const double scale = Picture4->width() / kPanelWidthTwips;
    const RecordsPaneRects r = RecordsVerticalLayout(now, Val(Store().Gcm1) == 1, scale);
    for (int i = 1; i <= 7; ++i) {
        Web(i)->setGeometry(Rounded(r.Web[static_cast<size_t>(i)]));
        Label1[static_cast<size_t>(i)]->setGeometry(Rounded(r.Label1[static_cast<size_t>(i)]));
        if (i >= 2)
            Sel[static_cast<size_t>(i)]->setGeometry(Rounded(r.Sel[static_cast<size_t>(i)]));
    }
    Picture4->setGeometry(Rounded(r.Picture4));

    // A new height is the window's own: it does not rescale the controls.
    const int height = static_cast<int>(std::lround(r.clientHeight));
    if (height != this->height())
        Resize = 1;
    proportionalLayout()->resizeClient(QSize(width(), height));
    proportionalLayout()->ClipControl();
}

void Form5::Gcm1Change() {
    YokoInit();
    Hyouji();
}

// --- The record -------------------------------------------------------------------

void Form5::Hyouji() {
    const RecordDisplay d = BuildRecordDisplay({Mpos, m_search.SrnPos, m_search.Srn()}, Store());
    Pic->hide();
    Pic->setGeometry(QRect());
    Text9->hide();

    setWindowTitle(d.Caption);
    Bangou->setText(d.Bangou);
    Text1->setText(d.Text1);
    Text6->setText(d.Text6);
    Text2->setText(d.Text2);
    Text4->setText(d.Text4);
    Text8->setText(d.Text8);
    Text7->setText(d.Text7);
    Text5->setText(d.Text5);
    Text3->setPlainText(d.Text3);
    for (const auto& [box, text] : d.Page) {
        if (QLineEdit* b = Page[static_cast<size_t>(box)]) {
            b->setText(text);
            b->setCursorPosition(0);
        }
    }
    for (QLineEdit* b : {Bangou, Text1, Text4, Text7, Text8})
        b->setCursorPosition(0);
    if (d.scratch) {
        // Nothing of the table of contents leads to this record.
        Command4->setEnabled(false);
        Command5->setEnabled(false);
        Command7->setEnabled(false);
    }
    Label3->setText(d.Label3);
    OldMsys = d.valid ? d.Page.at(0) : QString();

    SectionText = d.SectionText;
    SectionHtml = d.SectionHtml;
    const int k = m_search.SelIdx;
    if (k >= 1 && k <= kRecordSectionCount)
        SectionHtml[static_cast<size_t>(k)] = HiLight(SectionHtml[static_cast<size_t>(k)], k);
    writeSections();
    ShowSection(LargeSection);
    Combo1->settle();
}

void Form5::writeSections() {
    PaneWrites writes;
    for (int i = 1; i <= kRecordSectionCount; ++i)
        writes[static_cast<size_t>(i)] = {true, SectionHtml[static_cast<size_t>(i)], QString(),
                                          PaneScroll::Top};
    m_panes->write(writes);
}

void Form5::ClevWrite() {
    const CorpusStore& s = Store();
    const ClevColors c = tavelor::ClevWrite(s.CSel, s.Gk, s.Kn);
    for (size_t i = 0; i < Clev.size(); ++i)
        SetBack(Clev[i], c.Clev[i]);
    for (size_t i = 0; i < PageTitle.size(); ++i) {
        if (PageTitle[i])
            SetBack(PageTitle[i], c.PageTitle[i]);
    }
}

// --- Sections ---------------------------------------------------------------------

void Form5::ShowSection(int n) {
    if (n < 1 || n > kRecordSectionCount)
        return;
    m_events->clearSelection(n);
    LargeSection = n;
    if (n == 1)
        return;
    PaneWrites writes;
    writes[1] = {true, SectionHtml[static_cast<size_t>(n)], QString(), PaneScroll::Top};
    m_panes->write(writes);
    placeMarker(n);
    Text9->setText(QStringLiteral("【 %1 】を表示中").arg(QString::fromUtf16(RecordSectionOf(n).title)));
    Text9->show();
    proportionalLayout()->ClipControl();
}

void Form5::placeMarker(int pane) {
    const QRect r = Web(pane)->geometry();
    const double inset = kMarkerInset * Picture4->width() / kPanelWidthTwips;
    Pic->setGeometry(r.x(), r.y(), static_cast<int>(std::lround(r.width() - inset)),
                     static_cast<int>(std::lround(r.height() - inset)));
    Pic->show();
    Pic->raise();
}

void Form5::RestoreSections() {
    parkFocus();
    LargeSection = 1;
    Pic->hide();
    Pic->setGeometry(QRect());
    Text9->hide();
    proportionalLayout()->ClipControl();
    writeSections();
}

// --- Focus and targets -------------------------------------------------------------

void Form5::parkFocus() {
    Picture1->setFocus(Qt::OtherFocusReason);
}

void Form5::SetActivePane(int n) {
    m_events->SetActivePane(n);
}

void Form5::FocusAway() {
    // A read-only box shows no caret; it keeps the focus, so that its text
    // can still be selected and copied.
    SetActivePane(0);
}

void Form5::chooseTarget(int index) {
    QRadioButton* option = Sel[static_cast<size_t>(index)];
    if (!option->isChecked())
        option->click();
}

void Form5::Text4_Click() {
    Sel[0]->setChecked(true);
}

// --- Links ------------------------------------------------------------------------

void Form5::linkActivated(const QString& target) {
    FollowRecordLink(RecordLinkActionFor(target, Store()), ParentForm);
}

// --- The window protocol ----------------------------------------------------------

QString Form5::searchText() const {
    return Combo1->text();
}

void Form5::setSearchText(const QString& text) {
    Combo1->setText(text);
}

bool Form5::isPinned() const {
    return Pin && Pin->Value();
}

// --- Pane events --------------------------------------------------------------------

void Form5::setUpPaneEvents() {
    PaneEvents::Actions a;
    a.keyMap = [this](int key, int shift) { return KeyDownAll(key, shift); };
    a.focusSearch = [this] { focusSearchBox(); };
    a.escape = PaneEvents::pressWhen(m_escapeCloses, CXL);
    // Both run once the pane's event has returned: they rewrite the panes.
    a.mouseDown = [this](int n) {
        // A press in another small pane brings the normal layout back; one
        // in the large pane keeps the section shown there.
        if (n > 1 && LargeSection > 1 && n != LargeSection)
            QTimer::singleShot(0, this, [this] { RestoreSections(); });
    };
    a.doubleClick = [this](int n, QMouseEvent*) {
        if (n == 1)
            return false; // the engine selects, the pane's script widens
        QTimer::singleShot(0, this, [this, n] { ShowSection(n); });
        return true;
    };
    m_events = std::make_unique<PaneEvents>(this, ActivePane, a);
    for (int i = 1; i <= kRecordSectionCount; ++i)
        m_events->attach(i, Web(i));
}

QString Form5::GetSelection() {
    return m_events->GetSelection();
}

void Form5::focusSearchBox() {
    Combo1->setFocus(Qt::ShortcutFocusReason);
    Combo1->selectAll();
}

// --- Search -----------------------------------------------------------------------

void Form5::Kensaku(int clr) {
    m_driver->Kensaku(clr);
}

QString Form5::HiLight(const QString& html, int k) const {
    return m_search.HiLight(html, k);
}

void Form5::SrnBack() {
    if (m_search.SrnBack())
        Hyouji();
}

void Form5::SrnNext() {
    if (m_search.SrnNext())
        Hyouji();
}

bool Form5::KeyDownAll(int key, int shift) {
    TipOff(this);
    switch (RecordsKeyAction(key, shift, Mpos, Store().MokListCount)) {
    case RecordsKey::None:
        return false;
    case RecordsKey::Settings:
        OpenSettings();
        break;
    case RecordsKey::PreviousRecord:
        --Mpos;
        Hyouji();
        break;
    case RecordsKey::NextRecord:
        ++Mpos;
        Hyouji();
        break;
    case RecordsKey::NextHit:
        SrnNext();
        break;
    case RecordsKey::PreviousHit:
        SrnBack();
        break;
    case RecordsKey::FocusSearch:
        focusSearchBox();
        break;
    }
    return true;
}

void Form5::OpenSettings() {
    ShowSettingsDialog(this);
}

// --- Buttons ----------------------------------------------------------------------

void Form5::Command1_Click() {
    parkFocus();
    if (m_driver->busy())
        return;
    const QString s = GetSelection();
    if (!s.isEmpty())
        Combo1->setText(s);
    Kensaku(0);
}

void Form5::Command12_Click() {
    parkFocus();
    Combo1->showHistory();
}

void Form5::Sel_Click(int) {
    parkFocus();
    if (!Combo1->text().isEmpty())
        Kensaku(0);
}

void Form5::Command3_Click() {
    parkFocus();
}

void Form5::Command4_Click() {
    parkFocus();
    ShowContentsAt(Mpos);
}

void Form5::Command5_Click() {
    parkFocus();
    const QString s = GetSelection();
    if (!s.isEmpty())
        OpenGosyo(s, 0, 0, 0, 0, ParentForm);
    else
        OpenGosyo(QString(), Mpos, 0, 0, 0, ParentForm);
}

void Form5::Command6_Click() {
    parkFocus();
    OpenHoke(GetSelection(), 1, ParentForm);
}

void Form5::Command7_Click() {
    parkFocus();
    OpenNenpyo(RecordTitleTerm(Store(), Mpos), Mpos, ParentForm);
}

void Form5::Command8_Click() {
    parkFocus();
    QString s = GetSelection();
    if (s.isEmpty())
        s = RecordTitleTerm(Store(), Mpos);
    OpenDic(s, ParentForm);
}

void Form5::Clev_Click(int) {
    parkFocus();
    ShowSelectionDialog(this, SelectionDialogPosition(*Picture3));
}

// --- Activation -------------------------------------------------------------------

bool Form5::event(QEvent* event) {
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
    return WidgetWindow::event(event);
}

void Form5::activated() {
    // A change of the compact setting made while the window was minimised.
    if (Gcm1ModFlag == 1) {
        Gcm1Change();
        Gcm1ModFlag = 0;
    }
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        FitScreen(this, proportionalLayout()->DpiRatio(), [this] { ResizeEnd(); });
    }
}

// What a refresh after a change of the selection finds the record by.
void Form5::deactivated() {
    const CorpusStore& s = Store();
    if (Mpos != kRecordsScratchPosition && ShowsRecord(s, Mpos))
        OldMsys = s.Mok(3, s.MokList(Mpos));
    OldLsys = ViewSide::Writings().keptNumbers(Mpos, Lpos).OldLsys;
}

// --- Events -----------------------------------------------------------------------

bool Form5::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show && watched == this) {
        InstallKeyPreview(this);
        return false;
    }
    if (type == QEvent::KeyPress && previewKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    if (type == QEvent::FocusIn && watched == Combo1) {
        // Typing goes to the box: no pane keeps a selection.
        SetActivePane(0);
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        for (size_t i = 0; i < Clev.size(); ++i) {
            if (watched == Clev[i]) {
                Clev_Click(static_cast<int>(i));
                return true;
            }
        }
    }
    if (type == QEvent::MouseMove &&
        (watched == Picture1 || watched == Picture2 || watched == Picture4 || watched == Picture5)) {
        SetTips(this);
        return false;
    }
    if (type == QEvent::FocusIn &&
        (watched == Bangou || watched == Text1 || watched == Text2 || watched == Text3 ||
         watched == Text4 || watched == Text5 || watched == Text6 || watched == Text7 ||
         watched == Text8 || watched == Page[5] || watched == Page[7])) {
        FocusAway();
        return false;
    }
    if (type == QEvent::MouseButtonRelease && watched == Text4) {
        // A click on the title chooses it as the target; when that changes
        // the target, a search in the box runs again.
        chooseTarget(0);
        return false;
    }
    if (type == QEvent::MouseButtonPress && (watched == Text9 || watched == Pic)) {
        RestoreSections();
        return true;
    }
    for (int i = 1; i <= 7; ++i) {
        if (watched != Label1[static_cast<size_t>(i)])
            continue;
        if (type == QEvent::MouseButtonPress) {
            parkFocus();
            chooseTarget(i);
        }
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        for (size_t i = 0; i < PageTitle.size(); ++i) {
            if (watched == PageTitle[i]) {
                parkFocus();
                return false;
            }
        }
        for (size_t i = 0; i < Page.size(); ++i) {
            if (watched != Page[i])
                continue;
            if (i == 5 || i == 7)
                return false; // the box takes the focus (FocusAway)
            parkFocus();
            return true;
        }
    }
    return false;
}

// The window sees a key once, at the control it is for, before the control;
// not while the search box has the focus.
bool Form5::previewKey(QObject* watched, QKeyEvent* event) {
    return PreviewItemKey(this, watched, event, m_keys);
}

void Form5::keyPressEvent(QKeyEvent* event) {
    if (!EscapePressesClose(event, m_keys))
        QWidget::keyPressEvent(event);
}

void Form5::closeEvent(QCloseEvent* event) {
    CloseIntoFamily(event, this, *this);
}

} // namespace tavelor

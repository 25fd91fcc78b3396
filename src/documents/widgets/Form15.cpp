#include "documents/widgets/Form15.h"

#include "button/widgets/ButtonFactories.h"
#include "button/widgets/nqButtons_H.h"
#include "documents/DocumentsIndex.h"
#include "main/widgets/DialogFrame.h"
#include "main/widgets/MainBars.h"
#include "platform/Units.h"
#include "platform/widgets/QtColors.h"
#include "platform/widgets/Screen.h"
#include "store/Store.h"
#include "text/Openers.h"
#include "text/Refresh.h"
#include "text/WindowProtocol.h"
#include "text/widgets/ProportionalLayout.h"
#include "viewer/JumpCaptions.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <array>
#include <tuple>
#include <utility>

namespace tavelor {

namespace {

namespace text = documents_index_text;
namespace color = documents_index_color;

// The window's design, in twips. The grid is as wide as its columns and a
// scroll bar; the bars above it are laid out as the main window's.
constexpr int kPartButtonsLeft = 2460;
constexpr QPoint kPin(14340, 150);
constexpr QSize kClient(14820, 6660);
constexpr QRect kPicture1(0, 0, 14820, 1110);
constexpr QRect kLabel2(120, 120, 2200, 420);
constexpr QRect kCXL(8880, 120, 720, 420);
constexpr QRect kLabel4(10560, 180, 1600, 300);
constexpr QRect kLabel1(120, 660, 2000, 360);

ListFrameDesign Design() {
    ListFrameDesign d = MainBarsDesign();
    d.Grid = {120, 1140, 14580, 5400};
    // The options over the title and the author.
    d.selColumns = {2, 4};
    d.parkColumn = 2;
    d.SelT = {text::SelT0, text::SelT1};
    d.gridLook.header = color::Header;
    d.gridLook.headerText = color::HeaderText;
    d.gridLook.back = color::GridBack;
    d.gridLook.text = color::GridText;
    return d;
}

} // namespace

Form15::Form15(QWidget* parent)
    : ListWindowFrame(parent, DocumentsIndexSearchProfile(), Design(), WindowKind::Form15) {
    setObjectName(QStringLiteral("Form15"));
    // The tag names the placement's section: set before the layout reads it.
    Parent = tag::SiryoMokuji;
    ParentForm = family::SiryoRoot;
    Mpos = 1;
    designWindow(text::Caption, kClient);
    buildControls();
    setUpGridLook();
    setUpOptions();

    CloseStartupWindow();

    loadList();
    Label4->setVisible(Store().TestMode == 1);
}

void Form15::buildControls() {
    QWidget* w = this;
    const TitleBar bar = MakeTitleBar(this, text::Title, kPicture1, kLabel2);
    Picture1 = bar.Picture1;
    Label2 = bar.Label2;

    using Button = QPushButton* Form15::*;
    const std::array<std::tuple<Button, QString, const char*>, 8> parts{{
        {&Form15::Command4, jump_caption::Honbun, "Command4"},
        {&Form15::Command5, jump_caption::Siryo, "Command5"},
        {&Form15::Command6, jump_caption::Hoke, "Command6"},
        {&Form15::Command7, jump_caption::Nenpyo, "Command7"},
        {&Form15::Command8, jump_caption::Jisho, "Command8"},
        {&Form15::Command9, jump_caption::Gosyo, "Command9"},
        {&Form15::Command3, text::Chukyo, "Command3"},
        {&Form15::Command10, text::Honzon, "Command10"},
    }};
    QList<PartButton> buttons;
    for (const auto& [button, caption, name] : parts)
        buttons.append({&(this->*button), caption, name});
    MakePartButtons(w, kPartButtonsLeft, buttons);
    SetBackground(Command8, color::Jisho);
    SetBackground(Command9, color::Gosyo);
    // 資料, 注経 and 本尊 take no part here.
    for (QPushButton* b : {Command5, Command3, Command10})
        b->setEnabled(false);
    ConnectClicks(this, {
                            {Command4, &Form15::Command4_Click},
                            {Command6, &Form15::Command6_Click},
                            {Command7, &Form15::Command7_Click},
                            {Command8, &Form15::Command8_Click},
                            {Command9, &Form15::Command9_Click},
                        });

    makeCloseButton(text::Close, kCXL);

    Label4 = MakeTestModeLabel(w, text::TestMode, kLabel4);

    Pin = MakePin(w);
    Pin->setObjectName(QStringLiteral("Pin"));
    Pin->move(TwipsToPx(kPin.x()), TwipsToPx(kPin.y()));
    QObject::connect(Pin, &nqButtons_H::Click, this, [this] {
        focusGrid();
        UpdatePinPicture(Pin);
    });

    // The order caption: a box that shows a text and reacts to a press.
    Label1 = new QLineEdit(w);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsToPx(kLabel1));
    Label1->setReadOnly(true);
    Label1->setFocusPolicy(Qt::NoFocus);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setCursor(Qt::PointingHandCursor);

    Picture1->setMouseTracking(true);
    watchBars(Picture1, Label1);

    // The layout, in design order.
    ProportionalLayout* layout = proportionalLayout();
    layout->add(Picture1);
    layout->add(Label2);
    for (QWidget* c :
         std::initializer_list<QWidget*>{Command4, Command5, Command6, Command7, Command8, Command9,
                                         Command3, Command10, CXL, Label4})
        layout->add(c);
    layout->add(Pin, ProportionalLayout::NoFont);
    layout->add(Label1);
    for (QWidget* c : frameControls())
        layout->add(c);
}

void Form15::setUpOptions() {
    // The options and their captions carry the header's colours.
    for (size_t i = 0; i < SelT.size(); ++i) {
        SetControlColor(SelT[i], QPalette::Text, color::HeaderText);
        SetControlColor(Sel[i], QPalette::Window, color::Header);
        Sel[i]->setAutoFillBackground(true);
    }
}

// --- Display ---------------------------------------------------------------------

void Form15::Hyouji() {
    fillListGrid(
        Store().SMokListCount, DocumentsIndexHeaders(),
        [](int i) {
            const auto cells = DocumentsIndexRowCells(i);
            return QStringList(cells.begin(), cells.end());
        },
        kIndexTitleColumn, color::TitleText);
    Hyouji2();
    Label5->setText(DocumentsIndexCount());
}

void Form15::ClevWrite() {
    const OrderCaption caption = DocumentsOrderCaption(Store().SKn);
    Label1->setText(caption.text);
    SetControlColor(Label1, QPalette::Base, caption.color);
}

bool Form15::isPinned() const {
    return Pin->Value();
}

// --- Order ---------------------------------------------------------------------------

void Form15::Label1_Click() {
    if (search().busy())
        return;
    CorpusStore& s = Store();
    s.SKn = s.SKn == 0 ? 1 : 0;
    OldMsys = DocumentsIndexSysNo(Mpos);
    ConvSir();
}

// --- Part buttons ------------------------------------------------------------------

void Form15::OpenText() {
    // An empty list opens nothing; the window is minimised all the same.
    if (Store().SMokListCount > 0 && WindowFactory::instance().canCreate(WindowKind::Form16))
        OpenSiryo(QString(), Mpos, 0, 0, 0, ParentForm);
    minimiseUnlessPinned();
}

void Form15::Command4_Click() {
    focusGrid();
    if (Store().SMokListCount > 0)
        OpenText();
}

void Form15::Command6_Click() {
    openPartOf(WindowKind::Form7);
}

void Form15::Command7_Click() {
    openPartOf(WindowKind::Form12);
}

void Form15::Command8_Click() {
    openPartOf(WindowKind::Form6);
}

void Form15::Command9_Click() {
    openPartOf(WindowKind::Form9);
}

// The part buttons but 本文: the part's window, then the index minimised
// unless pinned.
void Form15::openPartOf(WindowKind part) {
    switch (part) {
    case WindowKind::Form7: // 法華: the sutra at its first line
        focusGrid();
        openPart(part, [this] { OpenHoke(QString(), 1, ParentForm); });
        break;
    case WindowKind::Form12: // 年表: the chronology at the document's date
        focusGrid();
        openPart(part, [this] { OpenNenpyoS(QString(), Mpos, ParentForm); });
        break;
    case WindowKind::Form6: // 辞書: the whole title
        focusGrid();
        openPart(part, [this] { OpenDic(DocumentsIndexTitle(Mpos), ParentForm); });
        break;
    case WindowKind::Form9: // 御書: the table of contents of the writings
        Picture1->setFocus(Qt::OtherFocusReason);
        openPart(part, [] { ShowFamilyIndex(family::Gosyo); });
        break;
    default:
        break;
    }
}

// --- Window events -------------------------------------------------------------------

// A press on the order caption: the focus to the grid, and the order
// switches.
void Form15::captionPressed() {
    focusGrid();
    Label1_Click();
}

void Form15::closeEvent(QCloseEvent* event) {
    closeStayingLoaded(event);
}

void Form15::changeEvent(QEvent* event) {
    ListWindowFrame::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow()) {
        Form_Activate();
    } else {
        // The document shown is kept, so that a rebuild of the list finds it.
        OldMsys = DocumentsIndexSysNo(Mpos);
    }
}

void Form15::Form_Activate() {
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    FitScreen(this, proportionalLayout()->DpiRatio(), [this] { ResizeEnd(); });
}

Form15::~Form15() = default;

} // namespace tavelor

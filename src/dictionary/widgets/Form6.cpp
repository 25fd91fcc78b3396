/*
 * Builds and runs a window that shows one dictionary entry at a time. The constructor creates the
 * controls, hooks up their events, loads the layout and writes the pane's skeleton, in that order.
 * Hyouji then fills the header, the related boxes and the pane from the entry at list position
 * Dpos. The buttons carry a term from the pane's selection or the headword into other windows,
 * while the related boxes look up a term of their own. Text boxes and labels have no click signal,
 * so eventFilter turns their mouse events into calls of the handlers.
 */
#include "dictionary/widgets/Form6.h"

#include "dictionary/EntryView.h"
#include "main/widgets/DialogFrame.h"
#include "main/widgets/MainBars.h"
#include "platform/Units.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/HtmlPane.h"
#include "platform/widgets/QtColors.h"
#include "store/Store.h"
#include "text/Openers.h"
#include "text/widgets/SearchBox.h"
#include "viewer/TextVariants.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace tavelor {

namespace {

constexpr double kHeadwordPoints = 12;

// Colours of the design (0x00BBGGRR; 0x800000nn system colours).
constexpr std::uint32_t kBandBack = 0x00C0FFFF;   // behind the headword
constexpr std::uint32_t kGreyText = 0x80000011;   // the category's text
constexpr std::uint32_t kNumberText = 0x00008000; // the heading number
// The high byte of the three is blue in this order, so 0x00FF0000 is pure blue and not red.
constexpr std::uint32_t kRelatedText = 0x00FF0000;

// The captions.
namespace caption {
const QString Mokuji = QStringLiteral("目次");
const QString Gosyo = QStringLiteral("御書");
const QString Siryo = QStringLiteral("資料");
const QString Hoke = QStringLiteral("法華");
const QString TateYoko = QStringLiteral("縦横");
const QString Kaisetsu = QStringLiteral("解　説");
const QString Dash = QStringLiteral("－");
const QString Close = QStringLiteral("CXL");
} // namespace caption

// The search bar on the button bar (twips).
const ItemSearchBarPlaces kSearchBar = {
    QRect(2175, 60, 315, 315), QRect(2520, 60, 3340, 315), QRect(2520, 60, 3105, 315),
    QRect(5610, 60, 255, 315), QRect(5880, 0, 650, 420),   QRect(6525, 0, 1215, 420),
};

// The related-entry boxes: two rows of four.
constexpr int kRelatedLefts[] = {2160, 3480, 4800, 6120};
constexpr int kRelatedTops[] = {600, 840};

// A read-only display box without a frame: its text can be selected and
// copied.
QLineEdit* DisplayBox(QWidget* parent, const QRect& twips, const QString& name,
                      const QString& text = QString()) {
    QLineEdit* box = ItemDisplayBox(parent, twips, name, text);
    box->setFrame(false);
    return box;
}

} // namespace

// --- Load -------------------------------------------------------------------------

Form6::Form6()
    : ItemWindowFrame(kDictionaryCaption, DictionaryProfile(), 2) {
    createControls();
    finishFrame({});
    // This has to follow createControls: it installs event filters through the control pointers,
    // which are null until the controls are made.
    connectHandlers();
    registerControls({Picture2, Picture1});

    // The width fits the pane with equal margins; the layout zooms the pane
    // and keeps its bottom margin.
    LayoutLoadWork work;
    work.mainControl = Web(1);
    proportionalLayout()->load(work);
    // Hits are counted from 1, so 0 stands for no hit shown yet.
    m_search.SrnPos = 0;
    YokoInit();
    // The window filters its own events too. With watched equal to the window, none of the cases
    // in Form6::eventFilter match, so these events concern the frame's filter alone.
    installEventFilter(this);
}

Form6::~Form6() = default;

// Several places overlap on purpose. Qt stacks a later sibling over an earlier one, so the raise
// and lower calls further down decide what covers what and must stay after the controls are
// created.
void Form6::createControls() {
    QWidget* w = this;
    resize(TwipsToPx(QSize(8340, 7320)));
    placeBands(QRect(0, 0, 9495, 690), QRect(0, 480, 9495, 1215));

    // The button bar.
    placePartButtons(0, {{&Command4, caption::Mokuji, "Command4"},
                         {&Command2, caption::Gosyo, "Command2"},
                         {&Command3, caption::Siryo, "Command3"},
                         {&Command5, caption::Hoke, "Command5"}});
    SetBackground(Command4, kGosyoFamilyColor);
    placeSearchBar(kSearchBar);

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
        // Text2 is disabled, and Qt draws a disabled widget from the palette's Disabled group.
        // Without this entry the number would appear in the style's greyed colour instead of
        // green.
        QPalette p = Text2->palette();
        p.setColor(QPalette::Disabled, QPalette::Text, OleColor(kNumberText));
        Text2->setPalette(p);
    }
    // The reading: from the band down, as high as its line (kept above the
    // related entries, whose first row begins in its lowest pixels).
    Label1 = DisplayBox(Picture1, QRect(900, 375, 6075, 255), QStringLiteral("Label1"), caption::Dash);
    // A line edit shows the text cursor by default; the arrow makes the reading look like a plain
    // label although its text can be selected.
    Label1->setCursor(Qt::ArrowCursor);
    Label2 = Placed(new QLabel(caption::Kaisetsu, Picture1), QRect(120, 810, 1575, 270), QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    // The boxes are numbered 1 to 8 and slot 0 of Kanren stays null, so each loop over the array
    // has to start at 1. For i = 6, 5 % 4 = 1 and 5 / 4 = 1 give left 3480 and top 840, the second
    // box of the second row.
    for (int i = 1; i <= 8; ++i) {
        const int left = kRelatedLefts[(i - 1) % 4];
        const int top = kRelatedTops[(i - 1) / 4];
        QLineEdit* k = DisplayBox(Picture1, QRect(left, top, 1335, 270), QStringLiteral("Kanren_%1").arg(i));
        k->setFocusPolicy(Qt::NoFocus);
        k->setCursor(Qt::PointingHandCursor);
        // A box stays disabled until Hyouji finds a related entry for it; eventFilter ignores the
        // release of a click on a disabled box.
        k->setEnabled(false);
        SetControlColor(k, QPalette::Text, kRelatedText);
        Kanren[static_cast<size_t>(i)] = k;
    }
    Label1->raise();
    // Beside the band and beside 解　説 (designed on the window, kept in the
    // header).
    placeTarget(0, Picture1, QRect(750, 90, 195, 180));
    placeTarget(1, Picture1, QRect(210, 855, 195, 180));
    SetBackground(Sel[0], kBandBack);
    Sel[0]->setChecked(true);
    Sel[0]->raise();
    // This reads the geometry of the option, the band, the headword and the reading, so it must
    // come after all four are placed.
    keepHeadwordClearOfItsOption();

    // The pane.
    HtmlPane* pane = Web(1);
    // Changing the parent moves a widget to (0, 0) and hides it, so the pane gets its place after
    // this call and not before.
    pane->setParent(w);
    Placed(pane, QRect(120, 1560, 7455, 5415), pane->objectName());

    Placed(makeCloseButton(caption::Close), QRect(8010, 6090, 555, 255), QStringLiteral("CXL"));

    // Stacking: the header over the bar, the band under the header's boxes,
    // the pane over both.
    Picture2->lower();
    Picture1->raise();
    Picture3->lower();
    pane->raise();
}

// The option on the band is as large as the style draws it, centred on the
// band; the headword and the reading below it start clear of it.
void Form6::keepHeadwordClearOfItsOption() {
    QRadioButton* option = Sel[0];
    QRect place = option->geometry();
    // expandedTo takes the larger width and the larger height, so the option can grow to its size
    // hint but never shrinks below its designed size.
    place.setSize(place.size().expandedTo(option->sizeHint()));
    // With a band 25 pixels high at y 0 and an option 15 high, the top becomes (25 - 15) / 2 = 5.
    place.moveTop(Picture3->y() + (Picture3->height() - place.height()) / 2);
    option->setGeometry(place);
    // QRect::right() is the last column inside the rectangle, so + 1 gives the first free one; the
    // 30 twips are the gap after it.
    const int left = place.right() + 1 + TwipsToPx(30);
    for (QLineEdit* box : {Text4, Label1}) {
        QRect g = box->geometry();
        // setLeft moves the left edge and leaves the right one, so the box gets narrower instead
        // of sliding out of the header. The maximum leaves a box alone that already starts further
        // right.
        g.setLeft(std::max(g.left(), left));
        box->setGeometry(g);
    }
}

void Form6::connectHandlers() {
    ConnectClicks(this, {{Command2, &Form6::Command2_Click},
                         {Command3, &Form6::Command3_Click},
                         {Command4, &Form6::Command4_Click},
                         {Command5, &Form6::Command5_Click}});
    // Their focus takes the pane's selection away.
    for (QWidget* c : std::initializer_list<QWidget*>{Text4, Label1})
        watchDisplayBox(c);
    // These three offer no click signal, so their mouse presses are caught in eventFilter.
    for (QWidget* c : std::initializer_list<QWidget*>{Text2, Text3, Label2})
        c->installEventFilter(this);
    for (size_t i = 1; i < Kanren.size(); ++i)
        Kanren[i]->installEventFilter(this);
}

// The constructor calls this once, so the skeleton is in place before Hyouji writes an entry into
// the pane.
void Form6::YokoInit() {
    panes()->writeSkeletons(HorizontalSkeletons(DictionaryProfile()));
}

// --- The entry ------------------------------------------------------------------------

void Form6::Hyouji() {
    // Dpos is first brought into the list: with 40 entries, 57 becomes 40 and 0 becomes 1. The
    // test for an empty list is needed because std::clamp is undefined when its lower bound 1
    // exceeds its upper bound 0.
    const CorpusStore& s = Store();
    // The position stays in the list; an empty list shows no entry.
    if (s.DicListCount > 0)
        Dpos = std::clamp(Dpos, 1, s.DicListCount);
    // Every text is worked out here, away from the widgets; the rest of the method copies the
    // result into the controls.
    const EntryView v = BuildEntryView({Dpos, m_search.SrnPos, m_search.Srn()}, s);
    setWindowTitle(v.Caption);
    Text4->setText(v.Text4);
    Text2->setText(v.Text2);
    Text3->setText(v.Text3);
    Label1->setText(v.Label1);
    // setText leaves the cursor at the end, so a long text would be scrolled to its tail. Position
    // 0 shows its beginning.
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
    // The links are already in v.SectionHtml when HiLight adds its marks; SectionText keeps the
    // explanation without either.
    SectionHtml = m_search.HiLight(v.SectionHtml, 1);
    // An entry without explanation empties the pane.
    PaneWrites writes;
    writes[1] = {true, SectionHtml, QString(), PaneScroll::Top};
    panes()->write(writes);
    Combo1->settle();
}

// The target is first turned into an action, then followed. The headword of the shown entry goes
// along, not the pane's selection, which the buttons prefer.
void Form6::linkActivated(const QString& target) {
    FollowDictionaryLink(DictionaryLinkActionFor(target, Store()), HeadwordAt(Store(), Dpos),
                         ParentForm);
}

QString Form6::buttonTerm() {
    return ButtonTerm(GetSelection(), HeadwordAt(Store(), Dpos));
}

// --- The window protocol ----------------------------------------------------------

void Form6::paintFamilyButton(std::uint32_t color, const QString& text) {
    // An empty text changes the colour and keeps the caption. The caption is more than a label:
    // Command2_Click and Command4_Click compare it with caption::Gosyo to choose the window they
    // open.
    SetBackground(Command4, color);
    if (!text.isEmpty())
        Command2->setText(text);
}

// --- Search -----------------------------------------------------------------------

int Form6::searchItems(const QString& boxText) {
    // The scope is read from the option buttons at the moment of the search and must be set before
    // KensakuDic runs.
    m_search.SelIdx = Sel[1]->isChecked() ? 1 : 0;
    m_search.KensakuDic(boxText);
    return m_search.Srn();
}

bool Form6::stepHit(int delta) {
    // Just the sign of delta counts: -3 still makes a single step back, and 0 steps forward like
    // 1.
    return delta < 0 ? m_search.SrnBack() : m_search.SrnNext();
}

ItemKey Form6::keyAction(int key, int shift) const {
    // The cast relies on DictionaryKeyAction returning the same numbers as ItemKey, so the two
    // must be changed together.
    return static_cast<ItemKey>(DictionaryKeyAction(key, shift, Dpos, Store().DicListCount));
}

// --- Buttons ----------------------------------------------------------------------

void Form6::Command2_Click() {
    parkFocus();
    const QString term = buttonTerm();
    if (Command2->text() == caption::Gosyo)
        OpenGosyo(term, 0, 0, 0, 0, ParentForm);
    else
        OpenSiryo(term, 0, 0, 0, 0, ParentForm);
}

void Form6::Command3_Click() {
    // The focus is parked before the test, so it leaves the button even when the list is empty and
    // no window opens.
    parkFocus();
    if (Store().MokListCount == 0)
        return;
    OpenGosyoSiryo(buttonTerm(), 0, ParentForm);
}

void Form6::Command4_Click() {
    parkFocus();
    // Outside the 御書 family the button opens the documents' index. Within it, a Form9 window that
    // is already registered is brought forward and refreshed; when there is none, the click does
    // nothing.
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

// The range check keeps the null slot 0 and indexes past the array from being used below.
// RelatedTerm may find no term for the box's text, and then nothing opens.
void Form6::Kanren_Click(int index) {
    if (index < 1 || index > 8)
        return;
    const std::optional<QString> term =
        RelatedTerm(Store(), Dpos, Kanren[static_cast<size_t>(index)]->text());
    if (term)
        OpenDic(*term, ParentForm);
}

void Form6::Text4_Click() {
    chooseTarget(0);
}

void Form6::Label2_Click() {
    // The label gives the focus away, whereas Text4_Click leaves it in the headword box, where
    // text can be selected.
    parkFocus();
    chooseTarget(1);
}

// --- Events -----------------------------------------------------------------------

bool Form6::eventFilter(QObject* watched, QEvent* event) {
    // The frame sees each event first; what it consumes never reaches the cases below.
    if (ItemWindowFrame::eventFilter(watched, event))
        return true;
    const QEvent::Type type = event->type();
    // The headword reacts to the release and returns false, so the line edit still handles the
    // event itself and selecting text by mouse keeps working.
    if (type == QEvent::MouseButtonRelease && watched == Text4) {
        Text4_Click();
        return false;
    }
    // Swallowing the press keeps these boxes from taking the focus or starting a selection.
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
        // The press is taken even on a disabled box; the release below needs an enabled one.
        if (type == QEvent::MouseButtonPress) {
            parkFocus();
            return true;
        }
        if (type == QEvent::MouseButtonRelease && Kanren[i]->isEnabled()) {
            // The index is copied because the loop variable is gone when the timer fires. Passing
            // this as the timer's context drops the call if the window is destroyed first.
            const int index = static_cast<int>(i);
            // The related window opens once the click has been handled.
            QTimer::singleShot(0, this, [this, index] { Kanren_Click(index); });
            return true;
        }
        return false;
    }
    return false;
}

} // namespace tavelor

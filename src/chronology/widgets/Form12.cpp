/*
 * Builds the chronology window and turns its clicks, keys and mouse events into row changes, folds
 * and link calls. The constructor creates the controls, loads the table, then sorts, draws and
 * selects position 1; later rebuilds keep that order, with a lookup of the position at the end.
 * Grid and overlay events arrive through eventFilter, other keys through KeyDownAll. The handlers
 * share Npos, the one-based position in the view, Nno, the serial by which a row is found again
 * after a rebuild, and the fold state in m_fold.
 */
#include "chronology/widgets/Form12.h"

#include "button/widgets/ButtonFactories.h"
#include "button/widgets/nqButtons_H.h"
#include "chronology/ChronologyView.h"
#include "chronology/LinkGo.h"
#include "chronology/widgets/Form14.h"
#include "help/Help.h"
#include "main/widgets/DialogFrame.h"
#include "main/widgets/MainDialogs.h"
#include "platform/NumberText.h"
#include "platform/Units.h"
#include "platform/widgets/KeyPreview.h"
#include "platform/widgets/QtColors.h"
#include "platform/widgets/Screen.h"
#include "store/CacheFiles.h"
#include "store/Store.h"
#include "text/Notices.h"
#include "text/Openers.h"
#include "text/Refresh.h"
#include "text/WindowProtocol.h"
#include "text/widgets/Menu1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <tuple>

namespace tavelor {

namespace {

namespace text = chronology_text;
namespace color = chronology_color;

// The window's design, in twips. The grid is as wide as its columns and a
// scroll bar; the bars above it are the main window's.
constexpr QSize kClient(15855, 9900);
constexpr QRect kPicture1(0, 0, 15855, 1110);
constexpr QRect kLabel2(120, 120, 1700, 420);
constexpr int kButtonTop = 120;
constexpr int kButtonWidth = 720;
constexpr int kButtonHeight = 420;
constexpr int kPartButtonsLeft = 1980;
// The step is wider than a button, which leaves a gap of 60. Eight buttons from 1980 put the last
// one at 1980 + 7 * 780 = 7440; it ends at 8160, short of Command7 at 8400.
constexpr int kPartButtonStep = 780;
constexpr QRect kCommand7(8400, 120, 1100, 420);
constexpr QRect kCXL(9600, 120, 720, 420);
constexpr QRect kLabel4(13080, 180, 1500, 300);
constexpr QPoint kPin(15375, 150);
constexpr QRect kCommand13(14220, 630, 480, 420);

// Starts from the shared design of the main bars and replaces what differs here. The grid spans
// 120 to 15735 of the 15855 wide client, so both sides keep a margin of 120, and it begins 30
// below the button bar, which ends at 1110.
ListFrameDesign Design() {
    ListFrameDesign d = MainBarsDesign();
    d.Grid = {120, 1140, 15615, 8640};
    // This is the column for the unfolded grid; the parkColumn() override answers with the era
    // column while the grid is folded.
    d.parkColumn = kEventColumn;
    d.topRowDivisor = 3;
    d.gridLook.header = color::Header;
    d.gridLook.back = color::GridBack;
    d.gridLook.text = color::GridText;
    // The event column wraps in a grown row; a text longer than its cell
    // ends in "…" on the last line that shows.
    d.gridLook.wraps = true;
    return d;
}

// The grid's font as designed.
constexpr double kGridFontPoints = 11.25;
// The serial's grey.
constexpr std::uint32_t kSerialColor = 0x00808080;
// Qt reports the main Enter key and the one on the keypad as different codes; both count here.
bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// The order matters: the layout's callback reaches Edit and Grid, so buildControls and setUpGrid
// come before it is set, and the callback is set before load so that no scaling is missed. The
// table is read last, when there are controls to draw it in.
Form12::Form12(QWidget* parent)
    : ListWindowFrame(parent, ChronologyListSearchProfile(), Design()) {
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(text::Caption);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(9);
    setFont(font);
    resize(TwipsToPx(kClient));
    buildControls();
    setUpGrid();

    CloseStartupWindow();

    Parent = tag::Nenpyo;
    proportionalLayout()->setAfterScale([this](double, double) { afterScale(); });
    proportionalLayout()->setCellsAligned(true);
    LayoutLoadWork work;
    work.mainControl = Grid;
    proportionalLayout()->load(work);

    CorpusStore& s = Store();
    // The selection starts from fixed values each time the window is constructed, and before the
    // first sort, replacing what the store held.
    s.NenSel = {1, 1, 1, 1, 1, 1, 1, 0};
    // Taken before ReadData, which may change the flag. The error is shown only if this load fails
    // and the flag was still zero beforehand, so a table already marked is not reported again.
    const bool toldBefore = s.DataLoaded[3] != 0;
    QString error;
    const bool loaded = ReadData(3, &error);

    // Sort, draw, paint the category strip, then select: Hyouji draws the view that NenSort
    // leaves, and Hyouji2 needs the rows in place to go to Npos. The message waits until the
    // window is filled.
    NenSort();
    Hyouji();
    ClevWrite();
    Npos = 1;
    Hyouji2();
    if (!loaded && !toldBefore)
        Inform(this, error);
}

Form12::~Form12() = default;

// Creates the controls, wires them and registers them with the proportional layout. Pointers are
// passed on by value to ConnectClicks, watchBars and the layout, so each control has to exist
// before the call that takes it.
void Form12::buildControls() {
    QWidget* w = this;
    const TitleBar bar = MakeTitleBar(w, text::Title, kPicture1, kLabel2);
    Picture1 = bar.Picture1;
    Label2 = bar.Label2;

    // The table's order is the order on screen, from left to right, not that of the numbers:
    // Command3 is seventh, at 1980 + 6 * 780 = 6660. Each entry holds the address of the member,
    // so that the loop can store the new button in it.
    const std::array<std::tuple<QPushButton**, QString, const char*>, 8> parts{{
        {&Command2, text::Mokuji, "Command2"},
        {&Command4, text::Gosyo, "Command4"},
        {&Command5, text::Siryou, "Command5"},
        {&Command6, text::Hoke, "Command6"},
        {&Command8, text::Jisho, "Command8"},
        {&Command9, text::Shiryo, "Command9"},
        {&Command3, text::Chukyo, "Command3"},
        {&Command10, text::Honzon, "Command10"},
    }};
    for (size_t i = 0; i < parts.size(); ++i) {
        const auto& [button, caption, name] = parts[i];
        const QRect r(kPartButtonsLeft + static_cast<int>(i) * kPartButtonStep, kButtonTop,
                      kButtonWidth, kButtonHeight);
        *button = PlacedButton(w, caption, r, QString::fromLatin1(name));
    }
    Command7 = PlacedButton(w, text::Items, kCommand7, QStringLiteral("Command7"));
    makeCloseButton(text::Close, kCXL);
    ConnectClicks(this, {
                            {Command2, &Form12::Command2_Click},
                            {Command3, &Form12::Command3_Click},
                            {Command4, &Form12::Command4_Click},
                            {Command5, &Form12::Command5_Click},
                            {Command6, &Form12::Command6_Click},
                            {Command7, &Form12::Command7_Click},
                            {Command8, &Form12::Command8_Click},
                            {Command9, &Form12::Command9_Click},
                            {Command10, &Form12::Command10_Click},
                        });

    // The text is a placeholder; enterRow writes the serial of the row entered over it.
    Label4 = new QLabel(text::Serial, w);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(TwipsToPx(kLabel4));
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette grey = Label4->palette();
    grey.setColor(QPalette::WindowText, OleColor(kSerialColor));
    Label4->setPalette(grey);

    Pin = MakePin(w);
    Pin->setObjectName(QStringLiteral("Pin"));
    Pin->move(TwipsToPx(kPin.x()), TwipsToPx(kPin.y()));
    // The click took the focus to the pin, so it is handed back to the grid before the picture is
    // redrawn.
    QObject::connect(Pin, &nqButtons_H::Click, this, [this] {
        focusGrid();
        UpdatePinPicture(Pin);
    });

    m_strip = MakeCategoryStrip(w, this);
    Label1 = m_strip.Label1;
    Picture3 = m_strip.Picture3;
    Clev = m_strip.Clev;

    // Without tracking, Qt sends mouse moves only while a button is held, and the bar would not
    // notice a pointer that just passes over.
    Picture1->setMouseTracking(true);
    watchBars(Picture1, Label1, Clev);

    // The caption comes from the fold state, here and after each toggle in Command13_Click, so the
    // button and m_fold agree.
    Command13 = PlacedButton(w, m_fold.caption(), kCommand13, QStringLiteral("Command13"));
    QObject::connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });

    // The overlay: read-only, its text selectable with the mouse (and copied
    // with Ctrl+C), without a caret; it takes the focus only from a click.
    Edit = new QTextEdit(w);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setReadOnly(true);
    Edit->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Edit->setFrameShape(QFrame::NoFrame);
    Edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Edit->setFocusPolicy(Qt::ClickFocus);
    // ShowEdit sizes the box from a text height measured at the full text width. A document margin
    // would narrow the lines, wrap them differently from the measurement and cut off the end.
    Edit->document()->setDocumentMargin(0);
    Edit->setAutoFillBackground(true);
    // The program's menu takes the standard one's place (see eventFilter).
    Edit->setContextMenuPolicy(Qt::NoContextMenu);
    Edit->hide();
    // Both objects need the filter: a scroll area gets its mouse events on the viewport, while
    // focus and key events go to the widget itself.
    Edit->installEventFilter(this);
    Edit->viewport()->installEventFilter(this);

    ProportionalLayout* layout = proportionalLayout();
    layout->add(Picture1);
    layout->add(Label2);
    for (QWidget* c : std::initializer_list<QWidget*>{Command2, Command4, Command5, Command6,
                                                      Command8, Command9, Command3, Command10,
                                                      Command7, CXL, Label4})
        layout->add(c);
    // The pin is scaled in place and size but its font is left out of the scaling.
    layout->add(Pin, ProportionalLayout::NoFont);
    layout->add(Label1);
    layout->add(Picture3);
    layout->add(Clev);
    layout->add(Command13);
    for (QWidget* c : frameControls())
        layout->add(c);
}

// Applies the frame's look first, then the settings of this window, so that the font set here is
// the one that stays.
void Form12::setUpGrid() {
    setUpGridLook();
    // Row heights belong to the code, which grows the entered row and shrinks it again; fixed
    // sections keep the user from dragging them.
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->setColumnCount(kChronologyColumns);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(kGridFontPoints);
    Grid->setFont(font);

    // The overlay is a child of the window, not of the grid, so it does not move with the rows;
    // each scroll has to take it away.
    QObject::connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
                     [this] { Grid_Scroll(); });
}

// --- Fold -----------------------------------------------------------------------------

void Form12::Command13_Click() {
    Label3_Click();
    const int current = Grid->currentRow();
    // The era text is read while the old rows are still in the grid. With no current row, or no
    // item in the cell, an empty text goes to the toggle.
    const QTableWidgetItem* era = current >= 0 ? Grid->item(current, kEraColumn) : nullptr;
    // Kept before toggle, which changes the state that is tested below.
    const bool wasFolded = m_fold.folded();
    Nno = m_fold.toggle(era ? era->text() : QString(), Nno);
    Command13->setText(m_fold.caption());
    // Hyouji writes the drawn rows back to the view, so after a folded drawing the full order has
    // to be sorted anew before it can be shown. Folding starts from the view as it stands.
    if (wasFolded)
        NenSort();
    Hyouji();
    // Looked up after Hyouji because folding changes the positions; only the serial in Nno carries
    // over from one view to the other.
    Npos = ChronologyPositionOf(Nno);
    Hyouji2();
    focusGrid();
}

// --- Buttons ---------------------------------------------------------------------------

void Form12::focusGridOrBar() {
    // A disabled or hidden grid cannot take the focus, so the bar gets it instead of leaving it on
    // the button that was clicked.
    if (Grid->isEnabled() && Grid->isVisible())
        focusGrid();
    else
        Picture1->setFocus(Qt::OtherFocusReason);
}

// Opened from 御書, the button brings the existing Form9 window forward, restored and redrawn, and
// does nothing more if there is none. For other values of ParentForm it opens the contents through
// ShowSirMokuji.
void Form12::Command2_Click() {
    focusGrid();
    if (ParentForm == QStringLiteral("御書")) {
        if (AppWindow* main = WindowRegistry::instance().find(WindowKind::Form9)) {
            main->showWindow();
            main->restoreNormal();
            main->Hyouji();
        }
        return;
    }
    ShowSirMokuji(QString(), 0);
}

void Form12::Command3_Click() {
    focusGridOrBar();
}

void Form12::Command4_Click() {
    focusGridOrBar();
    LinkGo(0);
}

void Form12::Command5_Click() {
    focusGridOrBar();
    LinkGo(1);
}

// The window is minimized only when ShowChronologySutra reports success; otherwise it stays as it
// is.
void Form12::Command6_Click() {
    focusGridOrBar();
    if (ShowChronologySutra())
        showMinimized();
}

// The display-item dialog below the button; a change of the items rebuilds
// the view, finds the row again and searches the box again over it.
void Form12::Command7_Click() {
    // The dialog's position is passed in twips, so the lower left corner of the button is first
    // mapped to screen pixels and then converted.
    const QPoint corner = Command7->mapToGlobal(QPoint(0, Command7->height()));
    ShowDisplayItemDialog(this, QPointF(PixelsToTwips(corner.x()), PixelsToTwips(corner.y())));
    if (Store().NenChanged == 1) {
        // refreshList takes the serial back from OldNno, so it must be saved first; without this
        // the refresh would go to the row of an earlier call. The search follows because its hits
        // belong to the old view.
        keepCurrent();
        refreshList();
        Kensaku(0);
        Store().NenChanged = 0;
    }
    focusGrid();
}

void Form12::Command8_Click() {
    focusGridOrBar();
    OpenDic(QString(), ParentForm);
}

void Form12::Command9_Click() {
    focusGridOrBar();
    LinkGo(0);
}

void Form12::Command10_Click() {
    focusGridOrBar();
}

// Runs the calls that LinkGoCalls lists for the current row. Npos counts from 1, so 0 or a
// position beyond NenListCount is ignored; NenList turns it into the row of the table.
void Form12::LinkGo(int kind) {
    const CorpusStore& s = Store();
    if (Npos < 1 || Npos > s.NenListCount)
        return;
    // Copied before the loop, so each call gets the same value even if a call changes ParentForm.
    const QString family = ParentForm;
    for (const LinkCall& call : LinkGoCalls(s, s.NenList(Npos), kind))
        RunLinkCall(call, family);
}

// The index is ignored: each category label opens the same dialog, placed by Picture3.
void Form12::Clev_Click(int) {
    ShowSelectionDialog(this, SelectionDialogPosition(*Picture3));
    focusGrid();
}

void Form12::Label1_Click() {
    Clev_Click(0);
}

// --- Keys --------------------------------------------------------------------------------

bool Form12::KeyDownAll(int key, Qt::KeyboardModifiers modifiers) {
    TipOff(this);
    // With no rows, Space and Enter are swallowed because there is nothing to fold or open; other
    // keys go on to their usual handling.
    if (Store().NenListCount == 0)
        return key == Qt::Key_Space || IsEnter(key); // dropped
    if (IsEnter(key))
        return false; // the grid's Enter (OpenText) or the overlay's
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Left:
        // The overlay leaves before the next hit is shown.
        if (search().Srn() > 0)
            Edit->hide();
        if (key == Qt::Key_Right)
            SrnNext();
        else
            SrnBack();
        // The search step may have moved to another row, so the overlay is placed again over the
        // row that is current now.
        ShowEdit();
        return true;
    case Qt::Key_F:
        // The keypad flag is masked out before the comparison, which must otherwise match exactly:
        // Ctrl+F passes, Ctrl+Shift+F does not and is treated like an ordinary key.
        if ((modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            Combo1->setFocus(Qt::ShortcutFocusReason);
            Combo1->selectAll();
            return true;
        }
        break;
    default:
        break;
    }
    // Reached by the keys not finished above, a plain F included. The overlay is shown again, and
    // the key travels on unless it is Space, which folds or unfolds.
    ShowEdit();
    if (key == Qt::Key_Space) {
        Command13_Click();
        return true;
    }
    return false;
}

// Enter on the grid or the overlay: folded, the fold opens; else the links.
void Form12::OpenText() {
    if (Store().NenListCount == 0)
        return;
    if (m_fold.folded())
        Command13_Click();
    else
        LinkGo(0);
}

// A double click on an era while folded unfolds.
void Form12::GridDoubleClick() {
    // m_mouseColumn is current here because gridMouse stores it from the double click before it
    // lets the frame see the event.
    if (m_fold.folded() && m_mouseColumn == kEraColumn && Store().NenListCount > 0)
        Command13_Click();
}

// --- Mouse --------------------------------------------------------------------------------

// The grid's own handling of presses is replaced: a press makes the row
// under the mouse current (the row entered once), and a left press on a
// row without the overlay shows it; a release over the relations follows
// the links.
bool Form12::gridMouse(QEvent* event) {
    // The cast holds because eventFilter passes on only the four mouse event types. rowAt and
    // columnAt give -1 where there is no cell, which the row checks below rely on.
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    const int row = Grid->rowAt(at.y());
    const int column = Grid->columnAt(at.x());
    switch (event->type()) {
    case QEvent::MouseMove: {
        GridMouseY = at.y();
        // LinkFlag counts from 1, so grid row 4 is read from LinkFlag[5]. The size check covers a
        // vector that is still empty or shorter than the grid.
        const bool hand = row >= 0 && column == kRelationsColumn &&
                          static_cast<size_t>(row + 1) < LinkFlag.size() &&
                          LinkFlag[static_cast<size_t>(row + 1)] == 1;
        Grid->viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return false; // the frame's balloon help
    }
    case QEvent::MouseButtonPress: {
        GridMouseY = at.y();
        m_mouseColumn = column;
        // Every button but the right one is stored as 1. A middle press is still not taken for a
        // click, since m_pressed asks for the left button itself.
        MouseButton = mouse->button() == Qt::RightButton ? 2 : 1;
        Grid->setFocus(Qt::MouseFocusReason);
        m_pressed = row >= 0 && mouse->button() == Qt::LeftButton;
        // Returning true even when nothing is done keeps the table from its own selection. While a
        // search is busy the current row is left alone.
        if (!m_pressed || Store().NenListCount == 0 || search().busy())
            return true;
        // Three cases: another row becomes current through setCurrentCell; the same row with the
        // overlay gone is left and entered by hand, as no change of the current cell would be
        // signalled; the same row with the overlay showing needs nothing. Leaving first resets the
        // height, so that entering grows it from the normal one.
        if (row != Grid->currentRow()) {
            Grid->setCurrentCell(row, parkColumn());
        } else if (!Edit->isVisible()) {
            leaveRow(row);
            enterRow(row);
        } else {
            return true;
        }
        ShowEdit();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // A link is followed only if the left press began on a row, so a release after a press
        // elsewhere does nothing.
        const bool click = m_pressed && MouseButton == 1 && row >= 0 &&
                           column == kRelationsColumn && Store().NenListCount > 0;
        // Cleared before LinkGo, which may open windows, so that no later release is paired with
        // this press.
        m_pressed = false;
        if (click)
            LinkGo(0);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        GridMouseY = at.y();
        m_mouseColumn = column;
        return false; // the frame calls GridDoubleClick
    default:
        return false;
    }
}

// Decides whether the overlay goes when it loses the focus. A popup, such as the menu opened over
// it, leaves it in place so that the selection is still there to act on.
void Form12::editLostFocus(Qt::FocusReason reason) {
    // Another window became active: the overlay stays.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        !isActiveWindow())
        return;
    // The search box keeps a focus it was given.
    if (QApplication::focusWidget() != Combo1)
        focusGrid();
    // The row was grown to show the whole event; with the overlay gone it returns to the normal
    // height.
    Edit->hide();
    RestoreCellHeight();
}

void Form12::barPressed() {
    focusGridOrBar();
}

void Form12::captionPressed() {
    focusGrid();
    Label1_Click();
}

void Form12::categoryPressed(int index) {
    Clev_Click(index);
}

// Sorts events by the object watched. What is not consumed with true goes on to the frame's
// filter, which still needs the moves and double clicks. Edit is tested for null because events
// can arrive before buildControls has created it.
bool Form12::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid->viewport()) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (gridMouse(event))
                return true;
            break;
        default:
            break;
        }
    } else if (Edit && watched == Edit->viewport()) {
        // The overlay is read-only, yet the right button opens the program's
        // menu over it, for its selection (after the box's own handling of
        // the release).
        if (event->type() == QEvent::MouseButtonPress)
            MouseButton = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ? 2 : 1;
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // Edit is the timer's context object, so the pending call is dropped if the box is
            // destroyed first.
            QTimer::singleShot(0, Edit, [this] { PopMenu(Edit); });
        }
    } else if (watched == Edit) {
        if (event->type() == QEvent::FocusOut)
            editLostFocus(static_cast<QFocusEvent*>(event)->reason());
        if (event->type() == QEvent::MouseButtonPress)
            MouseButton = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ? 2 : 1;
        // KeyDownAll lets Enter pass, so it is taken here for the overlay and gets the same
        // OpenText as on the grid.
        if (event->type() == QEvent::KeyPress && PreviewsKeyAt(this, Edit) &&
            IsEnter(static_cast<QKeyEvent*>(event)->key())) {
            TipOff(this);
            OpenText();
            return true;
        }
    }
    return ListWindowFrame::eventFilter(watched, event);
}

// --- Window ------------------------------------------------------------------------------

bool Form12::isPinned() const {
    return Pin->Value();
}

// An empty caption changes only the colour and keeps the present text.
void Form12::paintFamilyButton(std::uint32_t ole, const QString& caption) {
    SetBackground(Command2, ole);
    if (!caption.isEmpty())
        Command2->setText(caption);
}

void Form12::closeEvent(QCloseEvent* event) {
    closeStayingLoaded(event);
}

void Form12::changeEvent(QEvent* event) {
    ListWindowFrame::changeEvent(event);
    // Qt sends this event both when the window gains and when it loses activation; only the gain
    // is wanted.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void Form12::Form_Activate() {
    if (isVisible())
        focusGrid();
    if (!m_firstActivation)
        return;
    // Cleared before FitScreen, so that an activation arriving during the fitting does not start
    // it a second time. Later activations only move the focus.
    m_firstActivation = false;
    FitScreen(this, proportionalLayout()->DpiRatio(), [this] { ResizeEnd(); });
}

} // namespace tavelor

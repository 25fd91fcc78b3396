/*
 * Runs the main window: it fills the shared list frame with the table of contents, adds the title
 * bar, part buttons and category strip, and drives the end of the program. The constructor builds
 * the controls before it loads the list, because the virtual Hyouji and ClevWrite called by the
 * load use them. The part buttons focus the grid before they open a window, several of them at the
 * current position Mpos; presses on the bar, caption and categories arrive through the frame's
 * event filter. Quitting sets QuitFlag and calls close, and closeEvent runs quitSequence, with
 * m_quitting shutting out nested closes and activation changes meanwhile.
 */
#include "main/widgets/Form9.h"

#include "button/widgets/ButtonFactories.h"
#include "button/widgets/nqButtons_H.h"
#include "main/widgets/DialogFrame.h"
#include "main/widgets/MainBars.h"
#include "main/widgets/MainDialogs.h"
#include "main/widgets/QuitSequence.h"
#include "platform/Units.h"
#include "platform/widgets/QtColors.h"
#include "platform/widgets/Screen.h"
#include "store/Store.h"
#include "text/ListGridExtras.h"
#include "text/Openers.h"
#include "text/Refresh.h"
#include "text/ViewSide.h"
#include "text/WindowProtocol.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <cstdio>

namespace tavelor {

namespace {

namespace text = main_window_text;
namespace color = main_window_color;

// The window's design, in twips.
constexpr QSize kClient(14220, 6660);
constexpr QRect kPicture1(0, 0, 14220, 1110);
constexpr QRect kLabel2(120, 120, 2200, 420);
constexpr int kPartButtonsLeft = 2460;
constexpr QRect kCommand11(8880, 120, 720, 420);
constexpr QRect kCommand2(9660, 120, 720, 420);
constexpr QRect kLabel4(10560, 180, 1600, 300);
constexpr QRect kCheck1(12480, 150, 900, 360);
constexpr QPoint kPin(13740, 150);

// Starts from the shared search row and adds what this window needs: the grid's place and two
// search fields, whose options sit in the header over columns 3 and 7, counted from 0. The current
// cell is parked in column 3, the one Hyouji also colours as the title.
ListFrameDesign Design() {
    ListFrameDesign d = MainBarsDesign();
    d.Grid = {120, 1140, 13980, 5400};
    d.SelT = {text::SelT0, text::SelT1};
    d.selColumns = {3, 7};
    d.gridLook.header = color::GridHeader;
    d.parkColumn = 3;
    return d;
}

// The grid's row height, every row and the header, in twips.
constexpr int kRowHeight = 300;

// The windows on screen and the minimised ones, for Esc.
void CountWindows(int& visible, int& minimised) {
    // Cleared first because the loop only adds. Each window takes both tests, so neither count is
    // derived from the other.
    visible = 0;
    minimised = 0;
    for (AppWindow* w : WindowRegistry::instance().windows()) {
        if (w->isShown())
            ++visible;
        if (!w->isNormalState())
            ++minimised;
    }
}

} // namespace

Form9::Form9(QWidget* parent)
    : ListWindowFrame(parent, MainWindowSearchProfile(), Design(), WindowKind::Form9) {
    setObjectName(QStringLiteral("Form9"));
    Parent = tag::Mokuji;
    // Positions count from 1, so this is grid row 0; showEvent converts in the same way.
    Mpos = 1;
    // No close command and no maximise box: the window is closed only by
    // the quit.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    designWindow(text::Caption, kClient);
    buildControls();

    CloseStartupWindow();

    loadList();
    ParentForm = family::GosyoRoot;
    Label4->setVisible(Store().TestMode == 1);
}

Form9::~Form9() = default;

void Form9::buildControls() {
    QWidget* w = this;
    const TitleBar bar = MakeTitleBar(w, text::Title, kPicture1, kLabel2);
    Picture1 = bar.Picture1;
    Label2 = bar.Label2;

    MakePartButtons(w, kPartButtonsLeft,
                    {{&Command4, text::Honbun, "Command4"},
                     {&Command5, text::Siryou, "Command5"},
                     {&Command6, text::Hoke, "Command6"},
                     {&Command7, text::Nenpyo, "Command7"},
                     {&Command8, text::Jisho, "Command8"},
                     {&Command9, text::Shiryo, "Command9"},
                     {&Command3, text::Chukyo, "Command3"},
                     {&Command10, text::Honzon, "Command10"}});
    Command11 = PlacedButton(w, text::Settei, kCommand11, QStringLiteral("Command11"));
    Command2 = PlacedButton(w, text::Shuryo, kCommand2, QStringLiteral("Command2"));

    Label4 = MakeTestModeLabel(w, text::TestMode, kLabel4);

    Check1 = new QCheckBox(text::Switch, w);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(TwipsToPx(kCheck1));
    // A click on the box does not take the focus; Check1_Click sends it to the grid.
    Check1->setFocusPolicy(Qt::NoFocus);
    SetBackground(Check1, color::SwitchOff);

    Pin = MakePin(w);
    Pin->setObjectName(QStringLiteral("Pin"));
    Pin->move(TwipsToPx(kPin.x()), TwipsToPx(kPin.y()));

    const CategoryStrip strip = MakeCategoryStrip(w, this);
    Label1 = strip.Label1;
    Picture3 = strip.Picture3;
    Clev = strip.Clev;

    // The grid: the header is the grid's first row; nothing in it reacts to
    // the mouse.
    setUpGridLook();

    // The frame keeps a span over Clev, not a copy, so the labels must be in the array before this
    // call and the array must live as long as the frame uses it.
    watchBars(Picture1, Label1, Clev);

    ConnectClicks(this, {
                            {Command4, &Form9::Command4_Click},
                            {Command5, &Form9::Command5_Click},
                            {Command6, &Form9::Command6_Click},
                            {Command7, &Form9::Command7_Click},
                            {Command8, &Form9::Command8_Click},
                            {Command9, &Form9::Command9_Click},
                            {Command3, &Form9::Command3_Click},
                            {Command10, &Form9::Command10_Click},
                            {Command11, &Form9::Command11_Click},
                            {Command2, &Form9::Command2_Click},
                            {Check1, &Form9::Check1_Click},
                        });
    QObject::connect(Pin, &nqButtons_H::Click, this, [this] { Pin_Click(); });

    // The layout, in design order.
    ProportionalLayout* layout = proportionalLayout();
    layout->add(Picture1);
    layout->add(Label2);
    for (QWidget* c :
         std::initializer_list<QWidget*>{Command4, Command5, Command6, Command7, Command8, Command9,
                                         Command3, Command10, Command11, Command2, Label4, Check1})
        layout->add(c);
    layout->add(Pin, ProportionalLayout::NoFont);
    layout->add(Label1);
    layout->add(Picture3);
    layout->add(Clev);
    for (QWidget* c : frameControls())
        layout->add(c);
}

// --- Display ---------------------------------------------------------------------

void Form9::Hyouji() {
    const CorpusStore& s = Store();
    const int count = s.MokListCount;
    const bool merrow = Check1->isChecked();
    fillListGrid(
        count, TocHeaders(),
        [merrow](int i) {
            const std::array<QString, kTocColumns> cells = TocRowCells(i, merrow);
            return QStringList(cells.begin(), cells.end());
        },
        3, color::TitleText);
    // The fill blocks the grid's signals and moves no position, so the current row is set
    // afterwards.
    Hyouji2();
    // Shows for example 120/450: the rows listed now against the store's total.
    Label5->setText(QStringLiteral("%1/%2").arg(count).arg(s.MokListTotal));
}

void Form9::ClevWrite() {
    PaintCategoryStrip({Label1, Picture3, Clev});
}

bool Form9::isPinned() const {
    return Pin->Value();
}

// --- Part buttons ------------------------------------------------------------------

void Form9::OpenText() {
    // An empty list opens nothing, and the window stays.
    if (Store().MokListCount == 0 || !WindowFactory::instance().canCreate(WindowKind::Form2))
        return;
    OpenGosyo(QString(), Mpos, 0, 0, 0, ParentForm);
    minimiseUnlessPinned();
}

void Form9::Command4_Click() {
    focusGrid();
    OpenText();
}

void Form9::Command5_Click() {
    // An empty list has no entry at Mpos to open, so the click comes down to the focus.
    if (Store().MokListCount == 0) {
        focusGrid();
        return;
    }
    focusGrid();
    openPart(WindowKind::Form5, [this] { OpenGosyoSiryo(QString(), Mpos, ParentForm); });
}

void Form9::Command6_Click() {
    focusGrid();
    openPart(WindowKind::Form7, [this] { OpenHoke(QString(), 1, ParentForm); });
}

void Form9::Command7_Click() {
    focusGrid();
    openPart(WindowKind::Form12, [this] { OpenNenpyo(PartButtonTerm(Mpos), Mpos, ParentForm); });
}

void Form9::Command8_Click() {
    focusGrid();
    openPart(WindowKind::Form6, [this] { OpenDic(PartButtonTerm(Mpos), ParentForm); });
}

void Form9::Command9_Click() {
    focusGrid();
    openPart(WindowKind::Form15, [] { ShowSirMokuji(QString(), 0); });
}

void Form9::Command3_Click() {
    focusGrid();
}

void Form9::Command10_Click() {
    focusGrid();
}

void Form9::Command11_Click() {
    OpenSettings();
}

// --- Selection, switch, pin ------------------------------------------------------------

void Form9::Clev_Click(int) {
    // The index of the pressed label is not used: each label, and the caption through
    // Label1_Click, opens the same dialog, placed by the strip Picture3.
    ShowSelectionDialog(this, SelectionDialogPosition(*Picture3));
    focusGrid();
}

void Form9::Label1_Click() {
    Clev_Click(0);
}

void Form9::Check1_Click() {
    focusGrid();
    SetBackground(Check1, Check1->isChecked() ? color::SwitchOn : color::SwitchOff);
    // A scroll value of 41 is kept as 42, because SelRow counts the top row from 1 and reads 0 as
    // nothing kept. SelRow turns it back into 41, so the list does not jump when just a spelling
    // changes.
    KeepTopRow = Grid->verticalScrollBar()->value() + 1;
    Hyouji();
}

void Form9::Pin_Click() {
    focusGrid();
    UpdatePinPicture(Pin);
}

void Form9::Picture1_Click() {
    focusGrid();
}

// --- Window events -------------------------------------------------------------------

void Form9::barPressed() {
    Picture1_Click();
}

void Form9::captionPressed() {
    Label1_Click();
}

void Form9::categoryPressed(int index) {
    Clev_Click(index);
}

// Esc minimises the main window when the rule says so, and goes on to the
// key map.
bool Form9::escapeKey() {
    int visible = 0;
    int minimised = 0;
    CountWindows(visible, minimised);
    if (EscMinimises(visible, minimised, Pin->Value()))
        showMinimized();
    return false;
}

void Form9::showEvent(QShowEvent* event) {
    ListWindowFrame::showEvent(event);
    // Later shows, such as the return from a cancelled quit, leave the list alone.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The start may have set the position after the load.
    if (Grid->currentRow() != Mpos - 1)
        Hyouji2();
}

void Form9::changeEvent(QEvent* event) {
    ListWindowFrame::changeEvent(event);
    // Closing the other windows and hiding this one during a quit can change the activation; the
    // kept records stay untouched then.
    if (event->type() != QEvent::ActivationChange || m_quitting)
        return;
    if (isActiveWindow())
        Form_Activate();
    else
        Form_Deactivate();
}

void Form9::Form_Activate() {
    // The window is fitted to the screen at the first activation; later ones leave its size alone.
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    FitScreen(this, proportionalLayout()->DpiRatio(), [this] { ResizeEnd(); });
}

// The records the window shows are kept, so that a rebuild of the list finds
// them again.
void Form9::Form_Deactivate() {
    const ViewSide side = ViewSide::Writings();
    OldMsys = side.entrySysNo(Mpos);
    OldLsys = side.unitSysNo(Lpos);
}

// --- Quit ------------------------------------------------------------------------------

void Form9::Command2_Click() {
    focusGrid();
    // Must precede close(): closeEvent refuses a request while the flag is not 1.
    Store().QuitFlag = 1;
    close();
}

void Form9::QuitWithoutQuestions() {
    // Set before close(), which runs closeEvent at once; quitSequence copies the flag before it
    // writes the caches.
    m_askOnFailure = false;
    Store().QuitFlag = 1;
    close();
}

void Form9::closeEvent(QCloseEvent* event) {
    // Refused unless the program is quitting, and while the quit runs.
    if (Store().QuitFlag != 1 || m_quitting) {
        event->ignore();
        return;
    }
    if (!quitSequence()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool Form9::quitSequence() {
    // Set before anything else, since the steps below may bring close requests or activation
    // changes back to this window.
    m_quitting = true;
    // Comes before the write-back, so that edits still open are part of what is written.
    CommitPendingEdits();
    CloseOtherWindows(this);

    CorpusStore& s = Store();
    // With changed memos the window disappears before the writing starts; the cancelled path shows
    // it again.
    if (s.DatMemoDirty == 1)
        hide();
    const bool ask = m_askOnFailure;
    const WriteBackRun run = RunWriteBack(
        [this, ask](const WriteBackOutcome& outcome) {
            if (ask)
                return AskAboutFailedWriteBack(this, outcome);
            // No dialog on this path: each error goes to the error output as UTF-8 and the quit
            // carries on.
            for (const QString& error : outcome.errors)
                std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return WriteBackChoice::QuitAnyway;
        },
        cacheWriter);

    if (run.cancelled) {
        // The program goes on with the memos in memory and the edition the
        // user had.
        s.QuitFlag = 0;
        // With QuitFlag at 0 and this flag down, closeEvent refuses requests and activation
        // changes are handled as before. The next quit asks about failures again, even if this one
        // was told not to.
        m_quitting = false;
        m_askOnFailure = true;
        // The edition is put back first, so that ConvGos below works with it.
        RestoreEditionAfterWriteBack(run);
        if (run.normalised)
            ConvGos();
        show();
        restoreNormal();
        giveFocus();
        return false;
    }

    // An end that asked nothing and left a cache unwritten says so by its
    // status; the journal keeps those memos for the next start.
    NoteWriteBackEnd(run, ask);
    const int status = ProgramExitStatus(0);

    // The window unloads; no window being left, the program ends (once the
    // close has gone through).
    WindowRegistry::instance().remove(this);
    // closeEvent is still on the stack here, so the window may not be deleted at once.
    deleteLater();
    // The application is the receiver, so deleting the window does not drop the call. The queue
    // holds it until the event loop runs again, after closeEvent has accepted.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [status] { QCoreApplication::exit(status); },
        Qt::QueuedConnection);
    return true;
}

} // namespace tavelor

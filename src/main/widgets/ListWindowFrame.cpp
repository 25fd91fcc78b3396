/*
 * Supplies the common body of the list windows: a grid whose rows stand for list positions counted
 * from 1, a search row above it, and the rules for keys and mouse. A derived window builds its own
 * controls, calls setUpGridLook and watchBars, and then loadList, which fills the grid through its
 * Hyouji. A change of row reaches cellChanged, which repaints both rows and stores the position.
 * Keys and presses come in through eventFilter, which tries the bars first and the key map next.
 * Searches run in m_search, which calls back here for the text, the field, the refresh and the
 * look of the buttons.
 */
#include "main/widgets/ListWindowFrame.h"

#include "help/Help.h"
#include "main/widgets/DialogFrame.h"
#include "main/widgets/MainDialogs.h"
#include "platform/Units.h"
#include "platform/widgets/KeyPreview.h"
#include "platform/widgets/QtColors.h"
#include "store/Store.h"
#include "strings/TextHelpers.h"
#include "text/CloseDecision.h"
#include "text/ListGridExtras.h"
#include "text/Notices.h"
#include "text/Openers.h"
#include "text/Refresh.h"
#include "text/SearchBarText.h"
#include "text/ViewSide.h"
#include "text/widgets/Menu1.h"
#include "text/widgets/ProportionalLayout.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <cmath>
#include <type_traits>

namespace tavelor {

namespace {

// Returns the widget with its own type, so that creating, naming and placing it can stand in the
// one assignment to a member.
template <class W> W* Designed(W* w, const QRect& twips, const QString& name) {
    w->setObjectName(name);
    w->setGeometry(TwipsToPx(twips));
    return w;
}

// A read-only box that only shows a text and never keeps the focus.
QLineEdit* ShowBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

// The list's grid: typing in it does not jump to a row that starts with
// the text typed.
class ListGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    void keyboardSearch(const QString&) override {}
};

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool CtrlOnly(Qt::KeyboardModifiers m) {
    // The keypad bit is masked out, so it does not spoil the match; Ctrl with Shift or Alt fails
    // it.
    return (m & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

} // namespace

// Fills in the search row alone; the grid, the search fields and the look stay for the caller. The
// boxes are laid edge to edge where they belong together: Combo1 ends at 5300 + 2400 = 7700, where
// Command12 begins.
ListFrameDesign MainBarsDesign() {
    ListFrameDesign d;
    d.Combo1 = {5300, 660, 2400, 360};
    d.Command12 = {7700, 660, 300, 360};
    d.Command1 = {8080, 630, 700, 420};
    d.Label3 = {8860, 630, 1000, 420};
    d.Command14 = {9940, 630, 650, 420};
    d.Command15 = {10650, 630, 650, 420};
    d.RefineLevel = {11380, 660, 1100, 360};
    d.Label5 = {12560, 660, 1540, 360};
    return d;
}

// Creates the controls from m_design, which must be complete by now. Signals are connected with
// the window as context, which lets the destructor cut them all by receiver.
template <class Interface> void ListWindowFrame<Interface>::setUpFrame() {
    QWidget* w = this;
    const ListFrameDesign& d = m_design;

    Grid = Designed(new ListGrid(w), d.Grid, QStringLiteral("Grid"));
    Grid->verticalHeader()->hide();
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own selection is off because the current row is marked by painting its cells in
    // cellChanged.
    Grid->setSelectionMode(QAbstractItemView::NoSelection);
    // Makes the scroll bar's value a row index; SelRow and KeepTopRow count on that.
    Grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    Grid->setTabKeyNavigation(false);
    // Without tracking, moves would arrive only while a button is held, and eventFilter could not
    // refresh the tips on hovering.
    Grid->viewport()->setMouseTracking(true);
    SetControlColor(Grid, QPalette::Base, list_frame_color::LeftRow);
    QObject::connect(Grid, &QTableWidget::currentCellChanged, w,
                     [this](int row, int column, int previousRow, int) {
                         cellChanged(row, column, previousRow);
                     });

    // The history list drops down from under the search box, which hides it.
    Combo = Designed(new QComboBox(w), d.Combo1, QStringLiteral("Combo"));
    Combo->setFocusPolicy(Qt::NoFocus);
    SearchBox::Options box;
    box.pasteOverWholeSelection = true;
    Combo1 = Designed(new SearchBox(box, w), d.Combo1, QStringLiteral("Combo1"));
    Combo1->setHistoryBox(Combo);
    // Enter does what the search button does: it is ignored while a search runs, and the focus
    // leaves the box before the search starts.
    QObject::connect(Combo1, &SearchBox::enterPressed, w, [this] {
        if (!m_search.busy()) {
            focusGrid();
            m_search.Kensaku(0);
        }
    });

    Command12 = Designed(new QPushButton(search_bar_text::History, w), d.Command12,
                         QStringLiteral("Command12"));
    Command1 = Designed(new QPushButton(search_bar_text::Search, w), d.Command1,
                        QStringLiteral("Command1"));
    Label3 = Designed(new QPushButton(w), d.Label3, QStringLiteral("Label3"));
    Command14 = Designed(new QPushButton(search_bar_text::Refine, w), d.Command14,
                         QStringLiteral("Command14"));
    Command15 = Designed(new QPushButton(search_bar_text::Undo, w), d.Command15,
                         QStringLiteral("Command15"));
    RefineLevel = Designed(ShowBox(w), d.RefineLevel, QStringLiteral("RefineLevel"));
    Label5 = Designed(ShowBox(w), d.Label5, QStringLiteral("Label5"));
    // A click on these buttons must not take the focus; the handlers decide where it goes.
    for (QPushButton* b : {Command12, Command1, Label3, Command14, Command15})
        b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(Command1, &QPushButton::clicked, w, [this] { Command1_Click(); });
    QObject::connect(Command12, &QPushButton::clicked, w, [this] { Command12_Click(); });
    QObject::connect(Label3, &QPushButton::clicked, w, [this] { Label3_Click(); });
    QObject::connect(Command14, &QPushButton::clicked, w, [this] { Command14_Click(); });
    QObject::connect(Command15, &QPushButton::clicked, w, [this] { Command15_Click(); });

    // The search-field options, when the window has two fields.
    if (!d.SelT[0].isEmpty()) {
        m_selGroup = new QButtonGroup(w);
        for (int i = 0; i < 2; ++i) {
            const auto k = static_cast<size_t>(i);
            SelT[k] = ShowBox(w);
            SelT[k]->setObjectName(QStringLiteral("SelT_%1").arg(i));
            SelT[k]->setText(d.SelT[k]);
            SelT[k]->setFrame(false);
            SetControlColor(SelT[k], QPalette::Base, list_frame_color::Header);
            Sel[k] = new QRadioButton(w);
            Sel[k]->setObjectName(QStringLiteral("Sel_%1").arg(i));
            Sel[k]->setFocusPolicy(Qt::NoFocus);
            Sel[k]->adjustSize();
            m_selGroup->addButton(Sel[k], i);
        }
        // Switched on before the group is connected, so building the window does not run Sel_Click
        // and start a search.
        Sel[0]->setChecked(true);
        QObject::connect(m_selGroup, &QButtonGroup::idToggled, w, [this](int id, bool on) {
            // A change of option signals twice, once for the button going off and once for the one
            // going on; just the second counts.
            if (on)
                Sel_Click(id);
        });
    }

    // The looks are pushed once by hand, so that the buttons match the search's state before its
    // first change.
    counterChanged(m_search.counter());
    refineChanged(m_search.refineLook());

    // The window filters its own events as well, which is how eventFilter learns that it is shown.
    this->installEventFilter(this);
    Grid->viewport()->installEventFilter(this);
    // SelT holds null pointers in a window with one search field.
    for (QWidget* c : std::initializer_list<QWidget*>{Label5, RefineLevel, SelT[0], SelT[1]}) {
        if (c)
            c->installEventFilter(this);
    }
}

template <class Interface> void ListWindowFrame<Interface>::setUpGridLook() {
    const ListGridLook& look = m_design.gridLook;
    QHeaderView* header = Grid->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(0);
    QString section = QStringLiteral("background-color: %1;").arg(OleColor(look.header).name());
    if (look.headerText)
        section += QStringLiteral(" color: %1;").arg(OleColor(*look.headerText).name());
    header->setStyleSheet(QStringLiteral("QHeaderView::section { %1 }").arg(section));
    // Takes away the lower limit that the font would set for row heights. Rows may be scaled down
    // freely, and the blank row of an empty list gets height 0.
    Grid->verticalHeader()->setMinimumSectionSize(0);
    Grid->setWordWrap(look.wraps);
    Grid->setTextElideMode(look.wraps ? Qt::ElideRight : Qt::ElideNone);
    if (look.back)
        SetControlColor(Grid, QPalette::Base, *look.back);
    if (look.text)
        SetControlColor(Grid, QPalette::Text, *look.text);
}

// The child widgets are deleted by a base destructor that runs after this body, when m_search and
// the other members are already gone.
template <class Interface> ListWindowFrame<Interface>::~ListWindowFrame() {
    // The controls go after this part of the window: nothing of theirs may
    // reach it any more.
    for (QObject* c : this->template findChildren<QObject*>()) {
        c->removeEventFilter(this);
        // Cuts the lambdas too, since each was connected with the window as its context object.
        QObject::disconnect(c, nullptr, this, nullptr);
    }
    this->removeEventFilter(this);
}

// Returns the controls for the layout with the grid last. The search-field controls are left out
// when the window has none, so the list never holds a null pointer.
template <class Interface> QList<QWidget*> ListWindowFrame<Interface>::frameControls() const {
    QList<QWidget*> list{Combo,     Combo1,    Command12,   Command1, Label3,
                         Command14, Command15, RefineLevel, Label5};
    for (QWidget* c : {static_cast<QWidget*>(Sel[0]), static_cast<QWidget*>(Sel[1]),
                       static_cast<QWidget*>(SelT[0]), static_cast<QWidget*>(SelT[1])}) {
        if (c)
            list.append(c);
    }
    list.append(Grid);
    return list;
}

// --- Grid -----------------------------------------------------------------------

template <class Interface>
void ListWindowFrame<Interface>::paintRow(int qtRow, std::uint32_t color) {
    if (qtRow < 0 || qtRow >= Grid->rowCount())
        return;
    const QBrush brush(OleColor(color));
    for (int c = 0; c < Grid->columnCount(); ++c) {
        QTableWidgetItem* item = Grid->item(qtRow, c);
        // A cell without an item has nothing to carry a background, so one is made. This also
        // gives items to the blank row of an empty list, which fillListGrid allows for.
        if (!item) {
            item = new QTableWidgetItem;
            Grid->setItem(qtRow, c, item);
        }
        // Setting an equal brush would still report a change and repaint the cell.
        if (item->background() != brush)
            item->setBackground(brush);
    }
}

template <class Interface> void ListWindowFrame<Interface>::leaveRow(int qtRow) {
    paintRow(qtRow, list_frame_color::LeftRow);
}

template <class Interface> void ListWindowFrame<Interface>::enterRow(int qtRow) {
    paintRow(qtRow, list_frame_color::CurrentRow);
}

// The row left and the row entered, each once; the park column stays
// current (moving to it is no change of row).
template <class Interface>
void ListWindowFrame<Interface>::cellChanged(int row, int column, int previousRow) {
    // Row -1 means that the grid has no current cell any more; the stored position is then kept.
    if (row < 0)
        return;
    // Both rows are painted in one go when updates come back on, without a state in between on
    // screen.
    Grid->setUpdatesEnabled(false);
    if (previousRow >= 0)
        leaveRow(previousRow);
    enterRow(row);
    // A grid of 3 columns with park column 3 parks in column 2; a grid without columns gives -1
    // and the move is skipped.
    const int park = std::min(parkColumn(), Grid->columnCount() - 1);
    if (column != park && park >= 0) {
        // Without the blocker, moving to the park column would signal again and re-enter this
        // method.
        const QSignalBlocker block(Grid);
        Grid->setCurrentCell(row, park);
    }
    Grid->setUpdatesEnabled(true);
    // Grid rows count from 0 and list positions from 1.
    ListPosition(*this) = row + 1;
}

template <class Interface> void ListWindowFrame<Interface>::SelRow(int n) {
    // The list count is asked as well as the row count, because an empty list still has one hidden
    // row that must not become current.
    if (m_search.listCount() == 0 || n < 1 || n > Grid->rowCount())
        return;
    const int park = std::max(0, std::min(parkColumn(), Grid->columnCount() - 1));
    // Setting the cell that is already current signals nothing, so the handler is called directly.
    // This matters after a refill, which clears the row colours: the row is painted as left and
    // then as entered, and ends up marked.
    if (Grid->currentRow() == n - 1)
        cellChanged(n - 1, Grid->currentColumn(), n - 1);
    else
        Grid->setCurrentCell(n - 1, park);

    // A kept top row wins over the computed one and is used once. With KeepTopRow at 42 the bar
    // goes to 41; with 0 the top row follows from n and the heights.
    int top = KeepTopRow;
    if (top == 0)
        top = SelRowTopRow(n, Grid->height(), Grid->rowHeight(0), m_design.topRowDivisor);
    KeepTopRow = 0;
    Grid->verticalScrollBar()->setValue(top - 1);
}

// Lays the two search-field options over the header cells of their columns. It measures the
// header, so the columns must have their widths first; loadList therefore calls it after Hyouji.
// It returns at once in a window with one field.
template <class Interface> void ListWindowFrame<Interface>::SetSel() {
    if (!Sel[0])
        return;
    QHeaderView* header = Grid->horizontalHeader();
    // Header positions count from inside the grid's frame, so the frame's width is added.
    const int f = Grid->frameWidth();
    const double cellHeight = header->height();
    // The margins from the first header cell, the current one when the
    // window loads (before any row is current).
    const double mx = 0.1 * header->sectionSize(0);
    const double my = 0.1 * cellHeight;
    for (int i = 0; i < 2; ++i) {
        const auto k = static_cast<size_t>(i);
        const int column = m_design.selColumns[k];
        const double left = f + header->sectionViewportPosition(column);
        const double top = f;
        const double width = header->sectionSize(column);
        // The caption takes the middle of the cell: with a cell 200 wide and 30 high it is 160 by
        // 24, set 3 down from the top of the cell. The left margin is a tenth of the first column,
        // not of this one.
        SelT[k]->setGeometry(static_cast<int>(std::lround(Grid->x() + left + mx)),
                             static_cast<int>(std::lround(Grid->y() + top + my)),
                             static_cast<int>(std::lround(0.8 * width)),
                             static_cast<int>(std::lround(0.8 * cellHeight)));
        // The option stands left of its caption, by the grid's own margin.
        Sel[k]->move(static_cast<int>(std::lround(left + mx)),
                     static_cast<int>(std::lround(Grid->y() + top + my)));
        // The options are siblings of the grid, not children, and would otherwise lie beneath it.
        SelT[k]->raise();
        Sel[k]->raise();
    }
}

template <class Interface>
void ListWindowFrame<Interface>::fillListGrid(int count, const QStringList& headers,
                                              const std::function<QStringList(int pos)>& rowCells,
                                              int titleColumn, std::uint32_t titleColor) {
    // May be null for a window kind without a design; rows then take 300 twips, the cells
    // alignment 1, and the widths stay as they are.
    const ListGridDesign* design = ListGridDesignOf(this->kind());
    const int columns = static_cast<int>(headers.size());
    // The sizes the layout scaled stay while the columns stay: only new
    // columns take the designed sizes, which the window's resize scales.
    const bool sameColumns = m_filledCount >= 0 && headers == m_filledHeaders;
    const bool sameRows = sameColumns && count == m_filledCount;
    const DrawingOff drawing(Grid);
    // The refill moves no position of the window.
    const QSignalBlocker block(Grid);
    // Going from 10 rows to none clears the grid and adds one blank row, which ends with height 0.
    // Going on to 5 makes five rows, shows row 0 again and refits from an old count of 0. Going
    // from 10 to 12 keeps the first ten items and refits from 10.
    const int rows = count > 0 ? count : 1; // an empty list keeps one data row, hidden
    if (!sameRows) {
        if (count == 0)
            Grid->setRowCount(0); // its blank row has no items
        Grid->setColumnCount(columns);
        Grid->setRowCount(rows);
    }
    const auto alignmentOf = [design](int c) {
        return GridAlignment(design && c < design->alignments.size() ? design->alignments[c] : 1);
    };
    // Headers, widths and the default row height are set for new columns alone. Doing it at each
    // fill would undo the sizes the layout has scaled.
    if (!sameColumns) {
        const int rowHeight = TwipsToPx(design ? design->rowHeight : 300);
        Grid->verticalHeader()->setDefaultSectionSize(rowHeight);
        Grid->horizontalHeader()->setFixedHeight(rowHeight);
        Grid->setHorizontalHeaderLabels(headers);
        for (int c = 0; c < columns; ++c) {
            if (QTableWidgetItem* h = Grid->horizontalHeaderItem(c))
                h->setTextAlignment(GridAlignment(4));
            if (design && c < design->widths.size())
                Grid->setColumnWidth(c, TwipsToPx(design->widths[c]));
        }
    }
    // The blank row of an empty list was hidden: a list shows it again.
    if (count > 0 && Grid->rowHeight(0) == 0)
        Grid->setRowHeight(0, Grid->verticalHeader()->defaultSectionSize());

    const QBrush titleText(OleColor(titleColor));
    // An invalid value removes a role from an item, so the cell falls back to the grid's own
    // colours.
    const QVariant noData;
    writeCellsQuietly(count, columns, [&] {
        for (int i = 1; i <= count; ++i) {
            const QStringList cells = rowCells(i);
            for (int c = 0; c < columns; ++c) {
                // A row that supplies fewer cells than there are headers is filled up with empty
                // text, which also wipes what a reused item showed before.
                const QString text = c < cells.size() ? cells[c] : QString();
                QTableWidgetItem* item = Grid->item(i - 1, c);
                // Items are made for new rows and reused for the others, so a refill of the same
                // size allocates none.
                if (!item) {
                    item = new QTableWidgetItem(text);
                    item->setTextAlignment(alignmentOf(c));
                    if (c == titleColumn)
                        item->setForeground(titleText);
                    Grid->setItem(i - 1, c, item);
                    continue;
                }
                // A kept item reads as a new one: its text, alignment and
                // colour, without the paint of a current or left row (the
                // blank row of an empty list was painted as plain items). The
                // item itself leaves a text that stays as it is.
                item->setText(text);
                const Qt::Alignment alignment = alignmentOf(c);
                if (item->textAlignment() != int(alignment))
                    item->setTextAlignment(alignment);
                const QVariant foreground = c == titleColumn ? QVariant(titleText) : noData;
                if (item->data(Qt::ForegroundRole) != foreground)
                    item->setData(Qt::ForegroundRole, foreground);
                if (item->data(Qt::BackgroundRole).isValid())
                    item->setData(Qt::BackgroundRole, noData);
            }
        }
    });
    // New columns: the window's resize once (rows, font and widths follow
    // its width); new rows: the grid's alone, for the rows that came (an
    // empty list's blank row among them).
    if (!sameColumns)
        this->proportionalLayout()->relayout();
    else if (!sameRows)
        this->proportionalLayout()->refitListGrid(count == 0 ? 0 : m_filledCount);
    if (count == 0)
        Grid->setRowHeight(0, 0);
    // Stored last, because the comparisons and the refit above need the values of the previous
    // fill.
    m_filledHeaders = headers;
    m_filledCount = count;
}

template <class Interface>
void ListWindowFrame<Interface>::writeCellsQuietly(int rows, int columns,
                                                   const std::function<void()>& write) {
    // Each changed cell would send a signal of its own: 400 rows of 8 columns would make up to
    // 3200. They are held back and one dataChanged covers the whole range instead.
    QAbstractItemModel* model = Grid->model();
    {
        // The inner scope ends the blocking before the signal below; inside it that signal would
        // be lost too.
        const QSignalBlocker quiet(model);
        write();
    }
    // Without rows or columns there is no valid first and last cell to report.
    if (rows > 0 && columns > 0)
        emit model->dataChanged(model->index(0, 0), model->index(rows - 1, columns - 1));
}

template <class Interface>
void ListWindowFrame<Interface>::designWindow(const QString& caption, QSize clientTwips) {
    // Children take over the window's font unless they set their own, so this one call covers the
    // controls.
    this->setWindowTitle(caption);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(9);
    this->setFont(font);
    this->resize(TwipsToPx(clientTwips));
}

// The order matters: Hyouji gives the columns their widths, SetSel measures them, and the layout
// then loads and scales. Hyouji2 comes last, to put the list on its position in the final sizes.
template <class Interface> void ListWindowFrame<Interface>::loadList() {
    this->Hyouji();
    SetSel();
    LayoutLoadWork work;
    work.mainControl = Grid;
    this->proportionalLayout()->load(work);
    this->ClevWrite();
    Hyouji2();
}

template <class Interface> void ListWindowFrame<Interface>::minimiseUnlessPinned() {
    if (!this->isPinned())
        this->showMinimized();
}

template <class Interface>
void ListWindowFrame<Interface>::openPart(WindowKind opens, const std::function<void()>& open) {
    // A part whose window the program cannot open does nothing.
    if (!WindowFactory::instance().canCreate(opens))
        return;
    // The part is opened before this window is minimised, and the minimising is skipped when it is
    // pinned.
    open();
    minimiseUnlessPinned();
}

// Turns a close request into hiding unless the program is quitting. An open menu or a decision to
// stay refuses the request first, and the window does not hide then.
template <class Interface> void ListWindowFrame<Interface>::closeStayingLoaded(QCloseEvent* event) {
    const bool quitting = Store().QuitFlag == 1;
    switch (ViewerCloseDecision(MenuIsOpen(), quitting, this->isPinned())) {
    case ViewerClose::CloseMenuOnly:
        CloseMenu();
        event->ignore();
        return;
    case ViewerClose::Stay:
        event->ignore();
        return;
    case ViewerClose::Close:
        break;
    }
    // Hiding and showing the parent happen in both cases; what differs is what follows. Outside a
    // quit the event is ignored, so the window stays loaded and can be shown again.
    this->hide();
    ShowParent(this->ParentForm);
    if (!quitting) {
        event->ignore();
        return;
    }
    // During a quit the window really goes, so it is unloaded before the event is accepted.
    this->unloadWindow();
    event->accept();
}

// --- Keys -----------------------------------------------------------------------

template <class Interface>
bool ListWindowFrame<Interface>::KeyDownAll(int key, Qt::KeyboardModifiers modifiers) {
    // Any key that gets this far puts the tip away, including one that is then reported as not
    // handled.
    TipOff(this);
    switch (key) {
    // Left and Right are taken whatever the modifiers, so neither reaches the grid as a cell
    // movement.
    case Qt::Key_Right:
        m_search.SrnNext();
        return true;
    case Qt::Key_Left:
        m_search.SrnBack();
        return true;
    case Qt::Key_F:
        // A plain F is not handled and goes on to the control.
        if (!CtrlOnly(modifiers))
            return false;
        Combo1->setFocus(Qt::ShortcutFocusReason);
        Combo1->selectAll();
        return true;
    default:
        return false;
    }
}

template <class Interface>
bool ListWindowFrame<Interface>::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_F1) {
        OpenSettings();
        return true;
    }
    // If escapeKey declines, Esc falls through to KeyDownAll, which turns the tip off and reports
    // it as not handled.
    if (key == Qt::Key_Escape && escapeKey())
        return true;
    return KeyDownAll(key, modifiers);
}

template <class Interface> bool ListWindowFrame<Interface>::escapeKey() {
    // CXL is null until makeCloseButton has run, and a window may also switch Esc off through
    // m_escapeCloses.
    if (!m_escapeCloses || !CXL)
        return false;
    CXL->click();
    return true;
}

template <class Interface> void ListWindowFrame<Interface>::OpenSettings() {
    ShowSettingsDialog(this);
}

// The window's key map sees a key once, at the control it is for, before
// the control; never while the search box has the focus.
template <class Interface>
bool ListWindowFrame<Interface>::previewKey(QObject* watched, QKeyEvent* event) {
    // Not in the history's drop-down or another window of the window's own.
    if (!PreviewsKeyAt(this, watched) || QApplication::focusWidget() == Combo1 || m_search.busy())
        return false;
    // True means the key is used up and the control under it does not see it.
    if (Form_KeyDown(event->key(), event->modifiers()))
        return true;
    // Enter opens the entry only when the key is for the grid itself; elsewhere it is left to the
    // control.
    if (watched == Grid && IsEnter(event->key())) {
        OpenText();
        return true;
    }
    return false;
}

// --- Search box -------------------------------------------------------------------

template <class Interface> void ListWindowFrame<Interface>::MenuPaste() {
    // The search box has its own one-line paste; another line edit with the focus gets the text at
    // its cursor, and read-only boxes are left alone.
    QWidget* active = QApplication::focusWidget();
    if (active == Combo1) {
        Combo1->pasteOneLine();
    } else if (auto* box = qobject_cast<QLineEdit*>(active); box && !box->isReadOnly()) {
        // Every box here holds one line: the clipboard's line breaks stay out.
        box->insert(WithoutLineBreaks(QApplication::clipboard()->text()));
    }
}

// --- The window's bars ------------------------------------------------------------

template <class Interface>
void ListWindowFrame<Interface>::makeCloseButton(const QString& caption, const QRect& twips) {
    CXL = PlacedButton(this, caption, twips, QStringLiteral("CXL"));
    // The button stays hidden; it is there for escapeKey, whose click() works without the button
    // being visible. It goes through close(), so the window's close rules still apply.
    CXL->hide();
    QObject::connect(CXL, &QPushButton::clicked, this, [this] { this->close(); });
}

template <class Interface>
void ListWindowFrame<Interface>::watchBars(QWidget* bar, QWidget* caption,
                                           std::span<QLabel* const> categories) {
    // Bar, caption and labels must exist, as the filter is installed without a null check. The
    // span refers to the caller's array, which has to outlive its use here.
    m_bar = bar;
    m_caption = caption;
    m_categories = categories;
    for (QWidget* c : std::initializer_list<QWidget*>{bar, caption})
        c->installEventFilter(this);
    for (QLabel* c : categories)
        c->installEventFilter(this);
}

template <class Interface>
bool ListWindowFrame<Interface>::barEvent(QObject* watched, QEvent* event) {
    // A move over the bar refreshes the tip but is not used up; it falls through the press test
    // below and returns false.
    if (event->type() == QEvent::MouseMove && watched == m_bar)
        SetTips(this);
    if (event->type() != QEvent::MouseButtonPress ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    // The place of the label in the span is the index handed on, so the order of the caller's
    // array decides which category is reported.
    for (size_t i = 0; i < m_categories.size(); ++i) {
        if (watched == m_categories[i]) {
            categoryPressed(static_cast<int>(i));
            return true;
        }
    }
    if (watched == m_caption) {
        captionPressed();
        return true;
    }
    if (watched == m_bar) {
        barPressed();
        return true;
    }
    return false;
}

template <class Interface>
bool ListWindowFrame<Interface>::eventFilter(QObject* watched, QEvent* event) {
    // The bars come first: a press they handle is used up and never reaches the cases below.
    if (barEvent(watched, event))
        return true;
    switch (event->type()) {
    case QEvent::Show:
        if (watched == this)
            InstallKeyPreview(this);
        break;
    case QEvent::KeyPress:
        // The answer for a key is returned directly, so the base class's filter is not asked about
        // key presses.
        return previewKey(watched, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonDblClick:
        // Below the header: the header is a control of its own.
        if (watched == Grid->viewport() && !m_search.busy()) {
            GridDoubleClick();
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (watched == Grid->viewport())
            SetTips(this);
        break;
    case QEvent::MouseButtonPress:
        // These boxes only show text, so a press gives the focus to the grid and is kept from the
        // box.
        if (watched == Label5 || watched == RefineLevel) {
            focusGrid();
            return true;
        }
        for (size_t i = 0; i < SelT.size(); ++i) {
            if (SelT[i] && watched == SelT[i]) {
                focusGrid();
                // The caption works like its option: switching it on runs Sel_Click through the
                // group. If the option is already on, nothing is signalled and no new search
                // starts.
                Sel[i]->setChecked(true);
                return true;
            }
        }
        break;
    default:
        break;
    }
    return WidgetWindow<QWidget, Interface>::eventFilter(watched, event);
}

// --- Handlers -------------------------------------------------------------------

template <class Interface> void ListWindowFrame<Interface>::Command1_Click() {
    if (m_search.busy())
        return;
    focusGrid();
    m_search.Kensaku(0);
}

template <class Interface> void ListWindowFrame<Interface>::Command12_Click() {
    // The focus leaves the search box before the history drops down.
    focusGrid();
    Combo1->showHistory();
}

template <class Interface> void ListWindowFrame<Interface>::Combo_Click(int index) {
    Combo1->takeHistoryEntry(index);
}

template <class Interface> void ListWindowFrame<Interface>::Label3_Click() {
    if (!m_search.busy())
        m_search.Label3_Click();
}

template <class Interface> void ListWindowFrame<Interface>::Command14_Click() {
    if (!m_search.busy())
        m_search.Command14_Click();
}

template <class Interface> void ListWindowFrame<Interface>::Command15_Click() {
    if (!m_search.busy())
        m_search.Command15_Click();
}

// A change of the search field searches again when the box holds text.
template <class Interface> void ListWindowFrame<Interface>::Sel_Click(int) {
    // While the window is disabled the focus is left alone; the search below does not depend on
    // that.
    if (this->isEnabled())
        focusGrid();
    if (!Combo1->text().isEmpty())
        m_search.Kensaku(0);
}

// --- What the search asks of the window -------------------------------------------

template <class Interface> QString ListWindowFrame<Interface>::searchText() const {
    return Combo1->text();
}

template <class Interface> void ListWindowFrame<Interface>::setSearchText(const QString& text) {
    Combo1->setText(text);
}

// Reads the same box as searchText; here the two requests of the search have one answer.
template <class Interface> QString ListWindowFrame<Interface>::boxText() const {
    return Combo1->text();
}

template <class Interface> void ListWindowFrame<Interface>::setBoxText(const QString& text) {
    Combo1->setText(text);
}

template <class Interface> int ListWindowFrame<Interface>::searchField() const {
    // Without options the answer is field 0, the single field.
    return Sel[1] && Sel[1]->isChecked() ? 1 : 0;
}

// Switching an option this way runs Sel_Click through the group, and with it a search if the box
// holds text. A field outside 0 and 1, or one without an option, is ignored.
template <class Interface> void ListWindowFrame<Interface>::setSearchField(int field) {
    if (field < 0 || field > 1 || !Sel[static_cast<size_t>(field)])
        return;
    // An option that is on already runs no click.
    Sel[static_cast<size_t>(field)]->setChecked(true);
}

template <class Interface> void ListWindowFrame<Interface>::refreshList() {
    // The rebuild depends on the window's kind; for kinds not named here nothing happens.
    switch (this->kind()) {
    case WindowKind::Form9:
        ConvGos();
        break;
    case WindowKind::Form15:
        ConvSir();
        break;
    default:
        break;
    }
}

template <class Interface> void ListWindowFrame<Interface>::keepCurrent() {
    // Applies to ListWindow and interfaces derived from it; for others the function does nothing.
    // The record is kept by its number rather than its position, and the unit's number only when
    // the search works on the Mok table.
    if constexpr (std::is_base_of_v<ListWindow, Interface>) {
        this->OldMsys = m_search.CurrentSysNo();
        if (m_search.profile().table == TableId::Mok)
            OldLsys = ViewSide::Writings().unitSysNo(Lpos);
    }
}

template <class Interface> void ListWindowFrame<Interface>::notFound() {
    NotFound(this);
}

template <class Interface> void ListWindowFrame<Interface>::searchStarts() {
    // The counter's new look is drawn before the search; a click or key that
    // waits now is handled after it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Override cursors are stacked, so each one set here needs the single restore in searchEnds.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Combo1->settle();
}

template <class Interface> void ListWindowFrame<Interface>::searchEnds() {
    QApplication::restoreOverrideCursor();
}

template <class Interface> void ListWindowFrame<Interface>::focusGrid() {
    // A hidden or disabled grid cannot take the focus, for instance before the window is first
    // shown. The window takes it instead, which also takes it out of the search box, where the key
    // map is off.
    if (Grid->isEnabled() && Grid->isVisible() && this->isEnabled())
        Grid->setFocus(Qt::OtherFocusReason);
    else
        this->setFocus(Qt::OtherFocusReason);
}

template <class Interface>
void ListWindowFrame<Interface>::counterChanged(const CounterLook& look) {
    Label3->setText(look.caption);
    Label3->setEnabled(look.enabled);
    SetControlColor(Label3, QPalette::Button,
                    look.searched ? list_frame_color::Searched : list_frame_color::ButtonFace);
}

// Takes over the search's whole look at once, so no button keeps a state from an earlier refine
// level.
template <class Interface> void ListWindowFrame<Interface>::refineChanged(const RefineLook& look) {
    Command14->setVisible(look.refineVisible);
    Command14->setEnabled(look.refineEnabled);
    Command15->setVisible(look.undoVisible);
    Command15->setEnabled(look.undoEnabled);
    RefineLevel->setVisible(look.gaugeVisible);
    RefineLevel->setText(look.gauge);
    Label5->setVisible(look.countVisible);
}

template <class Interface>
void ListWindowFrame<Interface>::historyChanged(const QStringList& history) {
    Combo1->setHistory(history);
}

// The method bodies are in this source file, so the frame exists only for the interfaces
// instantiated here. A window on another interface needs its own line, or it will not link.
template class ListWindowFrame<ListWindow>;
template class ListWindowFrame<ChronologyWindow>;

} // namespace tavelor

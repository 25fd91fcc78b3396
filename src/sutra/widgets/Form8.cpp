/*
 * Shows two outline tables as grids stacked in one place and keeps, for each, a current entry with
 * its rows coloured and its title in the header. The constructor builds the controls, hands the
 * filling to the layout's load and then selects the entries for HKno. After that a change of row,
 * from the user or from SelRow, goes through leaveCell, which uncolours the old block, and
 * enterCell, which colours the new one; the cell joins are redone along with the colouring. SKflag
 * picks the grid in front. Rows count from 1 in this class and its tables, but from 0 in Qt's
 * calls.
 */
#include "sutra/widgets/Form8.h"

#include "main/ListSearch.h"
#include "main/widgets/DialogFrame.h"
#include "platform/NumberText.h"
#include "platform/Units.h"
#include "platform/widgets/QtColors.h"
#include "store/Store.h"
#include "text/ListGridExtras.h"
#include "viewer/DesignedPlaces.h"
#include "viewer/JumpCaptions.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <cmath>

namespace tavelor {

namespace {

// The window's face.
const char16_t* const kFace = u"ＭＳ ゴシック";
// Both sizes are for scale 1; gridResize multiplies them by the current width ratio.
constexpr double kFontPoints = 9;
constexpr double kTitlePoints = 12;

namespace caption {
// The spaced forms are for Label1, the unspaced ones for the window title.
const QString SoukaLabel = QStringLiteral("法　華　経　総　科");
const QString KamonLabel = QStringLiteral("法　華　経　科　文");
const QString SoukaForm = QStringLiteral("法華経総科");
const QString KamonForm = QStringLiteral("法華経科文");
const QString Kyoumon = QStringLiteral("経文");
const QString Close = QStringLiteral("△");
} // namespace caption

// Colours (0x00BBGGRR; 0x800000nn system colours).
namespace color {
constexpr std::uint32_t Cell = 0x00ECECFA;       // data cells
constexpr std::uint32_t Header = 0x00CCCCCC;     // the header row
constexpr std::uint32_t GridLines = 0x00C0C0C0;
constexpr std::uint32_t BeyondRows = 0x80000010; // button shadow
constexpr std::uint32_t Divider = 0x00AAA0C0;    // columns 1, 3, 5, 7
constexpr std::uint32_t KamonTitle = 0x00DAF3F3; // column 0 of 科文
constexpr std::uint32_t Block = 0x0000FFFF;      // the current entry: yellow
constexpr std::uint32_t SoukaText = 0x00000000;  // Label1 in the 総科 view
constexpr std::uint32_t KamonText = 0x00FF0000;  // and in the 科文 view: blue
} // namespace color

// The window's size (twips); the places of its controls are its places file.
constexpr QSize kClient(12105, 8055);
constexpr int kHeaderHeight = 400;
// A floor, not the final height: gridResize takes the font's height when that is larger.
constexpr int kMinRowHeight = 240;

// The columns the highlight colours, and in which equal cells are joined.
constexpr int kBlockColumns[] = {2, 4, 6, 8, 0};
// Column 0 is missing here although it is highlighted: its cells are coloured but stay single.
constexpr int kJoinedColumns[] = {2, 4, 6, 8};

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The grid: typing in it does not jump to a row that starts with the text.
class OutlineGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    void keyboardSearch(const QString&) override {}
};

} // namespace

// --- Load -------------------------------------------------------------------------

Form8::Form8()
    : m_tables{SutraOutline(Store(), OutlineView::Souka), SutraOutline(Store(), OutlineView::Kamon)} {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QString::fromUtf16(kFace));
    font.setPointSizeF(kFontPoints);
    setFont(font);
    resize(TwipsToPx(kClient));
    createControls();

    ProportionalLayout* layout = proportionalLayout();
    layout->add(Grid[0]);
    layout->add(Grid[1]);
    for (QWidget* c : std::initializer_list<QWidget*>{Command2, Label1, Command1, Command11})
        layout->add(c);
    layout->setAfterScale([this](double, double g) { gridResize(g); });
    LayoutLoadWork work;
    work.mainControl = Grid[0];
    // The rows are filled from within load. InitSub below needs them, because joinCells reads the
    // items without a null check.
    work.afterSnapshot = [this] {
        fill(0);
        fill(1);
    };
    layout->load(work);
    ParentForm = family::Gosyo;
    InitSub();
}

Form8::~Form8() {
    // The children are deleted by the base destructor, when this class's members are already gone,
    // so their last events must no longer be sent to this filter. Removing a filter that was not
    // installed does nothing, hence the plain loop over all children.
    for (QObject* c : findChildren<QObject*>())
        c->removeEventFilter(this);
}

void Form8::createControls() {
    QWidget* w = this;
    const DesignedPlaces places = LoadDesignedPlaces(QStringLiteral(":/places/Form8"));
    const auto place = [&places](QStringView name) { return PlaceOf(places, name); };
    for (int g = 0; g < 2; ++g) {
        auto* grid = new OutlineGrid(w);
        // The name has to be set before the next line, which uses it as the key into the places:
        // "Grid_0" for g = 0.
        grid->setObjectName(QStringLiteral("Grid_%1").arg(g));
        grid->setGeometry(TwipsToPx(place(grid->objectName())));
        grid->verticalHeader()->hide();
        // Qt's own minimum would otherwise override small row heights set by gridResize.
        grid->verticalHeader()->setMinimumSectionSize(0);
        grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        // Scrolling by item makes the scroll bar's value a row index; SelRow relies on that when
        // it sets the top row.
        grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        grid->setTabKeyNavigation(false);
        grid->setWordWrap(false);
        grid->setTextElideMode(Qt::ElideNone);
        SetControlColor(grid, QPalette::Base, color::BeyondRows);
        grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }")
                                .arg(OleColor(color::GridLines).name()));
        // The header row is the title and the column names: a click on it
        // selects nothing.
        QHeaderView* header = grid->horizontalHeader();
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(0);
        header->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; }")
                                  .arg(OleColor(color::Header).name()));
        grid->installEventFilter(this);
        // Qt reports rows from 0 and -1 for no cell; adding 1 gives the table's numbering with 0
        // for none, which cellChanged and leaveCell turn away.
        QObject::connect(grid, &QTableWidget::currentCellChanged, w,
                         [this, g](int row, int, int previousRow, int) {
                             cellChanged(g, row + 1, previousRow + 1);
                         });
        QObject::connect(grid, &QTableWidget::cellDoubleClicked, w, [this] { KyoumonGo(); });
        Grid[static_cast<size_t>(g)] = grid;
    }

    Command2 = PlacedButton(w, caption::Kyoumon, place(u"Command2"), QStringLiteral("Command2"));
    Command1 = PlacedButton(w, jump_caption::Kirikae, place(u"Command1"), QStringLiteral("Command1"));
    Command11 = PlacedButton(w, caption::Close, place(u"Command11"), QStringLiteral("Command11"));
    Label1 = new QLabel(caption::SoukaLabel, w);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsToPx(place(u"Label1")));
    Label1->setAlignment(Qt::AlignCenter);
    QFont title = font();
    title.setPointSizeF(kTitlePoints);
    title.setBold(true);
    Label1->setFont(title);

    QObject::connect(Command1, &QPushButton::clicked, w, [this] { Command1_Click(); });
    QObject::connect(Command2, &QPushButton::clicked, w, [this] { Command2_Click(); });
    QObject::connect(Command11, &QPushButton::clicked, w, [this] { Command11_Click(); });
}

// SoukaInit and KamonInit: the rows of a table, once; only the title cell
// changes afterwards.
void Form8::fill(int g) {
    QTableWidget* grid = Grid[static_cast<size_t>(g)];
    const SutraOutline& t = table(g);
    const int n = t.count();
    // setCurrentCell at the end would otherwise run cellChanged and highlight row 1 before any
    // entry has been chosen.
    const QSignalBlocker quiet(grid);
    grid->setUpdatesEnabled(false);
    grid->setColumnCount(kOutlineColumns);
    grid->setRowCount(n);
    const QStringList headers =
        QString::fromUtf16(kOutlineFormat).split(QLatin1Char('|'), Qt::KeepEmptyParts);
    const QVariant left = int(Qt::AlignLeft | Qt::AlignVCenter);
    const QVariant centre = int(Qt::AlignCenter);
    for (int c = 0; c < kOutlineColumns; ++c) {
        // A format with fewer names than columns leaves the remaining headers empty instead of
        // reading past the list.
        auto* h = new QTableWidgetItem(c < headers.size() ? headers[c] : QString());
        h->setData(Qt::TextAlignmentRole, c == 0 ? left : centre);
        if (c == 0) {
            QFont bold = grid->font();
            bold.setPointSizeF(kTitlePoints);
            bold.setBold(true);
            h->setFont(bold);
        }
        grid->setHorizontalHeaderItem(c, h);
    }
    const QBrush cell(OleColor(color::Cell));
    const QBrush divider(OleColor(color::Divider));
    const QBrush title(OleColor(g == 1 ? color::KamonTitle : color::Cell));
    for (int r = 1; r <= n; ++r) {
        const auto texts = t.cells(r);
        for (int c = 0; c < kOutlineColumns; ++c) {
            auto* item = new QTableWidgetItem(texts[static_cast<size_t>(c)]);
            item->setData(Qt::TextAlignmentRole, c == 0 ? left : centre);
            // Column 0 has the title colour, odd columns are dividers, the other even ones data:
            // column 3 gets divider, column 4 gets cell.
            item->setBackground(c == 0 ? title : c % 2 == 1 ? divider : cell);
            grid->setItem(r - 1, c, item);
        }
    }
    if (n > 0) {
        // Every item must exist by now. No row is yellow yet, so the joins depend on number and
        // text alone.
        joinCells(g, 1, n);
        grid->setCurrentCell(0, 0);
    }
    grid->setUpdatesEnabled(true);
}

// --- The view ---------------------------------------------------------------------

void Form8::showView() {
    // Only the value 1 means 科文; any other value shows 総科.
    const bool kamon = SKflag == 1;
    Grid[kamon ? 1 : 0]->raise();
    Label1->setText(kamon ? caption::KamonLabel : caption::SoukaLabel);
    setWindowTitle(kamon ? caption::KamonForm : caption::SoukaForm);
    SetControlColor(Label1, QPalette::WindowText, kamon ? color::KamonText : color::SoukaText);
}

void Form8::InitSub() {
    const int k = HKno;
    showView();
    // Grid 0 comes last, so when both tables have an entry the shared m_lastRow ends up as a 総科
    // row. A table without an entry for k keeps the selection it had.
    for (int g : {1, 0}) {
        if (const int row = table(g).entryAt(k); row > 0)
            SelRow(g, row);
    }
    proportionalLayout()->relayout();
    if (isVisible())
        Grid[SKflag == 1 ? 1 : 0]->setFocus(Qt::OtherFocusReason);
}

// An empty table is answered first, since clamp needs a lower bound no greater than the upper one.
// With rows but no current cell Qt gives -1, so -1 + 1 = 0 is raised to 1.
int Form8::currentRow(int g) const {
    const int n = table(g).count();
    if (n == 0)
        return 0;
    return std::clamp(Grid[static_cast<size_t>(g)]->currentRow() + 1, 1, n);
}

void Form8::setCurrent(int g, int row) {
    QTableWidget* grid = Grid[static_cast<size_t>(g)];
    // Moving the current cell from code must not come back through cellChanged, which would leave
    // and enter the row a second time.
    const QSignalBlocker quiet(grid);
    grid->setCurrentCell(row - 1, 0);
}

void Form8::SelRow(int g, int n) {
    QTableWidget* grid = Grid[static_cast<size_t>(g)];
    if (n < 1 || n > table(g).count())
        return;
    // This also sets m_lastRow to the old row, so the assignment to n has to come after it.
    // enterCell then calls step with n as both start and target, whereas a move by the user gives
    // it the row just left.
    leaveCell(g, currentRow(g));
    setCurrent(g, n);
    m_lastRow = n;
    enterCell(g, n);
    // The row a little above the middle of the rows shown.
    const int top = SelRowTopRow(n, grid->viewport()->height(), grid->rowHeight(0));
    // The row from SelRowTopRow counts from 1, the scroll bar from 0. The scroll bar itself limits
    // a value outside its range.
    grid->verticalScrollBar()->setValue(top - 1);
}

// --- The cells --------------------------------------------------------------------

void Form8::cellChanged(int g, int row, int previousRow) {
    // Row 0 arrives when the grid loses its current cell; the highlight is then left as it was.
    if (row < 1 || row > table(g).count())
        return;
    if (row == previousRow) {
        // Another column of the row: the current column stays 0.
        setCurrent(g, row);
        return;
    }
    leaveCell(g, previousRow);
    enterCell(g, row);
}

void Form8::leaveCell(int g, int row) {
    if (row < 1 || row > table(g).count())
        return;
    QTableWidget* grid = Grid[static_cast<size_t>(g)];
    // Painting stays off when this returns and is turned on again at the end of enterCell, so a
    // call must be followed by enterCell for the same grid. The user then sees one change instead
    // of two.
    grid->setUpdatesEnabled(false);
    // What gets uncoloured is the remembered block, not a block worked out from row, so it matches
    // what enterCell painted. m_block may be reset only afterwards.
    paintBlock(g, m_block[static_cast<size_t>(g)], false);
    m_block[static_cast<size_t>(g)] = {};
    m_lastRow = row;
}

void Form8::enterCell(int g, int row) {
    QTableWidget* grid = Grid[static_cast<size_t>(g)];
    grid->setUpdatesEnabled(false);
    // step may settle on another row than the one asked for, judging by the row left. The block,
    // the current cell and the title below therefore all use its result.
    row = table(g).step(m_lastRow, row);
    const OutlineBlock b = table(g).block(row);
    paintBlock(g, b, true);
    m_block[static_cast<size_t>(g)] = b;
    // Needed even after a click, to bring the current column back to 0 and to follow step. It has
    // to precede writeTitle, which reads the current row from the grid.
    setCurrent(g, row);
    writeTitle(g);
    grid->setUpdatesEnabled(true);
}

void Form8::paintBlock(int g, const OutlineBlock& b, bool on) {
    // An empty block, as m_block holds before the first selection and after leaveCell, has no rows
    // to paint.
    if (b.top < 1)
        return;
    QTableWidget* grid = Grid[static_cast<size_t>(g)];
    const QBrush yellow(OleColor(color::Block));
    const QBrush cell(OleColor(color::Cell));
    const QBrush title(OleColor(g == 1 ? color::KamonTitle : color::Cell));
    for (int r = b.top; r <= b.bottom; ++r) {
        for (int c : kBlockColumns) {
            if (QTableWidgetItem* item = grid->item(r - 1, c))
                item->setBackground(on ? yellow : c == 0 ? title : cell);
        }
    }
    // The joined cells follow the block's edges.
    const SutraOutline& t = table(g);
    // Comes after the colouring because joinCells reads the colours. The range is widened to whole
    // runs: if a run covers rows 4 to 8 and the block rows 5 to 6, rows 4 to 8 are redone and
    // equal cells become 4, 5-6 and 7-8.
    joinCells(g, t.runStart(b.top), t.runEnd(b.bottom));
}

// Equal cells one below the other are joined inside a run of one 法華No.,
// and never across the edge of the highlighted block, so that every row of
// the block shows yellow.
void Form8::joinCells(int g, int first, int last) {
    // first and last must be the edges of whole runs. Joins do not cross a run, so the undoing
    // loop then starts at the top of a joined cell and ends with one.
    QTableWidget* grid = Grid[static_cast<size_t>(g)];
    const SutraOutline& t = table(g);
    const QColor yellow = OleColor(color::Block);
    // The background of column 2 stands for the whole row, as paintBlock colours that column for
    // each row of a block. A change to kBlockColumns must keep it.
    auto lit = [&](int r) { return grid->item(r - 1, 2)->background().color() == yellow; };
    for (int c : kJoinedColumns) {
        // Apart first: a span may only be set where none covers the cell.
        for (int r = first; r <= last;) {
            const int span = std::max(1, grid->rowSpan(r - 1, c));
            if (span > 1)
                grid->setSpan(r - 1, c, 1, 1);
            r += span;
        }
        for (int r = first; r <= last;) {
            int end = r;
            const QString text = grid->item(r - 1, c)->text();
            // item(end, c) is row end + 1, as the grid counts from 0. If rows 3 to 5 are equal but
            // only row 5 is yellow, end stops at 4, rows 3 and 4 are joined, and the loop goes on
            // at 5.
            while (end < last && t.numberText(end + 1) == t.numberText(r) &&
                   grid->item(end, c)->text() == text && lit(end + 1) == lit(r))
                ++end;
            if (end > r)
                grid->setSpan(r - 1, c, end - r + 1, 1);
            r = end + 1;
        }
    }
}

void Form8::writeTitle(int g) {
    QTableWidget* grid = Grid[static_cast<size_t>(g)];
    if (QTableWidgetItem* h = grid->horizontalHeaderItem(0))
        h->setText(table(g).title(currentRow(g)));
}

// --- Resize -----------------------------------------------------------------------

// The grid's own rules after the controls were scaled: g is the width
// relative to the width at load.
void Form8::gridResize(double g) {
    // Fonts, column widths and row heights are set for the shown grid alone, so a change of view
    // has to be followed by a relayout, as InitSub and Command1_Click do.
    const int shown = SKflag == 1 ? 1 : 0;
    QTableWidget* grid = Grid[static_cast<size_t>(shown)];
    QHeaderView* header = grid->horizontalHeader();
    header->setFixedHeight(GridTwipsToPx(kHeaderHeight, g));
    QFont f = grid->font();
    // Computed from the constant each time, not from the present font, so repeated resizing adds
    // up no rounding. At g = 1.5 the cells get 13.5 points and the title 18.
    f.setPointSizeF(kFontPoints * g);
    grid->setFont(f);
    // The header row is the grid's row 0: the same font.
    header->setFont(f);
    for (int c = 1; c < kOutlineColumns; ++c) {
        if (QTableWidgetItem* h = grid->horizontalHeaderItem(c))
            h->setFont(f);
    }
    for (int c = 0; c < kOutlineColumns; ++c)
        grid->setColumnWidth(c, GridTwipsToPx(kOutlineWidths[static_cast<size_t>(c)], g));
    // The font's height wins over the scaled minimum where it is larger, so that the text is not
    // cut off.
    const int rowHeight = std::max(GridTwipsToPx(kMinRowHeight, g), grid->fontMetrics().height());
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    if (QTableWidgetItem* h = grid->horizontalHeaderItem(0)) {
        QFont bold = f;
        bold.setPointSizeF(kTitlePoints * g);
        bold.setBold(true);
        h->setFont(bold);
    }
    writeTitle(shown);
    // Each grid down to a bottom margin as wide as its side margin.
    const QSize client = size();
    // Unlike the steps above, this covers both grids, the hidden one too. In a very low window the
    // height stops at 0.
    for (QTableWidget* each : Grid) {
        const double h = ListGridHeight(client.height(), each->y(), client.width(), each->width());
        each->resize(each->width(), std::max(0, static_cast<int>(std::lround(h))));
    }
}

// --- Handlers ---------------------------------------------------------------------

// 切替: the other view; its selection follows the other grid's unless the
// 科文 entry lies inside the 総科 entry.
void Form8::Command1_Click() {
    SKflag = SKflag == 0 ? 1 : 0;
    showView();
    // Must come before SelRow, which works out the top row from the shown grid's viewport and row
    // height.
    proportionalLayout()->relayout();
    const int sokRow = currentRow(0);
    const int kamRow = currentRow(1);
    // A row of 0 means an empty table, which leaves nothing to compare. When the selections agree,
    // both grids keep their rows.
    if (sokRow > 0 && kamRow > 0 &&
        !OutlineSelectionsAgree(table(0), sokRow, table(1).number(kamRow))) {
        if (SKflag == 1) {
            if (const int row = table(1).entryAt(table(0).number(sokRow)); row > 0)
                SelRow(1, row);
        } else if (const int row = table(0).entryAt(table(1).number(kamRow)); row > 0) {
            SelRow(0, row);
        }
    }
    Grid[SKflag == 1 ? 1 : 0]->setFocus(Qt::OtherFocusReason);
}

void Form8::Command2_Click() {
    KyoumonGo();
}

void Form8::Command11_Click() {
    close();
}

void Form8::KyoumonGo() {
    auto* viewer = owner<SutraViewerWindow>(WindowKind::Form7);
    const int g = SKflag == 1 ? 1 : 0;
    const int row = currentRow(g);
    // Without an owner or a selected entry the outline stays open and nothing moves.
    if (!viewer || row == 0)
        return;
    // A memo being typed is stored in its own line before the viewer moves.
    viewer->commitPendingEdits();
    viewer->Lpos = table(g).number(row);
    // Looked up from the new Lpos, so it has to follow that assignment; both must be set before
    // Hyouji shows the position.
    viewer->Mpos = Store().Hok(9, viewer->Lpos);
    viewer->showWindow();
    viewer->restoreNormal();
    viewer->Hyouji();
    hide();
    viewer->giveFocus();
}

// --- Keys -------------------------------------------------------------------------

bool Form8::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees these keys before the table does, and returning true keeps the table from
    // acting on them as well. Other keys go on to the base class.
    if (event->type() == QEvent::KeyPress && (watched == Grid[0] || watched == Grid[1])) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnter(key->key())) {
            KyoumonGo();
            return true;
        }
        if (key->key() == Qt::Key_Space) {
            Command1_Click();
            return true;
        }
    }
    return WidgetWindow::eventFilter(watched, event);
}

void Form8::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Going through the button gives Esc the same path as a mouse click.
        Command11->click();
        return;
    }
    WidgetWindow::keyPressEvent(event);
}

} // namespace tavelor

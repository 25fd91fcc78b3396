// The chronology's grid (Form12.h): its rows filled from the view, the row
// entered grown and painted with the overlay over its event, the row left
// painted back, and the refresh of the rows after a change of the
// selection.

#include "chronology/widgets/Form12.h"

#include "chronology/ChronologyView.h"
#include "chronology/RowGrowth.h"
#include "platform/NumberText.h"
#include "platform/widgets/QtColors.h"
#include "store/Store.h"
#include "text/ListGridExtras.h"
#include "text/Refresh.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextEdit>

namespace tavelor {

namespace {

namespace color = chronology_color;

// The cells of columns 7..10 a left row gets back.
constexpr std::array<std::uint32_t, 4> kRowBack = {0x00EDE8E0, 0x00EAF6FE, 0x00EDE8E0, 0x00EDE8E0};

QBrush Brush(std::uint32_t ole) {
    return QBrush(OleColor(ole));
}

// The cell colours of a column of the grid as Hyouji writes them.
struct ColumnBrushes {
    // False means that the column brings no colours, and fillGrid then sets no brush on its cells.
    bool own = false;
    QBrush back;
    QBrush text;
};

// The fold is tested first: while folded, the columns from kFoldOnlyMergeColumn on get the fold's
// colours even if the table gives them their own.
ColumnBrushes BrushesOf(int column, bool folded) {
    const ChronologyColumn& c = kChronologyColumnTable[static_cast<size_t>(column)];
    if (folded && column >= kFoldOnlyMergeColumn)
        return {true, Brush(color::GridBack), Brush(color::FoldedText)};
    if (!c.ownColors)
        return {};
    return {true, Brush(c.back), Brush(c.text)};
}

// A table widget gives null for a cell that has never had an item. The new item belongs to the
// grid once setItem has taken it.
QTableWidgetItem* ItemAt(QTableWidget* grid, int row, int column) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    return item;
}

// An equal brush is not set again, since each setBackground marks the item as changed and costs a
// repaint.
void SetItemBack(QTableWidget* grid, int row, int column, std::uint32_t ole) {
    const QBrush brush = Brush(ole);
    QTableWidgetItem* item = ItemAt(grid, row, column);
    if (item->background() != brush)
        item->setBackground(brush);
}

} // namespace

// --- Display ----------------------------------------------------------------------

void Form12::NenSort() {
    // Only the view in the store is reordered; the grid shows the old rows until Hyouji runs.
    SortChronologyView(Store());
}

// Draws the view. If the grid already shows it in the same fold state, only the relations cells
// whose links changed are written; otherwise the rows are built and filled anew. Neither path sets
// Npos, so callers look up or select the position afterwards.
void Form12::Hyouji() {
    Edit->hide();
    CorpusStore& s = Store();
    if (s.NenListCount == 0) {
        // The header and one row without height; the texts and the count stay.
        const QSignalBlocker block(Grid);
        // Signals are blocked so that the change of rows does not run the row handlers. Clearing
        // m_gridCurrent makes the next drawing with rows a full one, as the grid no longer matches
        // m_grid.
        Grid->clearSpans();
        Grid->setRowCount(1);
        Grid->setRowHeight(0, 0);
        m_gridCurrent = false;
        return;
    }
    // The links are kept between drawings and built again only when there are none yet or they do
    // not fit the store.
    if (!m_links || !m_links->fits(s))
        m_links = std::make_unique<ChronologyLinks>(s);
    const bool folded = m_fold.folded();
    {
        // Drawing and signals stay off to the end of this block, so that the rows, the spans and
        // the new layout appear in one step and no half-filled row is entered.
        const DrawingOff drawing(Grid);
        const QSignalBlocker block(Grid);
        // The row count is compared as well, because the cells are then written by index into rows
        // that must exist.
        if (m_gridCurrent && ShowsChronologyView(m_grid, s, folded) &&
            Grid->rowCount() == static_cast<int>(m_grid.rows.size())) {
            for (int qtRow : UpdateLinkCells(m_grid, *m_links))
                writeRelationsCell(qtRow);
        } else {
            m_grid = BuildChronologyGrid(s, folded, *m_links);
            fillGrid();
            m_gridCurrent = true;
        }
        // From here on the positions in the view and the rows of the grid agree: position p is
        // grid row p - 1, which enterRow and LinkGo depend on.
        RewriteChronologyView(s, m_grid);
        // One entry more than there are rows, because positions count from 1: three rows give four
        // entries, with rows[2] at LinkFlag[3] and entry 0 left at 0.
        LinkFlag.assign(m_grid.rows.size() + 1, 0);
        for (size_t i = 0; i < m_grid.rows.size(); ++i)
            LinkFlag[i + 1] = m_grid.rows[i].linkFlag;
        // The window's resize: heights, font, alignments and widths.
        proportionalLayout()->relayout();
    }
    // The search box looks as without the focus.
    QPalette box = Combo1->palette();
    box.setColor(QPalette::Text, OleColor(list_frame_color::Box));
    Combo1->setPalette(box);
    Label5->setText(m_grid.label5);
}

// Writes m_grid into the table, reusing the items already there. Old spans go first, as they would
// otherwise cover rows of the new content; the new ones are set after the cells.
void Form12::fillGrid() {
    const ListGridDesign* design = ListGridDesignOf(WindowKind::Form12);
    const bool folded = m_grid.folded;
    const int n = static_cast<int>(m_grid.rows.size());
    // The rows already there are written over; those left over go.
    Grid->clearSpans();
    Grid->setColumnCount(kChronologyColumns);
    Grid->setRowCount(n);

    QStringList headers;
    for (int c = 0; c < kChronologyColumns; ++c) {
        // Folded, these columns form one band, so their headings would name nothing and are left
        // blank.
        const bool blank = folded && c >= kFoldOnlyMergeColumn;
        headers.append(blank ? QString()
                             : QString::fromUtf16(
                                   kChronologyColumnTable[static_cast<size_t>(c)].header));
    }
    Grid->setHorizontalHeaderLabels(headers);

    // Brushes and alignments depend on the column alone, so they are worked out once here rather
    // than for each cell.
    std::array<ColumnBrushes, kChronologyColumns> brushes;
    std::array<Qt::Alignment, kChronologyColumns> alignment{};
    for (int c = 0; c < kChronologyColumns; ++c) {
        brushes[static_cast<size_t>(c)] = BrushesOf(c, folded);
        alignment[static_cast<size_t>(c)] = GridAlignment(design->alignments[c]);
    }
    writeCellsQuietly(n, kChronologyColumns, [&] {
        for (int r = 0; r < n; ++r) {
            const ChronologyRow& row = m_grid.rows[static_cast<size_t>(r)];
            for (int c = 0; c < kChronologyColumns; ++c) {
                const size_t k = static_cast<size_t>(c);
                QTableWidgetItem* item = Grid->item(r, c);
                // A new item is filled before it is handed to the grid, so its text and colours do
                // not each count as a change of the table.
                const bool added = !item;
                if (added)
                    item = new QTableWidgetItem;
                item->setText(row.cells[k]);
                item->setTextAlignment(alignment[k]);
                if (brushes[k].own) {
                    item->setBackground(brushes[k].back);
                    // Unfolded, the event and the relations take their text colour from the row;
                    // the other coloured columns, and all of them when folded, take it from the
                    // column.
                    if (folded || (c != kEventColumn && c != kRelationsColumn))
                        item->setForeground(brushes[k].text);
                    else
                        item->setForeground(
                            Brush(c == kEventColumn ? row.eventColor : row.linkColor));
                }
                if (added)
                    Grid->setItem(r, c, item);
            }
        }
    });
    for (const CellRun& run : m_grid.runs)
        Grid->setSpan(run.first, run.column, run.count, 1);
}

// Leaves the background alone, so the highlight of an entered row survives an update of its link.
void Form12::writeRelationsCell(int qtRow) {
    const ChronologyRow& row = m_grid.rows[static_cast<size_t>(qtRow)];
    QTableWidgetItem* item = ItemAt(Grid, qtRow, kRelationsColumn);
    item->setText(row.cells[kRelationsColumn]);
    item->setForeground(Brush(row.linkColor));
}

void Form12::ClevWrite() {
    PaintCategoryStrip(m_strip);
}

// The window's resize has scaled the grid: rows at their new height, the
// overlay hidden until it is shown again.
void Form12::afterScale() {
    // The overlay's place and size come from the old cell sizes and no longer fit; ShowEdit works
    // them out again.
    Edit->hide();
    NormalRowHeight = Grid->verticalHeader()->defaultSectionSize();
    const int current = Grid->currentRow();
    // The count is tested because an empty view keeps one row of height 0, which must not be
    // opened up.
    if (Store().NenListCount > 0 && current >= 0 && current < Grid->rowCount())
        Grid->setRowHeight(current, NormalRowHeight);
}

// --- Rows ---------------------------------------------------------------------------

int Form12::parkColumn() const {
    // Folded, the event column is one merged band: the era stays current, so
    // that the keys move from row to row.
    return m_fold.folded() ? kEraColumn : kEventColumn;
}

int Form12::textWidth(int column) const {
    return LabelWidth(Grid->columnWidth(column));
}

int Form12::textHeight(const QString& text, int width) const {
    const QFontMetrics metrics(Grid->font());
    // The height of 1 << 20 is there only to be out of reach, so that the wrapped text is limited
    // by the width alone.
    return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height();
}

// visualRect answers in the viewport's coordinates, while the overlay is a child of the window,
// hence the mapping. The margin is half the difference in whole pixels: with a column of 401 and a
// text width of 400 it is 1 / 2 = 0, so the box starts at the cell's left edge.
QRect Form12::eventTextRect(int qtRow) const {
    const QRect cell = Grid->visualRect(Grid->model()->index(qtRow, kEventColumn));
    const QPoint topLeft = Grid->viewport()->mapTo(this, cell.topLeft());
    const int margin = (cell.width() - textWidth(kEventColumn)) / 2;
    return QRect(topLeft.x() + margin, topLeft.y(), textWidth(kEventColumn), cell.height());
}

// Enables the link buttons for a one-based position, whose cells are in grid row pos - 1. A
// relations cell without an item counts as live; only the dead mark switches all three off.
// Command5 asks for more than Command4: field 19 must also contain 番号.
void Form12::setLinkButtons(int pos) {
    const CorpusStore& s = Store();
    const int row = s.NenList(pos);
    const QTableWidgetItem* relations = Grid->item(pos - 1, kRelationsColumn);
    const bool live = !relations || relations->text() != kDeadLinkMark;
    const bool writing = !s.Nen(20, row).isEmpty();
    Command4->setEnabled(live && writing);
    Command5->setEnabled(live && writing && s.Nen(19, row).contains(QStringLiteral("番号")));
    Command9->setEnabled(live && !s.Nen(23, row).isEmpty());
}

// Makes a row the current one: colours, height, overlay text, buttons, Npos and Nno. It expects
// the row at its normal height, which leaveRow restores, and it does not show the overlay;
// ShowEdit does that afterwards.
void Form12::enterRow(int qtRow) {
    CorpusStore& s = Store();
    if (s.NenListCount == 0 || qtRow < 0 || qtRow >= Grid->rowCount())
        return;
    const int pos = qtRow + 1;
    if (m_fold.folded()) {
        // A folded row stands for a whole era and year, so only its era cell is highlighted and
        // the buttons that act on a single record are switched off.
        SetItemBack(Grid, qtRow, kEraColumn, color::Highlight);
        Npos = pos;
        for (QPushButton* b : {Command4, Command5, Command9, Command10})
            b->setEnabled(false);
    } else {
        auto cellText = [&](int column) {
            const QTableWidgetItem* item = Grid->item(qtRow, column);
            return item ? item->text() : QString();
        };
        // The tallest wrapping can come from the date, the relations or the event, so each is
        // passed with the width of its own column.
        const RowGrowth growth = GrowEnteredRow(
            Grid->rowHeight(qtRow),
            {{{cellText(kDateColumn), textWidth(kDateColumn)},
              {cellText(kRelationsColumn), textWidth(kRelationsColumn)},
              {cellText(kEventColumn), textWidth(kEventColumn)}}},
            [this](const QString& t, int width) { return textHeight(t, width); });
        if (growth.height != Grid->rowHeight(qtRow))
            Grid->setRowHeight(qtRow, growth.height);

        // The overlay takes the event's text, size and colour.
        QFont font = Edit->font();
        font.setFamily(Grid->font().family());
        font.setPointSizeF(Grid->font().pointSizeF());
        Edit->setFont(font);
        QPalette p = Edit->palette();
        // The grid can have a row that m_grid lacks, so the index is checked and the plain text
        // colour stands in.
        p.setColor(QPalette::Text, OleColor(m_grid.rows.size() > static_cast<size_t>(qtRow)
                                                ? m_grid.rows[static_cast<size_t>(qtRow)].eventColor
                                                : color::GridText));
        // Base colours the text area and Window the widget's own fill; both are set so that the
        // box blends into the highlighted row.
        p.setColor(QPalette::Base, OleColor(color::Highlight));
        p.setColor(QPalette::Window, OleColor(color::Highlight));
        Edit->setPalette(p);
        Edit->setPlainText(cellText(kEventColumn));

        for (int c = kFoldOnlyMergeColumn; c < kChronologyColumns; ++c)
            SetItemBack(Grid, qtRow, c, color::Highlight);
        Npos = pos;
        setLinkButtons(pos);
    }
    // Read through Npos, which both branches have set by now. Nno keeps the serial as a number,
    // the form in which the row is looked up after a rebuild.
    const QString& serial = s.Nen(2, s.NenList(Npos));
    Nno = ValInt(serial);
    Label4->setText(serial);
    // Ends the pause that leaveRow began, so the old and the new row are repainted together.
    Grid->setUpdatesEnabled(true);
}

// Gives the row its normal colours and height back. It leaves the grid's updates switched off, so
// a call must be followed by enterRow, or the grid stays frozen.
void Form12::leaveRow(int qtRow) {
    if (Store().NenListCount == 0 || qtRow < 0 || qtRow >= Grid->rowCount())
        return;
    Edit->hide();
    Grid->setUpdatesEnabled(false);
    if (m_fold.folded()) {
        SetItemBack(Grid, qtRow, kEraColumn,
                    kChronologyColumnTable[static_cast<size_t>(kEraColumn)].back);
    } else {
        // The index counts from kFoldOnlyMergeColumn, so entry 0 colours that column and entry 3
        // the one three further on.
        for (size_t i = 0; i < kRowBack.size(); ++i)
            SetItemBack(Grid, qtRow, kFoldOnlyMergeColumn + static_cast<int>(i), kRowBack[i]);
    }
    // The height is 0 until the first scaling has measured it; setting that would make the row
    // vanish.
    if (NormalRowHeight > 0)
        Grid->setRowHeight(qtRow, NormalRowHeight);
}

// Places the overlay over the current event and may be called repeatedly. It does not touch the
// text, which enterRow has put in, and does nothing while folded, when no single event is shown.
void Form12::ShowEdit() {
    if (Store().NenListCount == 0 || m_fold.folded())
        return;
    const int qtRow = Grid->currentRow();
    if (qtRow < 0 || qtRow >= Grid->rowCount())
        return;
    const QTableWidgetItem* event = Grid->item(qtRow, kEventColumn);
    const int width = textWidth(kEventColumn);
    const int eventHeight = textHeight(event ? event->text() : QString(), width);
    const int height = ShownRowHeight(Grid->rowHeight(qtRow), eventHeight);
    // The row is resized before eventTextRect is asked, because the rectangle takes its height
    // from the cell.
    if (height != Grid->rowHeight(qtRow))
        Grid->setRowHeight(qtRow, height);
    const QRect cell = eventTextRect(qtRow);
    Edit->setGeometry(OverlayRect(cell, cell.width(), eventHeight));
    Edit->raise();
    Edit->show();
}

void Form12::DisableEdit() {
    // Without this return, each scroll step would pull the focus to the grid, even while the user
    // is typing in the search box.
    if (!Edit->isVisible())
        return;
    Edit->hide();
    RestoreCellHeight();
    focusGrid();
}

// Shrinks the current row only, the one that enterRow or ShowEdit may have grown. The row stays
// current and keeps its highlight.
void Form12::RestoreCellHeight() {
    const int current = Grid->currentRow();
    if (Store().NenListCount == 0 || current < 0 || NormalRowHeight <= 0)
        return;
    Grid->setRowHeight(current, NormalRowHeight);
}

void Form12::setEditVisible(bool visible) {
    Edit->setVisible(visible);
}

void Form12::Grid_Scroll() {
    DisableEdit();
    Grid->viewport()->update();
}

void Form12::selectRow(int pos) {
    // ShowEdit works on the grid's current row, so the selection has to come first.
    SelRow(pos);
    ShowEdit();
}

// The row kept by keepCurrent is found again by its serial over the new view.
void Form12::refreshList() {
    // Needs a serial saved by keepCurrent. The position is looked up last, because sorting and
    // drawing both can change which position the serial has. The flag is cleared at the end, as
    // the view now reflects the change.
    NenSort();
    Hyouji();
    Nno = OldNno;
    Npos = ChronologyPositionOf(Nno);
    Store().NenChanged = 0;
}

// A refine searches the widened view as the table gives it, unfolded: a
// folded grid keeps its rows until the refine's last refresh draws the
// result.
void Form12::refreshWidened() {
    if (!m_fold.folded()) {
        refreshList();
        return;
    }
    // Hyouji is left out on purpose of the fold: until it runs, positions refer to the unfolded
    // view and do not match the rows on the grid.
    NenSort();
    Nno = OldNno;
    Npos = ChronologyPositionOf(Nno);
}

// The serial is saved rather than the position, which can belong to another row once the view is
// sorted again.
void Form12::keepCurrent() {
    OldNno = Nno;
}

} // namespace tavelor

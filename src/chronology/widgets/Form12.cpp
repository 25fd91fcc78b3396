#include "chronology/widgets/Form12.h"

#include "button/widgets/ButtonFactories.h"
#include "button/widgets/nqButtons_H.h"
#include "chronology/ChronologyView.h"
#include "chronology/LinkGo.h"
#include "chronology/widgets/Form14.h"
#include "chronology/RowGrowth.h"
#include "help/Help.h"
#include "main/ListGridExtras.h"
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
#include "viewer/ViewerFrameRules.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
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
constexpr int kPartButtonStep = 780;
constexpr QRect kCommand7(8400, 120, 1100, 420);
constexpr QRect kCXL(9600, 120, 720, 420);
constexpr QRect kLabel4(13080, 180, 1500, 300);
constexpr QPoint kPin(15375, 150);
constexpr QRect kCommand13(14220, 630, 480, 420);

ListFrameDesign Design() {
    ListFrameDesign d = MainBarsDesign();
    d.Grid = {120, 1140, 15615, 8640};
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
// The cells of columns 7..10 a left row gets back.
constexpr std::array<std::uint32_t, 4> kRowBack = {0x00EDE8E0, 0x00EAF6FE, 0x00EDE8E0, 0x00EDE8E0};

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QBrush Brush(std::uint32_t ole) {
    return QBrush(OleColor(ole));
}

// The cell colours of a column of the grid as Hyouji writes them.
struct ColumnBrushes {
    bool own = false;
    QBrush back;
    QBrush text;
};

ColumnBrushes BrushesOf(int column, bool folded) {
    const ChronologyColumn& c = kChronologyColumnTable[static_cast<size_t>(column)];
    if (folded && column >= kFoldOnlyMergeColumn)
        return {true, Brush(color::GridBack), Brush(color::FoldedText)};
    if (!c.ownColors)
        return {};
    return {true, Brush(c.back), Brush(c.text)};
}

QTableWidgetItem* ItemAt(QTableWidget* grid, int row, int column) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    return item;
}

void SetItemBack(QTableWidget* grid, int row, int column, std::uint32_t ole) {
    const QBrush brush = Brush(ole);
    QTableWidgetItem* item = ItemAt(grid, row, column);
    if (item->background() != brush)
        item->setBackground(brush);
}

} // namespace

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
    s.NenSel = {1, 1, 1, 1, 1, 1, 1, 0};
    const bool toldBefore = s.DataLoaded[3] != 0;
    QString error;
    const bool loaded = ReadData(3, &error);

    NenSort();
    Hyouji();
    ClevWrite();
    Npos = 1;
    Hyouji2();
    if (!loaded && !toldBefore)
        Inform(this, error);
}

Form12::~Form12() = default;

void Form12::buildControls() {
    QWidget* w = this;
    const TitleBar bar = MakeTitleBar(w, text::Title, kPicture1, kLabel2);
    Picture1 = bar.Picture1;
    Label2 = bar.Label2;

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
    CXL = PlacedButton(w, text::Close, kCXL, QStringLiteral("CXL"));
    CXL->hide();
    QObject::connect(CXL, &QPushButton::clicked, w, [w] { w->close(); });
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
    QObject::connect(Pin, &nqButtons_H::Click, this, [this] {
        focusGrid();
        UpdatePinPicture(Pin);
    });

    m_strip = MakeCategoryStrip(w, this);
    Label1 = m_strip.Label1;
    Picture3 = m_strip.Picture3;
    Clev = m_strip.Clev;

    Picture1->setMouseTracking(true);
    for (QWidget* c : std::initializer_list<QWidget*>{Picture1, Label1})
        c->installEventFilter(this);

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
    Edit->document()->setDocumentMargin(0);
    Edit->setAutoFillBackground(true);
    // The program's menu takes the standard one's place (see eventFilter).
    Edit->setContextMenuPolicy(Qt::NoContextMenu);
    Edit->hide();
    Edit->installEventFilter(this);
    Edit->viewport()->installEventFilter(this);

    ProportionalLayout* layout = proportionalLayout();
    layout->add(Picture1);
    layout->add(Label2);
    for (QWidget* c : std::initializer_list<QWidget*>{Command2, Command4, Command5, Command6,
                                                      Command8, Command9, Command3, Command10,
                                                      Command7, CXL, Label4})
        layout->add(c);
    layout->add(Pin, ProportionalLayout::NoFont);
    layout->add(Label1);
    layout->add(Picture3);
    layout->add(Clev);
    layout->add(Command13);
    for (QWidget* c : frameControls())
        layout->add(c);
}

void Form12::setUpGrid() {
    setUpGridLook();
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->setColumnCount(kChronologyColumns);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(kGridFontPoints);
    Grid->setFont(font);

    QObject::connect(Grid->verticalScrollBar(), &QScrollBar::valueChanged, this,
                     [this] { Grid_Scroll(); });
}

// --- Display ----------------------------------------------------------------------

void Form12::NenSort() {
    SortChronologyView(Store());
}

void Form12::Hyouji() {
    Edit->hide();
    CorpusStore& s = Store();
    if (s.NenListCount == 0) {
        // The header and one row without height; the texts and the count stay.
        const QSignalBlocker block(Grid);
        Grid->clearSpans();
        Grid->setRowCount(1);
        Grid->setRowHeight(0, 0);
        m_gridCurrent = false;
        return;
    }
    if (!m_links || !m_links->fits(s))
        m_links = std::make_unique<ChronologyLinks>(s);
    const bool folded = m_fold.folded();
    {
        const DrawingOff drawing(Grid);
        const QSignalBlocker block(Grid);
        if (m_gridCurrent && ShowsChronologyView(m_grid, s, folded) &&
            Grid->rowCount() == static_cast<int>(m_grid.rows.size())) {
            for (int qtRow : UpdateLinkCells(m_grid, *m_links))
                writeRelationsCell(qtRow);
        } else {
            m_grid = BuildChronologyGrid(s, folded, *m_links);
            fillGrid();
            m_gridCurrent = true;
        }
        RewriteChronologyView(s, m_grid);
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
        const bool blank = folded && c >= kFoldOnlyMergeColumn;
        headers.append(blank ? QString()
                             : QString::fromUtf16(
                                   kChronologyColumnTable[static_cast<size_t>(c)].header));
    }
    Grid->setHorizontalHeaderLabels(headers);

    std::array<ColumnBrushes, kChronologyColumns> brushes;
    std::array<Qt::Alignment, kChronologyColumns> alignment{};
    for (int c = 0; c < kChronologyColumns; ++c) {
        brushes[static_cast<size_t>(c)] = BrushesOf(c, folded);
        alignment[static_cast<size_t>(c)] = GridAlignment(design->alignments[c]);
    }
    // The cells are written without a signal each; the view hears of them
    // once, at the end.
    QAbstractItemModel* model = Grid->model();
    {
        const QSignalBlocker quiet(model);
        for (int r = 0; r < n; ++r) {
            const ChronologyRow& row = m_grid.rows[static_cast<size_t>(r)];
            for (int c = 0; c < kChronologyColumns; ++c) {
                const size_t k = static_cast<size_t>(c);
                QTableWidgetItem* item = Grid->item(r, c);
                const bool added = !item;
                if (added)
                    item = new QTableWidgetItem;
                item->setText(row.cells[k]);
                item->setTextAlignment(alignment[k]);
                if (brushes[k].own) {
                    item->setBackground(brushes[k].back);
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
    }
    if (n > 0)
        emit model->dataChanged(model->index(0, 0), model->index(n - 1, kChronologyColumns - 1));
    for (const CellRun& run : m_grid.runs)
        Grid->setSpan(run.first, run.column, run.count, 1);
}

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
    Edit->hide();
    NormalRowHeight = Grid->verticalHeader()->defaultSectionSize();
    const int current = Grid->currentRow();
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
    return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height();
}

QRect Form12::eventTextRect(int qtRow) const {
    const QRect cell = Grid->visualRect(Grid->model()->index(qtRow, kEventColumn));
    const QPoint topLeft = Grid->viewport()->mapTo(this, cell.topLeft());
    const int margin = (cell.width() - textWidth(kEventColumn)) / 2;
    return QRect(topLeft.x() + margin, topLeft.y(), textWidth(kEventColumn), cell.height());
}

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

void Form12::enterRow(int qtRow) {
    CorpusStore& s = Store();
    if (s.NenListCount == 0 || qtRow < 0 || qtRow >= Grid->rowCount())
        return;
    const int pos = qtRow + 1;
    if (m_fold.folded()) {
        SetItemBack(Grid, qtRow, kEraColumn, color::Highlight);
        Npos = pos;
        for (QPushButton* b : {Command4, Command5, Command9, Command10})
            b->setEnabled(false);
    } else {
        auto cellText = [&](int column) {
            const QTableWidgetItem* item = Grid->item(qtRow, column);
            return item ? item->text() : QString();
        };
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
        p.setColor(QPalette::Text, OleColor(m_grid.rows.size() > static_cast<size_t>(qtRow)
                                                ? m_grid.rows[static_cast<size_t>(qtRow)].eventColor
                                                : color::GridText));
        p.setColor(QPalette::Base, OleColor(color::Highlight));
        p.setColor(QPalette::Window, OleColor(color::Highlight));
        Edit->setPalette(p);
        Edit->setPlainText(cellText(kEventColumn));

        for (int c = kFoldOnlyMergeColumn; c < kChronologyColumns; ++c)
            SetItemBack(Grid, qtRow, c, color::Highlight);
        Npos = pos;
        setLinkButtons(pos);
    }
    const QString& serial = s.Nen(2, s.NenList(Npos));
    Nno = ValInt(serial);
    Label4->setText(serial);
    Grid->setUpdatesEnabled(true);
}

void Form12::leaveRow(int qtRow) {
    if (Store().NenListCount == 0 || qtRow < 0 || qtRow >= Grid->rowCount())
        return;
    Edit->hide();
    Grid->setUpdatesEnabled(false);
    if (m_fold.folded()) {
        SetItemBack(Grid, qtRow, kEraColumn,
                    kChronologyColumnTable[static_cast<size_t>(kEraColumn)].back);
    } else {
        for (size_t i = 0; i < kRowBack.size(); ++i)
            SetItemBack(Grid, qtRow, kFoldOnlyMergeColumn + static_cast<int>(i), kRowBack[i]);
    }
    if (NormalRowHeight > 0)
        Grid->setRowHeight(qtRow, NormalRowHeight);
}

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
    if (height != Grid->rowHeight(qtRow))
        Grid->setRowHeight(qtRow, height);
    const QRect cell = eventTextRect(qtRow);
    Edit->setGeometry(OverlayRect(cell, cell.width(), eventHeight));
    Edit->raise();
    Edit->show();
}

void Form12::DisableEdit() {
    if (!Edit->isVisible())
        return;
    Edit->hide();
    RestoreCellHeight();
    focusGrid();
}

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
    SelRow(pos);
    ShowEdit();
}

// The row kept by keepCurrent is found again by its serial over the new view.
void Form12::refreshList() {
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
    NenSort();
    Nno = OldNno;
    Npos = ChronologyPositionOf(Nno);
}

void Form12::keepCurrent() {
    OldNno = Nno;
}

// --- Fold -----------------------------------------------------------------------------

void Form12::Command13_Click() {
    Label3_Click();
    const int current = Grid->currentRow();
    const QTableWidgetItem* era = current >= 0 ? Grid->item(current, kEraColumn) : nullptr;
    const bool wasFolded = m_fold.folded();
    Nno = m_fold.toggle(era ? era->text() : QString(), Nno);
    Command13->setText(m_fold.caption());
    if (wasFolded)
        NenSort();
    Hyouji();
    Npos = ChronologyPositionOf(Nno);
    Hyouji2();
    focusGrid();
}

// --- Buttons ---------------------------------------------------------------------------

void Form12::focusGridOrBar() {
    if (Grid->isEnabled() && Grid->isVisible())
        focusGrid();
    else
        Picture1->setFocus(Qt::OtherFocusReason);
}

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

void Form12::Command6_Click() {
    focusGridOrBar();
    if (ShowChronologySutra())
        showMinimized();
}

// The display-item dialog below the button; a change of the items rebuilds
// the view, finds the row again and searches the box again over it.
void Form12::Command7_Click() {
    const QPoint corner = Command7->mapToGlobal(QPoint(0, Command7->height()));
    ShowDisplayItemDialog(this, QPointF(PixelsToTwips(corner.x()), PixelsToTwips(corner.y())));
    if (Store().NenChanged == 1) {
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

void Form12::LinkGo(int kind) {
    const CorpusStore& s = Store();
    if (Npos < 1 || Npos > s.NenListCount)
        return;
    const QString family = ParentForm;
    for (const LinkCall& call : LinkGoCalls(s, s.NenList(Npos), kind))
        RunLinkCall(call, family);
}

void Form12::Clev_Click(int) {
    ShowSelectionDialog(this, SelectionDialogPosition(*Picture3));
    focusGrid();
}

void Form12::Label1_Click() {
    Clev_Click(0);
}

// --- Keys --------------------------------------------------------------------------------

bool Form12::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_F1) {
        OpenSettings();
        return true;
    }
    if (key == Qt::Key_Escape && m_escapeCloses) {
        CXL->click();
        return true;
    }
    return KeyDownAll(key, modifiers);
}

bool Form12::KeyDownAll(int key, Qt::KeyboardModifiers modifiers) {
    TipOff(this);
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
        ShowEdit();
        return true;
    case Qt::Key_F:
        if ((modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            Combo1->setFocus(Qt::ShortcutFocusReason);
            Combo1->selectAll();
            return true;
        }
        break;
    default:
        break;
    }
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
    if (m_fold.folded() && m_mouseColumn == kEraColumn && Store().NenListCount > 0)
        Command13_Click();
}

void Form12::OpenSettings() {
    ShowSettingsDialog(this);
}

// --- Mouse --------------------------------------------------------------------------------

// The grid's own handling of presses is replaced: a press makes the row
// under the mouse current (the row entered once), and a left press on a
// row without the overlay shows it; a release over the relations follows
// the links.
bool Form12::gridMouse(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    const int row = Grid->rowAt(at.y());
    const int column = Grid->columnAt(at.x());
    switch (event->type()) {
    case QEvent::MouseMove: {
        GridMouseY = at.y();
        const bool hand = row >= 0 && column == kRelationsColumn &&
                          static_cast<size_t>(row + 1) < LinkFlag.size() &&
                          LinkFlag[static_cast<size_t>(row + 1)] == 1;
        Grid->viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return false; // the frame's balloon help
    }
    case QEvent::MouseButtonPress: {
        GridMouseY = at.y();
        m_mouseColumn = column;
        MouseButton = mouse->button() == Qt::RightButton ? 2 : 1;
        Grid->setFocus(Qt::MouseFocusReason);
        m_pressed = row >= 0 && mouse->button() == Qt::LeftButton;
        if (!m_pressed || Store().NenListCount == 0 || search().busy())
            return true;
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
        const bool click = m_pressed && MouseButton == 1 && row >= 0 &&
                           column == kRelationsColumn && Store().NenListCount > 0;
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

void Form12::editLostFocus(Qt::FocusReason reason) {
    // Another window became active: the overlay stays.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        !isActiveWindow())
        return;
    // The search box keeps a focus it was given.
    if (QApplication::focusWidget() != Combo1)
        focusGrid();
    Edit->hide();
    RestoreCellHeight();
}

bool Form12::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (size_t i = 0; i < Clev.size(); ++i) {
            if (watched == Clev[i]) {
                Clev_Click(static_cast<int>(i));
                return true;
            }
        }
        if (watched == Label1) {
            focusGrid();
            Label1_Click();
            return true;
        }
        if (watched == Picture1) {
            focusGridOrBar();
            return true;
        }
    }
    if (event->type() == QEvent::MouseMove && watched == Picture1)
        SetTips(this);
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
            QTimer::singleShot(0, Edit, [this] { PopMenu(Edit); });
        }
    } else if (watched == Edit) {
        if (event->type() == QEvent::FocusOut)
            editLostFocus(static_cast<QFocusEvent*>(event)->reason());
        if (event->type() == QEvent::MouseButtonPress)
            MouseButton = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ? 2 : 1;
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
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void Form12::Form_Activate() {
    if (isVisible())
        focusGrid();
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    FitScreen(this, proportionalLayout()->DpiRatio(), [this] { ResizeEnd(); });
}

} // namespace tavelor

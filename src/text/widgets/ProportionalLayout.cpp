#include "text/widgets/ProportionalLayout.h"

#include "help/Help.h"

#include "platform/Fit.h"
#include "platform/Settings.h"
#include "platform/Units.h"
#include "platform/widgets/Screen.h"
#include "store/Store.h"
#include "text/ListGridExtras.h"
#include "text/WindowPlacement.h"
#include "text/WindowProtocol.h"
#include "text/WindowServices.h"
#include "text/widgets/WindowHooks.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QWebEngineView>
#include <QWidget>
#include <cmath>

namespace tavelor {

namespace {

// The frame of the last window the window system framed: a window not yet
// shown takes its frame to be as thick; none before the first.
QSize g_knownFrame(0, 0);

// The window's balloon help starts here when the setting is on; the help
// module attaches the window's texts through this one call.
void StartBalloonHelp(AppWindow* window) {
    SetTips(window);
}

QRect RoundedEdges(const QRectF& r) {
    const int left = static_cast<int>(std::lround(r.x()));
    const int top = static_cast<int>(std::lround(r.y()));
    const int right = static_cast<int>(std::lround(r.x() + r.width()));
    const int bottom = static_cast<int>(std::lround(r.y() + r.height()));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

bool NamedGrid(const QWidget* w) {
    const QString name = w->objectName();
    return name == QStringLiteral("Grid") || name.startsWith(QStringLiteral("Grid_"));
}

bool IsPane(const QWidget* w) {
    return qobject_cast<const QWebEngineView*>(w) != nullptr;
}

// The grids do not repaint while a resize works on them, and always repaint
// again when it is over, whatever path it took.
class QuietGrids {
public:
    explicit QuietGrids(const QList<QWidget*>& grids) {
        for (QWidget* g : grids) {
            g->setUpdatesEnabled(false);
            m_grids.append(g);
        }
    }
    ~QuietGrids() {
        for (const QPointer<QWidget>& g : m_grids) {
            if (g)
                g->setUpdatesEnabled(true);
        }
    }
    QuietGrids(const QuietGrids&) = delete;
    QuietGrids& operator=(const QuietGrids&) = delete;

private:
    QList<QPointer<QWidget>> m_grids;
};

void SetIfDifferent(QAbstractItemModel* model, const QModelIndex& index, int role,
                    const QVariant& value) {
    if (model->data(index, role) != value)
        model->setData(index, value, role);
}

// The list window's grid at the width ratio g; alignCells: the data cells
// take the designed alignments (a window that fills its cells aligned leaves
// them alone). The cells of rows before fromRow are taken as set already (a
// refill that kept them).
void ApplyListGrid(QTableView* grid, const ListGridDesign& d, double g, QSize client,
                   int listCount, bool alignCells, int fromRow) {
    QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    QHeaderView* rows = grid->verticalHeader();
    QHeaderView* header = grid->horizontalHeader();

    // 1. Row heights and font.
    const int rowHeight = GridTwipsToPx(d.rowHeight, g);
    // The designs give any height and width, down to 0.
    rows->setMinimumSectionSize(0);
    header->setMinimumSectionSize(0);
    rows->setDefaultSectionSize(rowHeight);
    header->setFixedHeight(d.headerHeight > 0 ? GridTwipsToPx(d.headerHeight, g) : rowHeight);
    QFont font = grid->font();
    font.setPointSizeF(d.fontSize * g);
    grid->setFont(font);

    // 2. The header cells centred (the cells of column 0 first set left in
    // the windows that do so).
    const int columns = model->columnCount();
    const int dataRows = model->rowCount();
    const QVariant left = int(GridAlignment(1));
    const QVariant centre = int(GridAlignment(4));
    // Column 0 set left only to be set as designed below is left alone (a
    // refill would otherwise set every one of its cells twice).
    const bool designedFirst = alignCells && !d.alignments.isEmpty();
    if (d.leftFirst && columns > 0 && !designedFirst) {
        for (int r = fromRow; r < dataRows; ++r)
            SetIfDifferent(model, model->index(r, 0), Qt::TextAlignmentRole, left);
    }
    for (int c = 0; c < std::min(columns, d.centredHeaders); ++c) {
        if (model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole) != centre)
            model->setHeaderData(c, Qt::Horizontal, centre, Qt::TextAlignmentRole);
    }

    // 3. The header alone: nothing more.
    if (dataRows == 0)
        return;

    // 4. Cell alignment and width per column.
    for (int c = 0; alignCells && c < std::min<int>(columns, d.alignments.size()); ++c) {
        const QVariant a = int(GridAlignment(d.alignments[c]));
        for (int r = fromRow; r < dataRows; ++r)
            SetIfDifferent(model, model->index(r, c), Qt::TextAlignmentRole, a);
    }
    for (int c = 0; c < std::min<int>(columns, d.widths.size()); ++c)
        grid->setColumnWidth(c, GridTwipsToPx(d.widths[c], g));

    // 5. Smaller cells in some columns.
    if (!d.smallFontColumns.isEmpty()) {
        QFont small = font;
        small.setPointSizeF(d.smallFontSize * g);
        const int last = std::min(dataRows, listCount);
        for (int c : d.smallFontColumns) {
            if (c >= columns)
                continue;
            for (int r = fromRow; r < last; ++r)
                SetIfDifferent(model, model->index(r, c), Qt::FontRole, small);
        }
    }

    // 6. The height down to a bottom margin as wide as the side margin.
    const double h = ListGridHeight(client.height(), grid->y(), client.width(), grid->width());
    grid->resize(grid->width(), std::max(0, static_cast<int>(std::lround(h))));

    // 7. An empty list hides its blank row.
    if (listCount == 0)
        grid->setRowHeight(0, 0);
}

} // namespace

ProportionalLayout::ProportionalLayout(QWidget* window, AppWindow* app)
    : QObject(window)
    , m_window(window)
    , m_app(app)
    , m_config(LayoutConfigOf(app->kind())) {
    if (!m_config)
        return;
    m_dragEnd = new QTimer(this);
    m_dragEnd->setSingleShot(true);
    m_dragEnd->setInterval(MoveEndDelayMs());
    connect(m_dragEnd, &QTimer::timeout, this, &ProportionalLayout::finishDrag);
    window->installEventFilter(this);
}

ProportionalLayout::~ProportionalLayout() = default;

void ProportionalLayout::add(QWidget* control, unsigned flags) {
    if (!control)
        return;
    for (const Registered& r : m_controls) {
        if (r.control == control)
            return;
    }
    m_controls.append({control, flags});
}

QList<QWidget*> ProportionalLayout::controls() const {
    QList<QWidget*> list;
    for (const Registered& r : m_controls) {
        if (r.control)
            list.append(r.control);
    }
    return list;
}

int ProportionalLayout::Xwaku() const {
    return frameSize().width();
}

int ProportionalLayout::Ywaku() const {
    return frameSize().height();
}

QSize ProportionalLayout::frameSize() const {
    if (m_window->isVisible()) {
        const QSize frame = WindowFrame(m_window);
        if (frame.width() > 0 || frame.height() > 0) {
            g_knownFrame = frame;
            return frame;
        }
    }
    return g_knownFrame;
}

// A window whose stored place lies partly off the work area comes back into
// it when it is first shown, as at its first activation: a window the user
// never activates (or a window system that activates nothing) stays reachable.
void ProportionalLayout::fitAtFirstShow() {
    if (!m_config || m_config->dialog)
        return;
    FitScreen(m_window, m_state.DpiRatio, [this] { m_app->ResizeEnd(); });
}

void ProportionalLayout::forgetKnownFrame() {
    g_knownFrame = QSize(0, 0);
}

// A window restored before its frame was known took the frame to be as
// thick as the last one (or none): once its own frame shows, its client
// area changes by the difference, once, so that its outer size is the
// stored one.
void ProportionalLayout::noteFrame() {
    frameSize();
    if (!m_restoredFrame || !m_window->isVisible())
        return;
    const QSize frame = WindowFrame(m_window);
    if (frame.width() <= 0 && frame.height() <= 0)
        return; // not framed yet
    const QSize assumed = m_restoredFrame->frame;
    const bool height = m_restoredFrame->height;
    m_restoredFrame.reset();
    if (frame == assumed) {
        fitOnceFramed();
        return;
    }
    QSize client = m_window->size();
    client.rwidth() -= frame.width() - assumed.width();
    if (height)
        client.rheight() -= frame.height() - assumed.height();
    const QSize max = WindowHooks::MaxTrackSize();
    resizeClient(QSize(std::clamp(client.width(), 1, max.width()),
                       std::clamp(client.height(), 1, max.height())));
    fitOnceFramed();
}

void ProportionalLayout::fitOnceFramed() {
    if (!m_fitPending)
        return;
    m_fitPending = false;
    fitAtFirstShow();
}

void ProportionalLayout::ClipControl() {
    QList<Class1> records;
    records.reserve(m_controls.size());
    for (const Registered& r : m_controls) {
        QWidget* w = r.control;
        if (!w)
            continue;
        Class1 c;
        c.csControl = w;
        const QRect g = w->geometry();
        c.csLeft = g.x();
        c.csTop = g.y();
        c.csWidth = g.width();
        c.csHeight = g.height();
        if (!(r.flags & NoFont) && !IsPane(w))
            c.csFontSize = std::max(0.0, w->font().pointSizeF());
        c.grid = (r.flags & Grid) || NamedGrid(w);
        records.append(c);
    }
    TakeSnapshot(m_state, std::move(records), QSizeF(m_window->size()), QSizeF(frameSize()));
    m_lastClient = m_window->size();
}

QList<QWidget*> ProportionalLayout::grids() const {
    QList<QWidget*> list;
    for (const Registered& r : m_controls) {
        if (r.control && ((r.flags & Grid) || NamedGrid(r.control)))
            list.append(r.control);
    }
    return list;
}

QWidget* ProportionalLayout::firstPane() const {
    for (const Registered& r : m_controls) {
        if (r.control && IsPane(r.control))
            return r.control;
    }
    return nullptr;
}

bool ProportionalLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        onResize(event->spontaneous());
        noteFrame();
        break;
    case QEvent::Show:
        noteFrame();
        if (!m_shownOnce) {
            m_shownOnce = true;
            // A window restored before its frame was known fits once its
            // client area has taken the frame into account: a move asked of
            // the window system before it framed the window could bring the
            // old client size back after the correction, so that the window
            // and its stored placement grew by the frame. Where no frame
            // comes, the window fits a little later all the same.
            if (m_restoredFrame) {
                m_fitPending = true;
                constexpr int kNoFrameMs = 1500;
                QTimer::singleShot(kNoFrameMs, m_window, [this] { fitOnceFramed(); });
            } else {
                fitAtFirstShow();
            }
        }
        break;
    case QEvent::Move:
        noteFrame(); // once the window system gave one
        break;
    case QEvent::Hide:
        if (m_config->dialog && !event->spontaneous())
            storeDialogWidth();
        break;
    default:
        break;
    }
    return false;
}

void ProportionalLayout::onResize(bool byUser) {
    if (!m_config)
        return;
    ++m_resizeRuns;
    // The sizes are the window's own: a resize event the window system
    // delivers late may carry the sizes of an earlier change.
    const QSize client = m_window->size();
    const QSize oldClient = m_lastClient;
    m_lastClient = client;
    if (byUser && oldClient == client)
        return; // the window system repeats a size the window already has
    ResizeInput in;
    in.oldClient = QSizeF(oldClient);
    in.client = QSizeF(client);
    in.minimised = m_window->windowState().testFlag(Qt::WindowMinimized);
    in.maximised = m_window->windowState().testFlag(Qt::WindowMaximized);
    in.byUser = byUser;
    in.forcedSide = m_forcedSide;
    const ResizePlan plan =
        PlanResize(m_config->variant, m_state, in, m_config->skipFlag ? m_skip : nullptr,
                   ResizeLatch, ResizeSide);
    QuietGrids quiet(plan.gridsQuiet ? grids() : QList<QWidget*>());
    switch (plan.action) {
    case ResizeAction::SkipFlagCleared:
    case ResizeAction::LeaveMinimised:
    case ResizeAction::NotReady:
        return;
    case ResizeAction::RestoreNormal: {
        // The windows are not maximised: back to the normal state, which
        // resizes the window again.
        QPointer<QWidget> w = m_window;
        QTimer::singleShot(0, this, [w] {
            if (w && w->windowState().testFlag(Qt::WindowMaximized))
                w->setWindowState(w->windowState() & ~Qt::WindowMaximized);
        });
        return;
    }
    case ResizeAction::Layout:
        break;
    }
    if (plan.snapTo)
        resizeOwn(plan.snapTo->toSize(), plan.side);
    if (plan.snapAtDragEnd) {
        m_snapPending = true;
        m_dragSide = plan.side;
    }
    if (byUser)
        m_dragEnd->start();
    // From the client size as it is now (the snap may have changed it).
    const double f = ScaleFactor(m_config->variant, m_state, plan.side, QSizeF(m_window->size()));
    if (f > 0)
        place(f);
}

void ProportionalLayout::resizeOwn(QSize client, int side) {
    const QSize old = m_window->size();
    if (client == old || client.isEmpty())
        return;
    const int forced = m_forcedSide;
    m_forcedSide = side;
    const int runs = m_resizeRuns;
    m_window->resize(client);
    // A hidden window gets its resize event only when it is shown.
    if (m_resizeRuns == runs && m_window->size() != old)
        onResize(false);
    m_forcedSide = forced;
}

void ProportionalLayout::resizeClient(QSize client) {
    const QSize old = m_window->size();
    if (client == old || client.isEmpty())
        return;
    const int runs = m_resizeRuns;
    m_window->resize(client);
    if (m_config && m_resizeRuns == runs && m_window->size() != old)
        onResize(false);
}

void ProportionalLayout::relayout() {
    if (!m_config)
        return;
    onResize(false);
}

void ProportionalLayout::refitListGrid(int fromRow) {
    if (!m_config || m_config->extras != ResizeExtras::ListGrid || !m_placedG)
        return;
    applyListGrid(*m_placedG, fromRow);
}

void ProportionalLayout::applyListGrid(double g, int fromRow) {
    const ListGridDesign* design = ListGridDesignOf(m_config->kind);
    const QList<QWidget*> list = grids();
    auto* grid = list.isEmpty() ? nullptr : qobject_cast<QTableView*>(list.first());
    if (design && grid)
        ApplyListGrid(grid, *design, g, m_window->size(), ListCountOf(m_config->kind),
                      !m_cellsAligned, std::max(0, fromRow));
}

void ProportionalLayout::place(double f) {
    ++m_layoutPasses;
    const bool widthDriven = m_config->variant == LayoutVariant::WidthDriven;
    for (const Class1& rec : std::as_const(m_state.ClipColl)) {
        auto* w = qobject_cast<QWidget*>(rec.csControl.data());
        if (!w)
            continue;
        QRect r = ScaledRect(rec, f);
        if (widthDriven && rec.grid)
            r.setHeight(w->height());
        if (w->geometry() != r)
            w->setGeometry(r);
        const double size = ScaledFontSize(rec, f);
        if (size > 0 && w->font().pointSizeF() != size) {
            QFont font = w->font();
            font.setPointSizeF(size);
            w->setFont(font);
        }
    }
    const double g = LoadRelativeWidth(m_state, f);
    m_placedG = g;
    applyExtras(f, g);
}

void ProportionalLayout::applyExtras(double f, double g) {
    const QSize client = m_window->size();
    switch (m_config->extras) {
    case ResizeExtras::DictionaryPane:
        if (QWidget* pane = firstPane()) {
            const double h = DictionaryPaneHeight(client.height(), pane->y(),
                                                  client.width() + Xwaku(), pane->width());
            pane->resize(pane->width(), std::max(0, static_cast<int>(std::lround(h))));
        }
        break;
    case ResizeExtras::StretchedPane:
        if (QWidget* pane = firstPane())
            pane->setGeometry(pane->x(), pane->y(), client.width(),
                              std::max(0, client.height() - pane->y()));
        break;
    case ResizeExtras::ListGrid:
        applyListGrid(g);
        break;
    case ResizeExtras::OwnGrids:
    case ResizeExtras::None:
        break;
    }
    if (m_config->zoomedPanes > 0) {
        const double zoom = PaneZoomFactor(PaneZoomPercent(g, GetDpi()));
        int n = 0;
        for (const Registered& r : std::as_const(m_controls)) {
            if (n >= m_config->zoomedPanes)
                break;
            if (auto* pane = qobject_cast<QWebEngineView*>(r.control.data())) {
                if (pane->zoomFactor() != zoom)
                    pane->setZoomFactor(zoom);
                ++n;
            }
        }
    }
    if (m_afterScale)
        m_afterScale(f, g);
}

bool ProportionalLayout::dragPending() const {
    return m_dragEnd && m_dragEnd->isActive();
}

void ProportionalLayout::finishDrag() {
    if (!m_config)
        return;
    m_dragEnd->stop();
    if (m_config->variant == LayoutVariant::AspectLatched)
        ResizeLatch = 0;
    if (!m_snapPending)
        return;
    m_snapPending = false;
    if (m_window->windowState().testAnyFlags(Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    const QSizeF target = AspectClientSize(m_state, m_dragSide, QSizeF(m_window->size()));
    resizeOwn(QSize(static_cast<int>(std::lround(target.width())),
                    static_cast<int>(std::lround(target.height()))),
              m_dragSide);
}

void ProportionalLayout::removePictureBorders() {
    for (const Registered& r : std::as_const(m_controls)) {
        if (!r.control || !LosesBorder(m_config->borders, r.control->objectName()))
            continue;
        if (auto* frame = qobject_cast<QFrame*>(r.control.data()))
            frame->setFrameShape(QFrame::NoFrame);
    }
}

void ProportionalLayout::load(const LayoutLoadWork& work) {
    if (!m_config)
        return;
    // The size limit of the hooked windows is set when the window is created
    // (WindowHooks); the input method is on only in text boxes already.
    if (m_config->balloonHelp && HelperOn())
        StartBalloonHelp(m_app);

    // The design width from the main control.
    double width = 0;
    if (m_config->widthFit == WidthFit::Own) {
        if (work.ownWidth)
            width = work.ownWidth();
    } else if (work.mainControl) {
        width = DesignClientWidth(m_config->widthFit, QRectF(work.mainControl->geometry()));
    }
    if (width > 0)
        m_window->resize(static_cast<int>(std::lround(width)), m_window->height());

    // The DPI factor: the window and every control divided by it.
    m_state.DpiRatio = work.dpiRatio > 0 ? work.dpiRatio : DpiRatioFor(kTwipsPerPixel, GetDpi());
    const double r = m_state.DpiRatio;
    if (r != 1) {
        const QRect window = RoundedEdges(DividedByDpiRatio(
            QRectF(QPointF(m_window->pos()), QSizeF(m_window->size())), r, false));
        m_window->resize(window.size());
        if (m_window->testAttribute(Qt::WA_Moved))
            m_window->move(window.topLeft());
        for (const Registered& c : std::as_const(m_controls)) {
            if (!c.control)
                continue;
            const bool combo = qobject_cast<QComboBox*>(c.control.data()) != nullptr;
            c.control->setGeometry(
                RoundedEdges(DividedByDpiRatio(QRectF(c.control->geometry()), r, combo)));
        }
    }

    if (!m_config->bordersAfterSnapshot)
        removePictureBorders();
    if (work.beforeSnapshot)
        work.beforeSnapshot();

    ClipControl();
    m_state.LoadScaleW = m_window->width();
    m_state.LoadScaleH = m_window->height();
    if (m_config->bordersAfterSnapshot)
        removePictureBorders();
    if (work.afterSnapshot)
        work.afterSnapshot();

    if (!work.placementLater)
        placeWindow();
}

void ProportionalLayout::placeWindow() {
    if (!m_config)
        return;
    const bool restored = restorePlacement();
    // The main window opens at the start, with nothing to stand beside; the
    // result list places itself beside its viewer.
    m_besideOrigin = !restored && !m_config->dialog && m_config->kind != WindowKind::Form9 &&
                     m_config->kind != WindowKind::Form4;
    if (m_config->cascades) {
        const QPointF step = CascadeStep(Xwaku(), Ywaku());
        m_window->move(static_cast<int>(std::lround(m_window->x() + step.x())),
                       static_cast<int>(std::lround(m_window->y() + step.y())));
        m_app->ResizeEnd();
    }
}

bool ProportionalLayout::restorePlacement() {
    if (!m_config)
        return false;
    const QString section = PlacementReadSection(*m_app);
    if (section.isEmpty())
        return false;
    const auto p = ReadPlacement(*m_config, m_state.DpiRatio,
                                 [&](const QString& key) { return GetSetting(section, key); });
    if (!p)
        return false;
    const QSize frame = frameSize();
    const QSize max = WindowHooks::MaxTrackSize();
    auto px = [](double twips) { return static_cast<int>(std::lround(TwipsToPixels(twips))); };
    QSize client = m_window->size();
    client.setWidth(std::clamp(px(p->w) - frame.width(), 1, max.width()));
    if (p->h)
        client.setHeight(std::clamp(px(*p->h) - frame.height(), 1, max.height()));
    if (p->x && p->y)
        m_window->move(px(*p->x), px(*p->y));
    resizeClient(client);
    if (!m_window->isVisible() || WindowFrame(m_window) != frame)
        m_restoredFrame = RestoredFrame{frame, p->h.has_value()};
    return true;
}

void ProportionalLayout::placeBesideOriginAtFirstShow() {
    if (!m_besideOrigin || m_shownOnce || m_window->isVisible())
        return;
    m_besideOrigin = false;
    QWidget* origin = nullptr;
    auto* owned = dynamic_cast<OwnedWindow*>(m_app);
    if (owned)
        origin = dynamic_cast<QWidget*>(owned->ParentWnd);
    else
        origin = QApplication::activeWindow();
    if (!origin || origin == m_window || !origin->isVisible() || origin->isMinimized())
        return;
    // Not framed yet: its frame is taken to be as thick as the last.
    const QSize frame = frameSize();
    const QSize outer = m_window->size() + frame;
    if (owned) {
        // The outline belongs beside its viewer: it covers none of it,
        // narrower where the screen has no room for its width.
        const QRect r = BesideWindowClear(OuterRect(origin), outer, WorkArea(origin));
        m_window->move(r.topLeft());
        resizeClient(r.size() - frame);
    } else {
        m_window->move(BesideWindow(OuterRect(origin), outer, WorkArea(origin)));
    }
    m_app->ResizeEnd();
}

void ProportionalLayout::ResizeEnd() {
    if (!m_config || m_config->dialog)
        return;
    // The result list and the outline are made hidden with their viewer: a
    // place of theirs is stored only once they have been shown (their first
    // show stores it), so that a run that never shows them leaves the place
    // the user gave them last, or none.
    if (!m_shownOnce && dynamic_cast<OwnedWindow*>(m_app))
        return;
    finishDrag();
    const QString section = PlacementWriteSection(*m_app);
    if (section.isEmpty())
        return;
    const QSize frame = frameSize();
    const QRectF outer(PixelsToTwips(m_window->x()), PixelsToTwips(m_window->y()),
                       PixelsToTwips(m_window->width() + frame.width()),
                       PixelsToTwips(m_window->height() + frame.height()));
    for (const auto& [key, text] : PlacementTexts(*m_config, outer, m_state.DpiRatio))
        SaveSetting(section, key, text);
}

void ProportionalLayout::storeDialogWidth() {
    if (!m_config || !m_config->dialog)
        return;
    finishDrag();
    const QString section = PlacementWriteSection(*m_app);
    if (section.isEmpty())
        return;
    const double outer = PixelsToTwips(m_window->width() + frameSize().width());
    for (const auto& [key, text] : DialogCloseTexts(outer, m_state.DpiRatio))
        SaveSetting(section, key, text);
}

void ProportionalLayout::moveToTwips(double left, double top) {
    const QPoint asked(static_cast<int>(std::lround(TwipsToPixels(left))),
                       static_cast<int>(std::lround(TwipsToPixels(top))));
    m_window->move(FittedTopLeft(m_window, asked, frameSize()));
}

void ProportionalLayout::pointAt(QWidget* control) const {
    if (!control)
        return;
    const QSize frame = frameSize();
    const int side = frame.width() / 2;
    const QPoint client = m_window->pos() + QPoint(side, frame.height() - side);
    QCursor::setPos(client + control->mapTo(m_window, control->rect().center()));
}

} // namespace tavelor

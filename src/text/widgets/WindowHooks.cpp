#include "text/widgets/WindowHooks.h"

#include "platform/widgets/HtmlPane.h"
#include "platform/widgets/KeyPreview.h"
#include "store/Store.h"
#include "text/WindowProtocol.h"
#include "text/WindowServices.h"
#include "text/widgets/Menu1.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

namespace tavelor {

namespace {

// What a widget that receives input is, for the hooks.
enum class Role {
    None,
    TextBox, // a text box (or the viewport of a multi-line one)
    ComboBox,
    Grid,       // a table (or its viewport)
    GridHeader, // the viewport of a table's column header
    Pane,       // an HTML pane or a widget inside it
};

struct Target {
    Role role = Role::None;
    QWidget* control = nullptr; // the text box, combo box, table, header or pane
    bool viewport = false;      // the event went to the control's viewport
    AppWindow* window = nullptr;
};

bool IsEditable(const QWidget* box) {
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(box))
        return !rich->isReadOnly();
    return false;
}

Target Classify(QWidget* w) {
    Target t;
    if (auto* pane = HtmlPane::around(w)) {
        t = {Role::Pane, pane, false, nullptr};
    } else if (IsTextBox(w)) {
        t = {Role::TextBox, w, false, nullptr};
    } else if (qobject_cast<QComboBox*>(w)) {
        t = {Role::ComboBox, w, false, nullptr};
    } else if (qobject_cast<QTableView*>(w)) {
        t = {Role::Grid, w, false, nullptr};
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
               area && area->viewport() == w) {
        if (IsTextBox(area)) {
            t = {Role::TextBox, area, true, nullptr};
        } else if (qobject_cast<QTableView*>(area)) {
            t = {Role::Grid, area, true, nullptr};
        } else if (auto* header = qobject_cast<QHeaderView*>(area);
                   header && header->orientation() == Qt::Horizontal &&
                   qobject_cast<QTableView*>(header->parentWidget())) {
            t = {Role::GridHeader, header, true, nullptr};
        }
    }
    if (t.role == Role::None)
        return t;
    t.window = dynamic_cast<AppWindow*>(t.control->window());
    if (!t.window || !InstallsHooks(t.window->kind()))
        return {};
    return t;
}

// The chronology closes its cell editor before its grid scrolls.
void ChronologyBeforeWheel(AppWindow* window) {
    if (window->kind() != WindowKind::Form12)
        return;
    auto* chronology = dynamic_cast<ChronologyWindow*>(window);
    if (!chronology)
        return;
    chronology->setEditVisible(false);
    chronology->RestoreCellHeight();
}

// One filter on the application sees the input of every control before the
// control and its own filters do.
class ControlHooks : public QObject {
public:
    static void ensureInstalled() {
        static QPointer<ControlHooks> hooks;
        if (!hooks && qApp) {
            hooks = new ControlHooks(qApp);
            qApp->installEventFilter(hooks);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::ContextMenu:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
            break;
        default:
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const bool press = event->type() == QEvent::MouseButtonPress ||
                           event->type() == QEvent::MouseButtonDblClick;
        // A press anywhere but on the menu closes it; the press goes on.
        if (press && MenuIsOpen() && widget->window() != Menu1::current())
            CloseMenu();

        const Target t = Classify(widget);
        if (t.role == Role::None)
            return false;
        const bool hooks = !IsTestMode();
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape || !MenuIsOpen())
                return false;
            if (t.role != Role::Pane && (!hooks || t.role == Role::GridHeader))
                return false;
            if (event->type() == QEvent::ShortcutOverride) {
                // The control takes the key, so no shortcut fires; the key
                // press that follows closes the menu.
                event->accept();
                return true;
            }
            CloseMenu();
            return true;
        }
        case QEvent::ContextMenu:
            // The standard menu never shows; the program's opens on the
            // release of the right button.
            return hooks && t.role != Role::Pane;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Only a box the user types into: a read-only box (a caption,
            // a count) opens no menu.
            if (mouse->button() == Qt::RightButton && t.role == Role::TextBox &&
                IsEditable(t.control)) {
                // After the control's own handling of the release.
                QPointer<QWidget> control = t.control;
                QTimer::singleShot(0, t.control, [control] {
                    if (control)
                        PopMenu(control);
                });
            }
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A press on the header row of a grid does nothing.
            return hooks && t.role == Role::GridHeader && mouse->button() == Qt::LeftButton;
        }
        case QEvent::Wheel:
            if (hooks && t.role != Role::Pane && t.role != Role::GridHeader)
                wheel(t, static_cast<QWheelEvent*>(event));
            return false;
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    // Extra line steps before the control's own wheel scrolling, which
    // follows as usual.
    void wheel(const Target& t, QWheelEvent* event) {
        const int delta = event->angleDelta().y();
        if (delta == 0)
            return; // sideways, or a touchpad that reports pixels only
        ChronologyBeforeWheel(t.window);
        if (!t.viewport)
            return;
        auto* area = static_cast<QAbstractScrollArea*>(t.control);
        if (m_lastArea != area) {
            m_accelerator.reset();
            m_lastArea = area;
        }
        const int steps = m_accelerator.stepsFor(delta);
        if (steps == 0)
            return;
        QScrollBar* bar = area->verticalScrollBar();
        const auto action =
            steps > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
        WheelBusy = 1;
        for (int i = 1; i < std::abs(steps); ++i)
            bar->triggerAction(action);
        WheelBusy = 0;
        bar->triggerAction(action);
    }

    WheelAccelerator m_accelerator;
    QPointer<QAbstractScrollArea> m_lastArea;
};

} // namespace

WindowHooks::WindowHooks(QWidget* window, AppWindow* app)
    : QObject(window)
    , m_window(window)
    , m_app(app)
    , m_moveEnd(new QTimer(this)) {
    m_moveEnd->setSingleShot(true);
    m_moveEnd->setInterval(MoveEndDelayMs());
    connect(m_moveEnd, &QTimer::timeout, this, &WindowHooks::moveEnded);
    if (!InstallsHooks(app->kind()))
        return;
    ControlHooks::ensureInstalled();
    window->installEventFilter(this);
    if (hooked())
        window->setMaximumSize(MaxTrackSize());
}

WindowHooks::~WindowHooks() {
    if (ActForm == m_app)
        ActForm = nullptr;
}

bool WindowHooks::hooked() const {
    return InstallsHooks(m_app->kind()) && !IsTestMode();
}

QSize WindowHooks::MaxTrackSize() {
    const CorpusStore& store = Store();
    if (store.MaxTrackW > 0 && store.MaxTrackH > 0)
        return QSize(std::min(store.MaxTrackW, QWIDGETSIZE_MAX),
                     std::min(store.MaxTrackH, QWIDGETSIZE_MAX));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize s = screen ? screen->geometry().size() : QSize(1024, 768);
    return QSize(std::min(2 * s.width(), QWIDGETSIZE_MAX),
                 std::min(2 * s.height(), QWIDGETSIZE_MAX));
}

void WindowHooks::flushMoveEnd() {
    if (m_moveEnd->isActive()) {
        m_moveEnd->stop();
        moveEnded();
    }
}

bool WindowHooks::moveEndPending() const {
    return m_moveEnd->isActive();
}

void WindowHooks::moveEnded() {
    ResizeLatch = 0;
    m_app->ResizeEnd();
}

void WindowHooks::connectPanes() {
    for (HtmlPane* pane : m_window->findChildren<HtmlPane*>()) {
        if (pane->window() == m_window)
            connect(pane, &QWidget::customContextMenuRequested, this,
                    &WindowHooks::paneMenuRequested, Qt::UniqueConnection);
    }
}

void WindowHooks::paneMenuRequested() {
    if (auto* pane = qobject_cast<QWidget*>(sender()))
        PopMenu(pane);
}

bool WindowHooks::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        connectPanes();
        break;
    case QEvent::WindowActivate:
        connectPanes();
        if (hooked())
            ActForm = m_app;
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // Only what the window system did: a drag by the user, not the
        // window's own layout.
        if (hooked() && event->spontaneous()) {
            m_moveEnd->start();
            if (auto* chronology = dynamic_cast<ChronologyWindow*>(m_app))
                chronology->DisableEdit();
        }
        break;
    case QEvent::WindowStateChange:
        if (auto* chronology = dynamic_cast<ChronologyWindow*>(m_app); chronology && hooked())
            chronology->DisableEdit();
        break;
    case QEvent::Hide:
        flushMoveEnd();
        break;
    default:
        break;
    }
    return false;
}

} // namespace tavelor

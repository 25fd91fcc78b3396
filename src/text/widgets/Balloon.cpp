#include "text/widgets/Balloon.h"

#include "platform/widgets/QtColors.h"

#include <QApplication>
#include <QBitmap>
#include <QRegion>
#include <QEvent>
#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace tavelor {

namespace {

// The system colours of the balloons: info background and info text.
constexpr std::uint32_t kInfoBackground = 0x80000018;
constexpr std::uint32_t kInfoText = 0x80000017;
// The face the balloon falls back to for Japanese.
const QString kJapaneseFace = QStringLiteral("Noto Sans CJK JP");

class BalloonTipWindow;

// Follows the mouse over every window's tools and shows their balloons. One
// for the program, made with the first balloon window.
class BalloonWatcher : public QObject {
public:
    static BalloonWatcher& instance();

    void add(BalloonTipWindow* window) { m_windows.append(window); }
    void remove(BalloonTipWindow* window);
    void toolChanged(BalloonTipWindow* window, QObject* tool);
    BalloonWidget* shown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BalloonWatcher();

    struct Found {
        QWidget* tool = nullptr;
        BalloonTipWindow* owner = nullptr;
    };
    Found toolAt(QWidget* w) const;
    // The widget under the mouse is now w.
    void track(QWidget* w);
    // Hides the balloon; it stays hidden until the mouse reaches another tool.
    void dismiss();
    void forget();
    void showBalloon();

    QList<BalloonTipWindow*> m_windows;
    QPointer<QWidget> m_current; // the deepest widget under the mouse
    QPointer<QWidget> m_tool;    // the tool the mouse is on
    BalloonTipWindow* m_owner = nullptr;
    QTimer m_delay;
    QTimer m_visible;
};

// The balloon window of one tooltip object.
class BalloonTipWindow : public TipWindow {
public:
    BalloonTipWindow(QWidget* owner, cTooltip* tip)
        : m_tip(tip)
        , m_widget(new BalloonWidget(owner)) {
        BalloonWatcher::instance().add(this);
    }
    ~BalloonTipWindow() override {
        BalloonWatcher::instance().remove(this);
        delete m_widget.data();
    }

    cTooltip* tip() const { return m_tip; }
    BalloonWidget* widget() const { return m_widget; }

    bool exists() const override { return !m_widget.isNull(); }
    QObject* handle() const override { return m_widget; }
    bool acceptsTool(const QObject* control) const override { return control->isWidgetType(); }
    int dpiY() const override { return m_widget ? m_widget->logicalDpiY() : 96; }
    void setFont(const QString& face, int pixelHeight) override {
        if (!m_widget)
            return;
        QFont font;
        font.setFamilies({face, kJapaneseFace});
        font.setPixelSize(std::max(1, pixelHeight));
        font.setWeight(QFont::Normal);
        m_widget->setFont(font);
    }
    std::uint32_t backColor() const override { return colorOf(QPalette::ToolTipBase); }
    void setBackColor(std::uint32_t color) override { setColorOf(QPalette::ToolTipBase, color); }
    std::uint32_t foreColor() const override { return colorOf(QPalette::ToolTipText); }
    void setForeColor(std::uint32_t color) override { setColorOf(QPalette::ToolTipText, color); }
    void toolChanged(QObject* tool) override { BalloonWatcher::instance().toolChanged(this, tool); }

    void show(QWidget* tool, const QString& text) {
        if (m_widget)
            m_widget->showText(tool, text, m_tip->MaxTipWidth());
    }
    void hide() {
        if (m_widget)
            m_widget->hide();
    }
    bool showing() const { return m_widget && m_widget->isVisible(); }

private:
    std::uint32_t colorOf(QPalette::ColorRole role) const {
        return m_widget ? ToOleColor(m_widget->palette().color(role)) : 0;
    }
    void setColorOf(QPalette::ColorRole role, std::uint32_t color) {
        if (!m_widget)
            return;
        QPalette palette = m_widget->palette();
        palette.setColor(role, OleColor(color));
        m_widget->setPalette(palette);
        m_widget->update();
    }

    cTooltip* m_tip;
    QPointer<BalloonWidget> m_widget;
};

// A control placed in a window's design: it has a name of its own (Qt's
// inner widgets have none, or one beginning with "qt_").
bool IsDesignedControl(const QWidget* w) {
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

BalloonWatcher& BalloonWatcher::instance() {
    static QPointer<BalloonWatcher> watcher;
    if (!watcher)
        watcher = new BalloonWatcher();
    return *watcher;
}

BalloonWatcher::BalloonWatcher()
    : QObject(QCoreApplication::instance()) {
    m_delay.setSingleShot(true);
    m_visible.setSingleShot(true);
    QObject::connect(&m_delay, &QTimer::timeout, this, [this] { showBalloon(); });
    QObject::connect(&m_visible, &QTimer::timeout, this, [this] { dismiss(); });
    QCoreApplication::instance()->installEventFilter(this);
}

void BalloonWatcher::remove(BalloonTipWindow* window) {
    m_windows.removeAll(window);
    if (m_owner == window)
        forget();
}

void BalloonWatcher::forget() {
    m_delay.stop();
    m_visible.stop();
    if (m_owner)
        m_owner->hide();
    m_tool = nullptr;
    m_owner = nullptr;
}

void BalloonWatcher::dismiss() {
    m_delay.stop();
    m_visible.stop();
    if (m_owner)
        m_owner->hide();
}

BalloonWidget* BalloonWatcher::shown() const {
    for (BalloonTipWindow* w : m_windows) {
        if (w->showing())
            return w->widget();
    }
    return nullptr;
}

BalloonWatcher::Found BalloonWatcher::toolAt(QWidget* w) const {
    for (QWidget* x = w; x; x = x->parentWidget()) {
        if (qobject_cast<BalloonWidget*>(x))
            return {};
        for (BalloonTipWindow* window : m_windows) {
            if (window->tip()->isTool(x))
                return {x, window};
        }
        if (x->isWindow() || IsDesignedControl(x))
            return {};
    }
    return {};
}

void BalloonWatcher::track(QWidget* w) {
    m_current = w;
    const Found found = w ? toolAt(w) : Found{};
    if (found.tool == m_tool && found.owner == m_owner)
        return;
    forget();
    m_tool = found.tool;
    m_owner = found.owner;
    if (m_owner)
        m_delay.start(std::max(0, m_owner->tip()->DelayTime()));
}

void BalloonWatcher::showBalloon() {
    if (!m_tool || !m_owner || !m_tool->isVisible() || !m_tool->isActiveWindow())
        return;
    const QString text = m_owner->tip()->ToolText(m_tool);
    if (text.isEmpty())
        return;
    m_owner->show(m_tool, text);
    m_visible.start(std::max(0, m_owner->tip()->VisibleTime()));
}

void BalloonWatcher::toolChanged(BalloonTipWindow* window, QObject* tool) {
    if (window != m_owner || tool != m_tool)
        return;
    if (!window->tip()->isTool(tool)) {
        forget();
        return;
    }
    if (window->showing()) {
        const QString text = window->tip()->ToolText(m_tool);
        if (text.isEmpty())
            window->hide();
        else
            window->show(m_tool, text);
    }
}

bool BalloonWatcher::eventFilter(QObject* watched, QEvent* event) {
    // The event's type first: the filter sees every event of every object
    // of the program, also those of libraries built without type
    // information, and touches only the objects of the events it follows.
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::ToolTip:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        break;
    default:
        return false;
    }
    if (m_windows.isEmpty() || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Enter:
        // Qt enters each widget from the window inwards, also when it
        // repeats the entries after a window showed or hid: the entry of a
        // widget around the one under the mouse says nothing new.
        if (!qobject_cast<BalloonWidget*>(w) && !(m_current && w->isAncestorOf(m_current)))
            track(w);
        break;
    case QEvent::Leave:
        if (w == m_current)
            track(w->isWindow() ? nullptr : w->parentWidget());
        break;
    case QEvent::ToolTip:
        // The tools' balloons take the place of Qt's own tooltips.
        if (toolAt(w).tool)
            return true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        dismiss();
        break;
    case QEvent::Hide:
        if (m_tool && (w == m_tool || w->isAncestorOf(m_tool)))
            dismiss();
        break;
    case QEvent::WindowDeactivate:
        if (m_tool && w == m_tool->window())
            dismiss();
        break;
    default:
        break;
    }
    return false;
}

} // namespace

BalloonWidget::BalloonWidget(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    QPalette palette = this->palette();
    palette.setColor(QPalette::ToolTipBase, OleColor(kInfoBackground));
    palette.setColor(QPalette::ToolTipText, OleColor(kInfoText));
    setPalette(palette);
}

void BalloonWidget::showText(QWidget* tool, const QString& text, int maxWidth) {
    m_text = text;
    const QFontMetrics metrics(font());
    const int limit = maxWidth > 0 ? maxWidth : INT_MAX / 4;
    const QRect bounds = metrics.boundingRect(
        QRect(0, 0, limit, INT_MAX / 4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    const QSize body(bounds.width() + 2 * kBalloonPaddingX, bounds.height() + 2 * kBalloonPaddingY);
    const QRect toolRect(tool->mapToGlobal(QPoint(0, 0)), tool->size());
    QScreen* screen = tool->screen() ? tool->screen() : QGuiApplication::primaryScreen();
    m_place = PlaceBalloon(toolRect, body, screen->availableGeometry());
    m_textRect =
        QRect(m_place.body.topLeft() + QPoint(kBalloonPaddingX, kBalloonPaddingY), bounds.size());
    setGeometry(m_place.window);
    // The window takes the balloon's shape, where a compositor would show
    // its see-through corners.
    setMask(QRegion(shapeMask()));
    show();
    update();
}

QPainterPath BalloonWidget::outline() const {
    const QRectF body = QRectF(m_place.body).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(body, kBalloonRadius, kBalloonRadius);
    // The stem reaches a little into the body so that the two join.
    const qreal edge = m_place.above ? body.bottom() - 1 : body.top() + 1;
    const QPointF tip(m_place.tip.x() + 0.5, m_place.above ? m_place.tip.y() - 0.5 : 0.5);
    QPainterPath stem;
    stem.moveTo(tip);
    stem.lineTo(m_place.tip.x() - kBalloonStemHalfWidth + 0.5, edge);
    stem.lineTo(m_place.tip.x() + kBalloonStemHalfWidth + 0.5, edge);
    stem.closeSubpath();
    return shape.united(stem);
}

QBitmap BalloonWidget::shapeMask() const {
    QBitmap mask(size());
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    const QPainterPath shape = outline();
    painter.fillPath(shape, Qt::color1);
    painter.strokePath(shape, QPen(Qt::color1, 1));
    return mask;
}

void BalloonWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only inside the window's shape: without a compositor the window is
    // its mask, and what lies outside it would show as black bands.
    painter.setClipRegion(mask().isEmpty() ? QRegion(rect()) : mask());
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = outline();
    const QColor back = palette().color(QPalette::ToolTipBase);
    const QColor fore = palette().color(QPalette::ToolTipText);
    painter.fillPath(shape, back);
    painter.setPen(QPen(fore, 1));
    painter.drawPath(shape);
    painter.setFont(font());
    painter.drawText(m_textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_text);
}

std::unique_ptr<TipWindow> MakeBalloonWindow(QObject* owner, cTooltip* tip) {
    auto* widget = qobject_cast<QWidget*>(owner);
    if (!widget || !tip)
        return nullptr;
    return std::make_unique<BalloonTipWindow>(widget, tip);
}

QWidget* FindWindowControl(QWidget* window, const QString& objectName) {
    if (!window)
        return nullptr;
    QList<QWidget*> queue = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    while (!queue.isEmpty()) {
        QWidget* w = queue.takeFirst();
        if (w->isWindow())
            continue;
        if (w->objectName() == objectName)
            return w;
        queue.append(w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    }
    return nullptr;
}

BalloonWidget* ShownBalloon() {
    return BalloonWatcher::instance().shown();
}

} // namespace tavelor

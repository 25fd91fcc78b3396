/*
 * Joins a Qt widget to the button model. Qt events and property setters are turned into plain
 * numbers and passed to m_model; the model answers through the ButtonHost methods, which measure
 * text, renew the buffer, set the window mask, paint and emit the signals. What is painted lives
 * in m_surface: PaintButton fills its buffer and paintEvent copies that to the screen. The
 * widget's size reaches the model through ApplySize, and a change to the font or picture must be
 * in m_surface before the model is told of it.
 */
#include "button/widgets/nqButtons_H.h"

#include "button/ButtonKeys.h"
#include "button/widgets/ButtonCanvas.h"
#include "button/widgets/ButtonText.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcutEvent>

namespace tavelor {

using namespace button;

// m_surface is declared before m_model, so it already exists when the model is built with this
// widget as its host, and it outlives the model on destruction.
nqButtons_H::nqButtons_H(QWidget* parent)
    : QWidget(parent)
    , m_model(*this) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the background before painting; the buffer drawn in paintEvent covers it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Set before the model gets its size, because MeasureCaption reads this font whenever the
    // model asks for a measurement.
    m_surface.captionFont = CaptionFont(font());
    UpdateContainer();
    ApplySize();
}

nqButtons_H::~nqButtons_H() = default;

// ---- properties -------------------------------------------------------------

void nqButtons_H::setCaption(const QString& caption) {
    m_model.SetCaption(caption);
    // Comes after SetCaption, since the key is read back from the model.
    UpdateAccessKey();
}

void nqButtons_H::setPicture(const QImage& picture, bool isIcon) {
    m_surface.picture = picture;
    m_surface.pictureIsIcon = isIcon && !picture.isNull();
    // The old scaled copy is dropped before the model hears of the new picture, so a repaint it
    // sets off cannot use pixels of the previous one.
    m_surface.pictureCopy = QImage();
    PictureInfo info;
    if (!picture.isNull())
        info = {picture.width(), picture.height(), m_surface.pictureIsIcon};
    m_model.SetPicture(info);
}

int nqButtons_H::FontStyle() const {
    const QFont f = font();
    // The bits add up: a bold, underlined font gives 2 + 8 = 10. setFontStyle takes them apart in
    // the same way.
    return (f.bold() ? 2 : 0) + (f.italic() ? 4 : 0) + (f.underline() ? 8 : 0);
}

void nqButtons_H::setFontStyle(int bits) {
    QFont f = font();
    f.setBold(bits & 2);
    f.setItalic(bits & 4);
    f.setUnderline(bits & 8);
    setFont(f); // the font change lays out and repaints
}

void nqButtons_H::setGradientScreenSize(const QSize& size) {
    m_gradientScreenSize = size;
    m_model.Refresh();
}

void nqButtons_H::UpdateAccessKey() {
    // The id 0 stands for no shortcut. The old one is released first, or the previous caption's
    // key would go on reaching this button.
    if (m_shortcutId != 0) {
        releaseShortcut(m_shortcutId);
        m_shortcutId = 0;
    }
    const QChar key = m_model.AccessKey();
    if (!key.isNull())
        m_shortcutId = grabShortcut(QKeySequence::mnemonic(QStringLiteral("&") + key));
}

void nqButtons_H::UpdateScreenSize() {
    // A default QSize is invalid, so the real screen's size counts until setGradientScreenSize
    // gives a valid one. With neither, the surface keeps the size it had.
    if (m_gradientScreenSize.isValid())
        m_surface.screen = m_gradientScreenSize;
    else if (const QScreen* s = screen())
        m_surface.screen = s->geometry().size();
}

void nqButtons_H::UpdateContainer() {
    QWidget* container = parentWidget();
    m_model.SetContainer(container);
    // A button without a parent takes the system's button face colour instead of a palette colour.
    const Color color =
        container ? FromRgb(container->palette().color(container->backgroundRole()).rgb())
                  : TranslateColor(kButtonFace);
    if (color != m_model.ContainerBackColor())
        m_model.SetContainerBackColor(color);
}

// ---- host -------------------------------------------------------------------

QSize nqButtons_H::MeasureCaption(const QString& text, int boxWidth, int) const {
    return button::MeasureCaption(m_surface.captionFont, text, boxWidth);
}

void nqButtons_H::PaintButton() {
    // A hidden widget learns of its new size only when it is shown; paint at
    // the size it has now.
    if (m_model.Width() != width() || m_model.Height() != height()) {
        // The model gets the new size first and this call paints nothing, so a frame laid out for
        // the old size never goes into the buffer from here.
        ApplySize();
        return;
    }
    UpdateScreenSize();
    PaintButtonSurface(m_model, m_surface);
    // Within paintEvent the buffer is drawn right afterwards. Calling update() there would ask for
    // another paint event each time and repaint without end.
    if (!m_painting)
        update();
}

void nqButtons_H::PreparePicture(int width, int height) {
    m_surface.PreparePicture(width, height);
}

void nqButtons_H::RenewBuffer() {
    // A new QImage holds undefined pixels until it is filled.
    m_surface.buffer = QImage(size(), QImage::Format_RGB32);
    m_surface.buffer.fill(Qt::white);
}

QSize nqButtons_H::ResizeControl(int width, int height) {
    resize(width, height);
    // A shown widget has its new buffer from the resize event; a hidden one
    // gets its resize event only when it is shown. A fixed size stays.
    if (m_surface.buffer.size() != size())
        RenewBuffer();
    // Qt keeps a resize within the widget's minimum and maximum size, so the size returned can
    // differ from the one asked for.
    return size();
}

bool nqButtons_H::ApplyShape(const ShapeOutline& outline) {
    UpdateScreenSize();
    // On failure the window mask stays as it was, in step with the regions, which BuildShape
    // leaves unchanged.
    if (!BuildShape(m_surface, outline, TranslateColor(m_model.BackColor()), m_model.Width(),
                    m_model.Height()))
        return false;
    // A full rectangle has no mask at all. IsOverButton relies on this and takes an empty mask to
    // mean that the whole widget counts.
    if (outline.fullRectangle)
        clearMask();
    else
        setMask(m_surface.outline);
    return true;
}

void nqButtons_H::MoveControlBy(int dx, int dy) {
    move(pos() + QPoint(dx, dy));
    update();
}

void nqButtons_H::OnMouseDown(int button, int shift, int x, int y) {
    emit MouseDown(button, shift, x, y);
}

void nqButtons_H::OnMouseUp(int button, int shift, int x, int y) {
    emit MouseUp(button, shift, x, y);
}

void nqButtons_H::OnMouseMove(int button, int shift, int x, int y) {
    emit MouseMove(button, shift, x, y);
}

void nqButtons_H::OnKeyDown(int keyCode, int shift) {
    emit KeyDown(keyCode, shift);
}
void nqButtons_H::OnKeyPress(int keyAscii) {
    emit KeyPress(keyAscii);
}
void nqButtons_H::OnKeyUp(int keyCode, int shift) {
    emit KeyUp(keyCode, shift);
}
void nqButtons_H::OnMouseOnButton(bool onButton) {
    emit MouseOnButton(onButton);
}
void nqButtons_H::OnClick() {
    emit Click();
}
void nqButtons_H::OnDoubleClick(int button) {
    emit DoubleClick(button);
}

// ---- events -----------------------------------------------------------------

bool nqButtons_H::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut) {
        auto* shortcut = static_cast<QShortcutEvent*>(e);
        // The id must be the one grabbed last and the caption must still have a key. Other
        // shortcut events go on to QWidget.
        if (shortcut->shortcutId() == m_shortcutId && !m_model.AccessKey().isNull()) {
            m_model.AccessKeyPressed(m_model.AccessKey().unicode());
            return true;
        }
    }
    return QWidget::event(e);
}

void nqButtons_H::paintEvent(QPaintEvent*) {
    // Set around the model's paint so that PaintButton, if the model calls it, fills the buffer
    // without asking for a further update.
    m_painting = true;
    m_model.Paint();
    m_painting = false;
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface.buffer);
    // The frame along a rounded or picture outline is drawn on the screen
    // only, over the buffer.
    for (const QRect& r : m_surface.frame)
        painter.fillRect(r, QColor::fromRgb(ToRgb(m_surface.frameColor)));
}

void nqButtons_H::resizeEvent(QResizeEvent*) {
    ApplySize();
}

void nqButtons_H::ApplySize() {
    m_model.Resize(width(), height());
}

void nqButtons_H::changeEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::EnabledChange:
        // Only the button's own setEnabled counts, not its window's.
        m_model.SetEnabled(!testAttribute(Qt::WA_ForceDisabled));
        break;
    case QEvent::FontChange:
        // Renewed before FontChanged, so that measurements the model asks for use the new font.
        m_surface.captionFont = CaptionFont(font());
        m_model.FontChanged();
        break;
    case QEvent::ParentChange:
    case QEvent::PaletteChange:
        UpdateContainer();
        break;
    default:
        break;
    }
    QWidget::changeEvent(e);
}

// A point must lie in the widget's rectangle, inside the mask if there is one, and not under
// another widget of this program. Where Qt finds no widget of its own at that place, the point
// still counts as on the button.
bool nqButtons_H::IsOverButton(const QPointF& local, const QPointF& global) const {
    const QPoint p = local.toPoint();
    if (!rect().contains(p))
        return false;
    if (!mask().isEmpty() && !mask().contains(p))
        return false;
    // A window lying over the button hides that part of it.
    const QWidget* top = QApplication::widgetAt(global.toPoint());
    return top == nullptr || top == this;
}

void nqButtons_H::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    m_model.ButtonDown(MouseButtonOf(e->button()), ShiftOf(e->modifiers()), p.x(), p.y());
}

void nqButtons_H::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // Qt sends a double click as press, release, double-click, release. The flag set by the third
    // step is copied and cleared before ButtonUp, so it holds for this one release only and the
    // pair gives a single Click.
    const bool endsDoubleClick = m_doubleClickPress;
    m_doubleClickPress = false;
    m_model.ButtonUp(MouseButtonOf(e->button()), ShiftOf(e->modifiers()), p.x(), p.y());
    // A click is a release on the button; the release that ends a double
    // click gives none.
    if (!endsDoubleClick && IsOverButton(e->position(), e->globalPosition()))
        m_model.Click();
}

void nqButtons_H::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press arrives here in place of a press event, so mousePressEvent is not called
    // for it.
    m_doubleClickPress = true;
    const QPoint p = e->position().toPoint();
    m_model.DoubleClick(p.x(), p.y());
}

void nqButtons_H::mouseMoveEvent(QMouseEvent* e) {
    const bool over = IsOverButton(e->position(), e->globalPosition());
    // While a button is held, the window system reports no entering or
    // leaving: the button finds out itself whether the cursor is over it.
    if ((e->buttons() & Qt::LeftButton) && !over)
        m_model.HoverEnd();
    const QPoint p = e->position().toPoint();
    m_model.Move(MouseButtonsOf(e->buttons()), ShiftOf(e->modifiers()), p.x(), p.y(), over);
}

void nqButtons_H::enterEvent(QEnterEvent* e) {
    // The cursor can enter the widget's rectangle in a corner outside the mask; hovering does not
    // start there. The Hovering test keeps a second enter event from starting it twice.
    if (!m_model.Hovering() && IsOverButton(e->position(), e->globalPosition()))
        m_model.HoverStart(QApplication::mouseButtons() & Qt::LeftButton);
    QWidget::enterEvent(e);
}

void nqButtons_H::leaveEvent(QEvent* e) {
    m_model.HoverEnd();
    QWidget::leaveEvent(e);
}

void nqButtons_H::keyPressEvent(QKeyEvent* e) {
    const int key = KeyCodeOf(e->key());
    // A held space bar counts as one press. Key events start out accepted, so the repeats end here
    // and do not reach the parent.
    if (key == kKeySpace && e->isAutoRepeat())
        return;
    // When KeyDown returns true, the key gets no KeyPress and goes on to the parent widget.
    if (m_model.KeyDown(key, ShiftOf(e->modifiers()))) {
        // The arrows belong to the window around the button.
        e->ignore();
        return;
    }
    const QString text = e->text();
    // Only the first UTF-16 unit is passed on. Half of a surrogate pair is no character by itself,
    // so text starting with one gives no KeyPress.
    if (!text.isEmpty() && !text.at(0).isSurrogate())
        m_model.KeyPress(text.at(0).unicode());
    // Space is kept by the button. Other keys have been reported to the model but still travel on
    // to the parent, which can use them for its own handling.
    if (key == kKeySpace)
        e->accept();
    else
        e->ignore();
}

void nqButtons_H::keyReleaseEvent(QKeyEvent* e) {
    // While a key is held, Qt can send a release before each repeated press. Passing these on
    // would tell the model that the key was let go.
    if (e->isAutoRepeat()) {
        e->ignore();
        return;
    }
    const int key = KeyCodeOf(e->key());
    // KeyUp stands first in the condition so that it runs for each key; with the operands swapped,
    // the model would hear of the space bar's release only.
    if (m_model.KeyUp(key, ShiftOf(e->modifiers())) || key != kKeySpace)
        e->ignore();
    else
        e->accept();
}

void nqButtons_H::focusInEvent(QFocusEvent* e) {
    // A focused button shows itself as the window's default one.
    m_model.SetDisplayAsDefault(true);
    m_model.GotFocus();
    QWidget::focusInEvent(e);
}

void nqButtons_H::focusOutEvent(QFocusEvent* e) {
    // Takes back what focusInEvent set; the model gets no separate call for the lost focus.
    m_model.SetDisplayAsDefault(false);
    QWidget::focusOutEvent(e);
}

void nqButtons_H::hideEvent(QHideEvent* e) {
    m_model.Hidden();
    QWidget::hideEvent(e);
}

} // namespace tavelor

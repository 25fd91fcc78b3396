/*
 * Measures screens and window frames and fits windows into a work area. The outer rectangle is the
 * client size plus WindowFrame, which a replaceable source may supply, and the fitting functions
 * turn it into a position. FitScreen and FitScreen2 move the window before they run the callback,
 * while FittedTopLeft only computes.
 */
#include "platform/widgets/Screen.h"

#include "platform/Fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tavelor {

int GetDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Adding 0.5 before the cast rounds to the nearest integer: 95.6 gives 96.
    return screen ? static_cast<int>(screen->logicalDotsPerInchX() + 0.5) : 96;
}

QRect WorkArea(const QWidget* window) {
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

namespace {
std::function<QSize(const QWidget*)>& FrameSource() {
    static std::function<QSize(const QWidget*)> source;
    return source;
}
} // namespace

void SetWindowFrameSource(std::function<QSize(const QWidget*)> source) {
    FrameSource() = std::move(source);
}

QSize WindowFrame(const QWidget* window) {
    if (FrameSource())
        return FrameSource()(window);
    const QSize frame = window->frameGeometry().size() - window->size();
    return QSize(std::max(0, frame.width()), std::max(0, frame.height()));
}

QRect OuterRect(const QWidget* window) {
    // pos() already includes the frame but size() does not, so only the size is enlarged.
    return QRect(window->pos(), window->size() + WindowFrame(window));
}

int HalfBorder(const QWidget* window) {
    return WindowFrame(window).width() / 2;
}

// Takes the frame from the caller, so the result does not depend on whether the window has been
// framed yet.
QPoint FittedTopLeft(const QWidget* window, const QPoint& topLeft, const QSize& frame) {
    const QRect outer(topLeft, window->size() + frame);
    const QScreen* screen = QGuiApplication::screenAt(topLeft);
    const QRect work = screen ? screen->availableGeometry() : WorkArea(window);
    return FitToWorkArea(outer, work, frame.width() / 2);
}

void FitScreen(QWidget* window, double, const std::function<void()>& resizeEnd) {
    const QRect frame = OuterRect(window);
    const QPoint p = FitToWorkArea(frame, WorkArea(window), HalfBorder(window));
    if (p != frame.topLeft())
        window->move(p);
    if (resizeEnd)
        resizeEnd();
}

void FitScreen2(QWidget* window, double, const std::function<void()>& resizeEnd) {
    const QRect frame = OuterRect(window);
    const QPoint p = FitToWorkArea2(frame, WorkArea(window), HalfBorder(window));
    // Unlike FitScreen, this calls move even when the position is unchanged.
    window->move(p);
    if (resizeEnd)
        resizeEnd();
}

} // namespace tavelor

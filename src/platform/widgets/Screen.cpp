#include "platform/widgets/Screen.h"

#include "platform/Fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tavelor {

int GetDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(screen->logicalDotsPerInchX() + 0.5) : 96;
}

QRect WorkArea(const QWidget* window) {
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

int HalfBorder(const QWidget* window) {
    return (window->frameGeometry().width() - window->geometry().width()) / 2;
}

void FitScreen(QWidget* window, double, const std::function<void()>& resizeEnd) {
    const QRect frame = window->frameGeometry();
    const QPoint p = FitToWorkArea(frame, WorkArea(window), HalfBorder(window));
    if (p != frame.topLeft())
        window->move(p);
    if (resizeEnd)
        resizeEnd();
}

void FitScreen2(QWidget* window, double, const std::function<void()>& resizeEnd) {
    const QRect frame = window->frameGeometry();
    const QPoint p = FitToWorkArea2(frame, WorkArea(window), HalfBorder(window));
    window->move(p);
    if (resizeEnd)
        resizeEnd();
}

} // namespace tavelor

#include "viewer/widgets/ControlsPaintHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace tavelor {

void ControlsPaintHold::hold(QWidget* window) {
    if (holding() || !window)
        return;
    m_window = window->window();
    m_deferred = false;
    m_window->installEventFilter(this);
}

void ControlsPaintHold::release() {
    QWidget* window = m_window;
    m_window = nullptr;
    if (!window)
        return;
    window->removeEventFilter(this);
    // The request held back is made again: the window's dirty regions are
    // still recorded, and no other request is sent for them meanwhile.
    if (std::exchange(m_deferred, false))
        QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest),
                                    Qt::LowEventPriority);
}

bool ControlsPaintHold::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::UpdateRequest) {
        m_deferred = true;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavelor

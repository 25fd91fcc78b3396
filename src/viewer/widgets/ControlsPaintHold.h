#pragma once
// Painting held off in a window while a refresh changes many of its
// controls, so that what changed paints once, when released. The window's
// paint requests wait (its backing store keeps what it showed); on release
// one request paints the regions made dirty meanwhile, so that a control or
// an HTML pane that did not change is not painted again.
//
//   hold.hold(window);   ... the refresh ...   hold.release();

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tavelor {

class ControlsPaintHold : public QObject {
public:
    // Holds the paints of the window (of the top-level window that holds
    // it). Holding twice holds once.
    void hold(QWidget* window);
    // What changed while held paints (on the next turn of the event loop).
    void release();
    bool holding() const { return !m_window.isNull(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    bool m_deferred = false; // a paint request came while held
};

} // namespace tavelor

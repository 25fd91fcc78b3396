#pragma once
// Painting held off in a window's controls while a refresh changes many of
// them, so that each paints once, when released. The HTML panes are left
// out: they keep painting only what their engine draws, and a pane whose
// page did not change is not repainted at all (holding the whole window
// would repaint every pane when it is released).
//
//   hold.hold(window);   ... the refresh ...   hold.release();

#include <QPointer>
#include <QWidget>
#include <vector>

namespace tavelor {

class ControlsPaintHold {
public:
    // Holds every control of the window that holds no HTML pane, and
    // looks inside the ones that do. Holding twice holds once.
    void hold(QWidget* window);
    // Each held control paints again (and is repainted once).
    void release();
    bool holding() const { return !m_held.empty(); }

private:
    void holdUnder(QWidget* parent);
    std::vector<QPointer<QWidget>> m_held;
};

} // namespace tavelor

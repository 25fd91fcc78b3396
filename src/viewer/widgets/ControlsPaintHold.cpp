#include "viewer/widgets/ControlsPaintHold.h"

#include "platform/widgets/HtmlPane.h"

namespace tavelor {

void ControlsPaintHold::hold(QWidget* window) {
    if (holding())
        return;
    holdUnder(window);
}

void ControlsPaintHold::holdUnder(QWidget* parent) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || qobject_cast<HtmlPane*>(w))
            continue;
        if (w->findChild<HtmlPane*>()) {
            holdUnder(w);
            continue;
        }
        if (!w->updatesEnabled())
            continue; // held by someone else: left to them
        w->setUpdatesEnabled(false);
        m_held.emplace_back(w);
    }
}

void ControlsPaintHold::release() {
    for (const QPointer<QWidget>& w : m_held) {
        if (w)
            w->setUpdatesEnabled(true);
    }
    m_held.clear();
}

} // namespace tavelor

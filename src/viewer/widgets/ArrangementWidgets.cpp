#include "viewer/widgets/ArrangementWidgets.h"

#include "platform/Units.h"

#include <QAbstractButton>
#include <QWidget>

namespace tavelor {

void ApplyArrangement(const Arrangement& arrangement, const std::map<QString, QWidget*>& controls,
                      QWidget* window) {
    for (const auto& [name, box] : arrangement.boxes.all()) {
        const auto it = controls.find(name);
        if (it == controls.end() || !it->second)
            continue;
        QWidget* w = it->second;
        const int left = TwipsToPx(box.left);
        const int top = TwipsToPx(box.top);
        w->setGeometry(left, top, TwipsToPx(box.left + box.width) - left,
                       TwipsToPx(box.top + box.height) - top);
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !box.caption.isEmpty())
            button->setText(box.caption);
        w->setVisible(box.visible);
    }
    for (const QString& name : arrangement.toFront) {
        const auto it = controls.find(name);
        if (it != controls.end() && it->second)
            it->second->raise();
    }
    if (window)
        window->resize(window->width(), TwipsToPx(arrangement.clientHeight));
}

} // namespace tavelor

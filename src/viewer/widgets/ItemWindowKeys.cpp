/*
 * Divides the keys of a one-item window between its close button, its search box and its key map,
 * first in a preview and then at the window itself.
 */
#include "viewer/widgets/ItemWindowKeys.h"

#include "platform/widgets/KeyPreview.h"
#include "viewer/ViewerKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace tavelor {

bool PreviewItemKey(const QWidget* window, const QObject* watched, QKeyEvent* event,
                    const ItemWindowKeys& keys) {
    if (!PreviewsKeyAt(window, watched))
        return false;
    const int key = VirtualKey(event->key());
    // Esc is tested before the search box, so it closes the window even while the user types
    // there.
    if (key == vk::Esc && *keys.escapeCloses) {
        keys.close->click();
        return true;
    }
    if (QApplication::focusWidget() == keys.searchBox || key == 0)
        return false;
    return keys.keyMap(key, ShiftMask(static_cast<int>(event->modifiers())));
}

bool EscapePressesClose(QKeyEvent* event, const ItemWindowKeys& keys) {
    if (event->key() != Qt::Key_Escape || !*keys.escapeCloses)
        return false;
    keys.close->click();
    return true;
}

} // namespace tavelor

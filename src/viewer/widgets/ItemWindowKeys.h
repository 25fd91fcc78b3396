#pragma once
// The keys of a window that shows one item at a time and closes with Esc once
// its opener made the close button the cancel button (the records window,
// the dictionary window: their frame, viewer/widgets/ItemWindowFrame.h).
//
// The window previews the keys of its controls (platform/widgets/KeyPreview.h):
//
//   bool W::eventFilter(QObject* watched, QEvent* e) {
//       if (e->type() == QEvent::KeyPress &&
//           PreviewItemKey(this, watched, static_cast<QKeyEvent*>(e), keys))
//           return true;
//       ...
//   void W::keyPressEvent(QKeyEvent* e) {
//       if (!EscapePressesClose(e, keys)) QWidget::keyPressEvent(e);
//   }

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QObject;
class QWidget;

namespace tavelor {

struct ItemWindowKeys {
    QAbstractButton* close = nullptr;   // CXL
    const bool* escapeCloses = nullptr; // set by the opener
    const QWidget* searchBox = nullptr; // keys typed there are the box's
    std::function<bool(int key, int shift)> keyMap; // KeyDownAll
};

// The window's preview of a key seen at watched: Esc presses the close
// button (when it is the cancel button); any other key goes to the key map,
// except while the search box has the focus. True when the key was taken.
bool PreviewItemKey(const QWidget* window, const QObject* watched, QKeyEvent* event,
                    const ItemWindowKeys& keys);

// Esc that reached the window itself: presses the close button when it is
// the cancel button. True when it did.
bool EscapePressesClose(QKeyEvent* event, const ItemWindowKeys& keys);

} // namespace tavelor

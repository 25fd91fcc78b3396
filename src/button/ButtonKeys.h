#pragma once
// Qt's keys, mouse buttons and modifiers in the numbers the button's events
// carry (virtual-key codes; buttons 1 left, 2 right, 4 middle; shift bits
// 1 Shift, 2 Ctrl, 4 Alt).

#include <Qt>

namespace tavelor::button {

// The virtual-key code of a Qt key, 0 for a key without one.
int KeyCodeOf(int qtKey);
int ShiftOf(Qt::KeyboardModifiers modifiers);
int MouseButtonOf(Qt::MouseButton button);
int MouseButtonsOf(Qt::MouseButtons buttons);

} // namespace tavelor::button

#include "viewer/ViewerKeys.h"

#include <QtCore/qnamespace.h>

namespace tavelor {

int VirtualKey(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return vk::A + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return vk::Digit0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Escape:
        return vk::Esc;
    case Qt::Key_Space:
        return vk::Space;
    case Qt::Key_Left:
        return vk::Left;
    case Qt::Key_Up:
        return vk::Up;
    case Qt::Key_Right:
        return vk::Right;
    case Qt::Key_Down:
        return vk::Down;
    case Qt::Key_F1:
        return vk::F1;
    case Qt::Key_F5:
        return vk::F5;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Semicolon:
        return vk::Plus;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return vk::Minus;
    default:
        return 0;
    }
}

int ShiftMask(int qtModifiers) {
    int mask = 0;
    if (qtModifiers & Qt::ShiftModifier)
        mask |= kShiftBit;
    if (qtModifiers & Qt::ControlModifier)
        mask |= kCtrlBit;
    if (qtModifiers & Qt::AltModifier)
        mask |= kAltBit;
    return mask;
}

PaneKey PaneKeyAction(int key, int shift, bool menuWasOpen) {
    if (key != vk::Esc && menuWasOpen)
        return PaneKey::Swallow;
    const bool ctrl = (shift & kCtrlBit) != 0;
    if (ctrl && key == vk::F)
        return PaneKey::FocusSearch;
    if (ctrl) {
        switch (key) {
        case vk::P:
        case vk::N:
        case vk::O:
        case vk::L:
        case vk::Plus:
        case vk::Minus:
        case vk::Digit0:
            return PaneKey::Swallow;
        default:
            break;
        }
    }
    if (ctrl && key == vk::C)
        return PaneKey::Copy;
    if (key == vk::F5)
        return PaneKey::Swallow;
    if (key >= vk::Left && key <= vk::Down)
        return PaneKey::KeyMap;
    return PaneKey::PassOn;
}

ViewerKeyAction KeyMapAction(int key, int shift) {
    switch (key) {
    case vk::F1:
        return ViewerKeyAction::Settings;
    case vk::A:
        return ViewerKeyAction::FoldOrSwap;
    case vk::Space:
        return ViewerKeyAction::SwitchLayout;
    case vk::S:
        return ViewerKeyAction::TextVariant;
    case vk::V:
        return ViewerKeyAction::VerticalFold;
    case vk::X:
        return ViewerKeyAction::ToggleLimit;
    case vk::F:
        return shift == kCtrlBit ? ViewerKeyAction::FocusSearch : ViewerKeyAction::None;
    case vk::Up:
    case vk::Down:
        return ViewerKeyAction::Arrow;
    case vk::Right:
        return ViewerKeyAction::NextHit;
    case vk::Left:
        return ViewerKeyAction::PreviousHit;
    default:
        return ViewerKeyAction::None;
    }
}

} // namespace tavelor

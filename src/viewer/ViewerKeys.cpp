/*
 * Turns Qt key presses into the viewers' own codes and decides what they do. VirtualKey and
 * ShiftMask translate the press; PaneKeyAction sorts keys typed in a pane, and those it answers
 * with KeyMap are meant for KeyMapAction, which looks them up in a viewer's table. ItemKeyAction
 * does the same job with a switch for windows that step through a list. Nothing here keeps state,
 * so the layout, the open menu and the list position come in as arguments.
 */
#include "viewer/ViewerKeys.h"

#include <QtCore/qnamespace.h>

namespace tavelor {

int VirtualKey(int qtKey) {
    // Both sides number the letters without gaps, so the distance from A carries over: Key_C is 2
    // past Key_A and gives 65 + 2 = 67.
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
    // On a Japanese keyboard the plus sign is the shifted semicolon key, so the semicolon counts
    // as plus.
    case Qt::Key_Semicolon:
        return vk::Plus;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return vk::Minus;
    default:
        return 0;
    }
}

// Other modifiers, such as Qt's keypad flag, are dropped, so a mask compared for equality sees
// Shift, Ctrl and Alt alone; Ctrl+Shift gives 3.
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
    // Must stay ahead of the shortcuts, or Ctrl+F with the menu open would also move to the search
    // box.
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
    // The arrows are 37 to 40 without a gap, so the range catches just those four. Modifiers are
    // not looked at: Ctrl+Up goes to the key map as well.
    if (key >= vk::Left && key <= vk::Down)
        return PaneKey::KeyMap;
    return PaneKey::PassOn;
}

namespace {

using A = ViewerKeyAction;

// The kCtrlBit row needs Ctrl and nothing else: plain F and Ctrl+Shift+F (mask 3) find no row. No
// row here is vertical only, which lets the short KeyMapAction pass false for the layout.
constexpr KeyBinding kWritingsKeys[] = {
    {vk::F1, kAnyShift, A::Settings},        {vk::A, kAnyShift, A::FoldOrSwap},
    {vk::Space, kAnyShift, A::SwitchLayout}, {vk::S, kAnyShift, A::TextVariant},
    {vk::V, kAnyShift, A::VerticalFold},     {vk::X, kAnyShift, A::ToggleLimit},
    {vk::F, kCtrlBit, A::FocusSearch},       {vk::Up, kAnyShift, A::Arrow},
    {vk::Down, kAnyShift, A::Arrow},         {vk::Right, kAnyShift, A::NextHit},
    {vk::Left, kAnyShift, A::PreviousHit},
};

// A: 切替; S: 真訓, vertical only.
constexpr KeyBinding kSutraKeys[] = {
    {vk::F1, kAnyShift, A::Settings},        {vk::A, kAnyShift, A::FoldOrSwap},
    {vk::Space, kAnyShift, A::SwitchLayout}, {vk::S, kAnyShift, A::TextVariant, true},
    {vk::X, kAnyShift, A::ToggleLimit},      {vk::F, kCtrlBit, A::FocusSearch},
    {vk::Up, kAnyShift, A::Arrow},           {vk::Down, kAnyShift, A::Arrow},
    {vk::Right, kAnyShift, A::NextHit},      {vk::Left, kAnyShift, A::PreviousHit},
};

// A: 切替; S: 漢文, vertical only; V: ▽.
constexpr KeyBinding kDocumentsKeys[] = {
    {vk::F1, kAnyShift, A::Settings},        {vk::A, kAnyShift, A::FoldOrSwap},
    {vk::Space, kAnyShift, A::SwitchLayout}, {vk::S, kAnyShift, A::TextVariant, true},
    {vk::V, kAnyShift, A::VerticalFold},     {vk::X, kAnyShift, A::ToggleLimit},
    {vk::F, kCtrlBit, A::FocusSearch},       {vk::Up, kAnyShift, A::Arrow},
    {vk::Down, kAnyShift, A::Arrow},         {vk::Right, kAnyShift, A::NextHit},
    {vk::Left, kAnyShift, A::PreviousHit},
};

} // namespace

std::span<const KeyBinding> WritingsKeys() {
    return kWritingsKeys;
}

std::span<const KeyBinding> SutraKeys() {
    return kSutraKeys;
}

std::span<const KeyBinding> DocumentsKeys() {
    return kDocumentsKeys;
}

ViewerKeyAction KeyMapAction(std::span<const KeyBinding> keys, int key, int shift, bool vertical) {
    for (const KeyBinding& k : keys) {
        // A row that fails on mask or layout is passed over and the search goes on. S in the
        // horizontal sutra viewer fails verticalOnly, meets no later row and ends as None.
        if (k.key == key && (k.shift == kAnyShift || k.shift == shift) &&
            (!k.verticalOnly || vertical))
            return k.action;
    }
    return ViewerKeyAction::None;
}

ViewerKeyAction KeyMapAction(int key, int shift) {
    return KeyMapAction(WritingsKeys(), key, shift, false);
}

// pos counts from 1: with 3 items, Down works at 2 and not at 3. An empty list at position 0 gives
// None for both Up and Down.
ItemKey ItemKeyAction(int key, int shift, int pos, int count) {
    switch (key) {
    case vk::F1:
        return ItemKey::Settings;
    case vk::Up:
        return pos > 1 ? ItemKey::PreviousItem : ItemKey::None;
    case vk::Down:
        return pos < count ? ItemKey::NextItem : ItemKey::None;
    case vk::Right:
        return ItemKey::NextHit;
    case vk::Left:
        return ItemKey::PreviousHit;
    case vk::F:
        return shift == kCtrlBit ? ItemKey::FocusSearch : ItemKey::None;
    default:
        return ItemKey::None;
    }
}

} // namespace tavelor

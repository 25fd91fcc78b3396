// The keys of the text viewers: what a key in a pane does and the writings
// viewer's key map.

#include "viewer/ViewerKeys.h"

#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>

using namespace tavelor;

// VirtualKey and ShiftMask turn Qt's values into the plain numbers that the key rules compare. A
// wrong number here would make a binding miss its key without any error.
TEST(ViewerKeys, QtKeysAndModifiersAsTheViewersNumberThem) {
    EXPECT_EQ(VirtualKey(Qt::Key_Left), 37);
    EXPECT_EQ(VirtualKey(Qt::Key_Down), 40);
    EXPECT_EQ(VirtualKey(Qt::Key_Escape), 27);
    EXPECT_EQ(VirtualKey(Qt::Key_Space), 32);
    EXPECT_EQ(VirtualKey(Qt::Key_F1), 112);
    EXPECT_EQ(VirtualKey(Qt::Key_F5), 116);
    EXPECT_EQ(VirtualKey(Qt::Key_0), 48);
    EXPECT_EQ(VirtualKey(Qt::Key_A), 65);
    EXPECT_EQ(VirtualKey(Qt::Key_X), 88);
    // Plus and Equal must give the same number, so that one rule on 187 answers to either
    // character.
    EXPECT_EQ(VirtualKey(Qt::Key_Plus), 187);
    EXPECT_EQ(VirtualKey(Qt::Key_Equal), 187);
    EXPECT_EQ(VirtualKey(Qt::Key_Minus), 189);
    // Tab gives 0, which none of the other keys checked here shares.
    EXPECT_EQ(VirtualKey(Qt::Key_Tab), 0);
    EXPECT_EQ(ShiftMask(Qt::ShiftModifier), 1);
    EXPECT_EQ(ShiftMask(Qt::ControlModifier), 2);
    // The modifiers are added up as bits: Shift 1, Ctrl 2 and Alt 4 make 7.
    EXPECT_EQ(ShiftMask(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    // The keypad flag adds no bit, so a keypad key is not taken for a modified one.
    EXPECT_EQ(ShiftMask(Qt::KeypadModifier), 0);
}

// PaneKeyAction judges a key pressed inside a pane and says whether it is swallowed, passed on,
// handled at once or given to the key map. The open menu outranks the other rules: Ctrl+C is Copy
// with the menu closed but is swallowed while it was open.
TEST(ViewerKeys, AKeyInAPane) {
    struct Case {
        int key, shift;
        bool menuWasOpen;
        PaneKey want;
    } cases[] = {
        // The menu was open: only Esc goes on.
        {vk::Down, 0, true, PaneKey::Swallow},
        {vk::C, kCtrlBit, true, PaneKey::Swallow},
        {vk::Esc, 0, true, PaneKey::PassOn},
        {vk::F, kCtrlBit, false, PaneKey::FocusSearch},
        {vk::F, kCtrlBit | kShiftBit, false, PaneKey::FocusSearch},
        {vk::F, 0, false, PaneKey::PassOn},
        // The engine's print, window, open, address, zoom and reload keys.
        {vk::P, kCtrlBit, false, PaneKey::Swallow},
        {vk::N, kCtrlBit, false, PaneKey::Swallow},
        {vk::O, kCtrlBit, false, PaneKey::Swallow},
        {vk::L, kCtrlBit, false, PaneKey::Swallow},
        {vk::Plus, kCtrlBit, false, PaneKey::Swallow},
        {vk::Minus, kCtrlBit | kShiftBit, false, PaneKey::Swallow},
        {vk::Digit0, kCtrlBit, false, PaneKey::Swallow},
        {vk::F5, 0, false, PaneKey::Swallow},
        {vk::P, 0, false, PaneKey::PassOn},
        {vk::C, kCtrlBit, false, PaneKey::Copy},
        // Arrows: the key map, never the engine's scrolling.
        {vk::Up, 0, false, PaneKey::KeyMap},
        {vk::Down, kCtrlBit, false, PaneKey::KeyMap},
        {vk::Left, kShiftBit, false, PaneKey::KeyMap},
        {vk::Right, kAltBit, false, PaneKey::KeyMap},
        {vk::Space, 0, false, PaneKey::PassOn},
    };
    // A failed EXPECT does not end the loop, so the key, shift and menu state are printed to tell
    // which row broke.
    for (const Case& c : cases)
        EXPECT_EQ(PaneKeyAction(c.key, c.shift, c.menuWasOpen), c.want)
            << "key " << c.key << " shift " << c.shift << " menu " << c.menuWasOpen;
}

// Modifiers matter for some keys only: A folds with or without Ctrl, while F needs Ctrl and
// nothing else. Ctrl+Shift+F therefore gives None here, although PaneKeyAction answers the same
// keys with FocusSearch. Keys without a binding, such as P and Esc, also give None.
TEST(ViewerKeys, TheKeyMap) {
    struct Case {
        int key, shift;
        ViewerKeyAction want;
    } cases[] = {
        {vk::F1, kShiftBit, ViewerKeyAction::Settings},
        {vk::A, 0, ViewerKeyAction::FoldOrSwap},
        {vk::A, kCtrlBit, ViewerKeyAction::FoldOrSwap},
        {vk::Space, 0, ViewerKeyAction::SwitchLayout},
        {vk::S, 0, ViewerKeyAction::TextVariant},
        {vk::V, 0, ViewerKeyAction::VerticalFold},
        {vk::X, 0, ViewerKeyAction::ToggleLimit},
        {vk::F, kCtrlBit, ViewerKeyAction::FocusSearch},
        {vk::F, kCtrlBit | kShiftBit, ViewerKeyAction::None},
        {vk::F, 0, ViewerKeyAction::None},
        {vk::Up, kCtrlBit, ViewerKeyAction::Arrow},
        {vk::Down, kShiftBit, ViewerKeyAction::Arrow},
        {vk::Right, 0, ViewerKeyAction::NextHit},
        {vk::Left, kCtrlBit, ViewerKeyAction::PreviousHit},
        {vk::P, 0, ViewerKeyAction::None},
        {vk::Esc, 0, ViewerKeyAction::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyMapAction(c.key, c.shift), c.want) << "key " << c.key << " shift " << c.shift;
}

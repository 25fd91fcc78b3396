#pragma once
// The keyboard of the text viewers, without a window: the key codes the
// viewers work with, what a key pressed in a pane does before the engine
// sees it, and the viewers' key maps as tables.
//
// Keys are numbered as the viewers' designs number them (37 Left, 38 Up,
// 39 Right, 40 Down, 27 Esc, 32 Space, 112 F1, 116 F5, 48 "0", 65 "A" ..
// 90 "Z", 187 the plus key, 189 the minus key), with a Shift mask of 1 Shift,
// 2 Ctrl and 4 Alt added up.

#include <span>

namespace tavelor {

namespace vk {
inline constexpr int Esc = 27;
inline constexpr int Space = 32;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Digit0 = 48;
inline constexpr int A = 65;
inline constexpr int C = 67;
inline constexpr int F = 70;
inline constexpr int L = 76;
inline constexpr int N = 78;
inline constexpr int O = 79;
inline constexpr int P = 80;
inline constexpr int S = 83;
inline constexpr int V = 86;
inline constexpr int X = 88;
inline constexpr int F1 = 112;
inline constexpr int F5 = 116;
inline constexpr int Plus = 187;
inline constexpr int Minus = 189;
} // namespace vk

inline constexpr int kShiftBit = 1;
inline constexpr int kCtrlBit = 2;
inline constexpr int kAltBit = 4;

// The code of a Qt key (Qt::Key), 0 for a key the viewers do not name. The
// keys that type "+" or "=" and "-" or "_" (main block and keypad) count as
// the plus and minus keys.
int VirtualKey(int qtKey);
// The Shift mask of Qt keyboard modifiers (Qt::KeyboardModifiers as int).
int ShiftMask(int qtModifiers);

// What a key pressed in a pane does, in this order: a key other than Esc
// while the context menu was open only closes the menu; Ctrl+F goes to the
// search box; Ctrl with P, N, O, L, plus, minus or 0 (the engine's print,
// window, open, address and zoom keys) and F5 (reload) do nothing; Ctrl+C
// copies the selection and goes on to the engine; the arrow keys go to the
// window's key map and not to the engine (so the pane does not scroll).
// Every other key goes on to the engine (after the window's key preview).
enum class PaneKey {
    Swallow,
    FocusSearch,
    Copy,
    KeyMap,
    PassOn,
};
PaneKey PaneKeyAction(int key, int shift, bool menuWasOpen);

// What a key of a viewer's key map (KeyDownAll) does. The frame acts on
// Settings, SwitchLayout, ToggleLimit, FocusSearch, NextHit and PreviousHit;
// the viewer on the others.
enum class ViewerKeyAction {
    None,
    Settings,     // F1
    FoldOrSwap,   // A: the writings' horizontal fold, or 切替
    SwitchLayout, // Space: 縦横
    TextVariant,  // S: the writings' variant text; 真訓, 漢文
    VerticalFold, // V: the vertical fold (▽)
    ToggleLimit,  // X
    FocusSearch,  // Ctrl+F
    Arrow,        // Up and Down, with or without Ctrl: paging (see Paging.h)
    NextHit,      // Right
    PreviousHit,  // Left
};

// One row of a viewer's key table: the key, the Shift mask it takes
// (kAnyShift: any), what it does, and whether it acts only in the vertical
// layout.
inline constexpr int kAnyShift = -1;
struct KeyBinding {
    int key;
    int shift;
    ViewerKeyAction action;
    bool verticalOnly = false;
};

// The key tables of the three viewers.
std::span<const KeyBinding> WritingsKeys();
std::span<const KeyBinding> SutraKeys();
std::span<const KeyBinding> DocumentsKeys();

// The action of the first row that takes the key; None when none does.
ViewerKeyAction KeyMapAction(std::span<const KeyBinding> keys, int key, int shift, bool vertical);
// The writings viewer's.
ViewerKeyAction KeyMapAction(int key, int shift);

// What a key of the key map of a window that shows one item of its list at
// a time (the records window, the dictionary window) does: pos is the item
// shown, count the items of the list.
enum class ItemKey {
    None,
    Settings,     // F1
    PreviousItem, // Up, from the second item on
    NextItem,     // Down, before the last item
    NextHit,      // Right
    PreviousHit,  // Left
    FocusSearch,  // Ctrl+F
};
ItemKey ItemKeyAction(int key, int shift, int pos, int count);

} // namespace tavelor

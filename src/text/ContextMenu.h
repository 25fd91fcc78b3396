#pragma once
// The program's own context menu without its window: the items, which of
// them are enabled, what each does, where the item boxes lie and where the
// menu opens. The window is Menu1 (text/widgets/Menu1.h).

#include "text/WindowProtocol.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>

namespace tavelor {

// Items are numbered 1 to 8; number 0 is never shown, number 5 is the
// separator.
inline constexpr int kMenuItemCount = 8;
inline constexpr int kMenuSeparatorItem = 5;

using MenuCaptionArray = std::array<QString, kMenuItemCount + 1>;
using MenuStateArray = std::array<int, kMenuItemCount + 1>;

// "", "辞書", "御書", "法華経", "史料", "-", "切り取り", "コピー", "貼り付け".
const MenuCaptionArray& MenuCaption();

// The control the menu was opened over.
enum class MenuControl {
    TextBox, // a text box or the edit box of a combo box
    Browser, // an HTML pane
    Other,
};

// MenuState: 1 for an enabled item, 0 for a disabled one (0 and 5 always 0).
// The look-ups (1 to 4) and "コピー" need a selection; "切り取り" a selection
// in a text box; "貼り付け" a text box and text on the clipboard.
MenuStateArray MenuStates(MenuControl control, const QString& selection, bool clipboardHasText);

// What an item does (MenuGo).
enum class MenuAction {
    None,
    Jisho,  // the dictionary: OpenDic
    Vovaz,  // the writings: OpenGosyo
    Hokke,  // the sutra: OpenHoke
    Shiryo, // the documents: OpenSiryo
    Cut,
    Copy,
    Paste,
};
MenuAction MenuItemAction(int item);

// The search option the writings and documents look-ups hand over: 2 (split
// search over kanji only) when the menu was opened in the sutra viewer, else 0.
int MenuSearchOption(WindowKind callerKind);

// Runs a look-up (Jisho, Vovaz, Hokke, Shiryo) of the selection through its
// opener, in the caller's family. Other actions do nothing here.
void RunMenuLookUp(MenuAction action, const QString& selection, WindowKind callerKind,
                   const QString& family);

// The menu's geometry in twips, built as the menu window builds its boxes:
// items 1245 x 284 (the separator 64) at left 30 and tops 36, 356, ..., 2056
// in a panel of 1335 x 2403; the window adds a shadow band of 20 on the right
// and at the bottom.
struct MenuGeometry {
    std::array<QRect, kMenuItemCount + 1> items; // items[1..8], in the panel
    QSize panel;
    QSize window;
};
const MenuGeometry& MenuLayout();

// Twips: the caption's left inside its box, and the width of the shadow band.
inline constexpr int kMenuCaptionLeft = 300;
inline constexpr int kMenuShadowWidth = 20;
// Twips: the separator line's inset from both ends of its box.
inline constexpr int kMenuSeparatorInset = 50;

// Colours (0x00BBGGRR; 0x8000000F is the button face).
inline constexpr std::uint32_t kMenuFaceColor = 0x8000000F;
inline constexpr std::uint32_t kMenuHotColor = 0x00F7D991;
inline constexpr std::uint32_t kMenuHotDisabledColor = 0x00E4E4E4;
inline constexpr std::uint32_t kMenuTextColor = 0x00000000;
inline constexpr std::uint32_t kMenuDisabledTextColor = 0x00999999;
inline constexpr std::uint32_t kMenuSeparatorColor = 0x00CCCCCC;

// The item whose box holds the point strictly inside (left < x < left +
// width, top < y < top + height), 0 when the point lies in a gap or on an
// edge. Boxes and point in one unit.
int MenuItemAt(const std::array<QRect, kMenuItemCount + 1>& boxes, const QPoint& point);

// Where the menu opens: one pixel up and left of the cursor; to the left of it
// when it would stick out of the work area on the right, above it when it
// would stick out at the bottom. Pixels.
QPoint MenuPosition(const QPoint& cursor, const QSize& menu, const QRect& workArea);

} // namespace tavelor

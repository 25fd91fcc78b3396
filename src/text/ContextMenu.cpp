/*
 * Answers the menu's questions as plain functions, with the item number 1 to 8 as the index shared
 * by captions, states and boxes. A point goes through MenuItemAt to an item number, MenuItemAction
 * turns that into an action, and RunMenuLookUp carries out the four look-ups. Captions and
 * geometry are built on first use and then handed out by reference.
 */
#include "text/ContextMenu.h"

#include "text/Openers.h"

namespace tavelor {

const MenuCaptionArray& MenuCaption() {
    static const MenuCaptionArray captions{
        QString(),
        QStringLiteral("辞書"),
        QStringLiteral("御書"),
        QStringLiteral("法華経"),
        QStringLiteral("史料"),
        QStringLiteral("-"),
        QStringLiteral("切り取り"),
        QStringLiteral("コピー"),
        QStringLiteral("貼り付け"),
    };
    return captions;
}

MenuStateArray MenuStates(MenuControl control, const QString& selection, bool clipboardHasText) {
    // Starts with zeros, so number 0 and the separator 5 stay disabled without a step of their
    // own.
    MenuStateArray state{};
    const bool selected = !selection.isEmpty();
    for (int i : {1, 2, 3, 4, 7})
        state[i] = selected ? 1 : 0;
    if (control != MenuControl::Browser && selected)
        state[6] = 1;
    // Other passes this test too and is cleared only by the last step, so that step must stay
    // after the rest.
    if (control != MenuControl::Browser && clipboardHasText)
        state[8] = 1;
    // Only a text box or a pane has a selection or takes a paste.
    if (control == MenuControl::Other)
        state.fill(0);
    return state;
}

MenuAction MenuItemAction(int item) {
    switch (item) {
    case 1:
        return MenuAction::Jisho;
    case 2:
        return MenuAction::Vovaz;
    case 3:
        return MenuAction::Hokke;
    case 4:
        return MenuAction::Shiryo;
    case 6:
        return MenuAction::Cut;
    case 7:
        return MenuAction::Copy;
    case 8:
        return MenuAction::Paste;
    // Takes 0, MenuItemAt's answer for no hit, as well as the separator 5 and numbers out of
    // range.
    default:
        return MenuAction::None;
    }
}

int MenuSearchOption(WindowKind callerKind) {
    return callerKind == WindowKind::Form7 ? 2 : 0;
}

void RunMenuLookUp(MenuAction action, const QString& selection, WindowKind callerKind,
                   const QString& family) {
    const int opt = MenuSearchOption(callerKind);
    switch (action) {
    case MenuAction::Jisho:
        OpenDic(selection, family);
        break;
    case MenuAction::Vovaz:
        OpenGosyo(selection, 0, 0, opt, 0, family);
        break;
    case MenuAction::Hokke:
        OpenHoke(selection, 0, family);
        break;
    case MenuAction::Shiryo:
        OpenSiryo(selection, 0, 0, opt, 0, family);
        break;
    default:
        break;
    }
}

namespace {

MenuGeometry BuildLayout() {
    // The first box as designed; the others are stacked below it, the
    // separator 100 high; then every box is inset.
    constexpr int kBoxWidth = 1335;
    constexpr int kBoxHeight = 320;
    constexpr int kSeparatorHeight = 100;
    MenuGeometry g;
    int y = 0;
    for (int i = 1; i <= kMenuItemCount; ++i) {
        const int h = MenuCaption()[i] == QLatin1String("-") ? kSeparatorHeight : kBoxHeight;
        g.items[i] = QRect(0, y, kBoxWidth, h);
        y += h;
    }
    // The rows add up to 7 * 320 + 100 = 2340, which makes the panel 2403 high.
    g.panel = QSize(kBoxWidth, y + 63);
    for (int i = 1; i <= kMenuItemCount; ++i) {
        const QRect r = g.items[i];
        // The top moves down by 36 and the height shrinks by as much, so the bottom edge stays and
        // a gap opens above each box: item 2 goes from 320..640 to 356..640.
        g.items[i] = QRect(30, r.y() + 36, r.width() - 90, r.height() - 36);
    }
    g.window = g.panel + QSize(kMenuShadowWidth, kMenuShadowWidth);
    return g;
}

} // namespace

const MenuGeometry& MenuLayout() {
    static const MenuGeometry geometry = BuildLayout();
    return geometry;
}

int MenuItemAt(const std::array<QRect, kMenuItemCount + 1>& boxes, const QPoint& point) {
    for (int i = 1; i <= kMenuItemCount; ++i) {
        // Item 1 spans y 36 to 320: 37 hits it, 36 and 320 do not.
        const QRect& b = boxes[i];
        // Strictly inside: a point on a box's edge belongs to no item.
        if (point.x() > b.left() && point.x() < b.left() + b.width() && point.y() > b.top() &&
            point.y() < b.top() + b.height())
            return i;
    }
    return 0;
}

// Each axis flips on its own. With a work area from 0 to 1920, a menu 200 wide and the cursor at
// 1800, left is 1799; 1999 passes the edge, so the menu opens at 1599. A menu that just touches
// the edge does not flip.
QPoint MenuPosition(const QPoint& cursor, const QSize& menu, const QRect& workArea) {
    int left = cursor.x() - 1;
    int top = cursor.y() - 1;
    // QRect::right() is left + width - 1; the edges here are left + width.
    if (left + menu.width() > workArea.x() + workArea.width())
        left -= menu.width();
    if (top + menu.height() > workArea.y() + workArea.height())
        top -= menu.height();
    return {left, top};
}

} // namespace tavelor

/*
 * Checks the rules behind a nine-slot context menu as plain function calls, without opening a
 * window. Slot 0 is no item, 1 to 4 look the selection up, 5 is the separator, and 6 to 8 are cut,
 * copy and paste. Captions, actions, enabled states and item boxes share these indexes, so moving
 * an item means changing the tables together. The item boxes are in twips, while the opening
 * position is worked out in pixels.
 */
#include "text/ContextMenu.h"

#include <gtest/gtest.h>

using namespace tavelor;

TEST(ContextMenu, CaptionsAndActions) {
    const QStringList expected{QString(),
                               QStringLiteral("辞書"),
                               QStringLiteral("御書"),
                               QStringLiteral("法華経"),
                               QStringLiteral("史料"),
                               QStringLiteral("-"),
                               QStringLiteral("切り取り"),
                               QStringLiteral("コピー"),
                               QStringLiteral("貼り付け")};
    // ASSERT rather than EXPECT, because a shorter array would make the indexing in the loop below
    // run past its end.
    ASSERT_EQ(MenuCaption().size(), std::size_t(9));
    for (int i = 0; i <= kMenuItemCount; ++i)
        EXPECT_EQ(MenuCaption()[i], expected[i]) << i;
    const MenuAction actions[] = {MenuAction::None,  MenuAction::Jisho,  MenuAction::Vovaz,
                                  MenuAction::Hokke, MenuAction::Shiryo, MenuAction::None,
                                  MenuAction::Cut,   MenuAction::Copy,   MenuAction::Paste};
    for (int i = 0; i <= kMenuItemCount; ++i)
        EXPECT_EQ(MenuItemAction(i), actions[i]) << i;
    // An index past the last item gives None, the same answer as for slot 0 and the separator.
    EXPECT_EQ(MenuItemAction(9), MenuAction::None);
}

TEST(ContextMenu, WhichItemsAreEnabled) {
    struct Case {
        const char* name;
        MenuControl control;
        const char16_t* selection;
        bool clipboard;
        MenuStateArray expected;
    };
    // The nine flags follow the item indexes. Lookups and copy need a selection, cut needs a text
    // box as well, and paste needs a text box and clipboard text but no selection. For the pane,
    // {0, 1, 1, 1, 1, 0, 0, 1, 0} is lookups and copy alone.
    const Case cases[] = {
        {"empty text box, text on the clipboard",
         MenuControl::TextBox,
         u"",
         true,
         {0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"empty text box, empty clipboard",
         MenuControl::TextBox,
         u"",
         false,
         {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"text box with a selection",
         MenuControl::TextBox,
         u"妙法",
         false,
         {0, 1, 1, 1, 1, 0, 1, 1, 0}},
        {"text box with a selection and clipboard text",
         MenuControl::TextBox,
         u"妙法",
         true,
         {0, 1, 1, 1, 1, 0, 1, 1, 1}},
        {"pane with a selection", MenuControl::Browser, u"蓮華", true, {0, 1, 1, 1, 1, 0, 0, 1, 0}},
        {"pane without a selection", MenuControl::Browser, u"", true, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"another control", MenuControl::Other, u"", true, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuStates(c.control, QString::fromUtf16(c.selection), c.clipboard), c.expected)
            << c.name;
    }
}

TEST(ContextMenu, TheSutraViewerLooksUpWithASplitSearchOverKanji) {
    EXPECT_EQ(MenuSearchOption(WindowKind::Form7), 2);
    for (WindowKind k : {WindowKind::Form2, WindowKind::Form9, WindowKind::Form16,
                         WindowKind::Form12, WindowKind::Form6})
        EXPECT_EQ(MenuSearchOption(k), 0) << qPrintable(KindName(k));
}

TEST(ContextMenu, ItemBoxesAndPanelInTwips) {
    const MenuGeometry& g = MenuLayout();
    // An item is 284 high with a gap of 36, so the tops step by 320 (36, 356, 676). The separator
    // is only 64 high: 1316 + 64 + 36 = 1416. Index 0 is a filler that the loop skips.
    const int tops[] = {0, 36, 356, 676, 996, 1316, 1416, 1736, 2056};
    for (int i = 1; i <= kMenuItemCount; ++i) {
        EXPECT_EQ(g.items[i].x(), 30) << i;
        EXPECT_EQ(g.items[i].y(), tops[i]) << i;
        EXPECT_EQ(g.items[i].width(), 1245) << i;
        EXPECT_EQ(g.items[i].height(), i == kMenuSeparatorItem ? 64 : 284) << i;
    }
    EXPECT_EQ(g.panel, QSize(1335, 2403));
    EXPECT_EQ(g.window, QSize(1355, 2423));
}

TEST(ContextMenu, ThePointerFindsTheItemWhoseBoxHoldsIt) {
    const auto& boxes = MenuLayout().items;
    EXPECT_EQ(MenuItemAt(boxes, QPoint(100, 100)), 1);
    EXPECT_EQ(MenuItemAt(boxes, QPoint(100, 340)), 0);  // the gap between 1 and 2
    EXPECT_EQ(MenuItemAt(boxes, QPoint(100, 1350)), 5); // the separator's own box
    EXPECT_EQ(MenuItemAt(boxes, QPoint(10, 100)), 0);   // left of the boxes
    EXPECT_EQ(MenuItemAt(boxes, QPoint(100, 2300)), 8);
    EXPECT_EQ(MenuItemAt(boxes, QPoint(100, 2380)), 0); // below the last box
    // Strictly inside: the edges of a box belong to no item.
    const QRect first = boxes[1];
    EXPECT_EQ(MenuItemAt(boxes, QPoint(first.left(), 100)), 0);
    EXPECT_EQ(MenuItemAt(boxes, QPoint(first.left() + 1, 100)), 1);
    EXPECT_EQ(MenuItemAt(boxes, QPoint(100, first.top())), 0);
    EXPECT_EQ(MenuItemAt(boxes, QPoint(100, first.top() + 1)), 1);
    // Left 30 plus width 1245 puts the right edge at 1275: 1274 still hits, 1275 does not.
    // QRect::right() would give 1274, hence the sum.
    EXPECT_EQ(MenuItemAt(boxes, QPoint(first.left() + first.width() - 1, 100)), 1);
    EXPECT_EQ(MenuItemAt(boxes, QPoint(first.left() + first.width(), 100)), 0);
    EXPECT_EQ(MenuItemAt(boxes, QPoint(100, first.top() + first.height())), 0);
}

TEST(ContextMenu, OpensAtTheCursorAndFlipsAtTheWorkAreaEdges) {
    // The menu opens one pixel left of and above the cursor, and each axis flips by itself when
    // the far edge would pass the work area. For x = 1832, 1831 + 90 = 1921 exceeds 1920, so the
    // menu starts at 1831 - 90 = 1741.
    const QRect work(0, 0, 1920, 1040);
    const QSize menu(90, 162);
    struct Case {
        QPoint cursor;
        QPoint expected;
    };
    const Case cases[] = {
        {{500, 400}, {499, 399}},
        {{1900, 400}, {1899 - 90, 399}},        // would stick out on the right
        {{500, 1000}, {499, 999 - 162}},        // at the bottom
        {{1900, 1000}, {1899 - 90, 999 - 162}}, // both
        {{1831, 879}, {1830, 878}},             // ends exactly at the edges: stays
        {{1832, 880}, {1831 - 90, 879 - 162}},  // one pixel beyond
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuPosition(c.cursor, menu, work), c.expected)
            << c.cursor.x() << "," << c.cursor.y();
    // A work area that does not start at the origin.
    EXPECT_EQ(MenuPosition({2000, 100}, menu, QRect(1920, 0, 1280, 1000)), QPoint(1999, 99));
}

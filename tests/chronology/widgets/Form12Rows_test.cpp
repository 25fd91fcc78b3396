// The chronology window on the sample corpus: the overlay's menu, the rows
// that grow for a face taller than the row and for a text one pixel too
// wide, and a refine while the grid is folded. Pictures:
// build/screenshots/chronology_overlay_selection.png,
// chronology_overlay_menu.png and chronology_tall_face.png.

#include "chronology/widgets/Form12.h"

#include "chronology/widgets/ChronologyWindow.h"
#include "store/Store.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/widgets/Menu1.h"

#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// The overlay is read-only, yet a right click over its selection opens the
// program's menu, whose look-ups take the selection.
TEST_F(Chronology, TheOverlaysRightClickOpensTheProgramsMenuOnItsSelection) {
    CountingForm12* w = open();
    w->SelRow(19); // 『山居消息』を富木殿に送る。
    w->ShowEdit();
    ASSERT_TRUE(w->Edit->isVisible());
    QTextCursor selection = w->Edit->textCursor();
    selection.setPosition(1);
    selection.setPosition(5, QTextCursor::KeepAnchor);
    w->Edit->setTextCursor(selection);
    ASSERT_EQ(w->Edit->textCursor().selectedText(), QStringLiteral("山居消息"));
    QTextCursor middle = selection;
    middle.setPosition(3);
    const QPoint at = w->Edit->cursorRect(middle).center();
    QCursor::setPos(w->Edit->viewport()->mapToGlobal(at));
    QTest::mouseClick(w->Edit->viewport(), Qt::RightButton, {}, at);
    ASSERT_TRUE(WaitFor([] { return Menu1::current() && Menu1::current()->isVisible(); }));
    Menu1* menu = Menu1::current();
    EXPECT_EQ(menu->MenuCtl, w->Edit);
    EXPECT_EQ(w->Edit->textCursor().selectedText(), QStringLiteral("山居消息"));
    SaveScreenshot(w, QStringLiteral("chronology_overlay_selection"));
    SaveScreenshot(menu, QStringLiteral("chronology_overlay_menu"));
    ClickItem(menu, 1); // 辞書
    EXPECT_FALSE(MenuIsOpen());
    ASSERT_TRUE(WaitFor([] { return WindowRegistry::instance().find(WindowKind::Form6) != nullptr; }));
    EXPECT_EQ(WindowRegistry::instance().find(WindowKind::Form6)->searchText(),
              QStringLiteral("山居消息"));
    delete w;
}

// A row grows whenever a text is taller than the row, one line in a face
// taller than the row too; texts are measured one pixel narrower than their
// column, so one exactly as wide as the event column takes two lines.
TEST_F(Chronology, ARowGrowsForATallFaceAndForATextOnePixelTooWide) {
    loadChronology();
    CorpusStore& s = Store();
    const QString text = QStringLiteral("諸国の寺々を巡る");
    // Serials 177, 178 and 179 (rows 3, 4 and 5): the event alone, no date
    // and no relations.
    for (int serial : {177, 178, 179}) {
        const int row = rowOfSerial(serial);
        s.Nen.set(6, row, QString());
        s.Nen.set(14, row, text);
        s.Nen.set(19, row, QString());
        s.Nen.set(20, row, QString());
        s.Nen.set(23, row, QString());
    }
    CountingForm12* w = open();
    QTableWidget* g = w->Grid;
    const int normal = w->NormalRowHeight;
    ASSERT_GT(normal, 0);

    // A small face: one line well within the row.
    QFont small = g->font();
    small.setPointSizeF(8);
    g->setFont(small);
    const int advance = QFontMetrics(small).horizontalAdvance(text);
    ASSERT_LT(QFontMetrics(small).height(), normal);
    g->setColumnWidth(8, advance + 1);
    w->SelRow(3);
    EXPECT_EQ(g->rowHeight(2), normal) << "one line";
    g->setColumnWidth(8, advance);
    w->SelRow(4);
    EXPECT_EQ(g->rowHeight(3), 2 * normal) << "one pixel too wide: two lines";

    // A face taller than the row (though not twice as tall): one line of it
    // grows the row.
    QFont large = g->font();
    large.setPointSizeF(14);
    g->setFont(large);
    ASSERT_GT(QFontMetrics(large).height(), normal);
    ASSERT_LT(QFontMetrics(large).height(), 2 * normal);
    g->setColumnWidth(8, 2 * QFontMetrics(large).horizontalAdvance(text));
    w->SelRow(5);
    EXPECT_EQ(g->rowHeight(4), 2 * normal);
    SaveScreenshot(w, QStringLiteral("chronology_tall_face"));
    delete w;
}

// A refine searches the widened, unfolded chronology whether the grid is
// folded or not: the rows it keeps are the same.
TEST_F(Chronology, ARefineWhileFoldedKeepsTheRowsOfTheUnfoldedSearch) {
    CountingForm12* w = open();
    auto refine = [&](bool folded) {
        if (folded) {
            QTest::mouseClick(w->Command13, Qt::LeftButton);
            EXPECT_TRUE(w->fold().folded());
        }
        w->Combo1->setFocus();
        w->Combo1->setText(QStringLiteral("送る"));
        QTest::keyClick(w->Combo1, Qt::Key_Return);
        EXPECT_EQ(w->Label3->text(), folded ? QStringLiteral("1/2") : QStringLiteral("1/3"));
        QTest::mouseClick(w->Command14, Qt::LeftButton);
        if (folded) {
            QTest::mouseClick(w->Command13, Qt::LeftButton);
            EXPECT_FALSE(w->fold().folded());
        }
        return ShownSerials();
    };
    EXPECT_EQ(refine(true), (std::vector<int>{193, 194, 195}));
    EXPECT_EQ(w->RefineLevel->text(), QStringLiteral("■－－－－"));
    EXPECT_TRUE(m_notices.notFound.isEmpty());
    QTest::mouseClick(w->Command15, Qt::LeftButton);
    ASSERT_EQ(ShownSerials().size(), 170u);
    EXPECT_EQ(refine(false), (std::vector<int>{193, 194, 195}));
    delete w;
}

} // namespace

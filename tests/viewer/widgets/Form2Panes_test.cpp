// The writings viewer's panes under the mouse, the wheel and the keys.

#include "platform/Settings.h"
#include "platform/widgets/HtmlPane.h"
#include "store/Store.h"
#include "support/TestSupport.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/widgets/Menu1.h"
#include "viewer/ViewerKeys.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/WritingsViewerTest.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// A viewer that records where the memo editor would open.
class MemoViewer : public Form2 {
public:
    std::vector<int> memoPanes;

protected:
    void MemoEdit(int pane) override { memoPanes.push_back(pane); }
};

} // namespace

TEST_F(Viewer, ThePanesAnswerTheMouseAndTheWheel) {
    Form2* f = open(1, 3);
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return f->isActiveWindow(); }));

    // Ctrl with the wheel: no zoom, and the engine never sees it.
    QWidget* target = PaneInput(f->Web(1));
    QWheelEvent ctrlWheel(QPointF(50, 30), target->mapToGlobal(QPointF(50, 30)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
    QCoreApplication::sendEvent(target, &ctrlWheel);
    Pump(200);
    EXPECT_DOUBLE_EQ(f->Web(1)->zoomFactor(), 1.0);

    // A press in pane 3 takes the selection of pane 1 away.
    SelectInPane(f->Web(1), 0, 2);
    ASSERT_TRUE(WaitFor([&] { return !f->Web(1)->selectedText().isEmpty(); }));
    QTest::mouseClick(PaneInput(f->Web(3)), Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_EQ(f->ActivePane, 3);
    EXPECT_TRUE(WaitFor([&] { return f->Web(1)->selectedText().isEmpty(); }));

    // In the horizontal layout a press in pane 2 hides the paging box; the
    // mouse over the window brings it back.
    ASSERT_TRUE(f->UD->isVisible());
    QTest::mouseClick(PaneInput(f->Web(2)), Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_FALSE(f->UD->isVisible());
    QTest::mouseMove(f->Pic4, QPoint(2, 2));
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), f->Pic4->mapToGlobal(QPointF(2, 2)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f->Pic4, &move);
    EXPECT_TRUE(f->UD->isVisible());

    // The focus follows the mouse into a pane, but not out of the search box.
    f->parkFocus();
    QMouseEvent over(QEvent::MouseMove, QPointF(30, 10), target->mapToGlobal(QPointF(30, 10)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QWidget* pane4 = PaneInput(f->Web(4));
    QCoreApplication::sendEvent(pane4, &over);
    EXPECT_TRUE(f->Web(4)->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == f->Web(4));
    f->Combo1->setFocus();
    QCoreApplication::sendEvent(PaneInput(f->Web(1)), &over);
    EXPECT_EQ(QApplication::focusWidget(), f->Combo1);

    // A right click shows the program's menu.
    QTest::mouseClick(PaneInput(f->Web(1)), Qt::RightButton, {}, QPoint(40, 10));
    EXPECT_TRUE(WaitFor([] { return MenuIsOpen(); }));
    // While it is open a key only closes it.
    const int lpos = f->Lpos;
    paneKey(f, 1, Qt::Key_Down);
    EXPECT_FALSE(MenuIsOpen());
    EXPECT_EQ(f->Lpos, lpos);
}

TEST_F(Viewer, TheKeysOfThePanes) {
    Form2* f = open(2);
    ASSERT_NE(f, nullptr);
    f->setSearchText(QStringLiteral("功徳"));
    // Ctrl+F: the search box, its text selected.
    paneKey(f, 1, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), f->Combo1);
    EXPECT_EQ(f->Combo1->selectedText(), QStringLiteral("功徳"));

    // Ctrl+C copies the pane's selection, also before any press in a pane.
    ASSERT_EQ(f->ActivePane, 0);
    paneKey(f, 1, Qt::Key_Down);
    SelectInPane(f->Web(1), 3, 6);
    ASSERT_TRUE(WaitFor([&] { return !f->Web(1)->selectedText().isEmpty(); }));
    QApplication::clipboard()->clear();
    QTest::keyClick(PaneInput(f->Web(1)), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), f->Web(1)->selectedText());

    // The engine's print, zoom and reload keys do nothing: none reaches the
    // page, and the page stays. Ctrl+C, which the pane passes on, reaches it
    // after them.
    const int lpos = f->Lpos;
    const KeysReaching reached(f->Web(1));
    for (Qt::Key key : {Qt::Key_P, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_0})
        QTest::keyClick(PaneInput(f->Web(1)), key, Qt::ControlModifier);
    QTest::keyClick(PaneInput(f->Web(1)), Qt::Key_F5);
    QTest::keyClick(PaneInput(f->Web(1)), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return reached.said().contains(QStringLiteral("c")); }))
        << reached.said().join(u' ').toStdString();
    QStringList swallowed = reached.said();
    swallowed.removeAll(QStringLiteral("c"));
    EXPECT_EQ(swallowed.join(u' ').toStdString(), "") << "keys that reached the page";
    EXPECT_DOUBLE_EQ(f->Web(1)->zoomFactor(), 1.0);
    EXPECT_EQ(f->Lpos, lpos);
    EXPECT_TRUE(f->isVisible());

    // Enter in a page box searches that edition's page; other keys than
    // digits, "-", Backspace, Ctrl+C and Ctrl+V do not reach the box.
    QLineEdit* box = f->Page[0];
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, QStringLiteral("105.03"));
    EXPECT_EQ(box->text(), QStringLiteral("10503"));
    QTest::keyClick(box, Qt::Key_Return);
    f->panes()->waitWritten();
    EXPECT_EQ(f->searchText(), QStringLiteral("ｼｽﾃﾑP10503"));
    EXPECT_EQ(f->Lpos, PositionOfUnit(10503));
    EXPECT_EQ(f->Srk(), 11);

    // Ctrl+V in the search box: the clipboard's text on one line, whatever
    // its line breaks; the clipboard keeps its text.
    for (const QString& clip : {QStringLiteral("妙法\r\n蓮華"), QStringLiteral("妙法\n蓮華\n"),
                                QStringLiteral("妙法\r蓮華"), QString::fromUtf16(u"妙法\u2028蓮\u2029華")}) {
        QApplication::clipboard()->setText(clip);
        f->Combo1->setFocus();
        f->Combo1->clear();
        QTest::keyClick(f->Combo1, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f->Combo1->text(), QStringLiteral("妙法蓮華")) << clip.toStdString();
        EXPECT_EQ(QApplication::clipboard()->text(), clip);
    }
}

TEST_F(Viewer, ADoubleClickSelectsAWholeWordAndCtrlOpensTheMemoEditor) {
    auto* f = new MemoViewer;
    f->ParentForm = family::Gosyo;
    f->Mpos = 2;
    f->Lpos = PositionOfUnit(10202);
    f->show();
    f->Hyouji();
    ASSERT_TRUE(f->panes()->waitWritten());
    ASSERT_TRUE(WaitForFrame(f->Web(1)));
    // 問うて云く、妙法蓮華経の五字を唱ふる...: a double click on 蓮 selects
    // the whole compound 妙法蓮華経.
    const QString t = Store().Dat(8, Store().DatOrder(f->Lpos));
    const int at = static_cast<int>(t.indexOf(QStringLiteral("蓮")));
    const QPoint p = CharactersAt(f->Web(1), at, at + 1);
    DoubleClick(PaneInput(f->Web(1)), p);
    EXPECT_TRUE(WaitFor([&] { return f->Web(1)->selectedText() == QStringLiteral("妙法蓮華経"); }))
        << f->Web(1)->selectedText().toStdString();

    // The script's rule on other selections: one that starts on kana stays.
    auto widen = [&](int from, int to) {
        SelectInPane(f->Web(1), from, to);
        f->Web(1)->runScriptAndWait(
            QStringLiteral("document.dispatchEvent(new MouseEvent('dblclick'));"));
        return f->Web(1)->runScriptAndWait(QStringLiteral("getSelection().toString()")).toString();
    };
    EXPECT_EQ(widen(at, at + 1), QStringLiteral("妙法蓮華経"));
    EXPECT_EQ(widen(1, 3), t.mid(1, 2));
    EXPECT_EQ(widen(0, 1), QStringLiteral("問"));

    // Ctrl with a double click: the memo editor on the memo panes, a word
    // elsewhere.
    DoubleClick(PaneInput(f->Web(5)), QPoint(20, 10), Qt::ControlModifier);
    EXPECT_EQ(f->memoPanes, std::vector<int>{5});
    EXPECT_EQ(f->ActivePane, 0);
    DoubleClick(PaneInput(f->Web(7)), QPoint(20, 10), Qt::ControlModifier);
    DoubleClick(PaneInput(f->Web(6)), QPoint(20, 10));
    EXPECT_EQ(f->memoPanes, std::vector<int>{5});
    delete f;
}

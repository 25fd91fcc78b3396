// The result list of a writings viewer on the sample corpus, and the memo
// editor over the viewer's memo panes: the pages of a search, a click that
// moves the viewer, the list's keys and its close, memos typed, pasted,
// escaped, stored into the unit they were opened for and written at the
// quit. Pictures: build/screenshots/result_list.png,
// result_list_beside_viewer.png and writings_viewer_memo_editor.png.

#include "viewer/widgets/Form4.h"

#include "button/widgets/nqButtons_H.h"
#include "main/widgets/Form9.h"
#include "platform/LineFile.h"
#include "platform/Settings.h"
#include "platform/widgets/Screen.h"
#include "store/CacheFiles.h"
#include "store/Store.h"
#include "support/FakeWindows.h"
#include "support/TestSupport.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "text/WindowServices.h"
#include "text/widgets/MainWindowHandOver.h"
#include "text/widgets/Menu1.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/MemoEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

class ResultList : public SampleWindowsTest {
protected:
    // A viewer opened at a writing (and a unit), as the main window opens it.
    Form2* open(int mpos, int lpos = 0) {
        OpenGosyo(QString(), mpos, lpos, 0, 0, family::GosyoRoot);
        return NewestViewer<Form2>();
    }
    static Form4* listOf(Form2* f) { return dynamic_cast<Form4*>(f->resultList()); }
    static void search(Form2* f, const QString& query) {
        f->setSearchText(query);
        f->Kensaku(0);
        f->panes()->waitWritten();
        listOf(f)->Web[1]->waitLoaded();
    }
    static QString html(HtmlPane* pane) {
        pane->waitLoaded();
        return pane->runScriptAndWait(QStringLiteral("document.body.innerHTML")).toString();
    }
    static QString text(HtmlPane* pane) {
        pane->waitLoaded();
        return pane->runScriptAndWait(QStringLiteral("document.body.textContent")).toString();
    }
    // The entry numbers the list shows.
    static QList<int> entries(Form4* list) {
        QList<int> n;
        static const QRegularExpression link(QStringLiteral("<a href=\"(\\d+)\""));
        for (auto m = link.globalMatch(html(list->Web[1])); m.hasNext();)
            n.append(m.next().captured(1).toInt());
        return n;
    }
    // Clicks the link of entry n in the list.
    static bool clickEntry(Form4* list, int n) {
        return ClickElement(list->Web[1],
                            QStringLiteral("document.querySelector(\"a[href='%1']\")").arg(n));
    }
    // Opens the memo editor over a memo pane with Ctrl + double click.
    static bool openMemo(Form2* f, int pane) { return OpenMemoEditor(f->Web(pane), f->EditBox); }
    // The text the memo pane shows after the redisplay.
    static QString memoPane(Form2* f, int pane) { return WrittenPaneText(f->panes(), pane); }
};

} // namespace

TEST_F(ResultList, ASearchFillsThePagesAndTheButtonsAndKeysTurnThem) {
    Store().DispN = 0; // 5 a page
    Form2* f = open(1);
    ASSERT_NE(f, nullptr);
    Form4* list = listOf(f);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("検索結果一覧"));
    EXPECT_EQ(list->ParentForm, QStringLiteral("御書"));
    EXPECT_EQ(list->OwnerView(), static_cast<WritingsViewerWindow*>(f));
    EXPECT_TRUE(list->Opt[0]->isChecked());
    EXPECT_FALSE(list->isVisible());

    search(f, QStringLiteral("の"));
    ASSERT_EQ(f->Srn(), 17);
    QTest::mouseClick(f->Command2, Qt::LeftButton); // 一覧
    ASSERT_TRUE(list->isVisible());
    // At its designed size every caption fits.
    EXPECT_EQ(ClippedCaptions(list).join(QStringLiteral("; ")).toStdString(), "");
    EXPECT_EQ(list->Label1->text(), QStringLiteral("検索結果17件"));
    EXPECT_EQ(list->Label2->text(), QStringLiteral("1/4ページ"));
    EXPECT_EQ(entries(list), (QList<int>{1, 2, 3, 4, 5}));

    // Every excerpt is marked by its own unit's hits, also while the viewer
    // stands on a unit that is no hit.
    int noHit = 1;
    while (noHit <= Store().DatOrderCount && f->search().getSrf(noHit) == 1)
        ++noHit;
    ASSERT_LE(noHit, Store().DatOrderCount);
    f->Lpos = noHit;
    f->Hyouji();
    list->Hyouji();
    const QString page1 = html(list->Web[1]);
    static const QRegularExpression entry(
        QStringLiteral("<a href=\"\\d+\"(.*?)(?=<div style=\"float:left|$)"),
        QRegularExpression::DotMatchesEverythingOption);
    int marked = 0;
    for (auto m = entry.globalMatch(page1); m.hasNext();)
        marked += m.next().captured(1).contains(QStringLiteral("<span>の</span>")) ? 1 : 0;
    EXPECT_EQ(marked, 5) << page1.toStdString();

    // >| and |<, > and <; > on the last page and < on the first do nothing.
    QTest::mouseClick(list->Command5, Qt::LeftButton);
    EXPECT_EQ(list->Page, 4);
    EXPECT_EQ(entries(list), (QList<int>{16, 17}));
    EXPECT_EQ(list->Label2->text(), QStringLiteral("4/4ページ"));
    QTest::mouseClick(list->Command4, Qt::LeftButton);
    EXPECT_EQ(list->Page, 4);
    QTest::mouseClick(list->Command3, Qt::LeftButton);
    EXPECT_EQ(list->Page, 3);
    EXPECT_EQ(entries(list), (QList<int>{11, 12, 13, 14, 15}));
    QTest::mouseClick(list->Command2, Qt::LeftButton);
    EXPECT_EQ(list->Page, 1);
    QTest::mouseClick(list->Command3, Qt::LeftButton);
    EXPECT_EQ(list->Page, 1);
    EXPECT_EQ(QApplication::focusWidget(), list->Picture1);

    // Right and Left in the list turn pages; Up and Down do nothing.
    QTest::keyClick(PaneInput(list->Web[1]), Qt::Key_Right);
    EXPECT_EQ(list->Page, 2);
    QTest::keyClick(PaneInput(list->Web[1]), Qt::Key_Down);
    EXPECT_EQ(list->Page, 2);
    QTest::keyClick(list->Picture1, Qt::Key_Left);
    EXPECT_EQ(list->Page, 1);

    // A new page size returns to page 1 and is kept for every later list.
    list->Opt[1]->click();
    EXPECT_EQ(list->Page, 1);
    EXPECT_EQ(list->PageMax, 2);
    EXPECT_EQ(entries(list).size(), 10);
    EXPECT_EQ(Store().DispN, 1);
    EXPECT_EQ(GetSetting(QStringLiteral("@設定"), QStringLiteral("DispN")), QStringLiteral("1"));
    QTest::mouseClick(list->Command5, Qt::LeftButton);
    list->Opt[1]->click();
    EXPECT_EQ(list->Page, 1);
    // Another viewer's list starts with it; each list keeps its own size.
    Form2* other = open(2);
    ASSERT_NE(other, nullptr);
    Form4* second = listOf(other);
    ASSERT_NE(second, list);
    EXPECT_TRUE(second->Opt[1]->isChecked());
    second->Opt[0]->click();
    EXPECT_EQ(Store().DispN, 0);
    list->Hyouji();
    EXPECT_EQ(list->PageMax, 2);

    // A search without hits: page 0 of 0, an empty list.
    search(f, QStringLiteral("無い言葉ゑゑ"));
    EXPECT_EQ(list->Page, 0);
    EXPECT_EQ(list->Label2->text(), QStringLiteral("0/0ページ"));
    EXPECT_TRUE(entries(list).isEmpty());
}

TEST_F(ResultList, AClickInTheListMovesTheViewerAndAPictureOfBoth) {
    Store().DispN = 3; // 50 a page
    Form2* f = open(1);
    ASSERT_NE(f, nullptr);
    Form4* list = listOf(f);
    search(f, QStringLiteral("の"));
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    list->move(f->frameGeometry().right() + 8, f->y());
    list->activateWindow();
    ASSERT_TRUE(WaitFor([list] { return list->isActiveWindow(); }));
    // The first activation fits the window to the screen and ends like a
    // drag: let that work finish before the list is taken as it stands.
    ASSERT_TRUE(WaitForMoveEnd(list));
    const QString before = html(list->Web[1]);

    ASSERT_TRUE(clickEntry(list, 7));
    ASSERT_TRUE(WaitFor([f] { return f->SrnPos() == 7; }));
    EXPECT_EQ(f->Lpos, f->getSr(7, 1));
    EXPECT_EQ(f->Mpos, f->getSr(7, 0));
    EXPECT_TRUE(f->isVisible());
    f->panes()->waitWritten();
    EXPECT_EQ(f->Label3->text(), QStringLiteral("7/17"));
    // The list stays as it was.
    EXPECT_EQ(list->Page, 1);
    EXPECT_EQ(html(list->Web[1]), before);
    // A link to a hit that is not there, or any other address, does nothing.
    list->Web_Navigate(QStringLiteral("file:///x/18"));
    list->Web_Navigate(QStringLiteral("about:blank"));
    EXPECT_EQ(f->SrnPos(), 7);

    // The list beside its viewer, from the list's top.
    list->Web[1]->runScriptAndWait(QStringLiteral("window.scrollTo(0, 0);"));
    SaveScreenshot(list, QStringLiteral("result_list"));
    const QPixmap viewer = f->grab();
    const QPixmap hits = list->grab();
    QPixmap both(viewer.width() + 8 + hits.width(), std::max(viewer.height(), hits.height()));
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, viewer);
    painter.drawPixmap(viewer.width() + 8, 0, hits);
    painter.end();
    SavePicture(both, QStringLiteral("result_list_beside_viewer"));
}

// With no place stored, the list opens beside its viewer (narrowed here, so
// that both fit the test's screen); a click in it brings the viewer forward.
TEST_F(ResultList, TheFirstListOpensBesideItsViewerAndAClickBringsTheViewerForward) {
    SaveSetting(tag::Honbun, QStringLiteral("x"), QStringLiteral("0"));
    SaveSetting(tag::Honbun, QStringLiteral("y"), QStringLiteral("0"));
    SaveSetting(tag::Honbun, QStringLiteral("w"), QStringLiteral("2400"));
    ASSERT_TRUE(GetSetting(tag::Kekka, QStringLiteral("w")).isEmpty());
    Form2* f = open(1);
    ASSERT_NE(f, nullptr);
    Form4* list = listOf(f);
    search(f, QStringLiteral("の"));
    QTest::mouseClick(f->Command2, Qt::LeftButton); // 一覧
    ASSERT_TRUE(list->isVisible());
    list->activateWindow();
    ASSERT_TRUE(WaitFor([list] { return list->isActiveWindow(); }));
    ASSERT_TRUE(WaitForMoveEnd(list));
    EXPECT_FALSE(list->frameGeometry().intersects(f->frameGeometry()))
        << "list " << list->frameGeometry().x() << "," << list->frameGeometry().width() << " viewer "
        << f->frameGeometry().x() << "," << f->frameGeometry().width();
    EXPECT_GE(list->frameGeometry().left(), f->frameGeometry().right());
    EXPECT_TRUE(WorkArea(list).contains(list->frameGeometry()));
    // Its place is stored: the next list cascades from it.
    EXPECT_TRUE(WaitFor([list] {
        return GetSetting(tag::Kekka, QStringLiteral("x")) == QString::number(list->x() * 15);
    })) << "stored x " << GetSetting(tag::Kekka, QStringLiteral("x")).toStdString() << ", list at "
        << list->x();

    ASSERT_TRUE(clickEntry(list, 3));
    ASSERT_TRUE(WaitFor([f] { return f->SrnPos() == 3; }));
    EXPECT_TRUE(WaitFor([f] { return f->isActiveWindow(); }));
    EXPECT_TRUE(list->isVisible());
}

TEST_F(ResultList, ItHidesWhenClosedAndOutlivesItsViewerUntilTheQuit) {
    Form2* f = open(1);
    ASSERT_NE(f, nullptr);
    QPointer<Form4> list = listOf(f);
    ASSERT_TRUE(list);
    search(f, QStringLiteral("心"));
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    ASSERT_TRUE(list->isVisible());
    list->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return list->isActiveWindow(); }));

    // Ctrl with the wheel does nothing in the list.
    QWidget* target = PaneInput(list->Web[1]);
    QWheelEvent ctrlWheel(QPointF(50, 30), target->mapToGlobal(QPointF(50, 30)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
    QCoreApplication::sendEvent(target, &ctrlWheel);
    Pump(100);
    EXPECT_DOUBLE_EQ(list->Web[1]->zoomFactor(), 1.0);

    // Wider: the list fills the width and zooms along.
    const QSize size = list->size();
    list->resize(size.width() * 3 / 2, size.height());
    Pump(100);
    EXPECT_EQ(list->Web[1]->width(), list->width());
    EXPECT_EQ(list->Web[1]->y() + list->Web[1]->height(), list->height());
    EXPECT_NEAR(list->Web[1]->zoomFactor(), 1.5, 0.01);
    list->resize(size);
    Pump(100);

    // Esc (armed by 一覧) and the close command hide it; 一覧 brings it back
    // with the same page.
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(WindowRegistry::instance().contains(list));
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->Label1->text(), QStringLiteral("検索結果9件"));
    list->close();
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(WindowRegistry::instance().contains(list));

    // The viewer closes: the list hides and stays loaded, with no viewer.
    f->close();
    Pump(50);
    ASSERT_TRUE(list);
    EXPECT_TRUE(WindowRegistry::instance().contains(list));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->OwnerView(), nullptr);
    list->Hyouji();
    EXPECT_EQ(list->Page, 0);
    EXPECT_EQ(list->Label1->text(), QStringLiteral("検索結果0件"));

    // The quit unloads it.
    Store().QuitFlag = 1;
    list->close();
    EXPECT_FALSE(WindowRegistry::instance().contains(list));
    EXPECT_TRUE(WaitFor([&] { return list.isNull(); }));
}

TEST_F(ResultList, AMemoIsEditedOverItsPaneStoredWithTheSolidusAndShownAsText) {
    const int lpos = PositionOfUnit(10202);
    Form2* f = open(0, lpos);
    ASSERT_NE(f, nullptr);
    const int row = Store().DatOrder(lpos);
    ASSERT_EQ(f->Lpos, lpos);
    Store().DatMemoDirty = 0;

    // A plain double click on a memo pane, or Ctrl on another pane, opens
    // no editor.
    DoubleClick(PaneInput(f->Web(5)), QPoint(30, 12));
    DoubleClick(PaneInput(f->Web(7)), QPoint(30, 12), Qt::ControlModifier);
    Pump(100);
    EXPECT_FALSE(f->EditBox->isVisible());

    // Ctrl + double click on pane 5: the box lies over it, with the focus.
    ASSERT_TRUE(openMemo(f, 5));
    EXPECT_EQ(f->EditBox->geometry(), f->Web(5)->geometry());
    EXPECT_EQ(f->EditBox->parentWidget(), f->Web(5)->parentWidget());
    EXPECT_TRUE(f->EditBox->toPlainText().isEmpty());

    // Typed text and pasted lines; Enter ends the editing and is no line
    // break; the memo is stored in one line.
    CommitText(f->EditBox, QStringLiteral("一行目"));
    QApplication::clipboard()->setText(QStringLiteral("\r\n二行目\n三行目"));
    QTest::keyClick(f->EditBox, Qt::Key_V, Qt::ControlModifier);
    SaveScreenshot(f, QStringLiteral("writings_viewer_memo_editor"));
    QTest::keyClick(f->EditBox, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_FALSE(f->EditBox->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->Pic1);
    EXPECT_EQ(Store().Dat(48, row), QStringLiteral("一行目／二行目／三行目"));
    EXPECT_EQ(Store().DatMemoDirty, 1);
    EXPECT_TRUE(memoPane(f, 5).contains(QStringLiteral("二行目")));

    // It opens again as three lines; closed unchanged it leaves the flag.
    Store().DatMemoDirty = 0;
    ASSERT_TRUE(openMemo(f, 5));
    EXPECT_EQ(f->EditBox->toPlainText(), QStringLiteral("一行目\n二行目\n三行目"));
    // Ctrl+A selects the text (at most 5000 characters).
    QTest::keyClick(f->EditBox, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f->EditBox->textCursor().selectionStart(), 0);
    EXPECT_EQ(f->EditBox->textCursor().selectionEnd(), 11);
    // The right button opens the program's menu; the box stays open.
    QTest::mouseClick(f->EditBox->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_TRUE(WaitFor([] { return MenuIsOpen(); }));
    EXPECT_TRUE(f->EditBox->isVisible());
    CloseMenu();
    // A larger window: the box still covers its pane.
    const int paneWidth = f->Web(5)->width();
    f->resize(f->width() * 5 / 4, f->height() * 5 / 4);
    EXPECT_TRUE(WaitFor([&] {
        return f->Web(5)->width() > paneWidth &&
               std::abs(f->EditBox->width() - f->Web(5)->width()) <= 2;
    })) << "pane " << paneWidth << " -> " << f->Web(5)->width() << ", box " << f->EditBox->width();
    EXPECT_TRUE(f->EditBox->isVisible());
    EXPECT_LE(
        (f->EditBox->geometry().topLeft() - f->Web(5)->geometry().topLeft()).manhattanLength(), 2);
    EXPECT_LE(std::abs(f->EditBox->width() - f->Web(5)->width()), 2);
    f->parkFocus();
    EXPECT_FALSE(f->EditBox->isVisible());
    EXPECT_EQ(Store().Dat(48, row), QStringLiteral("一行目／二行目／三行目"));
    EXPECT_EQ(Store().DatMemoDirty, 0);

    // A memo of markup shows as text in its pane, and in the list when a
    // search of the memo scope finds it.
    ASSERT_TRUE(openMemo(f, 6));
    f->EditBox->selectAll();
    CommitText(f->EditBox, QStringLiteral("<b>x</b>"));
    QTest::keyClick(f->EditBox, Qt::Key_Enter);
    EXPECT_EQ(Store().Dat(49, row), QStringLiteral("<b>x</b>"));
    EXPECT_TRUE(memoPane(f, 6).contains(QStringLiteral("<b>x</b>")));
    f->setSearchText(QStringLiteral("x"));
    f->TagB[9]->click();
    f->panes()->waitWritten();
    ASSERT_EQ(f->Srn(), 1);
    Form4* list = listOf(f);
    const QString entry = html(list->Web[1]);
    EXPECT_TRUE(entry.contains(QStringLiteral("&lt;b&gt;<span>x</span>&lt;/b&gt;")))
        << entry.toStdString();
    EXPECT_TRUE(text(list->Web[1]).contains(QStringLiteral("<b>x</b>")));

    // Clearing a memo stores the empty text.
    ASSERT_TRUE(openMemo(f, 6));
    f->EditBox->clear();
    QTest::keyClick(f->EditBox, Qt::Key_Return);
    EXPECT_EQ(Store().Dat(49, row), QString());

    // A memo still open when the viewer closes is kept.
    ASSERT_TRUE(openMemo(f, 6));
    CommitText(f->EditBox, QStringLiteral("閉じる前"));
    f->close();
    EXPECT_EQ(Store().Dat(49, row), QStringLiteral("閉じる前"));
}

TEST_F(ResultList, AMemoLandsInItsUnitWhenTheListMovesTheViewerMeanwhile) {
    Store().DispN = 3;
    Form2* f = open(1);
    ASSERT_NE(f, nullptr);
    search(f, QStringLiteral("の"));
    const int first = f->Lpos;
    const int firstRow = Store().DatOrder(first);
    const QString otherMemo = Store().Dat(48, Store().DatOrder(f->getSr(9, 1)));
    Form4* list = listOf(f);
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    f->activateWindow();
    ASSERT_TRUE(WaitFor([f] { return f->isActiveWindow(); }));
    ASSERT_TRUE(openMemo(f, 5));
    CommitText(f->EditBox, QStringLiteral("移動前のメモ"));

    // Another window taking the focus ends the editing: the memo goes into
    // the unit it was opened for before the list moves the viewer.
    list->activateWindow();
    ASSERT_TRUE(WaitFor([list] { return list->isActiveWindow(); }));
    EXPECT_FALSE(f->EditBox->isVisible());
    EXPECT_EQ(Store().Dat(48, firstRow), QStringLiteral("移動前のメモ"));
    ASSERT_TRUE(clickEntry(list, 9));
    ASSERT_TRUE(WaitFor([f] { return f->SrnPos() == 9; }));
    ASSERT_NE(f->Lpos, first);

    // Back in the viewer no editor is open; the memo stays in its unit.
    f->activateWindow();
    ASSERT_TRUE(WaitFor([f] { return f->isActiveWindow(); }));
    EXPECT_FALSE(f->EditBox->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Store().Dat(48, firstRow), QStringLiteral("移動前のメモ"));
    EXPECT_EQ(Store().Dat(48, Store().DatOrder(f->Lpos)), otherMemo);
    EXPECT_EQ(Store().DatMemoDirty, 1);
}

TEST_F(ResultList, AMemoStillOpenAtTheQuitReachesTheCache) {
    const int lpos = PositionOfUnit(10202);
    Form2* f = open(0, lpos);
    ASSERT_NE(f, nullptr);
    const int row = Store().DatOrder(lpos);
    Store().DatMemoDirty = 0;
    ASSERT_TRUE(openMemo(f, 5));
    CommitText(f->EditBox, QStringLiteral("終了前"));
    QApplication::clipboard()->setText(QStringLiteral("\u2028改行"));
    QTest::keyClick(f->EditBox, Qt::Key_V, Qt::ControlModifier);
    QPointer<Form4> list = listOf(f);

    // The main window's 終了 with the box still open.
    auto* main = dynamic_cast<Form9*>(OpenMainWindow(1, tag::Mokuji));
    ASSERT_NE(main, nullptr);
    QTest::mouseClick(main->Command2, Qt::LeftButton);
    ASSERT_EQ(Store().QuitFlag, 1);
    EXPECT_EQ(Store().DatMemoDirty, 1);
    EXPECT_EQ(Store().Dat(48, row), QStringLiteral("終了前／改行"));
    QStringList file;
    QString error;
    ASSERT_TRUE(ReadLines(CachePath(TableId::Dat), file, &error)) << error.toStdString();
    EXPECT_EQ(file.value(1 + row * Store().DatColMax + 47), QStringLiteral("終了前／改行"));
    // Every window went, the list too.
    EXPECT_FALSE(list && WindowRegistry::instance().contains(list));
    Pump(100);
}

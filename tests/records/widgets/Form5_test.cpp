// The records window on the sample corpus, opened through OpenGosyoSiryo: the
// record in its boxes and panes, the normal and the compact layout, the
// section shown large, its search, keys and buttons, and the buttons of the
// main window and the viewer that lead here (its links: Form5Links_test.cpp).
// Pictures:
// build/screenshots/records_normal.png, records_compact.png and
// records_search.png (a section search with its marks, the section large).

#include "records/widgets/Form5.h"

#include "button/widgets/nqButtons_H.h"
#include "help/Help.h"
#include "help/HelpTexts.h"
#include "main/ProgramSettings.h"
#include "main/widgets/Form9.h"
#include "platform/Settings.h"
#include "platform/widgets/HtmlPane.h"
#include "platform/widgets/QtColors.h"
#include "records/widgets/RecordsWindow.h"
#include "store/Store.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "text/WindowPlacement.h"
#include "text/widgets/Balloon.h"
#include "text/widgets/MainWindowHandOver.h"
#include "text/widgets/Menu1.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/ViewerPanes.h"
#include "viewer/widgets/VerticalTab.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QMimeData>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

TEST_F(Records, ShowsTheRecordInTheNormalAndTheCompactLayout) {
    Form5* f = open(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("資料「山居消息」"));
    EXPECT_EQ(f->Parent, QStringLiteral("@資料"));
    EXPECT_EQ(f->ParentForm, QStringLiteral("御書"));
    EXPECT_TRUE(f->escapeCloses());
    EXPECT_EQ(f->Bangou->text(), QStringLiteral("1-101"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("文永元年"));
    EXPECT_EQ(f->Text6->text(), QStringLiteral("1264年"));
    EXPECT_EQ(f->Text2->text(), QStringLiteral("43 歳"));
    EXPECT_EQ(f->Text4->text(), QStringLiteral("山居消息"));
    EXPECT_EQ(f->Text7->text(), QStringLiteral("さんきょしょうそく"));
    EXPECT_EQ(f->Text3->toPlainText(), QStringLiteral("富木殿"));
    EXPECT_EQ(f->Page[0]->text(), QStringLiteral("10101"));
    EXPECT_EQ(f->Page[5]->text(), QStringLiteral("1"));
    EXPECT_EQ(f->Page[7]->text(), QStringLiteral("202")); // second in 新定
    // Its places in 対照録 and 真蹟集成 (which has no autograph of it).
    EXPECT_EQ(f->Page[32]->text(), QStringLiteral("1-23.1"));
    EXPECT_EQ(f->Page[36]->text(), QStringLiteral("ﾅｼ"));
    EXPECT_EQ(f->Label3->text(), QStringLiteral("0/0"));
    // The introduction with its links; the other sections in their panes.
    const QString intro = pane(f, 1);
    EXPECT_TRUE(intro.contains(QStringLiteral("番号<a href=\"2\">1-102</a>"))) << intro.toStdString();
    EXPECT_TRUE(intro.contains(QStringLiteral("(<a href=\"D%1\">10102</a>)").arg(PositionOfUnit(10102))))
        << intro.toStdString();
    EXPECT_TRUE(intro.contains(QStringLiteral("<br>")));
    EXPECT_EQ(pane(f, 2, "textContent"), QStringLiteral("題号は後人の付したもの。"));
    EXPECT_EQ(pane(f, 7, "textContent"), QStringLiteral("番号1-103の前年の書状と考えられる。"));
    EXPECT_TRUE(f->Command4->isEnabled());
    // Every control the balloon help names is there.
    for (const HelpRow& row : HelpRows(WindowKind::Form5)) {
        for (int i = row.firstIndex; i <= row.lastIndex; ++i)
            EXPECT_NE(FindWindowControl(f, ControlObjectName(row.control, i)), nullptr)
                << row.control.toStdString() << " " << i;
    }
    // The category strip and the edition titles.
    Store().Gk = 22;
    Store().Kn = 1;
    f->ClevWrite();
    EXPECT_EQ(f->PageTitle[22]->palette().color(QPalette::Window), OleColor(0x00DDD7FF));
    EXPECT_EQ(f->PageTitle[1]->palette().color(QPalette::Window), OleColor(0x8000000F));
    EXPECT_EQ(f->Clev[0]->palette().color(QPalette::Window), OleColor(0x0000FFFF));
    EXPECT_EQ(f->Clev[10]->palette().color(QPalette::Window), OleColor(0x00808080));
    // At the default size each cell of the strip holds its digit with room
    // to spare ("S", then "0".."9", sharing borders), and the strip stands
    // between the dating box and the buttons.
    for (int i = 0; i <= 10; ++i) {
        const QLabel* cell = f->Clev[static_cast<size_t>(i)];
        EXPECT_GE(cell->contentsRect().width(), 11) << i;
        const QLabel* next = f->Clev[static_cast<size_t>(i == 10 ? 0 : i + 1)];
        if (i != 9) {
            EXPECT_GE(next->x() - cell->x(), 12) << i;
        }
    }
    // The section headings: large enough that 真 does not read as 直, and
    // whole on their strip.
    for (int i = 2; i <= 7; ++i) {
        auto* heading = qobject_cast<VerticalTab*>(f->Label1[static_cast<size_t>(i)]);
        ASSERT_NE(heading, nullptr) << i;
        EXPECT_GE(QFontInfo(heading->font()).pixelSize(), 11) << i;
        EXPECT_TRUE(heading->textFits()) << i;
    }
    const QRect strip = f->Picture3->geometry();
    EXPECT_LT(f->Text1->geometry().right(), strip.left());
    EXPECT_LT(f->Clev[9]->mapTo(f, QPoint(f->Clev[9]->width(), 0)).x(), f->Command4->mapTo(f, QPoint()).x());
    Store().Gk = 0;
    Store().Kn = 0;
    f->ClevWrite();
    SaveScreenshot(f, QStringLiteral("records_normal"));

    // The compact setting: shorter by the templates' difference at the
    // window's scale; no width changes; the option buttons on their headings.
    const QSize normal = f->size();
    std::array<QRect, 8> panes;
    for (int i = 1; i <= 7; ++i)
        panes[static_cast<size_t>(i)] = f->Web(i)->geometry();
    const double scale = f->Picture4->width() / 13410.0;
    Store().Gcm1 = QStringLiteral("1");
    f->Gcm1Change();
    EXPECT_EQ(f->width(), normal.width());
    EXPECT_NEAR(normal.height() - f->height(), 1905 * scale, 1.0);
    for (int i = 1; i <= 7; ++i) {
        const QRect g = f->Web(i)->geometry();
        EXPECT_EQ(g.width(), panes[static_cast<size_t>(i)].width()) << i;
        EXPECT_EQ(g.x(), panes[static_cast<size_t>(i)].x()) << i;
        EXPECT_LT(g.height(), panes[static_cast<size_t>(i)].height()) << i;
        if (i >= 2) {
            EXPECT_EQ(f->Label1[static_cast<size_t>(i)]->y(), g.y()) << i;
            const QPoint offset = f->Sel[static_cast<size_t>(i)]->pos() - f->Label1[static_cast<size_t>(i)]->pos();
            EXPECT_NEAR(offset.x(), 20 * scale, 1.0) << i;
            EXPECT_NEAR(offset.y(), 20 * scale, 1.0) << i;
        }
    }
    EXPECT_EQ(pane(f, 2, "textContent"), QStringLiteral("題号は後人の付したもの。"));
    SaveScreenshot(f, QStringLiteral("records_compact"));

    // Back, and a resize scales the new layout.
    Store().Gcm1 = QStringLiteral("0");
    f->Gcm1Change();
    EXPECT_EQ(f->size(), normal);
    EXPECT_EQ(f->Resize, 0);
}

TEST_F(Records, ASectionShownLargeStaysThroughARedisplay) {
    Form5* f = open(1);
    ASSERT_NE(f, nullptr);
    f->ShowSection(4);
    EXPECT_EQ(pane(f, 1, "textContent"), QStringLiteral("下総の信徒。数多くの書状を受けている。"));
    EXPECT_TRUE(f->Text9->isVisible());
    EXPECT_EQ(f->Text9->text(), QStringLiteral("【 対 告 】を表示中"));
    EXPECT_TRUE(f->Pic->isVisible());
    EXPECT_EQ(f->Pic->text(), QStringLiteral("左枠に表示中"));
    EXPECT_EQ(f->Pic->pos(), f->Web(4)->pos());
    EXPECT_LT(f->Pic->width(), f->Web(4)->width());

    f->Mpos = 2;
    f->Hyouji();
    EXPECT_EQ(f->LargeSection, 4);
    EXPECT_EQ(pane(f, 1, "textContent"), QStringLiteral("特定の宛先を持たない。"));
    EXPECT_TRUE(f->Text9->isVisible());
    EXPECT_TRUE(f->Pic->isVisible());

    // The banner brings the introduction back, and so does the marker.
    QTest::mouseClick(f->Text9, Qt::LeftButton);
    EXPECT_EQ(f->LargeSection, 1);
    EXPECT_FALSE(f->Text9->isVisible());
    EXPECT_FALSE(f->Pic->isVisible());
    EXPECT_TRUE(pane(f, 1, "textContent").startsWith(QStringLiteral("問答の形で")));
    f->ShowSection(3);
    EXPECT_EQ(f->Text9->text(), QStringLiteral("【 系 年 】を表示中"));
    QTest::mouseClick(f->Pic, Qt::LeftButton);
    EXPECT_EQ(f->LargeSection, 1);
    EXPECT_TRUE(pane(f, 1, "textContent").startsWith(QStringLiteral("問答の形で")));
    EXPECT_TRUE(pane(f, 3, "textContent").startsWith(QStringLiteral("番号1-101と")));

    // A display box that takes the focus leaves no pane with a selection.
    f->Web(3)->runScriptAndWait(
        QStringLiteral("(function(){var r=document.createRange();r.selectNodeContents(document.body);"
                       "var s=getSelection();s.removeAllRanges();s.addRange(r);})()"));
    ASSERT_TRUE(WaitFor([&] { return !f->Web(3)->selectedText().isEmpty(); }));
    f->ActivePane = 3;
    QTest::mouseClick(f->Bangou, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return f->Web(3)->selectedText().isEmpty(); }));
    EXPECT_EQ(f->ActivePane, 0);

    // A heading chooses its section as the search target; the title box
    // the title.
    QTest::mouseClick(f->Label1[5], Qt::LeftButton);
    EXPECT_TRUE(f->Sel[5]->isChecked());
    f->Text4_Click();
    EXPECT_TRUE(f->Sel[0]->isChecked());
}

TEST_F(Records, AWiderStoredWidthZoomsThePanesForGood) {
    // A third wider than designed (13455 twips and the frame).
    SaveSetting(QStringLiteral("@資料"), QStringLiteral("w"), QStringLiteral("18000"));
    SaveSetting(QStringLiteral("@資料"), QStringLiteral("x"), QStringLiteral("300"));
    SaveSetting(QStringLiteral("@資料"), QStringLiteral("y"), QStringLiteral("300"));
    Form5* f = open(1);
    ASSERT_NE(f, nullptr);
    const double zoom = f->Web(1)->zoomFactor();
    EXPECT_GT(zoom, 1.2);
    EXPECT_GT(f->width(), 1100);
    // New pane documents keep the zoom.
    Store().Gcm1 = QStringLiteral("1");
    f->Gcm1Change();
    f->panes()->waitWritten();
    for (int i = 1; i <= 7; ++i)
        EXPECT_DOUBLE_EQ(f->Web(i)->zoomFactor(), zoom) << i;
}

TEST_F(Records, TheMainWindowsButtonShowsItsWriting) {
    auto* main = dynamic_cast<Form9*>(OpenMainWindow(1, tag::Mokuji));
    ASSERT_NE(main, nullptr);
    main->Grid->setCurrentCell(2, 3);
    ASSERT_EQ(main->Mpos, 3);
    QTest::mouseClick(main->Command5, Qt::LeftButton); // 資料
    Form5* f = at(3);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("資料「雪中御返事」"));
    EXPECT_EQ(f->ParentForm, QStringLiteral("御書"));
    EXPECT_EQ(openCount(WindowKind::Form5), 1);
}

// --- The search, the panes' events, the buttons and the life of the window -----

namespace {

QWidget* Inner(HtmlPane* pane) {
    return pane->focusProxy() ? pane->focusProxy() : pane;
}

// A key pressed in a pane of the window.
void KeyInPane(Form5* f, int pane, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(Inner(f->Web(pane)), key, mods);
    f->panes()->waitWritten();
}

// Lets the work a pane's event queued run.
void RunQueued() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST_F(Records, TheOpenerSearchesOnceAndTheBoxSearchesTheTargets) {
    // A term that finds nothing: the first record, one notice.
    OpenGosyoSiryo(QStringLiteral("存在しない語"), 0, family::GosyoRoot);
    Form5* none = at(1);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(m_notices.notFound, QList<AppWindow*>{none});
    EXPECT_EQ(none->Combo1->text(), QStringLiteral("存在しない語"));
    EXPECT_EQ(none->Srn(), 0);
    EXPECT_EQ(none->Label3->text(), QStringLiteral("0/0"));
    EXPECT_FALSE(none->Command14->isVisibleTo(none));
    none->close();

    // A title: the hit shown, the counter lit, 絞込 there, the history.
    OpenGosyoSiryo(QStringLiteral("雪"), 0, family::GosyoRoot);
    Form5* f = at(3);
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(m_notices.notFound.size(), 1);
    EXPECT_TRUE(f->Sel[0]->isChecked());
    EXPECT_EQ(f->Label3->text(), QStringLiteral("1/1"));
    EXPECT_EQ(f->Label3->palette().color(QPalette::Button), OleColor(0x00C0FFFF));
    EXPECT_TRUE(f->Command14->isVisibleTo(f));
    EXPECT_EQ(f->Combo->count(), 1);
    EXPECT_EQ(f->Combo->itemText(0), QStringLiteral("雪"));

    // Another target searches the box again: the dating notes, the words
    // marked in that pane only.
    QTest::mouseClick(f->Sel[3], Qt::LeftButton);
    f->panes()->waitWritten();
    EXPECT_EQ(f->search().SelIdx, 3);
    EXPECT_EQ(f->Mpos, 1);
    EXPECT_TRUE(pane(f, 3).contains(QStringLiteral("<span>雪</span>"))) << pane(f, 3).toStdString();
    EXPECT_FALSE(pane(f, 1).contains(QStringLiteral("<span>")));
    EXPECT_EQ(f->Combo->count(), 1);

    // Typed and Enter: two hits; the arrows step through them and stop.
    f->Combo1->setFocus();
    f->Combo1->selectAll();
    f->Combo1->insert(QStringLiteral("冬"));
    EXPECT_FALSE(f->Command14->isVisibleTo(f));
    QTest::keyClick(f->Combo1, Qt::Key_Return);
    f->panes()->waitWritten();
    EXPECT_EQ(f->Label3->text(), QStringLiteral("1/2"));
    EXPECT_EQ(f->Combo->itemText(0), QStringLiteral("冬"));
    EXPECT_NE(QApplication::focusWidget(), f->Combo1);
    QTest::keyClick(f->Picture1, Qt::Key_Right);
    EXPECT_EQ(f->Mpos, 2);
    EXPECT_EQ(f->Label3->text(), QStringLiteral("2/2"));
    QTest::keyClick(f->Picture1, Qt::Key_Right);
    EXPECT_EQ(f->Mpos, 2);
    // Up and Down go through the table of contents: record 3 shows no marks.
    QTest::keyClick(f->Picture1, Qt::Key_Down);
    EXPECT_EQ(f->Mpos, 3);
    EXPECT_FALSE(pane(f, 3).contains(QStringLiteral("<span>")));
    QTest::keyClick(f->Picture1, Qt::Key_Left);
    EXPECT_EQ(f->Mpos, 1);
    EXPECT_TRUE(pane(f, 3).contains(QStringLiteral("<span>冬</span>")));
    EXPECT_EQ(m_notices.notFound.size(), 1);

    // The section shown large keeps its marks.
    DoubleClick(Inner(f->Web(3)), QPoint(20, 10));
    ASSERT_TRUE(WaitFor([&] { return f->LargeSection == 3; }));
    EXPECT_TRUE(pane(f, 1).contains(QStringLiteral("<span>冬</span>"))) << pane(f, 1).toStdString();
    SaveScreenshot(f, QStringLiteral("records_search"));

    // The counter clears: the box emptied, no hits, no marks, no notice.
    QTest::mouseClick(f->Label3, Qt::LeftButton);
    f->panes()->waitWritten();
    EXPECT_TRUE(f->Combo1->text().isEmpty());
    EXPECT_EQ(f->Srn(), 0);
    EXPECT_EQ(f->Label3->text(), QStringLiteral("0/0"));
    EXPECT_EQ(f->Label3->palette().color(QPalette::Button), OleColor(0x8000000F));
    EXPECT_FALSE(pane(f, 1).contains(QStringLiteral("<span>")));
    EXPECT_EQ(m_notices.notFound.size(), 1);
    // A target chosen with an empty box only changes the target.
    QTest::mouseClick(f->Sel[5], Qt::LeftButton);
    EXPECT_TRUE(f->Sel[5]->isChecked());
    EXPECT_EQ(m_notices.notFound.size(), 1);
    EXPECT_EQ(f->Combo->count(), 2);
}

// The search box is the list windows' box: grey without the focus, a paste
// over its whole text on one line with the caret at the end, a history entry
// taken with the focus.
TEST_F(Records, TheSearchBoxTakesPastesAndHistoryEntriesAsTheListsBox) {
    Form5* f = open(1);
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(f->Combo1->palette().color(QPalette::Text), OleColor(0x00A0A0A0));
    f->Combo1->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitFor([&] { return f->Combo1->hasFocus(); }));
    EXPECT_EQ(f->Combo1->palette().color(QPalette::Text), OleColor(0x80000008));

    QApplication::clipboard()->setText(QStringLiteral("法華\r\n経"));
    f->Combo1->setText(QStringLiteral("古い語"));
    f->Combo1->selectAll();
    QTest::keyClick(f->Combo1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->Combo1->text(), QStringLiteral("法華経"));
    EXPECT_EQ(f->Combo1->cursorPosition(), 3);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("法華\r\n経"));

    // Enter searches; the box is grey again and the text in the history.
    QTest::keyClick(f->Combo1, Qt::Key_Return);
    f->panes()->waitWritten();
    EXPECT_EQ(f->Combo1->palette().color(QPalette::Text), OleColor(0x00A0A0A0));
    ASSERT_EQ(f->Combo->count(), 1);
    f->Combo1->clear();
    f->parkFocus();
    emit f->Combo->activated(0);
    EXPECT_EQ(f->Combo1->text(), QStringLiteral("法華経"));
    EXPECT_TRUE(WaitFor([&] { return f->Combo1->hasFocus(); }));
    EXPECT_EQ(f->Combo->currentIndex(), -1);
}

TEST_F(Records, TheKeysOfThePanes) {
    // A long introduction, so that pane 1 can scroll.
    QString longText;
    for (int i = 0; i < 60; ++i)
        longText += QStringLiteral("長い解題の行%1／").arg(i);
    setField(2, 14, longText);
    Form5* f = open(2);
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    const double zoom = f->Web(1)->zoomFactor();
    const int windows = static_cast<int>(WindowRegistry::instance().windows().size());

    // The engine's print, window, open, address, zoom and reload keys do
    // nothing: none reaches the page. Ctrl+C, which the pane passes on, does,
    // after them.
    const KeysReaching reached(f->Web(1));
    for (Qt::Key key : {Qt::Key_P, Qt::Key_N, Qt::Key_O, Qt::Key_L, Qt::Key_Plus, Qt::Key_Minus,
                        Qt::Key_0})
        KeyInPane(f, 1, key, Qt::ControlModifier);
    KeyInPane(f, 1, Qt::Key_F5);
    // Ctrl with the wheel does not zoom.
    QWidget* target = Inner(f->Web(1));
    QWheelEvent ctrlWheel(QPointF(50, 30), target->mapToGlobal(QPointF(50, 30)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
    QCoreApplication::sendEvent(target, &ctrlWheel);
    KeyInPane(f, 1, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return reached.said().contains(QStringLiteral("c")); }))
        << reached.said().join(u' ').toStdString();
    QStringList swallowed = reached.said();
    swallowed.removeAll(QStringLiteral("c"));
    EXPECT_EQ(swallowed.join(u' ').toStdString(), "") << "keys that reached the page";
    EXPECT_DOUBLE_EQ(f->Web(1)->zoomFactor(), zoom);
    EXPECT_EQ(static_cast<int>(WindowRegistry::instance().windows().size()), windows);
    EXPECT_EQ(f->Mpos, 2);
    EXPECT_TRUE(pane(f, 1, "textContent").startsWith(QStringLiteral("長い解題の行0")));

    // Left and Right without hits do nothing, and the pane does not scroll.
    ASSERT_EQ(f->Web(1)->runScriptAndWait(QStringLiteral("window.scrollTo(0, 40); window.scrollY")).toInt(),
              40);
    KeyInPane(f, 1, Qt::Key_Right);
    KeyInPane(f, 1, Qt::Key_Left);
    Pump(100);
    EXPECT_EQ(f->Web(1)->runScriptAndWait(QStringLiteral("window.scrollY")).toInt(), 40);
    // Up and Down step through the table of contents.
    KeyInPane(f, 1, Qt::Key_Down);
    EXPECT_EQ(f->Mpos, 3);
    KeyInPane(f, 2, Qt::Key_Up);
    KeyInPane(f, 2, Qt::Key_Up);
    KeyInPane(f, 2, Qt::Key_Up);
    EXPECT_EQ(f->Mpos, 1);

    // Ctrl+C copies the plain text of the pane's selection.
    SelectInPane(f->Web(2), 0, 2);
    ASSERT_TRUE(WaitFor([&] { return !f->Web(2)->selectedText().isEmpty(); }));
    QApplication::clipboard()->clear();
    KeyInPane(f, 2, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), f->Web(2)->selectedText());

    // Ctrl+F: the search box with its text selected.
    f->Combo1->setText(QStringLiteral("法華経"));
    KeyInPane(f, 3, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), f->Combo1);
    EXPECT_EQ(f->Combo1->selectedText(), QStringLiteral("法華経"));
    // Keys typed in the box are the box's.
    QTest::keyClick(f->Combo1, Qt::Key_Down);
    EXPECT_EQ(f->Mpos, 1);

    // With the context menu open a key only closes it.
    PopMenu(f->Web(1));
    ASSERT_TRUE(MenuIsOpen());
    KeyInPane(f, 1, Qt::Key_Down);
    EXPECT_FALSE(MenuIsOpen());
    EXPECT_EQ(f->Mpos, 1);

    // The scratch record takes no key.
    f->Mpos = kRecordsScratchPosition;
    f->parkFocus();
    QTest::keyClick(f->Picture1, Qt::Key_Up);
    KeyInPane(f, 1, Qt::Key_Down);
    EXPECT_EQ(f->Mpos, kRecordsScratchPosition);
}

TEST_F(Records, ADoubleClickShowsASmallSectionLargeAndAPressElsewhereRestores) {
    Form5* f = open(1);
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    DoubleClick(Inner(f->Web(3)), QPoint(20, 10));
    ASSERT_TRUE(WaitFor([&] { return f->LargeSection == 3; }));
    EXPECT_TRUE(f->Text9->isVisible());
    EXPECT_EQ(f->Text9->text(), QStringLiteral("【 系 年 】を表示中"));
    EXPECT_TRUE(f->Pic->isVisible());
    EXPECT_EQ(f->Pic->text(), QStringLiteral("左枠に表示中"));
    EXPECT_EQ(pane(f, 1, "textContent"), pane(f, 3, "textContent"));

    // A press in the large pane keeps it; a redisplay keeps it.
    QTest::mouseClick(Inner(f->Web(1)), Qt::LeftButton, {}, QPoint(40, 10));
    RunQueued();
    EXPECT_EQ(f->LargeSection, 3);
    EXPECT_EQ(f->ActivePane, 1);
    f->Mpos = 3;
    f->Hyouji();
    EXPECT_EQ(f->LargeSection, 3);
    EXPECT_EQ(pane(f, 1, "textContent"), QStringLiteral("正月の日付と前年の記事から文永二年とする。"));
    // A press in another small pane brings the introduction back.
    QTest::mouseClick(Inner(f->Web(4)), Qt::LeftButton, {}, QPoint(40, 10));
    ASSERT_TRUE(WaitFor([&] { return f->LargeSection == 1; }));
    EXPECT_FALSE(f->Text9->isVisible());
    EXPECT_FALSE(f->Pic->isVisible());
    EXPECT_TRUE(pane(f, 1, "textContent").startsWith(QStringLiteral("故人となった夫")));

    // A double click in the large pane selects a whole run of kanji.
    const QVariantList xy =
        f->Web(1)
            ->runScriptAndWait(QStringLiteral(
                "(function(){var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT);"
                "var n;while((n=w.nextNode())){var i=n.data.indexOf('華');if(i<0)continue;"
                "var r=document.createRange();r.setStart(n,i);r.setEnd(n,i+1);"
                "var b=r.getBoundingClientRect();return [b.left+b.width/2,b.top+b.height/2];}"
                "return [];})()"))
            .toList();
    ASSERT_EQ(xy.size(), 2);
    DoubleClick(Inner(f->Web(1)),
                QPoint(static_cast<int>(xy[0].toDouble()), static_cast<int>(xy[1].toDouble())));
    EXPECT_TRUE(WaitFor([&] { return f->Web(1)->selectedText() == QStringLiteral("法華経"); }))
        << f->Web(1)->selectedText().toStdString();
    EXPECT_EQ(f->LargeSection, 1);
}

TEST_F(Records, TheSelectionIsReadWithoutTheClipboardAndTheButtonsSendIt) {
    FakeList* main = m_world->add<FakeList>(WindowKind::Form9);
    // A fake writings viewer in place of the real one.
    WindowFactory::instance().setCreator(WindowKind::Form2, [&] {
        AppWindow* viewer = m_world->add<FakePagedViewer>(WindowKind::Form2);
        m_world->created.push_back(viewer);
        return viewer;
    });
    // And a fake chronology in place of the real one.
    WindowFactory::instance().setCreator(WindowKind::Form12, [&] {
        AppWindow* chronology = m_world->add<FakeChronology>();
        m_world->created.push_back(chronology);
        return chronology;
    });
    // And a fake dictionary in place of the real one.
    WindowFactory::instance().setCreator(WindowKind::Form6, [&] {
        AppWindow* dictionary = m_world->add<FakeDictionary>();
        m_world->created.push_back(dictionary);
        return dictionary;
    });
    Form5* f = open(3);
    ASSERT_NE(f, nullptr);
    auto newest = [&] { return m_world->created.back(); };
    // A selection cleared is gone from the engine a little later.
    auto noSelection = [&] {
        return WaitFor([&] {
            for (int i = 1; i <= 7; ++i) {
                if (!f->Web(i)->selectedText().isEmpty())
                    return false;
            }
            return true;
        });
    };

    // 検索 with a selection: the box takes it; whatever the user copied
    // stays on the clipboard.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QApplication::clipboard()->setImage(picture);
    SelectInPane(f->Web(1), 2, 4);
    ASSERT_TRUE(WaitFor([&] { return !f->Web(1)->selectedText().isEmpty(); }));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(f->Combo1->text(), QStringLiteral("とな"));
    EXPECT_TRUE(WaitFor([&] { return f->Web(1)->selectedText().isEmpty(); }));
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasText());

    // 本文: the selection searched in the writings; without one, the writing.
    SelectInPane(f->Web(4), 0, 2);
    ASSERT_TRUE(WaitFor([&] { return !f->Web(4)->selectedText().isEmpty(); }));
    const QString selected = f->Web(4)->selectedText();
    EXPECT_EQ(selected, QStringLiteral("夫を"));
    QTest::mouseClick(f->Command5, Qt::LeftButton);
    auto* viewer = dynamic_cast<FakePagedViewer*>(newest());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->box, selected);
    EXPECT_EQ(m_world->log.count(viewer->name(), QStringLiteral("Kensaku")), 1);
    viewer->unloadWindow();
    ASSERT_TRUE(noSelection());
    QTest::mouseClick(f->Command5, Qt::LeftButton);
    viewer = dynamic_cast<FakePagedViewer*>(newest());
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->box.isEmpty());
    EXPECT_EQ(viewer->Mpos, 3);

    // 法華: the sutra at line 1, searching the selection.
    SelectInPane(f->Web(1), 0, 2);
    ASSERT_TRUE(WaitFor([&] { return !f->Web(1)->selectedText().isEmpty(); }));
    QTest::mouseClick(f->Command6, Qt::LeftButton);
    auto* sutra = WindowRegistry::instance().findAs<SutraViewerWindow>(WindowKind::Form7);
    ASSERT_NE(sutra, nullptr);
    EXPECT_EQ(sutra->searchText(), QStringLiteral("故人"));
    EXPECT_EQ(sutra->Lpos, 1);

    // 辞書 and 年表: the title up to its first blank.
    ASSERT_TRUE(noSelection());
    struct Case {
        const char16_t* title;
        const char16_t* term;
    } cases[] = {{u"A B", u"A"}, {u" 立正", u""}, {u"雪中御返事", u"雪中御返事"}};
    for (const Case& c : cases) {
        setField(3, 10, QString::fromUtf16(c.title));
        QTest::mouseClick(f->Command8, Qt::LeftButton);
        auto* dic = dynamic_cast<FakeDictionary*>(newest());
        ASSERT_NE(dic, nullptr);
        EXPECT_EQ(dic->box, QString::fromUtf16(c.term)) << QString::fromUtf16(c.title).toStdString();
        dic->unloadWindow();
    }
    // 年表 also hands over the record: the chronology goes to the first of
    // its rows that links to this writing.
    CorpusStore& s = Store();
    const QString sysNo = s.Mok(3, s.MokList(3));
    const QString links[] = {QStringLiteral("99999"), sysNo, sysNo};
    for (int row = 1; row <= 3; ++row) {
        s.Nen.set(20, row, links[row - 1]);
        s.NenList.set(row, row);
    }
    s.NenListCount = 3;
    QTest::mouseClick(f->Command7, Qt::LeftButton);
    auto* chronology = dynamic_cast<FakeChronology*>(newest());
    ASSERT_NE(chronology, nullptr);
    EXPECT_EQ(chronology->box, QStringLiteral("雪中御返事"));
    EXPECT_EQ(chronology->Npos, 2);
    // An empty table of contents: both send nothing.
    Store().MokListCount = 0;
    QTest::mouseClick(f->Command8, Qt::LeftButton);
    auto* dic = dynamic_cast<FakeDictionary*>(newest());
    ASSERT_NE(dic, nullptr);
    EXPECT_TRUE(dic->box.isEmpty());
    Store().MokListCount = 6;

    // 目次: the main window at this record.
    QTest::mouseClick(f->Command4, Qt::LeftButton);
    EXPECT_EQ(main->Mpos, 3);
    EXPECT_TRUE(m_world->log.of(main->name()).contains(QStringLiteral("Hyouji Mpos=3")));

    // A category label: the selection dialog below the strip.
    const QPoint strip = f->Picture3->mapToGlobal(QPoint(0, f->Picture3->height()));
    auto selection = ActOnNextModal();
    QTest::mouseClick(f->Clev[2], Qt::LeftButton);
    EXPECT_EQ(selection->name, QStringLiteral("Form3"));
    EXPECT_NEAR(selection->topLeft.x(), strip.x(), 1);
    EXPECT_NEAR(selection->topLeft.y(), strip.y(), 1);
    // F1: the settings.
    auto settings = ActOnNextModal();
    f->activateWindow();
    f->parkFocus();
    QTest::keyClick(f->Picture1, Qt::Key_F1);
    EXPECT_EQ(settings->name, QStringLiteral("Form13"));
}

// With the setting Helper on, the load gives the window its balloon help on
// every control the help texts name; a key in a pane takes it away, the
// mouse over a band of the window gives it back.
TEST_F(Records, TheBalloonHelpComesWithTheLoadGoesAtAKeyAndComesBackWithTheMouse) {
    Store().Helper = QStringLiteral("1");
    Form5* f = open(1);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(HasTips(f));
    HelpHost* host = HelpHostOf(f);
    ASSERT_NE(host, nullptr);
    for (const HelpRow& row : HelpRows(WindowKind::Form5)) {
        const int last = row.firstIndex < 0 ? -1 : row.lastIndex;
        for (int i = row.firstIndex; i <= last; ++i)
            EXPECT_NE(host->helpControl(ControlObjectName(row.control, i)), nullptr)
                << qPrintable(row.control) << " " << i;
    }

    KeyInPane(f, 1, Qt::Key_Down);
    EXPECT_FALSE(HasTips(f));
    for (QWidget* band : {static_cast<QWidget*>(f->Picture1), static_cast<QWidget*>(f->Picture2),
                          static_cast<QWidget*>(f->Picture4), static_cast<QWidget*>(f->Picture5)}) {
        TipOff(f);
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), band->mapToGlobal(QPointF(2, 2)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(band, &move);
        EXPECT_TRUE(HasTips(f)) << qPrintable(band->objectName());
    }
}

TEST_F(Records, TheCloseRules) {
    FakeList* main = m_world->add<FakeList>(WindowKind::Form9);
    Form5* f = open(1);
    ASSERT_NE(f, nullptr);
    const WindowRef ref(f);

    // The context menu open: only the menu closes.
    PopMenu(f->Web(1));
    ASSERT_TRUE(MenuIsOpen());
    EXPECT_FALSE(f->close());
    EXPECT_FALSE(MenuIsOpen());
    EXPECT_TRUE(ref);
    // Pinned: it stays, also when Esc in the search box presses the cancel
    // button.
    f->Pin->setValue(true);
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(ref);
    QSignalSpy cxl(f->CXL, &QPushButton::clicked);
    f->Combo1->setFocus();
    QTest::keyClick(f->Combo1, Qt::Key_Escape);
    EXPECT_EQ(cxl.count(), 1);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(m_world->log.of(main->name()).isEmpty());
    // Unpinned: it goes and the main window comes forward.
    f->Pin->setValue(false);
    EXPECT_TRUE(f->close());
    EXPECT_FALSE(ref);
    EXPECT_TRUE(m_world->log.of(main->name()).contains(QStringLiteral("focus Mpos=0")));
    Pump(50);

    // Pinned while the program quits: it goes all the same.
    Form5* g = open(2);
    ASSERT_NE(g, nullptr);
    const WindowRef gref(g);
    g->Pin->setValue(true);
    Store().QuitFlag = 1;
    EXPECT_TRUE(g->close());
    EXPECT_FALSE(gref);
    Pump(50);
}

TEST_F(Records, NewWindowsOpenFromTheLastStoredPlace) {
    // Narrow enough that the screen holds every window where it opens.
    SaveSetting(QStringLiteral("@資料"), QStringLiteral("w"), QStringLiteral("6000"));
    SaveSetting(QStringLiteral("@資料"), QStringLiteral("x"), QStringLiteral("3000"));
    SaveSetting(QStringLiteral("@資料"), QStringLiteral("y"), QStringLiteral("1500"));
    Form5* first = open(1);
    ASSERT_NE(first, nullptr);
    // The user moves it; the place is stored.
    QPoint last = first->pos() + QPoint(10, 5);
    first->move(last);
    first->ResizeEnd();
    for (int mpos = 2; mpos <= 3; ++mpos) {
        Form5* f = open(mpos);
        ASSERT_NE(f, nullptr);
        // A step right and down from the last place, stored at once.
        const QPointF step = CascadeStep(f->proportionalLayout()->Xwaku(),
                                         f->proportionalLayout()->Ywaku());
        EXPECT_EQ(f->pos(), last + step.toPoint()) << mpos;
        EXPECT_EQ(GetSetting(QStringLiteral("@資料"), QStringLiteral("x")).toInt(), f->x() * 15);
        EXPECT_EQ(GetSetting(QStringLiteral("@資料"), QStringLiteral("y")).toInt(), f->y() * 15);
        last = f->pos();
    }
    EXPECT_EQ(openCount(WindowKind::Form5), 3);
}

namespace {

// A records window that counts its layout changes.
class CountingRecords : public Form5 {
public:
    int changes = 0;
    void Gcm1Change() override {
        ++changes;
        Form5::Gcm1Change();
    }
};

} // namespace

TEST_F(Records, ACompactChangeWhileMinimisedAppliesOnceAtTheNextActivation) {
    WindowFactory::instance().setCreator(WindowKind::Form5, [] { return new CountingRecords; });
    auto* f = dynamic_cast<CountingRecords*>(open(1));
    ASSERT_NE(f, nullptr);
    const int normalHeight = f->height();
    // Minimised while the user works in another window and changes the
    // setting there.
    auto* other = dynamic_cast<CountingRecords*>(open(2));
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(other));
    f->showMinimized();
    ASSERT_TRUE(WaitFor([&] { return !f->isNormalState(); }));
    Store().Gcm1 = QStringLiteral("1");
    ApplySettingsToWindows(0, Store().BTFont);
    EXPECT_EQ(f->Gcm1ModFlag, 1);
    EXPECT_EQ(f->changes, 0);
    EXPECT_EQ(other->changes, 1);

    f->showNormal();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(f->changes, 1);
    EXPECT_EQ(f->Gcm1ModFlag, 0);
    EXPECT_LT(f->height(), normalHeight);

    // Later activations change nothing more.
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other));
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(f->changes, 1);

    // Deactivated, it keeps what a refresh finds its record by.
    f->Mpos = 3;
    f->Lpos = 5;
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other));
    EXPECT_EQ(f->OldMsys, Store().Mok(3, Store().MokList(3)));
    EXPECT_EQ(f->OldLsys, Store().Dat(2, Store().DatOrder(5)));
}

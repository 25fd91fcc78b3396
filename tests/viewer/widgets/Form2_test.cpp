// The writings viewer on the sample corpus, opened through OpenGosyo: paging
// with the keys, the two layouts, links to units, to the sutra and to nothing,
// Esc, the pin, the close into the main window, the buttons, and pictures of
// both layouts with a search hit (build/screenshots/writings_viewer_*.png).

#include "viewer/widgets/Form2.h"

#include "button/widgets/ButtonFactories.h"
#include "button/widgets/nqButtons_H.h"
#include "chronology/widgets/Form12.h"
#include "dictionary/widgets/Form6.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/widgets/HtmlPane.h"
#include "platform/widgets/Screen.h"
#include "records/widgets/Form5.h"
#include "store/Store.h"
#include "support/FakeWindows.h"
#include "support/TestSupport.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "text/Refresh.h"
#include "text/widgets/Menu1.h"
#include "viewer/PaneGeometry.h"
#include "viewer/ViewerKeys.h"
#include "viewer/WritingsFixture.h"
#include "viewer/widgets/BrowserColumnMeasure.h"
#include "viewer/widgets/Form4.h"
#include "viewer/widgets/WritingsViewerTest.h"
#include "viewer/widgets/VerticalTab.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

TEST_F(Viewer, OpensThroughOpenGosyoAndPagesWithTheKeys) {
    Form2* f = open(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Mpos, 1);
    EXPECT_EQ(f->Lpos, 1);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("本文「山居消息」"));
    EXPECT_EQ(f->Page[0]->text(), QStringLiteral("10101"));
    EXPECT_TRUE(f->escapeCloses());
    // A value longer than its box shows its beginning.
    for (QLineEdit* box : f->Page) {
        if (box && !box->text().isEmpty()) {
            EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
        }
    }
    EXPECT_EQ(f->Text4->cursorPosition(), 0);

    paneKey(f, 1, Qt::Key_Down);
    EXPECT_EQ(f->Lpos, 2);
    EXPECT_EQ(text(f, 1), Store().Dat(8, Store().DatOrder(2)));
    EXPECT_EQ(f->Page[0]->text(), QStringLiteral("10102"));
    paneKey(f, 2, Qt::Key_Down);
    EXPECT_EQ(f->Lpos, 3);
    paneKey(f, 1, Qt::Key_Up);
    EXPECT_EQ(f->Lpos, 2);
    // Ctrl+Down: the next writing; Ctrl+Up twice: its start, then the
    // previous writing's start.
    paneKey(f, 1, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(f->Mpos, 2);
    EXPECT_EQ(f->Lpos, PositionOfUnit(10201));
    paneKey(f, 1, Qt::Key_Down);
    paneKey(f, 1, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(f->Lpos, PositionOfUnit(10201));
    paneKey(f, 1, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(f->Mpos, 1);
    EXPECT_EQ(f->Lpos, 1);
    SaveScreenshot(f, QStringLiteral("writings_viewer_opened"));
}

// At the designed size every caption fits its control, and every scope tab's
// text stands below its button, inside the tab, in the four arrangements
// (horizontal and vertical, each normal and compact).
TEST_F(Viewer, TheCaptionsAndTabTextsFitInEveryArrangement) {
    Form2* f = open(2);
    ASSERT_NE(f, nullptr);
    qint64 now = 0;
    f->switchGuard() = ClickGuard([&] { return now += 1000; });
    auto check = [&](const char* arrangement) {
        f->panes()->waitWritten();
        EXPECT_EQ(ClippedCaptions(f).join(QStringLiteral("; ")).toStdString(), "") << arrangement;
        for (int i = 0; i <= 10; ++i) {
            VerticalTab* tab = f->TagT[static_cast<size_t>(i)];
            QRadioButton* button = f->TagB[static_cast<size_t>(i)];
            if (!tab->isVisibleTo(f))
                continue;
            EXPECT_TRUE(tab->textFits()) << arrangement << " tab " << i;
            // Smaller, 真 reads as 直.
            EXPECT_GE(QFontInfo(tab->font()).pixelSize(), 11) << arrangement << " tab " << i;
            if (button->isVisibleTo(f) && button->geometry().intersects(tab->geometry())) {
                EXPECT_GE(tab->y() + tab->textTop(), button->geometry().bottom())
                    << arrangement << " tab " << i;
            }
        }
    };
    check("horizontal");
    EXPECT_GE(QFontInfo(f->Command11->font()).pixelSize(), 11); // 真 蹟
    SaveScreenshot(f, QStringLiteral("viewer_tabs_default"));
    f->Command3_Click();
    ASSERT_EQ(f->Muki1, 1);
    check("vertical");
    Store().Gcm1 = QStringLiteral("1");
    f->Gcm1Change();
    check("compact vertical");
    SaveScreenshot(f, QStringLiteral("viewer_compact_vertical"));
    f->Command3_Click();
    ASSERT_EQ(f->Muki1, 0);
    check("compact horizontal");
    Store().Gcm1 = QStringLiteral("0");
}

TEST_F(Viewer, SwitchesBetweenTheLayoutsAndPagesAVerticalPage) {
    Form2* f = open(2);
    ASSERT_NE(f, nullptr);
    qint64 now = 0;
    f->switchGuard() = ClickGuard([&] { return now; });
    f->parkFocus();
    QTest::keyClick(f->Pic1, Qt::Key_Space);
    f->panes()->waitWritten();
    EXPECT_EQ(f->Muki1, 1);
    EXPECT_TRUE(f->UD->isVisible());
    EXPECT_TRUE(f->Okuri->isVisible());
    const int first = f->Lpos;
    EXPECT_EQ(first, PositionOfUnit(10201));
    const int units = f->PageUnits;
    EXPECT_GT(units, 1);
    EXPECT_TRUE(text(f, 1).contains(Store().Dat(8, Store().DatOrder(first + 1))));
    SaveScreenshot(f, QStringLiteral("writings_viewer_vertical_plain"));

    // Down: the next page, when the writing has units enough; Up builds the
    // page before, which ends with the unit before this one.
    paneKey(f, 1, Qt::Key_Down);
    if (f->Lpos != first) {
        EXPECT_EQ(f->Lpos, first + units);
        paneKey(f, 1, Qt::Key_Up);
        EXPECT_LT(f->Lpos, first + units);
    }
    // With the single-step box the arrows step one unit.
    f->Okuri->setChecked(true);
    const int before = f->Lpos;
    paneKey(f, 2, Qt::Key_Down);
    EXPECT_EQ(f->Lpos, before + 1);

    // A second press within 50 ms is taken for the same click.
    now += 10;
    f->parkFocus();
    QTest::keyClick(f->Pic1, Qt::Key_Space);
    EXPECT_EQ(f->Muki1, 1);
    now += 60;
    QTest::keyClick(f->Pic1, Qt::Key_Space);
    f->panes()->waitWritten();
    EXPECT_EQ(f->Muki1, 0);
    EXPECT_FALSE(f->Okuri->isVisible());
    EXPECT_EQ(text(f, 1), Store().Dat(8, Store().DatOrder(f->Lpos)));
}

namespace {

// Unit 10202 (題目功徳抄) refers to other units and to the sutra: its note
// (pane 4) to the unit 10503 and to page 123.45, its translation (pane 2) to
// the unit 10503 by its number and to a number no unit has.
void AddReferences() {
    CorpusStore& s = Store();
    int row = 0;
    for (int r = 1; r <= s.DatItemCount; ++r) {
        if (s.Dat.num(2, r) == 10202)
            row = r;
    }
    s.Dat.set(50, row, QStringLiteral("断簡第1紙。10503を見よ。開結123.45"));
    s.Dat.set(15, row, QStringLiteral("問う。10503に同じ。99999は無い。"));
    // Sutra rows 1..24 on pages 101.01, 102.01, ..., 124.01.
    for (int i = 1; i <= s.HokItemCount; ++i)
        s.Hok.set(11, i, NumText(100 + i) + QStringLiteral(".01"));
}

} // namespace

TEST_F(Viewer, FollowsLinksToUnitsToTheSutraAndReportsAMissingUnit) {
    AddReferences();
    const int from = PositionOfUnit(10202);
    const int to = PositionOfUnit(10503);
    Form2* f = open(0, from);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Lpos, from);
    EXPECT_EQ(f->Mpos, 2);

    // The note's unit reference opens (or finds) a viewer at that unit; this
    // one stays.
    ASSERT_TRUE(clickLink(f, 4, QStringLiteral("10503")));
    ASSERT_TRUE(WaitFor([&] { return newest() != f; }));
    Form2* other = newest();
    EXPECT_EQ(other->Lpos, to);
    EXPECT_EQ(other->Mpos, 5);
    EXPECT_EQ(f->Lpos, from);
    delete other;

    // A page of the sutra: the sutra viewer at the row whose range holds it.
    ASSERT_TRUE(clickLink(f, 4, QStringLiteral("123.45")));
    ASSERT_TRUE(WaitFor([&] {
        return WindowRegistry::instance().findAs<SutraViewerWindow>(WindowKind::Form7) != nullptr;
    }));
    const auto* sutra = WindowRegistry::instance().findAs<SutraViewerWindow>(WindowKind::Form7);
    EXPECT_EQ(sutra->Lpos, 23);

    // A unit number in the text moves this viewer there, and its writing
    // with it.
    const QUrl page = f->Web(2)->url();
    ASSERT_TRUE(clickLink(f, 2, QStringLiteral("10503")));
    ASSERT_TRUE(WaitFor([&] { return f->Lpos == to; }));
    EXPECT_EQ(f->Mpos, 5);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("本文「法門問答記」"));
    // The page did not navigate anywhere.
    EXPECT_EQ(f->Web(2)->url(), page);

    // Back at the unit: a number no unit has.
    f->Lpos = from;
    f->Mpos = 2;
    f->Hyouji();
    ASSERT_TRUE(clickLink(f, 2, QStringLiteral("99999")));
    ASSERT_TRUE(WaitFor([&] { return !m_notices.messages.isEmpty(); }));
    EXPECT_EQ(m_notices.messages, QStringList{QStringLiteral("99999リンク先が見つかりません")});
    EXPECT_EQ(m_notices.messagedOver.value(0), static_cast<AppWindow*>(f));
    EXPECT_EQ(f->Lpos, from);
}

namespace {

// Clicks, by the page's own script, the first link of a pane whose text is the
// given one (or whose address is, with byHref).
bool scriptClick(HtmlPane* pane, const QString& key, bool byHref = false) {
    pane->waitLoaded();
    return pane
        ->runScriptAndWait(QStringLiteral("(function(k){var a=document.getElementsByTagName('a');"
                                          "for(var i=0;i<a.length;i++){if(%1===k){a[i].click();"
                                          "return true;}}return false;})('%2')")
                               .arg(byHref ? QStringLiteral("a[i].getAttribute('href')")
                                           : QStringLiteral("a[i].textContent"),
                                    key))
        .toBool();
}

} // namespace

// The window measures a vertical page in its hidden pane while it builds it;
// a click handed over from inside the engine's own callback would wait for a
// measure that cannot come until the callback returns.
TEST_F(Viewer, InTheVerticalLayoutALinkAndAListEntryAnswerWithTheRealMeasure) {
    AddReferences();
    const int from = PositionOfUnit(10202);
    const int to = PositionOfUnit(10503);
    Form2* f = open(0, from, 1);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Muki1, 1);
    auto* measure = dynamic_cast<BrowserColumnMeasure*>(&f->panes()->measure());
    ASSERT_NE(measure, nullptr);

    // A unit number in the translation.
    ASSERT_TRUE(scriptClick(f->Web(2), QStringLiteral("10503")));
    ASSERT_TRUE(WaitFor([&] { return f->Lpos == to; }, 30000));
    EXPECT_FALSE(measure->fellBack());
    EXPECT_EQ(f->Mpos, 5);
    EXPECT_TRUE(text(f, 1).contains(Store().Dat(8, Store().DatOrder(to)).left(8)));

    // The same link clicked by the mouse, which also gives the pane the focus.
    f->Lpos = from;
    f->Mpos = 2;
    f->Hyouji();
    ASSERT_TRUE(f->panes()->waitWritten());
    ASSERT_TRUE(ClickLink(f->Web(2), QStringLiteral("10503")));
    ASSERT_TRUE(WaitFor([&] { return f->Lpos == to; }, 30000));
    EXPECT_FALSE(measure->fellBack());

    // An entry of the result list.
    f->setSearchText(QStringLiteral("功徳"));
    f->Kensaku(0);
    f->panes()->waitWritten();
    ASSERT_GE(f->Srn(), 2);
    auto* list = dynamic_cast<Form4*>(f->resultList());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(scriptClick(list->Web[1], QStringLiteral("2"), true));
    ASSERT_TRUE(WaitFor([&] { return f->SrnPos() == 2; }, 30000));
    EXPECT_FALSE(measure->fellBack());
    EXPECT_EQ(f->Lpos, f->getSr(2, 1));
    EXPECT_EQ(f->Label3->text(), QStringLiteral("2/%1").arg(f->Srn()));
    EXPECT_TRUE(html(f, 1).contains(QStringLiteral("<span>功徳</span>")));
    // The first entry, clicked by the mouse.
    ASSERT_TRUE(ClickElement(list->Web[1], QStringLiteral("document.querySelector(\"a[href='1']\")")));
    ASSERT_TRUE(WaitFor([&] { return f->SrnPos() == 1; }, 30000));
    EXPECT_FALSE(measure->fellBack());
    EXPECT_EQ(f->Lpos, f->getSr(1, 1));
}

// Three vertical pages of a long writing, each measured in the hidden pane:
// each page starts after the last unit of the one before, and each fits the
// 28 columns of its pane.
TEST_F(Viewer, ThreeVerticalPagesArePagedWithTheRealMeasure) {
    FixtureWriting w{QStringLiteral("長篇抄"), {}};
    for (int i = 0; i < 30; ++i)
        w.units.push_back(Unit(Cells(30 + (i % 4) * 9), Cells(20 + (i % 3) * 11, QChar(0x3042))));
    BuildWritings({w});
    Form2* f = open(1, 1, 1);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Muki1, 1);
    auto* measure = dynamic_cast<BrowserColumnMeasure*>(&f->panes()->measure());
    ASSERT_NE(measure, nullptr);
    int first = 1;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        f->panes()->waitWritten();
        EXPECT_FALSE(measure->fellBack());
        EXPECT_EQ(f->Lpos, first);
        ASSERT_GT(f->PageUnits, 1);
        for (int pane : {1, 2}) {
            const int width = f->Web(pane)
                                  ->runScriptAndWait(QStringLiteral(
                                      "document.getElementsByTagName('DIV')[0].offsetWidth"))
                                  .toInt();
            EXPECT_GT(width, 0) << pane;
            EXPECT_LE(width, 28 * 24) << pane;
        }
        // A page, not the rest of the writing.
        EXPECT_LT(first + f->PageUnits, 31);
        first += f->PageUnits;
        paneKey(f, 1, Qt::Key_Down);
    }
    EXPECT_EQ(f->Lpos, first);
}

TEST_F(Viewer, EscClosesThroughTheCloseButtonAndThePinKeepsTheWindow) {
    FakeList* main = m_world->add<FakeList>(WindowKind::Form9);
    Form2* f = open(1);
    ASSERT_NE(f, nullptr);
    const WindowRef ref(f);
    QSignalSpy cxl(f->CXL, &QPushButton::clicked);

    // Pinned: a close request leaves it.
    f->Pin->setValue(true);
    f->parkFocus();
    QTest::keyClick(f->Pic1, Qt::Key_Escape);
    EXPECT_EQ(cxl.count(), 1);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(m_world->log.of(main->name()).isEmpty());

    // While the context menu is open only the menu closes.
    f->Pin->setValue(false);
    PopMenu(f->Web(1));
    ASSERT_TRUE(MenuIsOpen());
    paneKey(f, 1, Qt::Key_Escape);
    EXPECT_EQ(cxl.count(), 2);
    EXPECT_FALSE(MenuIsOpen());
    EXPECT_TRUE(ref);

    // Unpinned: it closes and the main window comes forward.
    QTest::keyClick(PaneInput(f->Web(1)), Qt::Key_Escape);
    EXPECT_EQ(cxl.count(), 3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(m_world->log.of(main->name()),
              (QStringList{QStringLiteral("show Mpos=0"), QStringLiteral("restore Mpos=0"),
                           QStringLiteral("focus Mpos=0")}));
    Pump(50);
}

TEST_F(Viewer, APinnedWindowClosesWhileTheProgramQuits) {
    Form2* f = open(1);
    ASSERT_NE(f, nullptr);
    const WindowRef ref(f);
    f->Pin->setValue(true);
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(ref);
    Store().QuitFlag = 1;
    EXPECT_TRUE(f->close());
    EXPECT_FALSE(ref);
    Pump(50);
}

TEST_F(Viewer, SearchesFromItsBoxAndShowsTheHitsInBothLayouts) {
    Form2* f = open(1);
    ASSERT_NE(f, nullptr);
    f->resize(f->size());
    f->Combo1->setFocus();
    f->Combo1->insert(QStringLiteral("法華経"));
    QTest::keyClick(f->Combo1, Qt::Key_Return);
    f->panes()->waitWritten();
    ASSERT_GT(f->Srn(), 1);
    EXPECT_EQ(f->SrnPos(), 1);
    EXPECT_EQ(f->Label3->text(), QStringLiteral("1/%1").arg(f->Srn()));
    EXPECT_TRUE(f->Label3->isEnabled());
    EXPECT_TRUE(f->Command14->isVisible());
    EXPECT_FALSE(f->Text6->isVisible());
    EXPECT_EQ(f->Combo->itemText(0), QStringLiteral("法華経"));
    EXPECT_TRUE(html(f, 1).contains(QStringLiteral("<span>法華経</span>")));
    const int firstHit = f->Lpos;

    // Right: the next hit, from the pane or from the window.
    paneKey(f, 1, Qt::Key_Right);
    EXPECT_EQ(f->SrnPos(), 2);
    EXPECT_NE(f->Lpos, firstHit);
    f->parkFocus();
    QTest::keyClick(f->Pic1, Qt::Key_Left);
    f->panes()->waitWritten();
    EXPECT_EQ(f->SrnPos(), 1);
    EXPECT_EQ(f->Lpos, firstHit);
    SaveScreenshot(f, QStringLiteral("writings_viewer_horizontal"));

    QTest::keyClick(f->Pic1, Qt::Key_Space);
    f->panes()->waitWritten();
    ASSERT_EQ(f->Muki1, 1);
    EXPECT_TRUE(html(f, 1).contains(QStringLiteral("<span>法華経</span>")));
    SaveScreenshot(f, QStringLiteral("writings_viewer_vertical"));

    // X toggles the limit to the writing shown, which searches again.
    QTest::keyClick(f->Pic1, Qt::Key_X);
    f->panes()->waitWritten();
    EXPECT_TRUE(f->Limit->isChecked());
    EXPECT_EQ(f->Limit->text(), QStringLiteral("×"));
    EXPECT_EQ(f->Srn(), 1);
    // The counter clears the search.
    QTest::mouseClick(f->Label3, Qt::LeftButton);
    EXPECT_EQ(f->Srn(), 0);
    EXPECT_TRUE(f->Combo1->text().isEmpty());
}

// The result list as its viewer drives it.
class FakeResultList : public Fake<ResultListWindow> {
public:
    using Fake<ResultListWindow>::Fake;
    void Hyouji() override { record(QStringLiteral("Hyouji Page=%1").arg(Page)); }
};

TEST_F(Viewer, TheButtonsLeadToTheOtherParts) {
    FakeList* main = m_world->add<FakeList>(WindowKind::Form9);
    FakeResultList* list = nullptr;
    WindowFactory::instance().setCreator(WindowKind::Form4, [&] {
        list = m_world->add<FakeResultList>();
        return list;
    });
    Form2* f = open(2);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ParentWnd, static_cast<AppWindow*>(f));
    EXPECT_EQ(list->Parent, QStringLiteral("@結果"));

    // 目次: the main window at this writing.
    QTest::mouseClick(f->Command4, Qt::LeftButton);
    EXPECT_EQ(main->Mpos, 2);
    EXPECT_TRUE(m_world->log.of(main->name()).contains(QStringLiteral("Hyouji Mpos=2")));

    // 辞書 without a selection: the title; with one: the selection.
    QTest::mouseClick(f->Command8, Qt::LeftButton);
    auto* dic = dynamic_cast<Form6*>(WindowRegistry::instance().find(WindowKind::Form6));
    ASSERT_NE(dic, nullptr);
    EXPECT_EQ(dic->searchText(), QStringLiteral("題目功徳抄"));
    EXPECT_TRUE(dic->isVisible());
    dic->unloadWindow();
    f->activateWindow();
    f->Web(1)->runScriptAndWait(
        QStringLiteral("(function(){var t=document.body.firstChild;var r=document.createRange();"
                       "r.setStart(t,1);r.setEnd(t,3);var "
                       "s=getSelection();s.removeAllRanges();s.addRange(r);})()"));
    ASSERT_TRUE(WaitFor([&] { return !f->Web(1)->selectedText().isEmpty(); }));
    QTest::mouseClick(f->Command8, Qt::LeftButton);
    dic = dynamic_cast<Form6*>(WindowRegistry::instance().find(WindowKind::Form6));
    ASSERT_NE(dic, nullptr);
    EXPECT_EQ(dic->searchText(), QStringLiteral("題目"));
    ASSERT_TRUE(WaitFor([&] { return f->Web(1)->selectedText().isEmpty(); }));

    // 年表 and 資料.
    QTest::mouseClick(f->Command7, Qt::LeftButton);
    auto* chronology = dynamic_cast<Form12*>(WindowRegistry::instance().find(WindowKind::Form12));
    ASSERT_NE(chronology, nullptr);
    EXPECT_EQ(Store().Nen(14, Store().NenList(chronology->Npos)),
              QStringLiteral("『題目功徳抄』を記す。"));
    // The chronology came to the front: it goes, the viewer is taken back.
    chronology->hideWindow();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::mouseClick(f->Command5, Qt::LeftButton);
    auto* records = WindowRegistry::instance().findAs<RecordsWindow>(WindowKind::Form5);
    ASSERT_NE(dynamic_cast<Form5*>(records), nullptr);
    EXPECT_EQ(records->Mpos, 2);
    EXPECT_EQ(dynamic_cast<Form5*>(records)->windowTitle(), QStringLiteral("資料「題目功徳抄」"));
    // The records window closes; the viewer is used again.
    dynamic_cast<Form5*>(records)->close();
    EXPECT_FALSE(WindowRegistry::instance().contains(records));
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));

    // A search gives the list its first page; 一覧 shows it with Esc armed.
    f->setSearchText(QStringLiteral("功徳"));
    f->Kensaku(0);
    EXPECT_TRUE(m_world->log.of(list->name()).contains(QStringLiteral("Hyouji Page=1")));
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_TRUE(list->shown);
    EXPECT_TRUE(list->escapeCloses);

    // The star never stays checked and says "ok".
    QTest::mouseClick(f->Fav, Qt::LeftButton);
    EXPECT_FALSE(f->Fav->isChecked());
    EXPECT_EQ(m_notices.messages, QStringList{QStringLiteral("ok")});

    // F1 opens the settings, the bookmark button the bookmarks below it, a
    // category label the selection below the category strip (each closed by
    // its close box here); the screen, narrower than the viewer and either
    // dialog together, has them moved left into its work area.
    const QPoint below = f->BMark->mapToGlobal(QPoint(0, f->BMark->height()));
    EXPECT_NEAR(f->bookmarkDialogPosition().x(), below.x() * 15.0, 15);
    EXPECT_NEAR(f->bookmarkDialogPosition().y(), below.y() * 15.0, 30);
    const QPoint strip = f->Picture3->mapToGlobal(QPoint(0, f->Picture3->height()));
    EXPECT_EQ(f->selectionDialogPosition(), QPointF(strip.x() * 15.0, strip.y() * 15.0));
    f->parkFocus();
    auto settings = ActOnNextModal();
    QTest::keyClick(f->Pic1, Qt::Key_F1);
    EXPECT_EQ(settings->name, QStringLiteral("Form13"));
    auto bookmarks = ActOnNextModal();
    QTest::mouseClick(f->BMark, Qt::LeftButton);
    EXPECT_EQ(bookmarks->name, QStringLiteral("Form17"));
    EXPECT_LT(bookmarks->topLeft.x(), below.x());
    EXPECT_NEAR(bookmarks->topLeft.y(), below.y(), 2);
    EXPECT_TRUE(WorkArea(f).contains(QRect(bookmarks->topLeft, bookmarks->size)))
        << bookmarks->topLeft.x() << " " << bookmarks->size.width();
    auto selection = ActOnNextModal();
    QTest::mouseClick(f->Clev[3], Qt::LeftButton);
    EXPECT_EQ(selection->name, QStringLiteral("Form3"));
    EXPECT_LT(selection->topLeft.x(), strip.x());
    EXPECT_NEAR(selection->topLeft.y(), strip.y(), 1);
    EXPECT_TRUE(WorkArea(f).contains(QRect(selection->topLeft, selection->size)))
        << selection->topLeft.x() << " " << selection->size.width();
    // The viewer is active again, with the focus parked.
    EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == f->Pic1; }));

    // Closing the viewer takes its list along.
    f->close();
    EXPECT_TRUE(m_world->log.of(list->name()).contains(QStringLiteral("unload")));
    Pump(50);
}

TEST_F(Viewer, ActivationResizeAndTheVariantSwitches) {
    Form2* f = open(1);
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(GetSetting(tag::Honbun, QStringLiteral("w")).isEmpty());

    // The settings dialog left both rebuilds for the next activation.
    f->TateModFlag = 1;
    f->Gcm1ModFlag = 1;
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(f, &activate);
    EXPECT_EQ(f->Muki1, 1);
    EXPECT_EQ(f->TateModFlag, 0);
    EXPECT_EQ(f->Gcm1ModFlag, 0);
    f->panes()->waitWritten();

    // Deactivation keeps the system numbers of the writing and the unit.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(f, &deactivate);
    EXPECT_EQ(f->OldMsys, QStringLiteral("10101"));
    EXPECT_EQ(f->OldLsys, QStringLiteral("10101"));

    // The variant switches act only in the horizontal layout.
    QTest::mouseClick(f->SinSyaButton, Qt::LeftButton);
    EXPECT_EQ(f->SinSyaFlag, 0);
    f->parkFocus();
    f->switchGuard() = ClickGuard([] { return qint64(0); });
    f->Command3_Click();
    f->switchGuard() = ClickGuard();
    ASSERT_EQ(f->Muki1, 0);
    QTest::mouseClick(f->SinSyaButton, Qt::LeftButton);
    EXPECT_EQ(f->SinSyaFlag, 1);
    EXPECT_FALSE(f->TagT[6]->isVisibleTo(f));
    EXPECT_TRUE(f->TagT[7]->isVisibleTo(f));
    EXPECT_TRUE(f->TagT[4]->isVisibleTo(f));
    EXPECT_EQ(f->TyoKatButton->text(), QStringLiteral("活"));

    // One and a half times as wide: the panes zoom to 150 %.
    const QSize before = f->size();
    f->resize(before.width() * 3 / 2, before.height() * 3 / 2);
    EXPECT_TRUE(WaitFor([&] { return std::abs(f->Web(7)->zoomFactor() - 1.5) < 0.01; }));
    EXPECT_NEAR(f->Web(1)->zoomFactor(), 1.5, 0.01);
    EXPECT_NEAR(f->Web(7)->zoomFactor(), 1.5, 0.01);
    EXPECT_NEAR(f->Pic4->width(), before.width() * 1.5, 2);
}

TEST_F(Viewer, TheFoldButtons) {
    Form2* f = open(1);
    ASSERT_NE(f, nullptr);
    // Normal display, horizontal: the horizontal fold only redisplays.
    QTest::mouseClick(f->Command10, Qt::LeftButton);
    EXPECT_EQ(YokoFold(), 0);
    // Vertical: ▽ lets pane 1 cover pane 2 and hides tab 1; △ brings both back.
    f->TateYoko();
    f->panes()->waitWritten();
    const int tall = f->Web(1)->height();
    f->parkFocus();
    QTest::keyClick(f->Pic1, Qt::Key_V);
    f->panes()->waitWritten();
    EXPECT_EQ(f->TateFold, 1);
    EXPECT_GT(f->Web(1)->height(), tall);
    EXPECT_FALSE(f->TagT[1]->isVisibleTo(f));
    EXPECT_EQ(f->Command13->text(), QStringLiteral("△"));
    QTest::keyClick(f->Pic1, Qt::Key_V);
    EXPECT_EQ(f->TateFold, 0);
    EXPECT_TRUE(f->TagT[1]->isVisibleTo(f));

    // The compact display: both panes on top of each other, 切替 (or A)
    // brings the other to the front.
    Store().Gcm1 = QStringLiteral("1");
    f->Gcm1Change();
    f->panes()->waitWritten();
    EXPECT_TRUE(f->Command16->isVisibleTo(f));
    EXPECT_EQ(f->Web(1)->geometry(), f->Web(2)->geometry());
    QTest::keyClick(f->Pic1, Qt::Key_A);
    EXPECT_EQ(f->FrontPane, 1);
    QTest::keyClick(f->Pic1, Qt::Key_A);
    EXPECT_EQ(f->FrontPane, 0);
    // Horizontal in the compact display: the fold is shared by every viewer.
    f->TateYoko();
    QTest::keyClick(f->Pic1, Qt::Key_A);
    EXPECT_EQ(YokoFold(), 1);
    EXPECT_EQ(f->Command10->text(), QStringLiteral("△"));
    QTest::mouseClick(f->Command10, Qt::LeftButton);
    EXPECT_EQ(YokoFold(), 0);
    Store().Gcm1 = QStringLiteral("0");
}

TEST_F(Viewer, ANewEditionKeepsTheUnitShown) {
    const int unit = 10203;
    Form2* f = open(0, PositionOfUnit(unit));
    ASSERT_NE(f, nullptr);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(f, &deactivate);
    ASSERT_EQ(f->OldLsys, QString::number(unit));

    CorpusStore& s = Store();
    s.Gk = 22;
    s.GkChanged = 1;
    ConvGos();
    f->panes()->waitWritten();
    EXPECT_EQ(f->Lpos, PositionOfUnit(unit));
    EXPECT_EQ(s.Dat(2, s.DatOrder(f->Lpos)), QString::number(unit));
    EXPECT_EQ(s.Mok(10, s.MokList(f->Mpos)), QStringLiteral("題目功徳抄"));
    EXPECT_EQ(text(f, 1), s.Dat(8, s.DatOrder(f->Lpos)));
    // The edition's title is the coloured one now.
    EXPECT_EQ(f->PageTitle[22]->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xFF));
}

TEST_F(Viewer, ABrokenPlacementGivesTheDesignedOne) {
    SaveSetting(tag::Honbun, QStringLiteral("w"), QStringLiteral("15000"));
    SaveSetting(tag::Honbun, QStringLiteral("x"), QStringLiteral("abc"));
    SaveSetting(tag::Honbun, QStringLiteral("y"), QStringLiteral("300"));
    Form2* f = open(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->width(), 737);
    // The placement stored again is whole.
    EXPECT_TRUE(ReadsAsNumber(GetSetting(tag::Honbun, QStringLiteral("x"))));
}

// The documents index on the sample corpus (three documents): its list and
// captions, the ways other windows reach it, the keys, the part buttons, the
// order caption, the refine levels with a documents viewer open, closing and
// its placement. Pictures: build/screenshots/documents_index*.png.

#include "documents/widgets/Form15.h"

#include "button/widgets/nqButtons_H.h"
#include "documents/widgets/Form16.h"
#include "main/widgets/Form9.h"
#include "platform/Settings.h"
#include "platform/widgets/QtColors.h"
#include "store/Store.h"
#include "support/FakeWindows.h"
#include "support/TestSupport.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "sutra/widgets/Form7.h"
#include "text/Openers.h"
#include "text/Refresh.h"
#include "text/ViewSide.h"
#include "text/widgets/Menu1.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// Tests drive the real index window by mouse and key and read the result from its widgets, from
// the shared Store() and from the WindowRegistry. Rows in the grid count from 0 and Mpos from 1,
// so grid row 2 is Mpos 3. Positions change when the list is sorted or refined; the system number,
// such as 50301, stays with its document.
class DocumentsIndex : public SampleWindowsTest {
protected:
    // The index as ShowSirMokuji shows it, active.
    static Form15* open() {
        // The window is fetched from the registry after the call, and the result is null if no
        // Form15 is there, so callers assert on it before use. Activation is waited for because
        // key events and focus checks need an active window.
        ShowSirMokuji(QString(), 0);
        auto* w = dynamic_cast<Form15*>(WindowRegistry::instance().find(WindowKind::Form15));
        if (w) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    // Picks the Form16 windows out of the registry by dynamic_cast, so the size of the list shows
    // whether a viewer was opened or an existing one was reused.
    static QList<Form16*> viewers() {
        QList<Form16*> list;
        for (AppWindow* w : WindowRegistry::instance().windows()) {
            if (auto* f = dynamic_cast<Form16*>(w))
                list.append(f);
        }
        return list;
    }
    // qtRow counts from 0. A cell without an item reads as an empty string, so the result has one
    // entry per column and can be compared with a full list.
    static QStringList row(QTableWidget* g, int qtRow) {
        QStringList cells;
        for (int c = 0; c < g->columnCount(); ++c)
            cells << (g->item(qtRow, c) ? g->item(qtRow, c)->text() : QString());
        return cells;
    }
    // The field option is set before the click so that the search runs on it: 0 is the title, the
    // default, and 1 the author. The click also leaves the focus in the grid, which the arrow key
    // tests rely on.
    static void search(Form15* w, const QString& text, int field = 0) {
        w->Sel[static_cast<size_t>(field)]->setChecked(true);
        w->Combo1->setText(text);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }
    // Turns the current position into a system number, the value to compare across a change of
    // order or a refine, where Mpos itself may differ.
    static QString documentAt(Form15* w) { return ViewSide::Documents().entrySysNo(w->Mpos); }
};

} // namespace

TEST_F(DocumentsIndex, ListsTheDocumentsWithItsCaptionsAndColours) {
    Form15* w = open();
    ASSERT_NE(w, nullptr);
    QTableWidget* g = w->Grid;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("史料目次"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("史　料　目　次"));
    EXPECT_EQ(w->Parent, QStringLiteral("@史料目次"));
    EXPECT_EQ(w->ParentForm, QStringLiteral("史料元"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("並替:ｼｽﾃﾑ順"));
    EXPECT_EQ(w->Label1->palette().color(QPalette::Base), OleColor(0x00FFFFC0));
    // Listed documents over all documents: a refine to one hit makes this 1/5 and an empty list
    // 0/5, while the second number stays.
    EXPECT_EQ(w->Label5->text(), QStringLiteral("5/5"));
    // Place of the current hit over the number of hits, 0/0 before a search; stepping to the
    // second of three hits gives 2/3.
    EXPECT_EQ(w->Label3->text(), QStringLiteral("0/0"));
    EXPECT_FALSE(w->Label4->isVisible());

    QStringList headers;
    for (int c = 0; c < g->columnCount(); ++c)
        headers << g->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"ｼｽﾃﾑNo", "史料番号", "書　名", "系　年", "著　者", "蔵　所",
                                    "×", "×"}));
    EXPECT_EQ(g->rowCount(), 5);
    EXPECT_EQ(row(g, 2),
              (QStringList{"50301", "3", " 某寄進状", "弘安四年", "某尼", "某寺", "", ""}));
    EXPECT_EQ(g->columnWidth(6), 0);
    EXPECT_EQ(g->item(1, 2)->foreground().color(), OleColor(0));
    // The raw role is tested because foreground() on an item without a colour returns a default
    // brush, whose colour is black too. An invalid variant shows that the cell takes its text
    // colour from the view.
    EXPECT_FALSE(g->item(1, 3)->data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(g->item(0, 0)->background().color(), OleColor(0x0000FFFF)); // the current row
    // The part buttons: three take no part.
    for (QPushButton* b : {w->Command5, w->Command3, w->Command10})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_EQ(w->Command8->text(), QStringLiteral("辞書"));
    EXPECT_EQ(w->Command9->text(), QStringLiteral("御書"));
    // The search-field options over the title and author headers.
    const QRect title(g->mapTo(w, QPoint(g->columnViewportPosition(2), 0)),
                      QSize(g->columnWidth(2), g->horizontalHeader()->height() + g->frameWidth()));
    // The header's rectangle was mapped from the grid into window coordinates, so it can be
    // compared with the option's geometry, which is relative to its parent. Testing the centre
    // leaves room for small differences in size.
    EXPECT_TRUE(title.contains(w->SelT[0]->geometry().center()));
    EXPECT_EQ(w->SelT[1]->text(), QStringLiteral("著　者"));
    EXPECT_TRUE(ClippedCaptions(w).isEmpty()) << ClippedCaptions(w).join(u'\n').toStdString();
    SaveScreenshot(w, QStringLiteral("documents_index"));
}

// The windows that lead to the index: the main window's 史料, the documents
// viewer's 目次 and the sutra viewer's 目次 in the documents' family; each
// reaches the one index.
TEST_F(DocumentsIndex, IsReachedFromTheMainWindowAndTheViewers) {
    auto* main = new Form9;
    main->show();
    main->Command9_Click();
    auto* w = dynamic_cast<Form15*>(WindowRegistry::instance().find(WindowKind::Form15));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Parent, QStringLiteral("@史料目次"));
    EXPECT_TRUE(main->isMinimized());
    // Hidden again before the next route, so that the later isVisible() check can pass only if
    // that route shows the window.
    w->hide();

    OpenSiryo(QString(), 3, 0, 0, 0, family::SiryoRoot);
    ASSERT_EQ(viewers().size(), 1);
    Form16* viewer = viewers().first();
    QTest::mouseClick(viewer->Command2, Qt::LeftButton); // 目次
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Mpos, 3);
    EXPECT_EQ(w->Grid->currentRow(), 2);
    w->hide();

    // The family passed here decides where the sutra viewer's 目次 leads: with family::Siryo it is
    // the documents index. The last check compares pointers, so a second Form15 found in place of
    // the first would fail.
    OpenHoke(QString(), 1, family::Siryo);
    auto* sutra = dynamic_cast<Form7*>(WindowRegistry::instance().find(WindowKind::Form7));
    ASSERT_NE(sutra, nullptr);
    QTest::mouseClick(sutra->Command2, Qt::LeftButton); // 目次
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(WindowRegistry::instance().find(WindowKind::Form15), w);
}

// The title search finds 某 in three documents and starts on the first. Right moves to hit 2, in
// grid row 1; Left and Right again must end on 2, which shows that a key press moves by exactly
// one. Return then opens the viewer at Mpos 2 and minimises the index.
TEST_F(DocumentsIndex, EnterOpensOneViewerAtTheDocumentAndArrowsStepOneHit) {
    Form15* w = open();
    ASSERT_NE(w, nullptr);
    search(w, QStringLiteral("某"));
    ASSERT_EQ(w->search().Srn(), 3);
    EXPECT_TRUE(w->Grid->hasFocus());
    QTest::keyClick(w->Grid, Qt::Key_Right);
    EXPECT_EQ(w->search().SrnPos(), 2);
    EXPECT_EQ(w->Label3->text(), QStringLiteral("2/3"));
    EXPECT_EQ(w->Grid->currentRow(), 1);
    QTest::keyClick(w->Grid, Qt::Key_Left);
    QTest::keyClick(w->Grid, Qt::Key_Right);
    EXPECT_EQ(w->search().SrnPos(), 2);

    QTest::keyClick(w->Grid, Qt::Key_Return);
    ASSERT_EQ(viewers().size(), 1);
    EXPECT_EQ(viewers().first()->Mpos, 2);
    EXPECT_EQ(viewers().first()->ParentForm, QStringLiteral("史料"));
    EXPECT_TRUE(w->isMinimized());

    // Pinned, it stays; the viewer is reused.
    w->showNormal();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(w->Pin, Qt::LeftButton);
    ASSERT_TRUE(w->isPinned());
    w->Grid->setFocus();
    // The keypad's Enter is a different key code from Return, and both must open the document. The
    // viewer count stays at 1, and the pin keeps the index from being minimised.
    QTest::keyClick(w->Grid, Qt::Key_Enter);
    EXPECT_EQ(viewers().size(), 1);
    EXPECT_FALSE(w->isMinimized());
}

TEST_F(DocumentsIndex, TheOrderCaptionSwitchesTheOrderAndKeepsTheDocument) {
    CorpusStore& s = Store();
    // Dates that reverse the system order.
    s.SMok.set(8, s.SMokList(1), QStringLiteral("1290"));
    // Column 8 is what the date order sorts by. With 1200 here, document 50301 moves from grid row
    // 2 to row 0 when the caption is clicked.
    s.SMok.set(8, s.SMokList(3), QStringLiteral("1200"));
    Form15* w = open();
    ASSERT_NE(w, nullptr);
    search(w, QStringLiteral("某"));
    QTest::keyClick(w->Grid, Qt::Key_Right); // 某書状
    QTest::keyClick(w->Grid, Qt::Key_Right); // 某寄進状
    ASSERT_EQ(documentAt(w), QStringLiteral("50301"));

    QTest::mouseClick(w->Label1, Qt::LeftButton);
    EXPECT_EQ(s.SKn, 1);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("並替:系年順"));
    EXPECT_EQ(w->Label1->palette().color(QPalette::Base), OleColor(0x00DDD7FF));
    EXPECT_EQ(row(w->Grid, 0)[0], QStringLiteral("50301"));
    EXPECT_EQ(documentAt(w), QStringLiteral("50301"));
    EXPECT_EQ(w->Grid->currentRow(), 0);
    // The hits are numbered in list order, so the same document goes from hit 3 to hit 1 once the
    // search has run again on the new order.
    EXPECT_EQ(w->Label3->text(), QStringLiteral("1/3")); // searched again

    QTest::mouseClick(w->Label1, Qt::LeftButton);
    EXPECT_EQ(s.SKn, 0);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("並替:ｼｽﾃﾑ順"));
    EXPECT_EQ(documentAt(w), QStringLiteral("50301"));
    EXPECT_EQ(w->Grid->currentRow(), 2);
}

// 絞込 over the author's search with a documents viewer open on a line of
// a hit document and holding a query of its own: the list holds the hits,
// and the viewer stays on its line.
TEST_F(DocumentsIndex, RefineKeepsAnOpenViewerOnItsLine) {
    Form15* w = open();
    ASSERT_NE(w, nullptr);
    OpenSiryo(QString(), 3, 0, 0, 0, family::SiryoRoot);
    ASSERT_EQ(viewers().size(), 1);
    Form16* f = viewers().first();
    f->setSearchText(QStringLiteral("花押"));
    f->Kensaku(0);
    f->SrnNext(); // the second hit: in 某寄進状
    // The line number is kept for comparison after 絞込 and again after 解除. The list in Store()
    // shrinks from five documents to one in between, and the viewer must not move with it.
    const int line = f->Lpos;
    ASSERT_EQ(ViewSide::Documents().unitSysNo(line), QStringLiteral("50305"));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    search(w, QStringLiteral("尼"), 1);
    ASSERT_EQ(w->search().Srn(), 1);
    EXPECT_TRUE(w->Command14->isVisible());
    QTest::mouseClick(w->Command14, Qt::LeftButton); // 絞込
    EXPECT_EQ(Store().SMokListCount, 1);
    EXPECT_EQ(w->Grid->rowCount(), 1);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("1/5"));
    EXPECT_EQ(w->RefineLevel->text(), QStringLiteral("■－－－－"));
    EXPECT_TRUE(w->Combo1->text().isEmpty());
    EXPECT_FALSE(w->Command14->isEnabled());
    EXPECT_TRUE(w->Command15->isEnabled());
    EXPECT_EQ(f->Lpos, line);
    // Column 12 holds -1 for a document left out of the list. The empty list test sets the same
    // mark on all entries before ConvSir().
    EXPECT_EQ(Store().SMok(12, 1), QStringLiteral("-1"));
    EXPECT_TRUE(m_notices.notFound.isEmpty());
    SaveScreenshot(w, QStringLiteral("documents_index_refined"));

    QTest::mouseClick(w->Command15, Qt::LeftButton); // 解除
    EXPECT_EQ(Store().SMokListCount, 5);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("5/5"));
    EXPECT_EQ(f->Lpos, line);
    EXPECT_EQ(documentAt(w), QStringLiteral("50301"));
}

// The rows a refill brings take the smaller font of their columns (3 and 5)
// as the rows it keeps have it: after 絞込 and 解除 every cell reads as in a
// window opened on the list.
TEST_F(DocumentsIndex, RowsARefillBringsTakeTheSmallFontOfTheirColumns) {
    // Collects the raw font role cell by cell, row by row. A missing item and an item without a
    // font of its own both give an invalid variant, so two windows compare equal only if the same
    // cells carry the same fonts.
    const auto fonts = [](Form15* f) {
        std::vector<QVariant> v;
        for (int r = 0; r < f->Grid->rowCount(); ++r) {
            for (int c = 0; c < f->Grid->columnCount(); ++c) {
                const QTableWidgetItem* item = f->Grid->item(r, c);
                v.push_back(item ? item->data(Qt::FontRole) : QVariant());
            }
        }
        return v;
    };
    Form15* w = open();
    ASSERT_NE(w, nullptr);
    search(w, QStringLiteral("尼"), 1);
    QTest::mouseClick(w->Command14, Qt::LeftButton); // 絞込
    ASSERT_EQ(w->Grid->rowCount(), 1);
    QTest::mouseClick(w->Command15, Qt::LeftButton); // 解除
    ASSERT_EQ(w->Grid->rowCount(), 5);
    const std::vector<QVariant> refilled = fonts(w);
    // Row 4 was gone while the list held one document, so its items come from the refill.
    const QFont small = w->Grid->item(4, 3)->font();
    EXPECT_LT(small.pointSizeF(), w->Grid->font().pointSizeF());
    EXPECT_EQ(w->Grid->item(4, 5)->font(), small);
    // Closing would only hide the window and open() would return the same one. Deleting it forces
    // a new window, built on the full list, as the standard to compare with; the collected fonts
    // are copies and outlive it.
    delete w;
    QCoreApplication::processEvents();
    Form15* fresh = open();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(refilled, fonts(fresh));
}

TEST_F(DocumentsIndex, AnEmptyListShowsTheHeaderOnly) {
    CorpusStore& s = Store();
    for (int r = 1; r <= s.SMokItemCount; ++r)
        s.SMok.set(12, r, QStringLiteral("-1"));
    // The marks take effect when ConvSir() rebuilds the list, so it has to run before the window
    // opens.
    ConvSir();
    Form15* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Grid->rowHeight(0), 0);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("0/5"));
    QTest::mouseClick(w->Command4, Qt::LeftButton); // 本文: nothing
    EXPECT_TRUE(viewers().isEmpty());
    EXPECT_FALSE(w->isMinimized());
    SaveScreenshot(w, QStringLiteral("documents_index_empty"));
    // Enter in the grid opens nothing but minimises, as from a list.
    w->Grid->setFocus();
    // This comes after the check on 本文 because Enter minimises the window even with nothing to
    // open, while the button leaves it as it is.
    QTest::keyClick(w->Grid, Qt::Key_Return);
    EXPECT_TRUE(viewers().isEmpty());
    EXPECT_TRUE(w->isMinimized());
}

TEST_F(DocumentsIndex, ClosingHidesAndBringsTheFamilyForwardUnlessPinned) {
    FakePagedViewer* writings = m_world->add<FakePagedViewer>(WindowKind::Form2);
    writings->ParentForm = family::Gosyo;
    writings->shown = true;
    writings->normal = true;
    Form15* w = open();
    ASSERT_NE(w, nullptr);
    // Cleared after opening, so the log holds just what the closing steps cause. The fake viewer
    // is marked shown and normal to stand as the family window that is brought forward.
    m_world->log.clear();

    QTest::mouseClick(w->Pin, Qt::LeftButton);
    ASSERT_TRUE(w->isPinned());
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(m_world->log.of(writings->name()).isEmpty());

    QTest::mouseClick(w->Pin, Qt::LeftButton);
    PopMenu(w->Combo1);
    ASSERT_TRUE(MenuIsOpen());
    // Closing works in stages: an open menu takes the first close, and the next one hides the
    // window. close() returns false even then, because the window is hidden and not destroyed, so
    // visibility is what tells the cases apart.
    EXPECT_FALSE(w->close()); // only the menu closes
    EXPECT_FALSE(MenuIsOpen());
    EXPECT_TRUE(w->isVisible());

    EXPECT_FALSE(w->close());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(WindowRegistry::instance().contains(w));
    EXPECT_EQ(m_world->log.of(writings->name()),
              QStringList{QStringLiteral("focus Mpos=0 Lpos=0")});

    // Shown again, it is the same window; Esc closes it once an opener said so.
    EXPECT_EQ(open(), w);
    w->Grid->setFocus();
    QTest::keyClick(w->Grid, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(DocumentsIndex, ThePlacementIsKeptUnderItsSection) {
    Form15* w = open();
    ASSERT_NE(w, nullptr);
    w->move(40, 30);
    w->ResizeEnd();
    // Positions are stored as 15 times the pixel value: x 40 is kept as 600. The check uses w->x()
    // and not 40, since the platform may place the window elsewhere than asked.
    EXPECT_EQ(GetSetting(QStringLiteral("@史料目次"), QStringLiteral("x")).toInt(), w->x() * 15);
    EXPECT_EQ(GetSetting(QStringLiteral("@史料目次"), QStringLiteral("y")).toInt(), w->y() * 15);
    EXPECT_FALSE(GetSetting(QStringLiteral("@史料目次"), QStringLiteral("w")).isEmpty());
}

TEST_F(DocumentsIndex, TestModeShowsItsLabelAndLeavingKeepsTheDocument) {
    Store().TestMode = 1;
    Form15* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Label4->isVisible());
    EXPECT_EQ(w->Label4->text(), QStringLiteral("Test Mode"));
    w->Grid->setCurrentCell(2, 0);
    EXPECT_EQ(w->Mpos, 3);
    EXPECT_EQ(w->Grid->currentColumn(), 2); // the title column stays current

    OpenSiryo(QString(), 1, 0, 0, 0, family::SiryoRoot);
    ASSERT_EQ(viewers().size(), 1);
    viewers().first()->activateWindow();
    // Activating the viewer takes the activation from the index, which then notes its document in
    // OldMsys. That happens through window events, so the test waits for it. The viewer is on
    // document 1 and the index on 3, so 50301 can only be the index's own.
    EXPECT_TRUE(WaitFor([&] { return w->OldMsys == QStringLiteral("50301"); }));
    Store().TestMode = 0;
}

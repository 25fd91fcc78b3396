// The documents viewer on the sample corpus, opened through OpenSiryo: the
// header, paging with the keys, the vertical layouts and their switches,
// deactivation, the buttons, the close rules, and pictures of the
// horizontal layout and of V2 and V3 (build/screenshots/documents_viewer_*.png).

#include "documents/widgets/Form16.h"

#include "button/widgets/nqButtons_H.h"
#include "dictionary/widgets/Form6.h"
#include "store/Store.h"
#include "support/FakeWindows.h"
#include "support/TestSupport.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "text/widgets/Menu1.h"
#include "viewer/widgets/BrowserColumnMeasure.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/VerticalTab.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

class DocumentsViewer : public SampleWindowsTest {
protected:
    // A viewer opened at a document (SMokList position), as the index opens
    // it; muki 1 asks for vertical pages.
    Form16* open(int mpos, int lpos = 0, int muki = 0) {
        OpenSiryo(QString(), mpos, lpos, 0, muki, family::SiryoRoot);
        return NewestViewer<Form16>();
    }
    static Form16* newest() { return NewestWindow<Form16>(); }
    static QString text(Form16* f, int pane) { return WrittenPaneText(f->panes(), pane); }
    static void paneKey(Form16* f, int pane, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(PaneInput(f->Web(pane)), key, mods);
        f->panes()->waitWritten();
    }
    static QRect inWindow(QWidget* w) {
        return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    }
};

} // namespace

TEST_F(DocumentsViewer, OpensThroughOpenSiryoWithItsHeaderAndPagesWithTheKeys) {
    Form16* f = open(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Parent, QStringLiteral("@史料本文"));
    EXPECT_EQ(f->Muki1, 0);
    EXPECT_EQ(f->Mpos, 1);
    EXPECT_EQ(f->Lpos, 1);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("史料 - 某下文"));
    EXPECT_EQ(f->Text4->text(), QStringLiteral("某下文"));
    EXPECT_EQ(f->Page[1]->text(), QStringLiteral("50101"));
    EXPECT_EQ(f->PageTitle[0]->text(), QStringLiteral("ｼｽﾃﾑ"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("某寺　"));
    EXPECT_EQ(f->Text6->text(), QStringLiteral("某"));
    EXPECT_EQ(f->Text3->text(), QStringLiteral("文永元年　"));
    EXPECT_EQ(f->Text2->text(), QStringLiteral("史料集第1巻"));
    for (QPushButton* b : {f->Command2, f->Command4, f->Command5, f->Command7, f->Command8})
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
    EXPECT_EQ(f->Command2->text(), QStringLiteral("目次"));
    EXPECT_EQ(f->Command4->text(), QStringLiteral("御書"));
    EXPECT_EQ(f->Command5->text(), QStringLiteral("法華"));
    EXPECT_EQ(f->Command7->text(), QStringLiteral("年表"));
    EXPECT_EQ(f->Command8->text(), QStringLiteral("辞書"));
    // The header row: 蔵所 reaches at least under the title's centre, 系年
    // ends at Limit's right edge, 著者 between them.
    const QRect t1 = inWindow(f->Text1), t3 = inWindow(f->Text3), t4 = inWindow(f->Text4);
    const QRect t6 = inWindow(f->Text6), limit = inWindow(f->Limit);
    EXPECT_GE(t1.width(), t4.center().x() - 1);
    EXPECT_NEAR(t3.right(), limit.right(), 1);
    EXPECT_GT(t6.left(), t1.right());
    EXPECT_LE(t6.right(), t3.left() + 1);
    // The order colour of the system number's title: system order.
    EXPECT_EQ(f->PageTitle[0]->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xFF));
    EXPECT_TRUE(text(f, 3).contains(QStringLiteral("某下文")));

    paneKey(f, 1, Qt::Key_Down);
    EXPECT_EQ(f->Lpos, 2);
    EXPECT_EQ(f->Page[1]->text(), QStringLiteral("50102"));
    EXPECT_EQ(text(f, 1), Store().SDat(10, Store().SDatOrder(2)));
    // Ctrl+Down: the next document; Up from its first line: the last line
    // of the previous one; Ctrl+Up twice: its start, then the previous start.
    paneKey(f, 1, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(f->Mpos, 2);
    EXPECT_EQ(f->Lpos, 6);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("史料 - 某書状"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("文庫　"));
    paneKey(f, 1, Qt::Key_Up);
    EXPECT_EQ(f->Mpos, 1);
    EXPECT_EQ(f->Lpos, 5);
    paneKey(f, 1, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(f->Lpos, 1);
    SaveScreenshot(f, QStringLiteral("documents_viewer_horizontal"));
    // On the last document (the fifth) Ctrl+Down does nothing.
    for (int i = 0; i < 4; ++i)
        paneKey(f, 1, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(f->Mpos, 5);
    paneKey(f, 1, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(f->Mpos, 5);
    EXPECT_EQ(f->Lpos, 17);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("史料 - 請文"));
    EXPECT_EQ(f->Page[1]->text(), QStringLiteral("50501"));
}

TEST_F(DocumentsViewer, OpensVerticalWhenAskedAndSwitchesItsVerticalLayouts) {
    Form16* f = open(1, 0, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Muki1, 1);
    // V2: 読下本文 above 原型活用, ▽ shown, 漢文 shown.
    EXPECT_TRUE(f->Check1->isVisible());
    EXPECT_EQ(f->Check1->text(), QStringLiteral("漢文"));
    EXPECT_TRUE(f->Command13->isVisible());
    EXPECT_EQ(f->Command13->text(), QStringLiteral("▽"));
    EXPECT_FALSE(f->Command16->isVisible());
    EXPECT_TRUE(f->TagT[0]->isVisible());
    EXPECT_EQ(f->TateStep, 5); // the whole first document fits one page
    // The reading, and the lines as written.
    EXPECT_TRUE(text(f, 3).contains(QStringLiteral("某郷の住人等")));
    EXPECT_TRUE(text(f, 1).contains(QStringLiteral("某郷住人等")));
    SaveScreenshot(f, QStringLiteral("documents_viewer_V2"));

    // ▽ folds: 読下本文 alone, its button reads "△", the 原型活用 tab goes.
    const int height = f->height();
    QTest::mouseClick(f->Command13, Qt::LeftButton);
    f->panes()->waitWritten();
    EXPECT_EQ(f->Sankaku, 1);
    EXPECT_EQ(f->Command13->text(), QStringLiteral("△"));
    EXPECT_FALSE(f->TagT[0]->isVisible());
    EXPECT_EQ(f->height(), height);
    EXPECT_TRUE(text(f, 3).contains(QStringLiteral("某郷の住人等")));
    SaveScreenshot(f, QStringLiteral("documents_viewer_V3"));

    // 漢文 (the S key): 原型活用 above 漢文成形, ▽ hidden; the fold is kept.
    paneKey(f, 3, Qt::Key_S);
    EXPECT_EQ(f->Kanbun, 1);
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_FALSE(f->Command13->isVisible());
    EXPECT_EQ(f->Sankaku, 1);
    EXPECT_EQ(f->height(), height);
    EXPECT_TRUE(text(f, 2).contains(QStringLiteral("某郷住人等")));
    // V does nothing while 漢文 is on.
    paneKey(f, 1, Qt::Key_V);
    EXPECT_EQ(f->Sankaku, 1);
    SaveScreenshot(f, QStringLiteral("documents_viewer_V1"));

    // Back to horizontal pages (Space): every tab shows again.
    paneKey(f, 1, Qt::Key_S);
    ASSERT_FALSE(f->Command13->isHidden());
    paneKey(f, 1, Qt::Key_Space);
    EXPECT_EQ(f->Muki1, 0);
    EXPECT_TRUE(f->TagT[0]->isVisible());
    EXPECT_TRUE(f->TagB[0]->isVisible());
    EXPECT_FALSE(f->Check1->isVisible());
    EXPECT_FALSE(f->Command13->isVisible());
}

TEST_F(DocumentsViewer, DeactivationKeepsTheNumbersShown) {
    Form16* f = open(2);
    ASSERT_NE(f, nullptr);
    paneKey(f, 1, Qt::Key_Down);
    paneKey(f, 1, Qt::Key_Down);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(f, &deactivate);
    EXPECT_EQ(f->OldMsys, QStringLiteral("50201"));
    EXPECT_EQ(f->OldLsys, Store().SDat(2, Store().SDatOrder(f->Lpos)));
    EXPECT_EQ(f->OldLsys, QStringLiteral("50203"));
}

TEST_F(DocumentsViewer, TheButtonsLeadToTheOtherParts) {
    FakeList* index = m_world->add<FakeList>(WindowKind::Form15);
    Form16* f = open(3);
    ASSERT_NE(f, nullptr);

    // 目次: the documents index at this document, also from a viewer of the
    // writings' family.
    f->ParentForm = family::Gosyo;
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(index->Mpos, 3);
    EXPECT_TRUE(m_world->log.of(index->name()).contains(QStringLiteral("Hyouji Mpos=3")));

    // 辞書 without a selection: the document's title.
    QTest::mouseClick(f->Command8, Qt::LeftButton);
    auto* dic = dynamic_cast<Form6*>(WindowRegistry::instance().find(WindowKind::Form6));
    ASSERT_NE(dic, nullptr);
    EXPECT_EQ(dic->searchText(), QStringLiteral("某寄進状"));
    EXPECT_EQ(dic->ParentForm, QStringLiteral("御書"));
    dic->unloadWindow();
    f->activateWindow();

    // 法華: the sutra viewer at its first row.
    QTest::mouseClick(f->Command5, Qt::LeftButton);
    auto* sutra = WindowRegistry::instance().findAs<SutraViewerWindow>(WindowKind::Form7);
    ASSERT_NE(sutra, nullptr);
    EXPECT_EQ(sutra->Lpos, 1);
    sutra->unloadWindow();
}

TEST_F(DocumentsViewer, ThePinKeepsTheWindowAndAClosingWindowBringsTheIndexForward) {
    FakeList* index = m_world->add<FakeList>(WindowKind::Form15);
    index->ParentForm = family::SiryoRoot;
    Form16* f = open(1);
    ASSERT_NE(f, nullptr);
    const WindowRef ref(f);
    m_world->log.clear();
    f->Pin->setValue(true);
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(ref);
    EXPECT_TRUE(m_world->log.of(index->name()).isEmpty());
    f->Pin->setValue(false);
    QTest::keyClick(PaneInput(f->Web(1)), Qt::Key_Escape);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(m_world->log.of(index->name()).contains(QStringLiteral("show Mpos=0")));
    Pump(50);
}

namespace {

// Records the warnings the program writes while it lives.
class Warnings {
public:
    Warnings() {
        s_seen.clear();
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&,
                                               const QString& text) {
            if (type == QtWarningMsg)
                s_seen.append(text);
        });
    }
    ~Warnings() { qInstallMessageHandler(m_previous); }
    static const QStringList& seen() { return s_seen; }

private:
    static inline QStringList s_seen;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

TEST_F(DocumentsViewer, TheContextMenusDocumentsItemOpensARealViewerOnTheSelection) {
    OpenGosyo(QString(), 1, 0, 0, 0, family::GosyoRoot);
    auto* writings = dynamic_cast<Form2*>(WindowRegistry::instance().find(WindowKind::Form2));
    ASSERT_NE(writings, nullptr);
    HtmlPane* pane = writings->Web(1);
    ASSERT_FALSE(WrittenPaneText(writings->panes(), 1).isEmpty());
    pane->runScriptAndWait(
        QStringLiteral("(function(){var t=document.body.firstChild;while(t&&t.nodeType!=3)t=t.firstChild||t.nextSibling;"
                       "var r=document.createRange();r.setStart(t,1);r.setEnd(t,3);var "
                       "s=getSelection();s.removeAllRanges();s.addRange(r);})()"));
    ASSERT_TRUE(WaitFor([&] { return !pane->selectedText().isEmpty(); }));
    const QString selection = pane->selectedText();
    PopMenu(pane);
    ASSERT_NE(Menu1::current(), nullptr);
    Menu1::current()->MenuShiryo();
    ASSERT_TRUE(WaitFor([&] { return newest() != nullptr; }));
    Form16* f = newest();
    EXPECT_EQ(f->searchText(), selection);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->ParentForm, QStringLiteral("御書"));
}

// A link of another window re-uses a vertical viewer through OpenSiryo: the
// page is rebuilt with the measuring pane's answer, not the fallback.
TEST_F(DocumentsViewer, AVerticalViewerReusedFromALinkIsMeasuredByItsPane) {
    Form16* f = open(2, 0, 1);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Muki1, 1);
    auto* measure = dynamic_cast<BrowserColumnMeasure*>(&f->panes()->measure());
    ASSERT_NE(measure, nullptr);
    const int lpos = f->Lpos;
    f->Web(1)->runScriptAndWait(QStringLiteral("document.body.innerHTML=''"));

    Warnings warnings;
    QWidget other;
    auto* link = new HtmlPane(&other);
    link->setGeometry(0, 0, 320, 120);
    other.resize(320, 120);
    other.show();
    QObject::connect(link, &HtmlPane::linkClicked, &other, [lpos] {
        OpenSiryo(QString(), 0, lpos, 0, 0, family::SiryoRoot);
    });
    ASSERT_TRUE(link->setDocumentAndWait(
        QStringLiteral("<body><a href='siryo'>某書状</a></body>")));
    const int written = f->panes()->writesSent(1);
    ASSERT_TRUE(ClickLink(link, QStringLiteral("某書状")));
    // The rebuilt page's write, then what it wrote.
    ASSERT_TRUE(WaitFor([&] { return f->panes()->writesSent(1) > written; }, 30000));
    EXPECT_FALSE(text(f, 1).isEmpty());
    EXPECT_EQ(newest(), f);
    EXPECT_EQ(f->Lpos, lpos);
    EXPECT_FALSE(measure->fellBack());
    for (const QString& w : Warnings::seen())
        EXPECT_FALSE(w.contains(QStringLiteral("did not answer"))) << w.toStdString();
}

// The compact display: one pane in front, 切替 (the A key) brings the other;
// in the horizontal layout A does nothing (and does not turn the page).
TEST_F(DocumentsViewer, TheCompactDisplaySwapsItsPanesOnlyWhenVertical) {
    Store().Gcm1 = QStringLiteral("1");
    Form16* f = open(1, 0, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Command16->isVisible());
    // The narrow button stacks its caption, a character a line.
    EXPECT_EQ(f->Command16->text(), QStringLiteral("切\n替"));
    EXPECT_FALSE(f->Command13->isVisible());
    const int height = f->height();
    paneKey(f, 1, Qt::Key_A);
    EXPECT_EQ(f->Kirikae1, 1);
    EXPECT_EQ(f->height(), height);
    paneKey(f, 1, Qt::Key_A);
    EXPECT_EQ(f->Kirikae1, 0);
    paneKey(f, 1, Qt::Key_Space);
    ASSERT_EQ(f->Muki1, 0);
    paneKey(f, 1, Qt::Key_A);
    EXPECT_EQ(f->Muki1, 0);
    EXPECT_EQ(f->Kirikae1, 0);
    EXPECT_FALSE(f->Command16->isVisible());
}

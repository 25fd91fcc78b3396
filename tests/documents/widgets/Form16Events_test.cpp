// The documents viewer's panes, memo and search, with the real window over
// four documents whose lines are stored in the reverse of their order
// (documents/DocumentsFixture.h): the memo edited is that of the line shown,
// found again from the memo journal as after a crash; the refresh after the
// index was re-sorted; the number boxes; the arrows, the display boxes and
// the selection read for the buttons. Pictures:
// build/screenshots/documents_viewer_memo_editor.png and
// documents_viewer_number_search.png.

#include "documents/widgets/Form16.h"

#include "documents/DocumentsFixture.h"
#include "store/MemoJournal.h"
#include "store/Store.h"
#include "support/FakeWindows.h"
#include "support/TestSupport.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "text/Refresh.h"
#include "text/ViewSide.h"
#include "viewer/widgets/MemoEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// The index by date: B (乙, lines 4-5), D (丁, 7-8), A (甲, 1-3), C (丙, 6).
constexpr int kB = 1;
constexpr int kD = 2;
constexpr int kA = 3;
constexpr int kC = 4;

class DocumentsPanes : public SampleWindowsTest {
protected:
    void SetUp() override {
        SampleWindowsTest::SetUp();
        auto documents = FourDocuments();
        // The last line is long enough to scroll its pane.
        documents[2].lines[0][10] = QStringLiteral("丙1").repeated(400);
        // The reading of 甲3 ends in a blank.
        documents[0].lines[2][9] = QStringLiteral("甲読3　");
        BuildDocuments(documents, true);
        Store().DataPath = m_dir.path() + QLatin1Char('/');
        Store().SDatMemoDirty = 0;
    }

    // A viewer at a line (SDatOrder position), in the document that holds it.
    Form16* open(int lpos) {
        OpenSiryo(QString(), 0, lpos, 0, 0, family::SiryoRoot);
        return NewestViewer<Form16>();
    }
    static bool openMemo(Form16* f) { return OpenMemoEditor(f->Web(4), f->EditBox); }
    static QString paneText(Form16* f, int pane) { return WrittenPaneText(f->panes(), pane); }
    static int scrollTop(Form16* f, int pane) {
        return f->Web(pane)
            ->runScriptAndWait(QStringLiteral("document.scrollingElement.scrollTop"))
            .toInt();
    }
    static QString memoOfLine(int lpos) { return Store().SDat(8, Store().SDatOrder(lpos)); }
};

} // namespace

TEST_F(DocumentsPanes, AMemoGoesIntoTheLineShownAndIsFoundAgainAfterACrash) {
    Form16* f = open(2); // 甲2: line 2, stored in row 7 (line 7 is in row 2)
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Lpos, 2);
    ASSERT_EQ(f->Mpos, kA);
    ASSERT_NE(Store().SDatOrder(2), 2);
    const QString rowTwoBefore = Store().SDat(8, 2);

    // Only Ctrl + double click on the memo pane opens the editor.
    DoubleClick(PaneInput(f->Web(3)), QPoint(30, 12), Qt::ControlModifier);
    DoubleClick(PaneInput(f->Web(4)), QPoint(30, 12));
    Pump(100);
    EXPECT_FALSE(f->EditBox->isVisible());
    ASSERT_TRUE(openMemo(f));
    EXPECT_EQ(f->EditBox->geometry(), f->Web(4)->geometry());
    EXPECT_EQ(f->ActivePane, 0);

    CommitText(f->EditBox, QStringLiteral("一行目"));
    QApplication::clipboard()->setText(QStringLiteral("\n二行目"));
    QTest::keyClick(f->EditBox, Qt::Key_V, Qt::ControlModifier);
    SaveScreenshot(f, QStringLiteral("documents_viewer_memo_editor"));
    QTest::keyClick(f->EditBox, Qt::Key_Return);
    EXPECT_FALSE(f->EditBox->isVisible());
    EXPECT_EQ(memoOfLine(2), QStringLiteral("一行目／二行目"));
    EXPECT_EQ(Store().SDat(8, 2), rowTwoBefore);
    EXPECT_EQ(Store().SDatMemoDirty, 1);
    EXPECT_TRUE(paneText(f, 4).contains(QStringLiteral("二行目")));

    // Opened again unchanged and closed: the flag stays as it was.
    Store().SDatMemoDirty = 0;
    ASSERT_TRUE(openMemo(f));
    EXPECT_EQ(f->EditBox->toPlainText(), QStringLiteral("一行目\n二行目"));
    f->parkFocus();
    EXPECT_EQ(Store().SDatMemoDirty, 0);

    // Ctrl+A selects the whole memo, however long.
    Store().SDat.set(8, Store().SDatOrder(2), QStringLiteral("長").repeated(6000));
    ASSERT_TRUE(openMemo(f));
    QTest::keyClick(f->EditBox, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f->EditBox->textCursor().selectionStart(), 0);
    EXPECT_EQ(f->EditBox->textCursor().selectionEnd(), 6000);
    f->EditBox->clear();
    CommitText(f->EditBox, QStringLiteral("一行目"));
    QApplication::clipboard()->setText(QStringLiteral("\n二行目"));
    QTest::keyClick(f->EditBox, Qt::Key_V, Qt::ControlModifier);
    f->parkFocus();
    EXPECT_EQ(memoOfLine(2), QStringLiteral("一行目／二行目"));

    // The program dies now: what is in memory is gone, the journal on the
    // disk gives the memo back to its own line.
    const int row = Store().SDatOrder(2);
    Store().SDat.set(8, row, QString());
    const MemoJournalReplay replay = ApplyMemoJournal(Store().DataPath);
    EXPECT_TRUE(replay.present);
    EXPECT_FALSE(replay.damaged);
    EXPECT_EQ(memoOfLine(2), QStringLiteral("一行目／二行目"));
    EXPECT_EQ(Store().SDat(8, 2), rowTwoBefore);

    // The memo pane taking the focus brings the paging box back.
    QTest::mouseClick(PaneInput(f->Web(2)), Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_FALSE(f->UD->isVisible());
    PaneInput(f->Web(4))->setFocus();
    EXPECT_TRUE(WaitFor([f] { return f->UD->isVisible(); }));

    // A memo still open when the window closes is kept.
    ASSERT_TRUE(openMemo(f));
    f->EditBox->selectAll();
    CommitText(f->EditBox, QStringLiteral("閉じる前"));
    f->close();
    EXPECT_EQ(memoOfLine(2), QStringLiteral("閉じる前"));
}

TEST_F(DocumentsPanes, ARefreshAfterTheIndexIsResortedKeepsLevelsLineAndOpenMemo) {
    Form16* f = open(4);
    ASSERT_NE(f, nullptr);
    // Two levels: the lines of 甲 and 乙, then those among them with 2.
    f->search().Command1_MouseUp(true); // OR
    f->setSearchText(QStringLiteral("甲 乙"));
    f->Kensaku(0);
    ASSERT_EQ(f->search().Srn(), 5);
    f->Command14_Click();
    f->setSearchText(QStringLiteral("2 3"));
    f->Kensaku(0);
    ASSERT_EQ(f->search().Srn(), 3);
    f->Command14_Click();
    ASSERT_EQ(f->search().RefineDepth(), 2);
    // The query in the box: 甲.
    f->setSearchText(QStringLiteral("甲"));
    f->Kensaku(0);
    ASSERT_EQ(f->search().Srn(), 2); // 甲2, 甲3
    f->SrnNext();
    ASSERT_EQ(f->Lpos, 3);
    ASSERT_EQ(f->Mpos, kA);
    f->panes()->waitWritten();
    ASSERT_TRUE(openMemo(f));
    CommitText(f->EditBox, QStringLiteral("並べ替え中"));

    // The index goes back to system order while the memo is open.
    f->OldLsys = ViewSide::Documents().keptNumbers(f->Mpos, f->Lpos).OldLsys;
    m_notices.notFound.clear();
    Store().SKn = 0;
    ConvSir();
    f->panes()->waitWritten();

    EXPECT_FALSE(f->EditBox->isVisible());
    EXPECT_EQ(memoOfLine(3), QStringLiteral("並べ替え中"));
    EXPECT_EQ(f->search().RefineDepth(), 2);
    // 甲 is the first document now; the line is kept.
    EXPECT_EQ(f->Mpos, 1);
    EXPECT_EQ(f->Lpos, 3);
    ASSERT_EQ(f->search().Srn(), 2);
    EXPECT_EQ(f->getSr(1, 0), 1);
    EXPECT_EQ(f->getSr(1, 1), 2);
    EXPECT_LE(m_notices.notFound.size(), 1);
    EXPECT_TRUE(m_notices.notFound.isEmpty());

    // A box query that no longer finds anything inside the levels: one
    // notice, for this viewer.
    f->setSearchText(QStringLiteral("丙"));
    Store().AutoDiv = QStringLiteral("0");
    Store().SKn = 1;
    ConvSir();
    EXPECT_EQ(m_notices.notFound, (QList<AppWindow*>{f}));
    EXPECT_EQ(f->search().RefineDepth(), 2);
    EXPECT_EQ(f->Mpos, kA);
    EXPECT_EQ(f->Lpos, 3);
}

TEST_F(DocumentsPanes, TheNumberBoxesFindLinesInEveryListedDocument) {
    Form16* f = open(4);
    ASSERT_NE(f, nullptr);
    f->Limit->click();
    ASSERT_TRUE(f->search().Limit());
    f->setSearchText(QStringLiteral("消える"));
    // ｼｽﾃﾑNo. 50006: 丙1, in the last document by date.
    f->Page[1]->setFocus();
    f->Page[1]->setText(QStringLiteral("50006"));
    QTest::keyClick(f->Page[1], Qt::Key_Return);
    f->panes()->waitWritten();
    EXPECT_EQ(f->Mpos, kC);
    EXPECT_EQ(f->Lpos, 6);
    EXPECT_EQ(f->searchText(), QString());
    EXPECT_EQ(f->search().Srk(), 11);
    EXPECT_EQ(f->Page[1]->text(), QStringLiteral("50006"));
    // 史料番号 4007: 丁1.
    f->Page[10]->setFocus();
    f->Page[10]->setText(QStringLiteral("4007"));
    QTest::keyClick(f->Page[10], Qt::Key_Return);
    f->panes()->waitWritten();
    EXPECT_EQ(f->Mpos, kD);
    EXPECT_EQ(f->Lpos, 7);
    EXPECT_EQ(f->search().Srn(), 1);
    SaveScreenshot(f, QStringLiteral("documents_viewer_number_search"));
}

TEST_F(DocumentsPanes, ArrowsDisplayBoxesAndTheSelectionForTheButtons) {
    Form16* f = open(6); // the last line by date: its pane scrolls
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(scrollTop(f, 1), 0);
    // An arrow at the end steps nowhere and the pane does not scroll.
    QTest::keyClick(PaneInput(f->Web(1)), Qt::Key_Down);
    Pump(100);
    EXPECT_EQ(f->Lpos, 6);
    EXPECT_EQ(scrollTop(f, 1), 0);
    // Up steps one line back: the last line of 甲.
    QTest::keyClick(PaneInput(f->Web(1)), Qt::Key_Up);
    f->panes()->waitWritten();
    EXPECT_EQ(f->Mpos, kA);
    EXPECT_EQ(f->Lpos, 3);
    EXPECT_EQ(scrollTop(f, 1), 0);

    // A display box taking the focus clears every pane's selection.
    SelectInPane(f->Web(3), 0, 2);
    SelectInPane(f->Web(1), 0, 1);
    ASSERT_TRUE(WaitFor([f] { return !f->Web(3)->selectedText().isEmpty(); }));
    QTest::mouseClick(PaneInput(f->Web(1)), Qt::LeftButton, {}, QPoint(40, 10));
    ASSERT_EQ(f->ActivePane, 1);
    SelectInPane(f->Web(3), 0, 2);
    ASSERT_TRUE(WaitFor([f] { return !f->Web(3)->selectedText().isEmpty(); }));
    f->Text3->setFocus();
    // Each pane tells its selection when its page has changed it: every
    // one must have told that it holds none.
    const auto noSelection = [f] {
        for (int i = 1; i <= 3; ++i)
            if (!f->Web(i)->selectedText().isEmpty())
                return false;
        return true;
    };
    EXPECT_TRUE(WaitFor(noSelection));
    EXPECT_EQ(f->ActivePane, 0);

    // The selection read for 辞書 leaves the clipboard as it was.
    QApplication::clipboard()->setText(QStringLiteral("前の内容"));
    SelectInPane(f->Web(3), 0, 4); // 甲読3 and its blank, kept
    ASSERT_TRUE(WaitFor([f] { return !f->Web(3)->selectedText().isEmpty(); }));
    EXPECT_EQ(f->GetSelection(), QStringLiteral("甲読3　"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("前の内容"));
    EXPECT_TRUE(WaitFor([f] { return f->Web(3)->selectedText().isEmpty(); }));
}

// A double click selects the kanji word with the katakana, Latin letters
// and digits joined to it (each narrowed first), not the hiragana around.
TEST_F(DocumentsPanes, ADoubleClickSelectsTheWordWithItsKatakanaAndLatinLetters) {
    Store().SDat.set(10, Store().SDatOrder(1), QStringLiteral("のアミダ仏の"));
    Store().SDat.set(10, Store().SDatOrder(2), QStringLiteral("かのABC法華の"));
    struct Case {
        int lpos;
        int at; // the character double-clicked
        QString word;
    } cases[] = {
        {1, 4, QStringLiteral("アミダ仏")},
        {2, 5, QStringLiteral("ABC法華")},
    };
    for (const Case& c : cases) {
        Form16* f = open(c.lpos);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->Lpos, c.lpos);
        EXPECT_EQ(DoubleClickedWord(f->Web(1), c.at, c.word), c.word);
        SaveScreenshot(f, QStringLiteral("documents_viewer_word_selection_%1").arg(c.lpos));
    }
}

// OpenSiryo re-using a viewer whose memo is being edited stores the memo
// first, into its own line.
TEST_F(DocumentsPanes, ReUsingAViewerStoresItsOpenMemoFirst) {
    Form16* f = open(2);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(openMemo(f));
    CommitText(f->EditBox, QStringLiteral("開いたままのメモ"));
    OpenSiryo(QString(), 0, 2, 0, 0, family::SiryoRoot);
    EXPECT_EQ(NewestWindow<Form16>(), f);
    EXPECT_FALSE(f->EditBox->isVisible());
    EXPECT_EQ(memoOfLine(2), QStringLiteral("開いたままのメモ"));
    EXPECT_EQ(Store().SDatMemoDirty, 1);
}

// The list-window frame on a small main-window-like window built here, over
// the small hand-made corpus: the search box, Enter, the keys of the grid and
// of the box, the counter, the history and the refine controls.

#include "main/widgets/ListWindowFrame.h"

#include "platform/Units.h"
#include "platform/widgets/QtColors.h"
#include "store/Store.h"
#include "support/FakeNotices.h"
#include "support/SmallCorpus.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/ListGridExtras.h"
#include "text/Refresh.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// The frame's places in a main window of 14220 x 6840 twips.
ListFrameDesign Design() {
    ListFrameDesign d;
    d.Grid = {120, 1260, 13980, 5400};
    d.Combo1 = {2460, 150, 3300, 360};
    d.Command12 = {5760, 150, 300, 360};
    d.Command1 = {6180, 120, 900, 420};
    d.Label3 = {7200, 120, 1300, 420};
    d.Command14 = {8640, 120, 800, 420};
    d.Command15 = {9480, 120, 800, 420};
    d.RefineLevel = {10400, 150, 1100, 360};
    d.Label5 = {11640, 150, 1200, 360};
    d.SelT = {QStringLiteral("御　書　名"), QStringLiteral("対　告　者")};
    d.selColumns = {3, 7};
    d.parkColumn = 3;
    return d;
}

// A table of contents with the frame: a title, a list caption and the grid
// filled from the list.
class FrameTestWindow : public ListWindowFrame<ListWindow> {
public:
    FrameTestWindow()
        : ListWindowFrame(nullptr, MainWindowSearchProfile(), Design(), WindowKind::Form9) {
        Parent = tag::Mokuji;
        ParentForm = family::GosyoRoot;
        setWindowTitle(QStringLiteral("目次"));
        QFont font(QStringLiteral("ＭＳ ゴシック"));
        font.setPointSizeF(9);
        setFont(font);
        resize(TwipsToPx(QSize(14220, 6840)));
        Label2 = new QLabel(QStringLiteral("御　書　目　次"), this);
        Label2->setObjectName(QStringLiteral("Label2"));
        Label2->setGeometry(TwipsToPx(QRect(120, 120, 2200, 420)));
        Label1 = new QLineEdit(QStringLiteral("並替:ｼｽﾃﾑNo.順"), this);
        Label1->setObjectName(QStringLiteral("Label1"));
        Label1->setReadOnly(true);
        Label1->setGeometry(TwipsToPx(QRect(120, 720, 2600, 360)));
        Grid->setColumnCount(8);
        Grid->setHorizontalHeaderLabels(
            QStringLiteral("ｼｽﾃﾑNo|御書番号|御書頁|御　書　名|語訳|C|系　年|対　告　者")
                .split(QLatin1Char('|')));
        Grid->horizontalHeader()->setStyleSheet(
            QStringLiteral("QHeaderView::section { background-color: #cccccc; }"));

        auto* layout = proportionalLayout();
        layout->add(Label2);
        layout->add(Label1);
        for (QWidget* c : frameControls())
            layout->add(c);
        Hyouji();
        SetSel();
        LayoutLoadWork work;
        work.mainControl = Grid;
        work.dpiRatio = 1;
        layout->load(work);
        Hyouji2();
    }

    // The list, one row per entry of MokList, in the designed columns.
    void Hyouji() override {
        const CorpusStore& s = Store();
        const ListGridDesign* design = ListGridDesignOf(WindowKind::Form9);
        for (int c = 0; c < 8; ++c)
            Grid->setColumnWidth(c, TwipsToPx(design->widths[c]));
        Grid->setRowCount(s.MokListCount);
        for (int i = 1; i <= s.MokListCount; ++i) {
            const int r = s.MokList(i);
            const QString cells[] = {s.Mok(3, r),
                                     s.Mok(4, r),
                                     QString(),
                                     QStringLiteral(" ") + s.Mok(10, r),
                                     s.Mok(11, r).left(1),
                                     s.Mok(9, r),
                                     s.Mok(12, r),
                                     s.Mok(13, r).section(QLatin1Char('/'), 0, 0)};
            for (int c = 0; c < 8; ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                item->setTextAlignment(GridAlignment(design->alignments[c]));
                Grid->setItem(i - 1, c, item);
            }
        }
        Label5->setText(QStringLiteral("%1/%2").arg(s.MokListCount).arg(s.MokListTotal));
        Hyouji2();
    }

    void OpenText() override { ++opened; }

    QLabel* Label2;
    QLineEdit* Label1;
    int opened = 0;
};

class ListWindowFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillSmallCorpus();
        AddRecordSearchTexts();
        StartViews();
        Store().Helper = QStringLiteral("0");
        w = std::make_unique<FrameTestWindow>();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void TearDown() override {
        w.reset();
        ResetStore();
    }

    // Types into the search box, as the input method hands Japanese text
    // over, and presses Enter there.
    void typeAndEnter(const QString& text) {
        w->Combo1->setFocus();
        w->Combo1->selectAll();
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QApplication::sendEvent(w->Combo1, &typed);
        QTest::keyClick(w->Combo1, Qt::Key_Return);
    }
    int currentRow() const { return Store().MokList(w->Mpos); }
    QColor rowColor(int qtRow) const { return w->Grid->item(qtRow, 0)->background().color(); }

    FakeNotices notices;
    std::unique_ptr<FrameTestWindow> w;
};

TEST_F(ListWindowFrameTest, EnterSearchesAndEveryArrowStepsOnce) {
    EXPECT_EQ(w->Label3->text(), QStringLiteral("0/0"));
    EXPECT_EQ(w->Mpos, 1);

    typeAndEnter(QStringLiteral("抄"));
    EXPECT_EQ(w->Combo1->text(), QStringLiteral("抄"));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("1/6"));
    EXPECT_EQ(currentRow(), 2); // 開目抄
    EXPECT_TRUE(w->Grid->hasFocus());
    EXPECT_EQ(w->Grid->currentRow(), w->Mpos - 1);
    EXPECT_EQ(w->Grid->currentColumn(), 3);
    EXPECT_EQ(rowColor(w->Mpos - 1), OleColor(list_frame_color::CurrentRow));
    EXPECT_EQ(w->Combo->count(), 1);
    EXPECT_TRUE(w->Command14->isVisible());
    EXPECT_TRUE(w->RefineLevel->isVisible());
    EXPECT_TRUE(w->Label5->isVisible());
    EXPECT_EQ(w->Label3->palette().color(QPalette::Button), OleColor(list_frame_color::Searched));
    SaveScreenshot(w.get(), QStringLiteral("list_frame_hits"));

    // One Right arrow in the grid: exactly one hit on, and the grid's own
    // column does not move.
    const int before = w->Mpos - 1;
    QTest::keyClick(w->Grid, Qt::Key_Right);
    EXPECT_EQ(w->search().SrnPos(), 2);
    EXPECT_EQ(w->Label3->text(), QStringLiteral("2/6"));
    EXPECT_EQ(currentRow(), 3);
    EXPECT_EQ(w->Grid->currentColumn(), 3);
    EXPECT_EQ(rowColor(before), OleColor(list_frame_color::LeftRow));
    EXPECT_EQ(rowColor(w->Mpos - 1), OleColor(list_frame_color::CurrentRow));
    QTest::keyClick(w->Grid, Qt::Key_Right);
    EXPECT_EQ(w->search().SrnPos(), 3);
    QTest::keyClick(w->Grid, Qt::Key_Left);
    QTest::keyClick(w->Grid, Qt::Key_Left);
    QTest::keyClick(w->Grid, Qt::Key_Left); // stays at hit 1
    EXPECT_EQ(w->search().SrnPos(), 1);
    EXPECT_EQ(currentRow(), 2);

    // Up and Down are the grid's: the current row and Mpos move together.
    QTest::keyClick(w->Grid, Qt::Key_Down);
    EXPECT_EQ(w->Mpos, 3);
    EXPECT_EQ(w->Grid->currentRow(), 2);
    EXPECT_EQ(w->search().SrnPos(), 1);

    // Enter in the grid opens the current row, once.
    QTest::keyClick(w->Grid, Qt::Key_Return);
    EXPECT_EQ(w->opened, 1);
}

TEST_F(ListWindowFrameTest, KeysInTheSearchBoxStayThere) {
    typeAndEnter(QStringLiteral("観心"));
    ASSERT_EQ(w->Label3->text(), QStringLiteral("1/2"));

    // Right in the box moves the caret only.
    w->Combo1->setFocus();
    w->Combo1->setCursorPosition(0);
    QTest::keyClick(w->Combo1, Qt::Key_Right);
    EXPECT_EQ(w->Combo1->cursorPosition(), 1);
    EXPECT_EQ(w->search().SrnPos(), 1);
    EXPECT_EQ(w->Label3->text(), QStringLiteral("1/2"));
    // So does Ctrl+F there (the window's key map is off in the box).
    QTest::keyClick(w->Combo1, Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(w->Combo1->hasSelectedText());

    // Ctrl+F from the grid: the box with all of its text selected.
    w->Grid->setFocus();
    QTest::keyClick(w->Grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(w->Combo1->hasFocus());
    EXPECT_EQ(w->Combo1->selectedText(), QStringLiteral("観心"));
    // And from a control that is not the grid.
    w->Grid->setFocus();
    w->Command1->setFocusPolicy(Qt::StrongFocus);
    w->Command1->setFocus();
    QTest::keyClick(w->Command1, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(w->Combo1->hasFocus());

    // Ctrl+A selects all; Ctrl+V over the whole text replaces it and leaves
    // the caret at the end.
    w->Combo1->setCursorPosition(1);
    QTest::keyClick(w->Combo1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w->Combo1->selectedText(), QStringLiteral("観心"));
    QApplication::clipboard()->setText(QStringLiteral("富木"));
    QTest::keyClick(w->Combo1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->Combo1->text(), QStringLiteral("富木"));
    EXPECT_EQ(w->Combo1->cursorPosition(), 2);
    // Pasting into a part of the text pastes at the caret.
    w->Combo1->setCursorPosition(1);
    QTest::keyClick(w->Combo1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->Combo1->text(), QStringLiteral("富富木木"));
    EXPECT_EQ(w->search().SrnPos(), 1); // none of this searched
}

TEST_F(ListWindowFrameTest, SearchBoxLooksAndFirstClick) {
    w->Combo1->setText(QStringLiteral("観心本尊"));
    w->Grid->setFocus();
    EXPECT_EQ(w->Combo1->palette().color(QPalette::Text), OleColor(list_frame_color::Box));
    // The first click into the box selects its text; a later one places the
    // caret.
    QTest::mouseClick(w->Combo1, Qt::LeftButton, {}, QPoint(5, w->Combo1->height() / 2));
    EXPECT_TRUE(w->Combo1->hasFocus());
    EXPECT_EQ(w->Combo1->palette().color(QPalette::Text), OleColor(list_frame_color::BoxFocused));
    EXPECT_EQ(w->Combo1->selectedText(), QStringLiteral("観心本尊"));
    QTest::mouseClick(w->Combo1, Qt::LeftButton, {}, QPoint(5, w->Combo1->height() / 2));
    EXPECT_FALSE(w->Combo1->hasSelectedText());
    w->Grid->setFocus();
    EXPECT_EQ(w->Combo1->palette().color(QPalette::Text), OleColor(list_frame_color::Box));
}

TEST_F(ListWindowFrameTest, HistoryCounterClearAndSearchField) {
    typeAndEnter(QStringLiteral("観心"));
    typeAndEnter(QStringLiteral("撰時"));
    typeAndEnter(QStringLiteral("観心"));
    ASSERT_EQ(w->Combo->count(), 2);
    EXPECT_EQ(w->Combo->itemText(0), QStringLiteral("撰時"));

    // A history entry goes into the box and is not searched.
    w->Combo_Click(0);
    EXPECT_EQ(w->Combo1->text(), QStringLiteral("撰時"));
    EXPECT_TRUE(w->Combo1->hasFocus());
    EXPECT_EQ(w->Combo1->cursorPosition(), 2);
    EXPECT_EQ(w->Label3->text(), QStringLiteral("1/2"));

    // "検索" searches it.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->Label3->text(), QStringLiteral("1/1"));
    EXPECT_EQ(currentRow(), 7);

    // Another search field searches again at once.
    w->Combo1->setText(QStringLiteral("富木"));
    QTest::mouseClick(w->SelT[1], Qt::LeftButton);
    EXPECT_TRUE(w->Sel[1]->isChecked());
    EXPECT_EQ(w->search().SelIdx, 1);
    EXPECT_EQ(w->Label3->text(), QStringLiteral("1/2"));
    EXPECT_EQ(currentRow(), 5);

    // The counter clears.
    QTest::mouseClick(w->Label3, Qt::LeftButton);
    EXPECT_EQ(w->Combo1->text(), QString());
    EXPECT_EQ(w->Label3->text(), QStringLiteral("0/0"));
    EXPECT_FALSE(w->Label3->isEnabled());
    EXPECT_FALSE(w->Command14->isVisible());
    EXPECT_EQ(w->Label3->palette().color(QPalette::Button), OleColor(list_frame_color::ButtonFace));

    // A search without hits: the notice once, the row stays.
    w->Sel[0]->setChecked(true);
    const int mpos = w->Mpos;
    typeAndEnter(QStringLiteral("存在しない語"));
    EXPECT_EQ(notices.notFound.size(), 1);
    EXPECT_EQ(notices.notFound.first(), static_cast<AppWindow*>(w.get()));
    EXPECT_EQ(w->Mpos, mpos);
    EXPECT_EQ(w->Label3->text(), QStringLiteral("0/0"));
    EXPECT_TRUE(w->Label3->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    SaveScreenshot(w.get(), QStringLiteral("list_frame_addressee"));
}

TEST_F(ListWindowFrameTest, RefineAndTakeBack) {
    typeAndEnter(QStringLiteral("観心"));
    ASSERT_TRUE(w->Command14->isEnabled());
    QTest::mouseClick(w->Command14, Qt::LeftButton);
    EXPECT_EQ(w->Grid->rowCount(), 2);
    EXPECT_EQ(w->Label5->text(), QStringLiteral("2/7"));
    EXPECT_EQ(w->Combo1->text(), QString());
    EXPECT_EQ(w->Label3->text(), QStringLiteral("0/0"));
    EXPECT_FALSE(w->Command14->isEnabled());
    EXPECT_TRUE(w->Command15->isVisible() && w->Command15->isEnabled());
    EXPECT_EQ(w->RefineLevel->text(), QStringLiteral("■－－－－"));
    EXPECT_EQ(currentRow(), 5);
    EXPECT_EQ(w->Grid->currentRow(), 0);
    SaveScreenshot(w.get(), QStringLiteral("list_frame_refined"));

    // Another edition: the refresh replays the level over its list, where
    // 観心本尊抄送状 has no entry of its own.
    Store().Gk = 22;
    Store().GkChanged = 1;
    ConvGos();
    EXPECT_EQ(w->Grid->rowCount(), 1);
    EXPECT_EQ(w->search().RefineDepth(), 1);
    Store().Gk = 0;
    Store().GkChanged = 1;
    ConvGos();
    EXPECT_EQ(w->Grid->rowCount(), 2);

    QTest::mouseClick(w->Command15, Qt::LeftButton);
    EXPECT_EQ(w->Grid->rowCount(), 7);
    EXPECT_EQ(currentRow(), 5); // the same writing, at its place in the full list
    EXPECT_FALSE(w->Command14->isVisible());
    EXPECT_FALSE(w->Command15->isVisible());
    EXPECT_FALSE(w->RefineLevel->isVisible());
    EXPECT_TRUE(notices.notFound.isEmpty());
}

TEST_F(ListWindowFrameTest, ADoubleClickOnARowOpensIt) {
    const QPoint row3 = w->Grid->visualRect(w->Grid->model()->index(2, 3)).center();
    QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, row3);
    EXPECT_EQ(w->opened, 0);
    QTest::mouseDClick(w->Grid->viewport(), Qt::LeftButton, {}, row3);
    EXPECT_EQ(w->opened, 1);
    EXPECT_EQ(w->Mpos, 3);
    // On the header row nothing opens.
    QTest::mouseClick(w->Grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QTest::mouseDClick(w->Grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(w->opened, 1);
}

} // namespace

// The outline window of a sutra viewer on a sutra of 70 lines with small
// outline tables: the 総科 and 科文 buttons, the switch, the keys that move
// the viewer or only hide the outline, the outline's life with its viewer,
// its placement and its pictures (build/screenshots/outline_souka.png and
// outline_kamon.png, each beside its viewer).

#include "sutra/widgets/Form8.h"

#include "platform/Settings.h"
#include "store/Store.h"
#include "support/FakeWindows.h"
#include "support/TestSupport.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "sutra/OutlineFixture.h"
#include "sutra/SutraFixture.h"
#include "sutra/widgets/Form7.h"
#include "text/ListGridExtras.h"
#include "text/Openers.h"
#include "text/WindowPlacement.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

const QColor kYellow(255, 255, 0);

// Counts the key presses that reach a widget.
class KeyCounter : public QObject {
public:
    int keys = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            ++keys;
        return false;
    }
};

class SutraOutlineWindow : public SampleWindowsTest {
protected:
    void SetUp() override {
        SampleWindowsTest::SetUp();
        // Lines 1-19 序品, 20-44 方便品, 45-70 譬喩品.
        FillSutra({{QStringLiteral("序品"), Lines(19)},
                   {QStringLiteral("方便品"), Lines(25)},
                   {QStringLiteral("譬喩品"), Lines(26)}});
        Store().Hok.set(31, 20, QStringLiteral("巻第一"));
        FillOutline();
    }

    Form7* open(int row) {
        OpenHoke(QString(), row, family::GosyoRoot);
        return NewestViewer<Form7>();
    }
    // The outline a viewer made.
    static Form8* outlineOf(const AppWindow* viewer) {
        for (AppWindow* w : WindowRegistry::instance().windows()) {
            auto* o = dynamic_cast<Form8*>(w);
            if (o && o->ParentWnd == viewer)
                return o;
        }
        return nullptr;
    }
    static bool yellow(Form8* o, int g, int row, int column = 2) {
        return o->Grid[static_cast<size_t>(g)]->item(row - 1, column)->background().color() ==
               kYellow;
    }
    static QString title(Form8* o, int g) {
        return o->Grid[static_cast<size_t>(g)]->horizontalHeaderItem(0)->text();
    }
    static void key(Form8* o, Qt::Key k) {
        QTest::keyClick(o->Grid[static_cast<size_t>(o->SKflag)], k);
    }
    // The viewer and its outline side by side in one picture.
    static void besideViewer(Form7* f, Form8* o, const QString& name) {
        SaveScreenshot(o, name + QStringLiteral("_alone"));
        const QPixmap left = f->grab();
        const QPixmap right = o->grab();
        QPixmap both(left.width() + right.width() + 8, std::max(left.height(), right.height()));
        both.fill(Qt::darkGray);
        QPainter p(&both);
        p.drawPixmap(0, 0, left);
        p.drawPixmap(left.width() + 8, 0, right);
        p.end();
        SavePicture(both, name);
    }
};

} // namespace

TEST_F(SutraOutlineWindow, SoukaAndKamonShowTheEntryOfTheViewersLineAndTheSwitchKeepsThemTogether) {
    Form7* f = open(21);
    ASSERT_NE(f, nullptr);
    Form8* o = outlineOf(f);
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->isVisible());
    EXPECT_EQ(o->Grid[0]->rowCount(), 10);
    EXPECT_EQ(o->Grid[1]->rowCount(), 65);
    const QStringList headers{QString(), QString(), QStringLiteral("法華No."), QString(),
                              QStringLiteral("蔵経頁行"), QString(), QStringLiteral("開結頁行"),
                              QString(), QStringLiteral("対訳頁行")};
    for (int c = 1; c < 9; ++c)
        EXPECT_EQ(o->Grid[0]->horizontalHeaderItem(c)->text(), headers[c]) << c;
    EXPECT_EQ(o->Grid[0]->item(3, 0)->text(), QStringLiteral(" 総科4"));
    EXPECT_EQ(o->Grid[0]->item(3, 6)->text(), QStringLiteral("12.50"));
    EXPECT_EQ(o->Grid[0]->item(3, 4)->text(), QStringLiteral("9.1a"));

    // 総科 at line 21: the entry of 20 (rows 4-7), and in 科文 the start of
    // the run of 40.
    f->Command5->click();
    ASSERT_TRUE(WaitFor([o] { return o->isVisible(); }));
    EXPECT_EQ(o->windowTitle(), QStringLiteral("法華経総科"));
    EXPECT_EQ(o->Label1->text(), QStringLiteral("法　華　経　総　科"));
    EXPECT_EQ(o->SKflag, 0);
    EXPECT_EQ(o->HKno, 21);
    EXPECT_EQ(o->currentRow(0), 4);
    EXPECT_EQ(o->currentRow(1), 8);
    EXPECT_EQ(title(o, 0), QStringLiteral("妙法蓮華経 巻第一  品20"));
    for (int r = 4; r <= 7; ++r)
        EXPECT_TRUE(yellow(o, 0, r) && yellow(o, 0, r, 0) && yellow(o, 0, r, 8)) << r;
    EXPECT_FALSE(yellow(o, 0, 3));
    EXPECT_FALSE(yellow(o, 0, 8));
    EXPECT_FALSE(yellow(o, 0, 5, 1)); // a divider keeps its colour
    EXPECT_TRUE(o->Grid[0]->horizontalHeaderItem(0)->font().bold());
    o->move(f->frameGeometry().topRight() + QPoint(10, 0));
    besideViewer(f, o, QStringLiteral("outline_souka"));

    // 切替: the 科文 row (20) lies inside the 総科 entry (20 to 35): nothing
    // moves. Of the run of 40 only 15 rows are yellow, each of them.
    o->Command1->click();
    EXPECT_EQ(o->SKflag, 1);
    EXPECT_EQ(o->windowTitle(), QStringLiteral("法華経科文"));
    EXPECT_EQ(o->Label1->text(), QStringLiteral("法　華　経　科　文"));
    EXPECT_EQ(o->Label1->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(o->currentRow(1), 8);
    EXPECT_EQ(o->currentRow(0), 4);
    EXPECT_TRUE(yellow(o, 1, 22));
    EXPECT_FALSE(yellow(o, 1, 23));
    EXPECT_EQ(o->Grid[1]->rowSpan(7, 2), 15);
    EXPECT_EQ(o->Grid[1]->rowSpan(22, 2), 25);
    EXPECT_EQ(o->Grid[1]->item(0, 0)->background().color(), QColor(0xF3, 0xF3, 0xDA));
    besideViewer(f, o, QStringLiteral("outline_kamon"));

    // Down: the last row of each next run; 22 and 30 are still inside the
    // 総科 entry, 35 is not: switching back re-selects 総科.
    key(o, Qt::Key_Down);
    EXPECT_EQ(o->currentRow(1), 48);
    EXPECT_FALSE(yellow(o, 1, 8));
    key(o, Qt::Key_Down);
    EXPECT_EQ(o->currentRow(1), 52);
    EXPECT_EQ(title(o, 1), QStringLiteral("妙法蓮華経   品30"));
    key(o, Qt::Key_Space);
    EXPECT_EQ(o->SKflag, 0);
    EXPECT_EQ(o->currentRow(0), 4);
    key(o, Qt::Key_Space);
    EXPECT_EQ(o->SKflag, 1);
    key(o, Qt::Key_Down);
    EXPECT_EQ(o->currentRow(1), 53);
    key(o, Qt::Key_Up);
    EXPECT_EQ(o->currentRow(1), 49);
    key(o, Qt::Key_Down);
    EXPECT_EQ(o->currentRow(1), 53);
    key(o, Qt::Key_Space);
    EXPECT_EQ(o->SKflag, 0);
    EXPECT_EQ(o->currentRow(0), 8);
    EXPECT_TRUE(yellow(o, 0, 8));
    EXPECT_FALSE(yellow(o, 0, 4));
    // A click on the header row selects nothing.
    const QHeaderView* header = o->Grid[0]->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(40, header->height() / 2));
    EXPECT_EQ(o->currentRow(0), 8);
    // The viewer has not moved.
    EXPECT_EQ(f->Lpos, 21);
}

TEST_F(SutraOutlineWindow, EnterMovesTheViewerAndHidesTheOutlineEscOnlyHides) {
    Form7* f = open(1);
    ASSERT_NE(f, nullptr);
    Form8* o = outlineOf(f);
    ASSERT_NE(o, nullptr);
    // Line 1 lies before every entry: nothing is selected or yellow.
    f->Command6->click();
    ASSERT_TRUE(WaitFor([o] { return o->isVisible(); }));
    EXPECT_EQ(o->SKflag, 1);
    EXPECT_EQ(o->currentRow(1), 1);
    EXPECT_FALSE(yellow(o, 1, 1));

    // Esc only hides.
    key(o, Qt::Key_Escape);
    EXPECT_FALSE(o->isVisible());
    EXPECT_TRUE(WindowRegistry::instance().contains(o));
    EXPECT_EQ(f->Lpos, 1);

    // 総科 brings a minimised outline back in the normal state.
    f->Command5->click();
    ASSERT_TRUE(o->isVisible());
    o->setWindowState(Qt::WindowMinimized);
    f->Command5->click();
    EXPECT_TRUE(o->isVisible());
    EXPECT_TRUE(o->isNormalState());

    // Enter on the 総科 entry of 35: the viewer goes to line 35 and its
    // chapter; the key goes no further than the grid.
    o->SelRow(0, 8);
    KeyCounter beyond;
    o->installEventFilter(&beyond);
    key(o, Qt::Key_Return);
    o->removeEventFilter(&beyond);
    EXPECT_EQ(beyond.keys, 0);
    EXPECT_FALSE(o->isVisible());
    EXPECT_EQ(f->Lpos, 35);
    EXPECT_EQ(f->Mpos, QStringLiteral("方便品"));
    ASSERT_TRUE(WaitFor([f] { return f->Page[1]->text() == QStringLiteral("35"); }));

    // A double click on a 科文 row does the same.
    f->Command6->click();
    ASSERT_TRUE(o->isVisible());
    o->SelRow(1, 60);
    QTableWidget* grid = o->Grid[1];
    DoubleClick(grid->viewport(), grid->visualRect(grid->model()->index(59, 2)).center());
    EXPECT_FALSE(o->isVisible());
    EXPECT_EQ(f->Lpos, 60);
    EXPECT_EQ(f->Mpos, QStringLiteral("譬喩品"));
}

// Wider, the grid shown takes its fonts, widths and heights at the width
// ratio; the grid behind follows when it is shown.
TEST_F(SutraOutlineWindow, AWiderOutlineScalesTheGridShown) {
    Form7* f = open(21);
    ASSERT_NE(f, nullptr);
    Form8* o = outlineOf(f);
    ASSERT_NE(o, nullptr);
    f->Command6->click();
    ASSERT_TRUE(o->isVisible());
    const QSize load = o->size();
    o->resize(load.width() * 3 / 2, load.height() + 120);
    const double g = static_cast<double>(o->width()) / load.width();
    QTableWidget* grid = o->Grid[1];
    EXPECT_NEAR(grid->font().pointSizeF(), 9 * g, 1e-9);
    EXPECT_NEAR(grid->horizontalHeaderItem(2)->font().pointSizeF(), 9 * g, 1e-9);
    EXPECT_NEAR(grid->horizontalHeaderItem(0)->font().pointSizeF(), 12 * g, 1e-9);
    EXPECT_TRUE(grid->horizontalHeaderItem(0)->font().bold());
    EXPECT_EQ(grid->columnWidth(0), GridTwipsToPx(7800, g));
    EXPECT_EQ(grid->columnWidth(2), GridTwipsToPx(700, g));
    EXPECT_EQ(grid->horizontalHeader()->height(), GridTwipsToPx(400, g));
    EXPECT_GE(grid->rowHeight(1), GridTwipsToPx(240, g));
    // As much room below the grids as beside them.
    for (QTableWidget* each : o->Grid) {
        const double side = (o->width() - each->width()) / 2.0;
        EXPECT_NEAR(o->height() - (each->y() + each->height()), side, 1.0);
    }
    EXPECT_EQ(o->Grid[0]->columnWidth(0), GridTwipsToPx(7800, 1));
    o->Command1->click();
    EXPECT_NEAR(o->Grid[0]->font().pointSizeF(), 9 * g, 1e-9);
    EXPECT_EQ(o->Grid[0]->columnWidth(0), GridTwipsToPx(7800, g));
    SaveScreenshot(o, QStringLiteral("outline_wide"));
}

TEST_F(SutraOutlineWindow, ClosingTheViewerHidesItsOutlineForGoodAndTheQuitDestroysIt) {
    Form7* f = open(21);
    ASSERT_NE(f, nullptr);
    Form8* o = outlineOf(f);
    ASSERT_NE(o, nullptr);
    const WindowRef ref(o);
    f->Command5->click();
    ASSERT_TRUE(o->isVisible());
    EXPECT_TRUE(f->close());
    EXPECT_FALSE(o->isVisible());
    EXPECT_TRUE(ref);
    EXPECT_EQ(o->CloseFlag, 1);
    // Nothing moves a viewer that has gone.
    o->KyoumonGo();
    Store().QuitFlag = 1;
    EXPECT_TRUE(o->close());
    EXPECT_FALSE(ref);
    Pump(50);
}

TEST_F(SutraOutlineWindow, TheQuitUnloadsTheOutlineWithItsViewer) {
    Form7* f = open(21);
    ASSERT_NE(f, nullptr);
    const WindowRef ref(outlineOf(f));
    ASSERT_TRUE(ref);
    Store().QuitFlag = 1;
    EXPECT_TRUE(f->close());
    EXPECT_FALSE(ref);
    Pump(50);
}

TEST_F(SutraOutlineWindow, EachNewOutlineOpensAStepFromTheLastStoredPlace) {
    const QString section = QStringLiteral("@総科");
    SaveSetting(section, QStringLiteral("w"), QStringLiteral("9000"));
    SaveSetting(section, QStringLiteral("h"), QStringLiteral("6000"));
    SaveSetting(section, QStringLiteral("x"), QStringLiteral("1500"));
    SaveSetting(section, QStringLiteral("y"), QStringLiteral("1500"));
    // Each outline is made hidden with its viewer and shown by its 総科: its
    // place is stored once it shows, and the next new outline starts from it.
    const auto showOutline = [](Form7* f, Form8* o) {
        QTest::mouseClick(f->Command5, Qt::LeftButton);
        return WaitFor([o] { return o->isVisible(); }) && WaitForMoveEnd(o);
    };
    Form7* first = open(1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    Form8* a = outlineOf(first);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetSetting(section, QStringLiteral("x")), QStringLiteral("1500"));
    ASSERT_TRUE(showOutline(first, a));
    QPoint last = a->pos();
    for (int i = 0; i < 2; ++i) {
        Form7* f = open(5 + i); // a line no viewer shows: a new viewer
        ASSERT_NE(f, nullptr);
        Form8* o = outlineOf(f);
        ASSERT_NE(o, nullptr);
        ASSERT_NE(o, a);
        const QPointF step =
            CascadeStep(o->proportionalLayout()->Xwaku(), o->proportionalLayout()->Ywaku());
        EXPECT_GT(step.x(), 0);
        EXPECT_EQ(o->pos(), last + step.toPoint()) << i;
        EXPECT_EQ(GetSetting(section, QStringLiteral("x")).toInt(), last.x() * 15) << i;
        ASSERT_TRUE(showOutline(f, o));
        EXPECT_EQ(o->pos(), last + step.toPoint()) << i;
        EXPECT_EQ(GetSetting(section, QStringLiteral("x")).toInt(), o->x() * 15);
        EXPECT_EQ(GetSetting(section, QStringLiteral("y")).toInt(), o->y() * 15);
        last = o->pos();
        a = o;
    }
}

namespace {

// A viewer whose memo editor holds a text until it is committed: it stores
// it into the line the viewer shows at that moment.
class ViewerWithOpenMemo : public FakeSutra {
public:
    using FakeSutra::FakeSutra;
    QString pendingMemo;
    void commitPendingEdits() override {
        if (!pendingMemo.isEmpty()) {
            Store().Hok.set(36, Lpos, pendingMemo);
            Store().HokMemoDirty = 1;
            pendingMemo.clear();
        }
        record(QStringLiteral("commit"));
    }
};

} // namespace

TEST_F(SutraOutlineWindow, AMemoOpenInTheViewerIsStoredInItsLineBeforeTheViewerMoves) {
    auto* viewer = m_world->add<ViewerWithOpenMemo>();
    viewer->Lpos = 21;
    viewer->pendingMemo = QStringLiteral("書きかけのメモ");
    Form8 o;
    o.ParentWnd = viewer;
    o.SKflag = 0;
    o.HKno = 21;
    o.showWindow();
    o.InitSub();
    o.SelRow(0, 8);
    m_world->log.clear();
    key(&o, Qt::Key_Enter);
    EXPECT_EQ(Store().Hok(36, 21), QStringLiteral("書きかけのメモ"));
    EXPECT_EQ(Store().Hok(36, 35), QString());
    EXPECT_EQ(viewer->Lpos, 35);
    const QStringList calls = m_world->log.of(viewer->name());
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.first(), QStringLiteral("commit Lpos=21 Mpos="));
    EXPECT_TRUE(calls.contains(QStringLiteral("Hyouji Lpos=35 Mpos=方便品")))
        << calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(o.isVisible());
}

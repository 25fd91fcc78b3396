#include "platform/Settings.h"
#include "platform/Units.h"
#include "platform/widgets/HtmlPane.h"
#include "platform/widgets/Screen.h"
#include "store/Store.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/ListGridExtras.h"
#include "text/WindowServices.h"
#include "text/widgets/ProportionalLayout.h"
#include "text/widgets/WidgetWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

QFont DesignFont() {
    QFont f(QStringLiteral("ＭＳ ゴシック"));
    f.setPointSizeF(9);
    return f;
}

template <class W> W* Place(W* w, const QRect& twips, const QString& name) {
    w->setObjectName(name);
    w->setGeometry(TwipsToPx(twips));
    return w;
}

// Each test starts from empty settings and a fresh store.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSetting();
        ResetStore();
        ResizeLatch = 0;
        ResizeSide = 0;
    }
    void TearDown() override {
        DeleteSetting();
        ResetStore();
    }
};

// A list window: a picture, a search box, a button, a frame with a check box
// inside, and the list's grid.
class ListTestWindow : public WidgetWindow<QWidget, ListWindow> {
public:
    explicit ListTestWindow(int rows = 12)
        : WidgetWindow(nullptr, WindowKind::Form9) {
        Parent = tag::Mokuji;
        setWindowTitle(QStringLiteral("目次"));
        setFont(DesignFont());
        resize(TwipsToPx(QSize(8000, 5400)));
        Picture1 = Place(new QLabel(this), {120, 60, 1500, 450}, QStringLiteral("Picture1"));
        Picture1->setFrameShape(QFrame::Box);
        Picture1->setText(QStringLiteral("御書目次"));
        Combo1 = Place(new QComboBox(this), {1740, 90, 3000, 360}, QStringLiteral("Combo1"));
        Combo1->setEditable(true);
        Combo1->setEditText(QStringLiteral("法華経"));
        Command1 = Place(new QPushButton(QStringLiteral("検索"), this), {4860, 60, 1200, 420},
                         QStringLiteral("Command1"));
        Frame1 = Place(new QGroupBox(QStringLiteral("範囲"), this), {6180, 0, 2000, 600},
                       QStringLiteral("Frame1"));
        Check1 = Place(new QCheckBox(QStringLiteral("真蹟"), Frame1), {120, 240, 1200, 300},
                       QStringLiteral("Check1"));
        Grid =
            Place(new QTableWidget(rows, 8, this), {120, 720, 9000, 4000}, QStringLiteral("Grid"));
        Grid->setHorizontalHeaderLabels({QStringLiteral("番号"), QStringLiteral("定番"),
                                         QStringLiteral("頁"), QStringLiteral("御書名"),
                                         QStringLiteral("C"), QStringLiteral("訳"),
                                         QStringLiteral("系年"), QStringLiteral("対告")});
        Grid->verticalHeader()->hide();
        for (int r = 0; r < rows; ++r) {
            Grid->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
            Grid->setItem(r, 3, new QTableWidgetItem(QStringLiteral("立正安国論")));
            Grid->setItem(r, 6, new QTableWidgetItem(QStringLiteral("文応元年")));
        }
        for (QWidget* w :
             std::initializer_list<QWidget*>{Picture1, Combo1, Command1, Frame1, Check1, Grid})
            proportionalLayout()->add(w);
    }

    QLabel* Picture1;
    QComboBox* Combo1;
    QPushButton* Command1;
    QGroupBox* Frame1;
    QCheckBox* Check1;
    QTableWidget* Grid;
};

// A dialog: the aspect is kept, only "w" is stored, on close.
class DialogTestWindow : public WidgetWindow<QDialog, AppWindow> {
public:
    DialogTestWindow()
        : WidgetWindow(nullptr, WindowKind::Form3) {
        Parent = tag::Sentaku;
        setWindowTitle(QStringLiteral("選択"));
        setFont(DesignFont());
        resize(TwipsToPx(QSize(4500, 3000)));
        Label1 = Place(new QLabel(QStringLiteral("底本を選んでください"), this),
                       {240, 240, 4000, 360}, QStringLiteral("Label1"));
        Check1 = Place(new QCheckBox(QStringLiteral("系年順"), this), {240, 900, 2000, 300},
                       QStringLiteral("Check1"));
        Command1 = Place(new QPushButton(QStringLiteral("ＯＫ"), this), {600, 2160, 1500, 450},
                         QStringLiteral("Command1"));
        CXL = Place(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), {2400, 2160, 1500, 450},
                    QStringLiteral("CXL"));
        for (QWidget* w : std::initializer_list<QWidget*>{Label1, Check1, Command1, CXL})
            proportionalLayout()->add(w);
    }
    QLabel* Label1;
    QCheckBox* Check1;
    QPushButton* Command1;
    QPushButton* CXL;
};

// A records window: two panes and a button; its skip flag is its public
// Resize.
class ViewerTestWindow : public WidgetWindow<QWidget, RecordsWindow> {
public:
    ViewerTestWindow()
        : WidgetWindow(nullptr) {
        Parent = tag::Siryou;
        setWindowTitle(QStringLiteral("資料"));
        setFont(DesignFont());
        resize(TwipsToPx(QSize(6000, 4500)));
        Command1 = Place(new QPushButton(QStringLiteral("本文"), this), {120, 60, 1200, 420},
                         QStringLiteral("Command1"));
        for (int i = 1; i <= 2; ++i) {
            Web[i] = Place(new HtmlPane(this), {120 + (i - 1) * 2940, 600, 2820, 3780},
                           QStringLiteral("Web_%1").arg(i));
        }
        proportionalLayout()->add(Command1);
        proportionalLayout()->add(Web[1]);
        proportionalLayout()->add(Web[2]);
        proportionalLayout()->bindSkipFlag(&Resize);
    }
    QPushButton* Command1;
    std::array<HtmlPane*, 3> Web{};
};

LayoutLoadWork FitTo(QWidget* main, double dpiRatio) {
    LayoutLoadWork work;
    work.mainControl = main;
    work.dpiRatio = dpiRatio;
    return work;
}

LayoutLoadWork OwnWidth(double width) {
    LayoutLoadWork work;
    work.ownWidth = [width] { return width; };
    work.dpiRatio = 1.0;
    return work;
}

LayoutLoadWork Plain() {
    LayoutLoadWork work;
    work.dpiRatio = 1.0;
    return work;
}

QMap<QWidget*, QRect> Rects(ProportionalLayout* pl) {
    QMap<QWidget*, QRect> m;
    for (QWidget* w : pl->controls())
        m.insert(w, w->geometry());
    return m;
}

QRect Times(const QRect& r, double f) {
    return QRect(qRound(r.x() * f), qRound(r.y() * f),
                 qRound((r.x() + r.width()) * f) - qRound(r.x() * f),
                 qRound((r.y() + r.height()) * f) - qRound(r.y() * f));
}

// A resize as the window system makes it when the user drags.
// The window system resizes the window as a drag of its edge does; true once
// the window has that size.
[[nodiscard]] bool DragTo(QWidget* w, QSize client) {
    w->windowHandle()->resize(client);
    return WaitFor([&] { return w->size() == client; }, 2000);
}

QString Stored(const QString& section, const QString& key) {
    return GetSetting(section, key);
}

} // namespace

// Twice the client width doubles every registered rectangle and font; the
// grid follows its own rules.
TEST_F(LayoutTest, ListWindowDoubledInWidth) {
    Store().MokListCount = 12;
    ListTestWindow w;
    w.proportionalLayout()->load(FitTo(w.Grid, 1.0));
    // The width fits the grid with equal margins; the picture lost its border.
    EXPECT_EQ(w.width(), w.Grid->width() + 2 * w.Grid->x());
    EXPECT_EQ(w.Picture1->frameShape(), QFrame::NoFrame);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    SaveScreenshot(&w, QStringLiteral("layout-list-before"));

    const QMap<QWidget*, QRect> before = Rects(w.proportionalLayout());
    const QSize client = w.size();
    w.resize(client.width() * 2, client.height() * 2);
    ASSERT_EQ(w.size(), QSize(client.width() * 2, client.height() * 2));

    for (QWidget* c : w.proportionalLayout()->controls()) {
        const QRect was = before.value(c);
        if (c == w.Grid) {
            EXPECT_EQ(c->x(), was.x() * 2);
            EXPECT_EQ(c->y(), was.y() * 2);
            EXPECT_EQ(c->width(), was.width() * 2);
        } else {
            EXPECT_EQ(c->geometry(), Times(was, 2.0)) << c->objectName().toStdString();
            EXPECT_DOUBLE_EQ(c->font().pointSizeF(), 18) << c->objectName().toStdString();
        }
    }
    // The grid: rows of 600 twips, font 22, the designed column widths twice,
    // and a bottom margin as wide as the side margin.
    EXPECT_EQ(w.Grid->rowHeight(3), 40);
    EXPECT_EQ(w.Grid->horizontalHeader()->height(), 40);
    EXPECT_DOUBLE_EQ(w.Grid->font().pointSizeF(), 22);
    const QList<int> widths{1800, 1800, 2200, 8600, 1000, 800, 4800, 6200};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(w.Grid->columnWidth(c), TwipsToPx(widths[c])) << c;
    const int side = w.Grid->x();
    EXPECT_EQ(w.height() - (w.Grid->y() + w.Grid->height()), side);
    EXPECT_EQ(w.Grid->item(2, 3)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(w.Grid->item(2, 0)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_TRUE(w.Grid->updatesEnabled());
    SaveScreenshot(&w, QStringLiteral("layout-list-doubled"));

    // Back to the size at load: the design again, no rounding left over.
    w.resize(client);
    for (QWidget* c : w.proportionalLayout()->controls()) {
        if (c != w.Grid) {
            EXPECT_EQ(c->geometry(), before.value(c)) << c->objectName().toStdString();
        }
    }
    EXPECT_DOUBLE_EQ(w.Command1->font().pointSizeF(), 9);

    // The end of a move stores x, y, w and h of the outer frame in twips.
    w.ResizeEnd();
    const QRect frame = w.frameGeometry();
    EXPECT_EQ(Stored(tag::Mokuji, "x"), QString::number(frame.x() * 15));
    EXPECT_EQ(Stored(tag::Mokuji, "y"), QString::number(frame.y() * 15));
    EXPECT_EQ(Stored(tag::Mokuji, "w"), QString::number(frame.width() * 15));
    EXPECT_EQ(Stored(tag::Mokuji, "h"), QString::number(frame.height() * 15));
}

// The list is empty: its blank row is hidden; the height is free.
TEST_F(LayoutTest, ListWindowEmptyListAndFreeHeight) {
    Store().MokListCount = 0;
    ListTestWindow w(1);
    w.proportionalLayout()->load(FitTo(w.Grid, 1.0));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.Grid->rowHeight(0), 0);
    const QRect button = w.Command1->geometry();
    w.resize(w.width(), w.height() + 100);
    EXPECT_EQ(w.Command1->geometry(), button); // the width did not change
    EXPECT_EQ(w.height() - (w.Grid->y() + w.Grid->height()), w.Grid->x());
    SaveScreenshot(&w, QStringLiteral("layout-list-empty"));
}

// Nothing moves before the snapshot; the grid redraws again anyway;
// minimised leaves the layout alone; maximised goes back to normal.
TEST_F(LayoutTest, PrologueCases) {
    ListTestWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QMap<QWidget*, QRect> design = Rects(w.proportionalLayout());
    w.resize(w.width() * 3 / 2, w.height());
    EXPECT_EQ(Rects(w.proportionalLayout()), design);
    EXPECT_TRUE(w.Grid->updatesEnabled());

    w.proportionalLayout()->load(FitTo(w.Grid, 1.0));
    w.resize(w.width(), w.height() + 30); // the grid fills the height
    const QSize normal = w.size();
    const QMap<QWidget*, QRect> laidOut = Rects(w.proportionalLayout());

    w.showMinimized();
    AfterQueued();
    ASSERT_TRUE(WaitFor([&] { return w.windowHandle()->windowStates().testFlag(Qt::WindowMinimized); }));
    w.resize(normal.width() * 2, normal.height());
    EXPECT_EQ(Rects(w.proportionalLayout()), laidOut);

    w.showNormal();
    w.resize(normal);
    Pump(100);
    w.showMaximized();
    EXPECT_TRUE(WaitFor([&] { return !(w.windowState() & Qt::WindowMaximized); }, 3000));
    EXPECT_TRUE(WaitFor([&] { return w.size() == normal; }, 3000));
    EXPECT_EQ(Rects(w.proportionalLayout()), laidOut);
}

// A dialog: the first opening has the designed width; the program's resize
// keeps the aspect at once, a drag when it ends; the width is stored when it
// closes and read back at the next opening with the height from the aspect.
TEST_F(LayoutTest, DialogAspectAndStoredWidth) {
    QSize design;
    {
        // Its drag below must not end before it is looked at, however long
        // a busy machine stalls: this window takes a pause of twenty times
        // the usual for the end of a drag.
        SetMoveEndScale(TimeScale() * 20);
        DialogTestWindow d;
        SetMoveEndScale(TimeScale());
        d.proportionalLayout()->load(Plain());
        design = d.size();
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        const QMap<QWidget*, QRect> before = Rects(d.proportionalLayout());

        // Placed by the opener, the pointer on "ｷｬﾝｾﾙ".
        d.proportionalLayout()->moveToTwips(1500, 1200);
        EXPECT_EQ(d.pos(), QPoint(100, 80));
        d.proportionalLayout()->pointAt(d.CXL);
        EXPECT_TRUE(WaitFor([&] { return QCursor::pos() == d.CXL->mapToGlobal(d.CXL->rect().center()); }))
            << QCursor::pos().x() << "," << QCursor::pos().y();

        d.resize(design.width() * 3 / 2, design.height());
        EXPECT_EQ(d.size(), design * 3 / 2);
        EXPECT_EQ(d.CXL->geometry(), Times(before.value(d.CXL), 1.5));
        EXPECT_DOUBLE_EQ(d.Label1->font().pointSizeF(), 13.5);
        SaveScreenshot(&d, QStringLiteral("layout-dialog-wide"));

        // The user drags the bottom edge: the height drives; the window
        // keeps the size it is given until the drag ends.
        const QSize dragged(d.width(), design.height() * 2);
        ASSERT_TRUE(DragTo(&d, dragged));
        EXPECT_EQ(d.size(), dragged);
        EXPECT_EQ(ResizeSide, 1);
        EXPECT_EQ(d.CXL->geometry(), Times(before.value(d.CXL), 2.0));
        SaveScreenshotNow(&d, QStringLiteral("layout-dialog-dragging"));
        EXPECT_TRUE(WaitFor([&] { return d.size() == design * 2; }, 20 * kMoveEndDelayMs + 10000));
        EXPECT_EQ(d.CXL->geometry(), Times(before.value(d.CXL), 2.0));
        SaveScreenshot(&d, QStringLiteral("layout-dialog-snapped"));

        d.resize(design.width() * 3 / 2, design.height());
        EXPECT_TRUE(Stored(tag::Sentaku, "w").isEmpty()); // dialogs store on close
        d.accept();
        const int outer = d.frameGeometry().width();
        EXPECT_EQ(Stored(tag::Sentaku, "w"), QString::number(outer * 15));
        EXPECT_TRUE(Stored(tag::Sentaku, "x").isEmpty());
        EXPECT_TRUE(Stored(tag::Sentaku, "h").isEmpty());
    }
    DialogTestWindow again;
    again.proportionalLayout()->load(Plain());
    EXPECT_EQ(again.size(), design * 3 / 2);
    EXPECT_DOUBLE_EQ(again.CXL->font().pointSizeF(), 13.5);
}

// A viewer: its panes zoom with the width at load; its skip flag; it stores
// x, y and w; three new ones walk down and to the right.
TEST_F(LayoutTest, ViewerZoomSkipAndCascade) {
    // A framed window first, so that the frame is known before the viewers
    // are shown. Its two drags below must stay one drag however long a busy
    // machine stalls between them: this window takes a pause of twenty
    // times the usual for the end of a drag (the windows made later wait as
    // usual).
    SetMoveEndScale(TimeScale() * 20);
    ViewerTestWindow first;
    SetMoveEndScale(TimeScale());
    first.proportionalLayout()->load(OwnWidth(400.0));
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    first.Web[1]->setDocumentAndWait(QStringLiteral(
        "<html><body style='font-size:14px'>立正安国論　旅客来りて嘆いて曰く</body></html>"));
    const int xw = first.proportionalLayout()->Xwaku();
    const int yw = first.proportionalLayout()->Ywaku();
    ASSERT_GT(xw, 0);
    ASSERT_GT(yw, 0);
    EXPECT_EQ(first.width(), 400);

    // A pane keeps its font; the button scales its own.
    for (const Class1& r : first.proportionalLayout()->state().ClipColl) {
        if (r.csControl == first.Web[1] || r.csControl == first.Web[2]) {
            EXPECT_EQ(r.csFontSize, 0);
        } else {
            EXPECT_DOUBLE_EQ(r.csFontSize, 9);
        }
    }

    const QSize load = first.size();
    first.resize(load.width() * 3 / 2, load.height());
    EXPECT_EQ(first.size(), load * 3 / 2);
    EXPECT_DOUBLE_EQ(first.Web[1]->zoomFactor(), 1.5);
    EXPECT_DOUBLE_EQ(first.Web[2]->zoomFactor(), 1.5);
    SaveScreenshot(&first, QStringLiteral("layout-viewer-wide"));

    // The viewer re-arranges itself: the resize that follows does nothing.
    const QRect button = first.Command1->geometry();
    first.Resize = 1;
    first.resize(load);
    EXPECT_EQ(first.Resize, 0);
    EXPECT_EQ(first.Command1->geometry(), button);
    first.proportionalLayout()->ClipControl();
    // No size change: the flag waits for the next resize, which it skips.
    first.Resize = 1;
    first.resize(load);
    EXPECT_EQ(first.Resize, 1);
    first.resize(load.width() * 2, load.height());
    EXPECT_EQ(first.Resize, 0);
    EXPECT_EQ(first.Command1->geometry(), button);

    // The user drags the bottom edge, then sideways: the height keeps
    // driving until the drag ends, then the window snaps to the aspect.
    first.resize(load);
    first.proportionalLayout()->ClipControl();
    ASSERT_TRUE(DragTo(&first, QSize(load.width(), load.height() + 60)));
    EXPECT_EQ(ResizeLatch, 1);
    ASSERT_TRUE(DragTo(&first, QSize(load.width() + 90, load.height() + 90)));
    EXPECT_EQ(ResizeSide, 1);
    const double f = double(load.height() + 90) / load.height();
    EXPECT_NEAR(first.Web[1]->zoomFactor(), f, 0.006);
    EXPECT_TRUE(WaitFor([&] { return ResizeLatch == 0; }, 20 * kMoveEndDelayMs + 10000));
    EXPECT_EQ(first.size(), QSize(qRound(load.width() * f), load.height() + 90));

    // The placement: x, y, w; no h.
    first.move(150, 120);
    first.ResizeEnd();
    EXPECT_EQ(Stored(tag::Siryou, "x"), QStringLiteral("2250"));
    EXPECT_EQ(Stored(tag::Siryou, "y"), QStringLiteral("1800"));
    EXPECT_EQ(Stored(tag::Siryou, "w"), QString::number((first.width() + xw) * 15));
    EXPECT_TRUE(Stored(tag::Siryou, "h").isEmpty());

    // Three new viewers: each from the last stored place, 3 borders right
    // and 3/5 of a title bar down; each stores its place at once.
    QPoint at(150, 120);
    for (int i = 0; i < 3; ++i) {
        ViewerTestWindow next;
        next.proportionalLayout()->load(OwnWidth(400.0));
        at += QPoint(3 * xw, qRound(3.0 * yw / 5));
        EXPECT_EQ(next.pos(), at) << i;
        EXPECT_EQ(next.width(), first.width()) << i;
        EXPECT_EQ(Stored(tag::Siryou, "x"), QString::number(at.x() * 15)) << i;
        EXPECT_EQ(Stored(tag::Siryou, "y"), QString::number(at.y() * 15)) << i;
    }
}

// The window system frames a window only once it is shown (3 pixels of
// borders, 26 of title bar and borders): a main window restored at each
// start before any frame is known keeps one outer size over many starts.
TEST_F(LayoutTest, AFrameKnownOnlyAfterShowKeepsTheStoredSizeOverStarts) {
    const QSize kFrame(3, 26);
    SetWindowFrameSource([kFrame](const QWidget* w) { return w->isVisible() ? kFrame : QSize(0, 0); });
    QStringList sizes;
    for (int start = 0; start < 5; ++start) {
        ProportionalLayout::forgetKnownFrame();
        ListTestWindow w;
        w.proportionalLayout()->load(FitTo(w.Grid, 1.0));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        if (start == 0) {
            // The user gives it a place and a size once.
            w.move(100, 80);
            w.resize(700, 450);
        }
        w.ResizeEnd();
        sizes << Stored(tag::Mokuji, "w") + QLatin1Char('x') + Stored(tag::Mokuji, "h");
        EXPECT_EQ(w.size(), QSize(700, 450)) << start;
    }
    SetWindowFrameSource({});
    ProportionalLayout::forgetKnownFrame();
    EXPECT_EQ(sizes, QStringList(5, QStringLiteral("10545x7140")));
}

// Where no window has a frame, a new viewer still cascades down and right.
TEST_F(LayoutTest, WithoutAFrameACascadeStepsDownRight) {
    SetWindowFrameSource([](const QWidget*) { return QSize(0, 0); });
    ProportionalLayout::forgetKnownFrame();
    ViewerTestWindow first;
    first.proportionalLayout()->load(OwnWidth(400.0));
    first.move(150, 120);
    first.ResizeEnd();
    ViewerTestWindow next;
    next.proportionalLayout()->load(OwnWidth(400.0));
    SetWindowFrameSource({});
    EXPECT_GT(next.x(), 150);
    EXPECT_GT(next.y(), 120);
}

// A sutra viewer under a tag that starts with a digit stores nothing.
TEST_F(LayoutTest, DigitTagStoresNothing) {
    class Sutra : public WidgetWindow<QWidget, SutraViewerWindow> {
    public:
        Sutra()
            : WidgetWindow(nullptr) {
            resize(300, 200);
        }
    } w;
    w.Parent = QStringLiteral("1@経文");
    w.proportionalLayout()->load(OwnWidth(300.0));
    w.ResizeEnd();
    EXPECT_TRUE(Stored(QStringLiteral("1@経文"), "w").isEmpty());
    EXPECT_TRUE(Stored(tag::Kyoubun, "w").isEmpty());
    w.Parent = tag::Kyoubun;
    w.ResizeEnd();
    EXPECT_FALSE(Stored(tag::Kyoubun, "w").isEmpty());
}

// At a DPI factor of 2/3 the designs grow by half, and a stored width of
// 9000 twips opens the window 13500 twips wide.
TEST_F(LayoutTest, DpiFactorAtLoad) {
    ListTestWindow w;
    const QMap<QWidget*, QRect> design = Rects(w.proportionalLayout());
    const int comboHeight = w.Combo1->height();
    w.proportionalLayout()->load(FitTo(w.Grid, 2.0 / 3.0));
    EXPECT_EQ(w.Command1->geometry(), Times(design.value(w.Command1), 1.5));
    EXPECT_EQ(w.Combo1->height(), comboHeight);
    EXPECT_EQ(w.Combo1->width(), Times(design.value(w.Combo1), 1.5).width());
    EXPECT_DOUBLE_EQ(w.Command1->font().pointSizeF(), 9); // fonts are not divided

    SaveSetting(tag::Mokuji, "x", "1500");
    SaveSetting(tag::Mokuji, "y", "1500");
    SaveSetting(tag::Mokuji, "w", "9000");
    SaveSetting(tag::Mokuji, "h", "6000");
    ListTestWindow stored;
    stored.proportionalLayout()->load(FitTo(stored.Grid, 2.0 / 3.0));
    const int xw = stored.proportionalLayout()->Xwaku();
    const int yw = stored.proportionalLayout()->Ywaku();
    EXPECT_EQ(stored.width() + xw, 900);
    EXPECT_EQ(stored.height() + yw, 600);
    EXPECT_EQ(stored.pos(), QPoint(150, 150));
    stored.ResizeEnd();
    EXPECT_EQ(Stored(tag::Mokuji, "w"), QStringLiteral("9000"));

    // A placement edited by hand is ignored as a whole.
    SaveSetting(tag::Mokuji, "h", "tall");
    ListTestWindow ignored;
    ignored.proportionalLayout()->load(FitTo(ignored.Grid, 1.0));
    EXPECT_EQ(ignored.width(), ignored.Grid->width() + 2 * ignored.Grid->x());
    EXPECT_FALSE(ignored.testAttribute(Qt::WA_Moved));
}

// The dictionary and the result list: the width drives, the pane fills the
// height by its window's rule and zooms with the width at load.
TEST_F(LayoutTest, PaneWindowsFillTheHeight) {
    class PaneWindow : public WidgetWindow<QWidget, AppWindow> {
    public:
        explicit PaneWindow(WindowKind kind, const QRect& pane)
            : WidgetWindow(nullptr, kind) {
            setFont(DesignFont());
            resize(TwipsToPx(QSize(6000, 6000)));
            Command1 = Place(new QPushButton(QStringLiteral("検索"), this), {120, 60, 1200, 420},
                             QStringLiteral("Command1"));
            Web1 = Place(new HtmlPane(this), pane, QStringLiteral("Web_1"));
            proportionalLayout()->add(Command1);
            proportionalLayout()->add(Web1);
        }
        QPushButton* Command1;
        HtmlPane* Web1;
    };
    PaneWindow dictionary(WindowKind::Form6, {300, 600, 5400, 4800});
    dictionary.Parent = tag::Jisho;
    dictionary.proportionalLayout()->load(FitTo(dictionary.Web1, 1.0));
    EXPECT_EQ(dictionary.width(), TwipsToPx(6000));
    dictionary.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dictionary));
    dictionary.resize(dictionary.width() * 2, 700);
    const int xw = dictionary.proportionalLayout()->Xwaku();
    const QRect pane = dictionary.Web1->geometry();
    EXPECT_EQ(pane, QRect(40, 80, 720, pane.height()));
    EXPECT_EQ(pane.height(), qRound((700 - 80) - (800 + xw - 720) / 5.0));
    EXPECT_DOUBLE_EQ(dictionary.Web1->zoomFactor(), 2.0);
    SaveScreenshot(&dictionary, QStringLiteral("layout-dictionary-doubled"));

    PaneWindow list(WindowKind::Form4, {0, 600, 6000, 4800});
    list.Parent = tag::Kekka;
    list.proportionalLayout()->load(FitTo(list.Web1, 1.0));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.resize(600, 900);
    EXPECT_EQ(list.Web1->geometry(), QRect(0, 60, 600, 840));
    EXPECT_DOUBLE_EQ(list.Web1->zoomFactor(), 1.5);
}

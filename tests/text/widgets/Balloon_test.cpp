#include "help/Help.h"
#include "help/HelpTexts.h"
#include "store/Store.h"
#include "support/FakeWindows.h"
#include "support/widgets/UntypedObject.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/widgets/Balloon.h"
#include "text/widgets/WidgetWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

QWidget* MakeControl(ControlSort sort, const QString& name, QWidget* parent) {
    switch (sort) {
    case ControlSort::Button:
    case ControlSort::CustomButton:
        return new QPushButton(name, parent);
    case ControlSort::CheckBox:
        return new QCheckBox(name, parent);
    case ControlSort::OptionButton:
        return new QRadioButton(name, parent);
    case ControlSort::ComboBox: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setEditText(name);
        return combo;
    }
    case ControlSort::Frame:
        return new QGroupBox(name, parent);
    case ControlSort::PictureBox:
        return new QLabel(name, parent);
    case ControlSort::TextBox:
        break;
    }
    auto* box = new QLineEdit(name, parent);
    box->setReadOnly(true);
    return box;
}

// A window of one of the classes with help texts, with a control for each
// tool its table names (four to a row), which gets its help at load when
// Helper is on, as the program's windows do.
class HelpTestWindow : public WidgetWindow<QWidget, ListWindow> {
public:
    explicit HelpTestWindow(WindowKind kind, int columns = 4)
        : WidgetWindow(nullptr, kind) {
        setWindowTitle(KindName(kind));
        int i = 0;
        for (const HelpRow& row : HelpRows(kind)) {
            const int last = row.firstIndex < 0 ? -1 : row.lastIndex;
            for (int index = row.firstIndex; index <= last; ++index) {
                const QString name = ControlObjectName(row.control, index);
                QWidget* c = MakeControl(row.sort, name, this);
                c->setObjectName(name);
                c->setGeometry(10 + (i % columns) * 160, 10 + (i / columns) * 40, 150, 30);
                ++i;
            }
        }
        resize(10 + columns * 160, 20 + ((i + columns - 1) / columns) * 40);
        if (HelperOn())
            SetTips(this);
    }

    QWidget* control(const QString& name) { return FindWindowControl(this, name); }
};

void ShowActive(QWidget* w) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Moves the mouse onto the middle of a widget.
void Hover(QWidget* w) {
    QTest::mouseMove(w, w->rect().center());
    QCoreApplication::processEvents();
}

// Moves the mouse off every window.
void HoverNowhere(QWidget* anyWindow) {
    QCursor::setPos(anyWindow->screen()->geometry().bottomRight() - QPoint(2, 2));
    QCoreApplication::processEvents();
}

BalloonWidget* WaitForBalloon(int ms = 3000) {
    WaitFor([] { return ShownBalloon() != nullptr; }, ms);
    return ShownBalloon();
}

// A picture of the window with the balloon over it, as they stand on the
// screen.
void SaveBalloonOver(QWidget* window, BalloonWidget* balloon, const QString& name) {
    Pump(100);
    const QRect w = window->frameGeometry();
    const QRect b = balloon->geometry();
    const QRect all = w.united(b).adjusted(-12, -12, 12, 12);
    QPixmap picture(all.size());
    picture.fill(QColor(0x3A, 0x6E, 0xA5));
    QPainter p(&picture);
    p.drawPixmap(w.topLeft() - all.topLeft(), window->grab());
    p.drawPixmap(b.topLeft() - all.topLeft(), balloon->grab());
    p.end();
    SavePicture(picture, name);
}

class BalloonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStore();
        ClearRegistry();
    }
    void TearDown() override {
        ClearRegistry();
        ResetStore();
    }
};

TEST_F(BalloonTest, HoveringAControlShowsItsTextUnderItAfterTheDelay) {
    HelpTestWindow w(WindowKind::Form9);
    ASSERT_TRUE(w.tt);
    EXPECT_EQ(w.tt->ToolCount(), 16);
    w.move(40, 40);
    ShowActive(&w);
    w.tt->DelayTime(400);

    QWidget* combo = w.control(QStringLiteral("Combo1"));
    Hover(combo);
    Pump(150);
    EXPECT_EQ(ShownBalloon(), nullptr); // still within the delay
    BalloonWidget* balloon = WaitForBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->text(), HelpRows(WindowKind::Form9)[4].text);
    EXPECT_EQ(balloon->text().count(QLatin1Char('\n')), 7);

    // Centred under the control, the stem at the middle of its lower edge.
    const QRect tool(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    const BalloonPlacement& place = balloon->placement();
    EXPECT_FALSE(place.above);
    EXPECT_EQ(balloon->geometry().top(), tool.bottom() + 1);
    EXPECT_EQ(balloon->geometry().left() + place.tip.x(), tool.x() + tool.width() / 2);
    EXPECT_EQ(balloon->font().pixelSize(), PointsToPixels(9, balloon->logicalDpiY()));
    EXPECT_FALSE(balloon->isActiveWindow());
    EXPECT_TRUE(w.isActiveWindow());
    SaveBalloonOver(&w, balloon, QStringLiteral("balloon_main_window"));

    // A key takes it away; it stays away while the mouse rests there.
    QTest::keyClick(combo, Qt::Key_A);
    EXPECT_EQ(ShownBalloon(), nullptr);
    Pump(600);
    EXPECT_EQ(ShownBalloon(), nullptr);

    // Another control: its own text, at once with the normal delay.
    w.tt->DelayTime(cTooltip::kInitialDelay);
    Hover(w.control(QStringLiteral("Command2")));
    balloon = WaitForBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->text(), HelpRows(WindowKind::Form9)[3].text);
    // A click takes it away too, and so does leaving the control.
    QTest::mouseClick(w.control(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(ShownBalloon(), nullptr);
    Hover(w.control(QStringLiteral("Command11")));
    ASSERT_NE(WaitForBalloon(), nullptr);
    HoverNowhere(&w);
    EXPECT_EQ(ShownBalloon(), nullptr);
}

// The balloons follow the mouse through an event filter on the whole
// program, which also sees every event of the web engine's objects, built
// without type information. For the events the balloons do not follow it
// leaves the object untouched, and the balloons go on as before. The test
// runs a second time with the filter built with the sanitizer's vptr check
// (VptrCheck.BalloonTest..., tests/CMakeLists.txt), where any touch of the
// object ends the run with a report.
TEST_F(BalloonTest, EventsTheBalloonsDoNotFollowLeaveObjectsWithoutTypeInformationAlone) {
    HelpTestWindow w(WindowKind::Form9);
    ASSERT_TRUE(w.tt);
    w.move(40, 40);
    ShowActive(&w);

    const UntypedEvents seen = SendEventsToAnObjectWithoutTypeInformation();
    EXPECT_GE(seen.timers, 3);
    EXPECT_EQ(seen.children, 1);
    EXPECT_EQ(seen.properties, 1);
    EXPECT_EQ(seen.posted, 1);

    Hover(w.control(QStringLiteral("Combo1")));
    BalloonWidget* balloon = WaitForBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->text(), HelpRows(WindowKind::Form9)[4].text);
}

// Without a compositor a window is its mask: the balloon's window is shaped
// exactly as the balloon is painted, so no corner or band shows black.
TEST_F(BalloonTest, TheWindowIsShapedAsThePaintedBalloon) {
    HelpTestWindow w(WindowKind::Form9);
    w.move(40, 40);
    ShowActive(&w);
    w.tt->DelayTime(100);
    Hover(w.control(QStringLiteral("Combo1")));
    BalloonWidget* balloon = WaitForBalloon();
    ASSERT_NE(balloon, nullptr);
    const QRegion mask = balloon->mask();
    ASSERT_FALSE(mask.isEmpty());
    QImage painted(balloon->size(), QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    // A masked widget renders its mask's bounding rectangle at the offset.
    balloon->render(&painted, mask.boundingRect().topLeft(), QRegion(), QWidget::DrawChildren);
    int inside = 0, differ = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            const bool ink = qAlpha(painted.pixel(x, y)) > 0;
            const bool shaped = mask.contains(QPoint(x, y));
            inside += shaped;
            differ += ink != shaped;
        }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_LT(inside, painted.width() * painted.height());
    // The rounded corners and the space beside the stem are outside; the
    // stem's tip and the text are inside.
    const BalloonPlacement& place = balloon->placement();
    EXPECT_FALSE(mask.contains(place.body.topLeft()));
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_TRUE(mask.contains(place.tip + QPoint(0, place.above ? -1 : 1)));
    EXPECT_TRUE(mask.contains(balloon->textRect().center()));
}

TEST_F(BalloonTest, BalloonsShowOnlyWhileTheirWindowIsActive) {
    HelpTestWindow a(WindowKind::Form9);
    HelpTestWindow b(WindowKind::Form6);
    a.move(0, 0);
    b.move(0, 300);
    ShowActive(&a);
    ShowActive(&b);

    Hover(a.control(QStringLiteral("Command1")));
    Pump(300);
    EXPECT_EQ(ShownBalloon(), nullptr);

    Hover(b.control(QStringLiteral("Pin")));
    BalloonWidget* balloon = WaitForBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->text(),
              QStringLiteral("ウィンドウを[Esc]キーで閉じない\nようにロックします。"));
    EXPECT_EQ(balloon->parentWidget(), &b);

    // The window loses the activation: the balloon goes.
    ShowActive(&a);
    EXPECT_EQ(ShownBalloon(), nullptr);
    Hover(a.control(QStringLiteral("Command1")));
    ASSERT_NE(WaitForBalloon(), nullptr);
    EXPECT_EQ(ShownBalloon()->parentWidget(), &a);
}

// A frame has its balloon; the designed controls inside it cover it, while
// the inner parts of a control (a combo box's text field) belong to the
// control.
TEST_F(BalloonTest, ControlsInsideAFrameCoverItsBalloon) {
    HelpTestWindow w(WindowKind::Form13, 2);
    auto* frame = qobject_cast<QGroupBox*>(w.control(QStringLiteral("Frame1")));
    ASSERT_NE(frame, nullptr);
    frame->setGeometry(10, 200, 310, 120);
    w.resize(340, 340);
    auto* inner = new QComboBox(frame);
    inner->setObjectName(QStringLiteral("Combo2"));
    inner->setGeometry(10, 30, 100, 26);
    ShowActive(&w);

    QTest::mouseMove(frame, QPoint(250, 90));
    BalloonWidget* balloon = WaitForBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->text(),
              QStringLiteral("通常モードの縦書き表示の縦方向の\n文字数を設定できます。"));

    Hover(inner);
    EXPECT_EQ(ShownBalloon(), nullptr);
    Pump(200);
    EXPECT_EQ(ShownBalloon(), nullptr);

    QTest::mouseMove(frame, QPoint(250, 90));
    ASSERT_NE(WaitForBalloon(), nullptr);
    EXPECT_EQ(ShownBalloon()->text(), balloon->text());

    auto* combo = qobject_cast<QComboBox*>(w.control(QStringLiteral("Combo1")));
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->lineEdit(), nullptr);
    Hover(combo->lineEdit());
    ASSERT_NE(WaitForBalloon(), nullptr);
    EXPECT_EQ(ShownBalloon()->text(), QStringLiteral("バルーン表示のフォントサイズを大きくする"));
}

TEST_F(BalloonTest, HelpSwitchedOffShowsNothing) {
    Store().Helper = QStringLiteral("0");
    HelpTestWindow w(WindowKind::Form9);
    EXPECT_FALSE(w.tt); // no help at load
    ShowActive(&w);
    Hover(w.control(QStringLiteral("Command1")));
    Pump(300);
    EXPECT_EQ(ShownBalloon(), nullptr);

    SetTips(&w); // the mouse over the grid or background gives it back
    Hover(w.control(QStringLiteral("Command12")));
    ASSERT_NE(WaitForBalloon(), nullptr);

    TipOff(&w);
    EXPECT_EQ(ShownBalloon(), nullptr);
    Hover(w.control(QStringLiteral("Command15")));
    Pump(300);
    EXPECT_EQ(ShownBalloon(), nullptr);
}

TEST_F(BalloonTest, TipAllOffAndTipAllSwitchEveryWindow) {
    HelpTestWindow a(WindowKind::Form9);
    HelpTestWindow b(WindowKind::Form6);
    b.move(0, 300);
    ShowActive(&b);
    TipAllOff();
    EXPECT_FALSE(a.tt);
    EXPECT_FALSE(b.tt);
    Hover(b.control(QStringLiteral("Command12")));
    Pump(300);
    EXPECT_EQ(ShownBalloon(), nullptr);

    TipAll();
    ASSERT_TRUE(a.tt);
    ASSERT_TRUE(b.tt);
    EXPECT_EQ(a.tt->ToolCount(), 16);
    EXPECT_EQ(b.tt->ToolCount(), 6);
    Hover(b.control(QStringLiteral("Text3")));
    ASSERT_NE(WaitForBalloon(), nullptr);
    EXPECT_EQ(ShownBalloon()->text(), QStringLiteral("【分類】"));
}

TEST_F(BalloonTest, ANewFontSizeReachesTheWindowsWithHelp) {
    HelpTestWindow w(WindowKind::Form9);
    w.move(40, 40);
    ShowActive(&w);
    Store().BTFont = 3;
    RefreshHelpAfterSettings(true);
    ASSERT_TRUE(w.tt);
    QWidget* tool = w.control(QStringLiteral("Check1"));
    Hover(tool);
    BalloonWidget* balloon = WaitForBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->font().pixelSize(), PointsToPixels(12, balloon->logicalDpiY()));
    // The text fits inside the body: nothing is cut.
    EXPECT_TRUE(balloon->placement().body.contains(balloon->textRect()));
    SaveBalloonOver(&w, balloon, QStringLiteral("balloon_font_plus3"));
}

TEST_F(BalloonTest, NearTheScreenBottomTheBalloonStandsAbove) {
    HelpTestWindow w(WindowKind::Form9);
    const QRect screen = w.screen()->availableGeometry();
    w.move(screen.left() + 20, screen.bottom() - w.height() - 4);
    ShowActive(&w);
    QWidget* tool = w.control(QStringLiteral("Pin")); // on the last row
    Hover(tool);
    BalloonWidget* balloon = WaitForBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->placement().above);
    EXPECT_EQ(balloon->geometry().bottom() + 1, tool->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_TRUE(screen.contains(balloon->geometry()));
    SaveBalloonOver(&w, balloon, QStringLiteral("balloon_above"));
}

TEST_F(BalloonTest, TextChangesAndToolsThatGoAreFollowed) {
    HelpTestWindow w(WindowKind::Form9);
    ShowActive(&w);
    QWidget* tool = w.control(QStringLiteral("Label5"));
    Hover(tool);
    ASSERT_NE(WaitForBalloon(), nullptr);
    w.tt->ToolText(tool, QStringLiteral("新しい説明"));
    EXPECT_EQ(ShownBalloon()->text(), QStringLiteral("新しい説明"));
    w.tt->ToolText(tool, QString()); // an empty text shows no balloon
    EXPECT_EQ(ShownBalloon(), nullptr);

    QWidget* other = w.control(QStringLiteral("RefineLevel"));
    Hover(other);
    ASSERT_NE(WaitForBalloon(), nullptr);
    delete other; // the control goes while its balloon shows
    EXPECT_TRUE(WaitFor([] { return ShownBalloon() == nullptr; }));
    EXPECT_EQ(w.tt->ToolCount(), 15);

    Hover(w.control(QStringLiteral("Command15")));
    ASSERT_NE(WaitForBalloon(), nullptr);
    EXPECT_TRUE(w.tt->RemoveTool(w.control(QStringLiteral("Command15"))));
    EXPECT_EQ(ShownBalloon(), nullptr);
}

TEST_F(BalloonTest, AWindowClosedWithItsBalloonShowingLeavesNothing) {
    auto* w = new HelpTestWindow(WindowKind::Form9);
    ShowActive(w);
    Hover(w->control(QStringLiteral("Command14")));
    BalloonWidget* balloon = WaitForBalloon();
    ASSERT_NE(balloon, nullptr);
    QPointer<BalloonWidget> watch(balloon);
    w->unloadWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(WaitFor([&] { return watch.isNull(); }));
    EXPECT_EQ(ShownBalloon(), nullptr);
}

} // namespace

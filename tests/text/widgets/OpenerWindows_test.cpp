// The openers on the real windows of the sample corpus: an opener that finds
// its window open already, under another window that has the focus, brings
// it forward as the active window, as it does a window it has just made; a
// window opened for the first time stands beside the window it came from.

#include "chronology/widgets/Form12.h"
#include "dictionary/widgets/Form6.h"
#include "documents/widgets/Form15.h"
#include "documents/widgets/Form16.h"
#include "platform/widgets/Screen.h"
#include "records/widgets/Form5.h"
#include "store/Store.h"
#include "sutra/widgets/Form7.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "viewer/widgets/Form2.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

class OpenerWindows : public SampleWindowsTest {
protected:
    void SetUp() override {
        SampleWindowsTest::SetUp();
        Store().Helper = QStringLiteral("0");
    }
};

// The one window of the opener's kind.
QWidget* OnlyWindowOf(WindowKind kind) {
    QWidget* found = nullptr;
    int n = 0;
    for (AppWindow* w : WindowRegistry::instance().windows()) {
        if (w->kind() == kind) {
            found = dynamic_cast<QWidget*>(w);
            ++n;
        }
    }
    return n == 1 ? found : nullptr;
}

// Each opener of a window with its own kind, called from the writing "御書元".
struct OpenerCase {
    const char* name;
    WindowKind kind;
    std::function<void()> open;
};

std::vector<OpenerCase> OpenerCases() {
    static const QString gosyo = QStringLiteral("御書元");
    return {
        {"OpenGosyo", WindowKind::Form2, [] { OpenGosyo(QString(), 2, 0, 0, 0, gosyo); }},
        {"OpenSiryo", WindowKind::Form16, [] { OpenSiryo(QString(), 1, 0, 0, 0, gosyo); }},
        {"OpenHoke", WindowKind::Form7, [] { OpenHoke(QString(), 13, gosyo); }},
        {"OpenGosyoSiryo", WindowKind::Form5, [] { OpenGosyoSiryo(QString(), 2, gosyo); }},
        {"OpenDic", WindowKind::Form6, [] { OpenDic(QString::fromUtf16(u"方便品"), gosyo); }},
        {"OpenNenpyo", WindowKind::Form12, [] { OpenNenpyo(QString(), 1, gosyo); }},
        {"ShowSirMokuji", WindowKind::Form15, [] { ShowSirMokuji(QString(), 0); }},
    };
}

TEST_F(OpenerWindows, AnOpenerReusingABuriedWindowMakesItTheActiveWindow) {
    const std::vector<OpenerCase> cases = OpenerCases();
    // The window that buries the others: it has the focus when the opener
    // runs again.
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.resize(300, 200);
    for (const OpenerCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        QWidget* w = OnlyWindowOf(c.kind);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(WaitFor([w] { return w->isVisible(); }));

        other.show();
        other.raise();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        ASSERT_FALSE(w->isActiveWindow());

        c.open();
        EXPECT_EQ(OnlyWindowOf(c.kind), w) << "the open window is re-used";
        EXPECT_TRUE(WaitFor([w] { return w->isActiveWindow(); }, 5000))
            << "active: "
            << (QApplication::activeWindow()
                    ? QApplication::activeWindow()->windowTitle().toStdString()
                    : std::string("none"));
        other.hide();
    }
}

// The frame of a window as the screen shows it.
QRect FrameOf(const QWidget* w) {
    return OuterRect(w);
}

// A window opened for the first time, with no placement stored, stands
// beside the window it came from, inside the work area; a second one of the
// kind opens from the placement the first stored, shifted down and right.
TEST_F(OpenerWindows, AFirstOpeningStandsBesideTheWindowItCameFrom) {
    const std::vector<OpenerCase> cases = OpenerCases();
    const QRect work = WorkArea();
    // The widest windows stand beside a small one only on a screen with room
    // for both: ctest gives this test one of 1600 x 1000
    // (tests/TestTimes.cmake.in); the offscreen platform's own screen, which
    // a run of several tests in one process has, is smaller.
    if (work.width() < 1600 || work.height() < 1000)
        GTEST_SKIP() << "needs a screen of 1600 x 1000, this one is " << work.width() << " x "
                     << work.height();
    // The window the openers are called from: small, in the top-left corner
    // of the screen, where a window placed at the screen's corner covers it.
    QWidget origin;
    origin.setWindowTitle(QStringLiteral("origin"));
    origin.setGeometry(work.x(), work.y(), 60, 60);
    for (const OpenerCase& c : cases) {
        SCOPED_TRACE(c.name);
        origin.show();
        origin.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&origin));
        c.open();
        QWidget* w = OnlyWindowOf(c.kind);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(WaitFor([w] { return w->isVisible(); }));
        const QRect frame = FrameOf(w);
        EXPECT_FALSE(frame.intersects(FrameOf(&origin)))
            << "at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
            << frame.height();
        EXPECT_TRUE(work.contains(frame)) << frame.width() << "x" << frame.height();
    }

    // The outline does not open over its sutra viewer: it stands beside it,
    // where the screen has room, else against the edge of the work area with
    // more room.
    auto* sutra = dynamic_cast<Form7*>(OnlyWindowOf(WindowKind::Form7));
    ASSERT_NE(sutra, nullptr);
    QTest::mouseClick(sutra->Command5, Qt::LeftButton);
    QWidget* outline = OnlyWindowOf(WindowKind::Form8);
    ASSERT_NE(outline, nullptr);
    ASSERT_TRUE(WaitFor([outline] { return outline->isVisible(); }));
    const QRect o = FrameOf(outline);
    const QRect v = FrameOf(sutra);
    EXPECT_TRUE(work.contains(o));
    if (v.right() + o.width() < work.right() || v.left() - o.width() >= work.left())
        EXPECT_FALSE(o.intersects(v));
    else
        EXPECT_TRUE(o.left() == work.left() || o.right() == work.right())
            << o.left() << ".." << o.right() << " beside " << v.left() << ".." << v.right();

    // A second dictionary opens where the first stored its place, shifted:
    // a stored placement wins over the place beside the origin.
    auto* first = dynamic_cast<Form6*>(OnlyWindowOf(WindowKind::Form6));
    ASSERT_NE(first, nullptr);
    const QPoint firstAt = first->pos();
    origin.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&origin));
    OpenDic(QString::fromUtf16(u"十如是"), QStringLiteral("御書元"));
    Form6* second = NewestWindow<Form6>();
    ASSERT_NE(second, first);
    EXPECT_GT(second->x(), firstAt.x());
    EXPECT_GT(second->y(), firstAt.y());
    EXPECT_LT(second->x() - firstAt.x(), 60);
}

} // namespace

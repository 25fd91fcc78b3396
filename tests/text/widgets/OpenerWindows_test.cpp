// The openers on the real windows of the sample corpus: an opener that finds
// its window open already, under another window that has the focus, brings
// it forward as the active window, as it does a window it has just made.

#include "chronology/widgets/Form12.h"
#include "dictionary/widgets/Form6.h"
#include "documents/widgets/Form15.h"
#include "documents/widgets/Form16.h"
#include "records/widgets/Form5.h"
#include "store/Store.h"
#include "sutra/widgets/Form7.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "viewer/widgets/Form2.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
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

TEST_F(OpenerWindows, AnOpenerReusingABuriedWindowMakesItTheActiveWindow) {
    const QString gosyo = QStringLiteral("御書元");
    struct Case {
        const char* name;
        WindowKind kind;
        std::function<void()> open;
    } cases[] = {
        {"OpenGosyo", WindowKind::Form2, [&] { OpenGosyo(QString(), 2, 0, 0, 0, gosyo); }},
        {"OpenSiryo", WindowKind::Form16, [&] { OpenSiryo(QString(), 1, 0, 0, 0, gosyo); }},
        {"OpenHoke", WindowKind::Form7, [&] { OpenHoke(QString(), 13, gosyo); }},
        {"OpenGosyoSiryo", WindowKind::Form5, [&] { OpenGosyoSiryo(QString(), 2, gosyo); }},
        {"OpenDic", WindowKind::Form6,
         [&] { OpenDic(QString::fromUtf16(u"方便品"), gosyo); }},
        {"OpenNenpyo", WindowKind::Form12, [&] { OpenNenpyo(QString(), 1, gosyo); }},
        {"ShowSirMokuji", WindowKind::Form15, [] { ShowSirMokuji(QString(), 0); }},
    };
    // The window that buries the others: it has the focus when the opener
    // runs again.
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.resize(300, 200);
    for (const Case& c : cases) {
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

} // namespace

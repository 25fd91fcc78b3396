/*
 * Tests two windows that hold up their caller: a yes/no question that returns a bool, and a notice
 * that blinks and closes by itself. Most tests take the same path: a caller window is made active,
 * a watch is armed on it, and only then is the blocking call made. The order matters, because the
 * call returns once its window has closed, so the watch has to act from the event loop running
 * inside that call. What it sees is written to locals of the test and checked there or after the
 * return.
 */
#include "platform/widgets/QtColors.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Notices.h"
#include "text/widgets/Form10.h"
#include "text/widgets/Form11.h"
#include "text/widgets/NoticeWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// A window to ask over.
class Caller : public WidgetWindow<QWidget, ListWindow> {
public:
    Caller()
        : WidgetWindow(nullptr, WindowKind::Form9) {
        setWindowTitle(QStringLiteral("caller"));
        setGeometry(200, 150, 600, 400);
    }
};

// Waits for activation because a notice asked for over an inactive window is not shown. A failed
// ASSERT_TRUE leaves this helper only, not the test that called it.
void ShowActive(QWidget* w) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Runs act on the modal window of type T as soon as it is up, if that
// happens while the caller lives (the watch ends with it, so that none is
// left for a later test).
template <class T> void WhenShown(QWidget* caller, const std::function<void(T*)>& act) {
    auto* poll = new QTimer(caller);
    poll->setInterval(10);
    // act is copied into the slot, since the caller's temporary std::function is gone by the time
    // the timer fires. Locals that act itself captures by reference must outlive the modal call.
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            // Stopped before act runs: act may process events itself, and another tick would then
            // call it a second time. deleteLater is used because the timer is still emitting its
            // signal.
            poll->stop();
            poll->deleteLater();
            act(w);
        }
    });
    poll->start();
}

const QString kTwoLines =
    QStringLiteral("設定をすべて削除してプログラムを終了します\r\nよろしいですか?");

} // namespace

TEST(NoticeWindows, TheQuestionAnswersYesOnlyForHai) {
    Caller caller;
    ShowActive(&caller);
    struct Case {
        const char* name;
        std::function<void(Form10*)> act;
        bool expected;
    };
    // The order counts: the close box case follows a yes, so an answer left over from the case
    // before would show up as true.
    const Case cases[] = {
        {"はい", [](Form10* d) { QTest::mouseClick(d->Command2, Qt::LeftButton); }, true},
        {"close box after a yes", [](Form10* d) { d->close(); }, false},
        {"いいえ", [](Form10* d) { QTest::mouseClick(d->Command1, Qt::LeftButton); }, false},
        {"Enter", [](Form10* d) { QTest::keyClick(d->windowHandle(), Qt::Key_Return); }, false},
        {"Esc", [](Form10* d) { QTest::keyClick(d->windowHandle(), Qt::Key_Escape); }, false},
        // A button the focus was moved onto takes Enter and Space itself.
        {"Tab to はい, Enter",
         [](Form10* d) {
             QTest::keyClick(d->windowHandle(), Qt::Key_Tab);
             EXPECT_EQ(QApplication::focusWidget(), d->Command2);
             QTest::keyClick(d->windowHandle(), Qt::Key_Return);
         },
         true},
        {"Tab to はい, Space",
         [](Form10* d) {
             QTest::keyClick(d->windowHandle(), Qt::Key_Tab);
             QTest::keyClick(d->windowHandle(), Qt::Key_Space);
         },
         true},
        {"Tab twice to いいえ, Enter",
         [](Form10* d) {
             QTest::keyClick(d->windowHandle(), Qt::Key_Tab);
             QTest::keyClick(d->windowHandle(), Qt::Key_Tab);
             QTest::keyClick(d->windowHandle(), Qt::Key_Return);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WhenShown<Form10>(&caller, c.act);
        // Blocks until act has closed the question. A watch ends with its first hit, so each case
        // arms a new one.
        EXPECT_EQ(Form10::Ask(&caller, QStringLiteral("よろしいですか?")), c.expected);
    }
}

TEST(NoticeWindows, TheQuestionLooksAsDesignedAndSitsOverItsCaller) {
    Caller caller;
    ShowActive(&caller);
    // Shows that the checks in the lambda ran; a false from Ask alone would not prove that a
    // window came up.
    bool checked = false;
    WhenShown<Form10>(&caller, [&](Form10* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("確認"));
        EXPECT_EQ(d->Command2->text(), QStringLiteral("はい"));
        EXPECT_EQ(d->Command1->text(), QStringLiteral("いいえ"));
        EXPECT_TRUE(d->Command1->isDefault());
        // At 15 twips a pixel, 4605 / 15 = 307 and 1575 / 15 = 105.
        EXPECT_EQ(d->size(), QSize(307, 105)); // 4605 x 1575 twips
        EXPECT_EQ(d->message(), kTwoLines);
        // Centred over the caller.
        const QPoint expected =
            CentreOver(caller.frameGeometry(),
                       d->size() + caller.frameGeometry().size() - caller.geometry().size())
                .toPoint();
        // pos() is the corner of the outer frame, so the size centred above is the client size
        // plus the caller's frame margins, taken to be the same for both windows.
        EXPECT_EQ(d->pos(), expected);
        // The focus on the message, the pointer on "いいえ".
        EXPECT_TRUE(WaitFor(
            [&] {
                return QCursor::pos() == d->Command1->mapToGlobal(d->Command1->rect().center());
            },
            2000));
        // With the focus off both buttons, Enter goes to the default one, "いいえ".
        EXPECT_EQ(QApplication::focusWidget(), d->Picture1);
        SaveScreenshotNow(d, QStringLiteral("Form10"));
        checked = true;
        d->close();
    });
    EXPECT_FALSE(Form10::Ask(&caller, kTwoLines));
    EXPECT_TRUE(checked);
}

// The questions the program asks fit the window, which widens to the
// longest (the face standing in for the designed one is wider).
TEST(NoticeWindows, EveryQuestionFitsItsWindow) {
    Caller caller;
    ShowActive(&caller);
    const QString questions[] = {
        QStringLiteral("≪しおり①≫に保存してもよろしいですか？"),
        QStringLiteral("≪しおり③≫を読込み移動してもよろしいですか？"),
        kTwoLines,
        QStringLiteral("よろしいですか?"),
    };
    for (const QString& q : questions) {
        SCOPED_TRACE(q.toStdString());
        bool checked = false;
        WhenShown<Form10>(&caller, [&](Form10* d) {
            const QFontMetrics fm(d->Picture1->font());
            // Each line is measured by itself: kTwoLines gives two widths, the other questions
            // one.
            for (const QString& line : q.split(QStringLiteral("\r\n")))
                EXPECT_LE(fm.horizontalAdvance(line), d->Picture1->width());
            EXPECT_TRUE(d->rect().contains(d->Picture1->geometry()));
            EXPECT_TRUE(d->rect().contains(d->Command1->geometry()));
            if (q.contains(QStringLiteral("読込み")))
                SaveScreenshotNow(d, QStringLiteral("confirm_long_question"));
            checked = true;
            d->close();
        });
        EXPECT_FALSE(Form10::Ask(&caller, q));
        EXPECT_TRUE(checked);
    }
}

TEST(NoticeWindows, TheNoticeBlinksFourTimesAndClosesItself) {
    Caller caller;
    ShowActive(&caller);
    // The second round must repeat the first, so neither colour nor count may carry over.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QList<bool> yellow;
        // Stays -1 if the notice never reports that it finished.
        int ticksAtClose = -1;
        QRect placed;
        // The watch has to catch the notice before its first tick, or a colour reading would be
        // missing.
        WhenShown<Form11>(&caller, [&](Form11* n) {
            placed = n->geometry();
            EXPECT_FALSE(n->isYellow());
            EXPECT_EQ(n->Label1->text(), QStringLiteral("** 見つかりません **"));
            // Reads the colour after the tick has changed it: from not yellow, the four ticks give
            // true, false, true, false.
            QObject::connect(&n->Timer1, &QTimer::timeout, n, [&, n] {
                yellow.append(n->isYellow());
                if (n->TickCount == 1 && round == 0)
                    SaveScreenshotNow(n, QStringLiteral("Form11"));
            });
            QObject::connect(n, &QDialog::finished, n, [&, n] { ticksAtClose = n->TickCount; });
        });
        QElapsedTimer clock;
        clock.start();
        Form11::Show(&caller);
        const qint64 ms = clock.elapsed();
        EXPECT_EQ(ticksAtClose, 4);
        EXPECT_EQ(yellow, (QList<bool>{true, false, true, false}));
        // Four full ticks, less 30 ms for timers that fire a little early.
        EXPECT_GE(ms, 4 * kNotFoundTickMs - 30);
        EXPECT_LT(ms, Scaled(3000));
        // Centred over the caller.
        EXPECT_EQ(placed.center(), caller.frameGeometry().center());
        // 3515 / 15 = 234.3 and 995 / 15 = 66.3, which give 234 and 66.
        EXPECT_EQ(placed.size(), QSize(234, 66)); // 3515 x 995 twips
        // The caller is the active window again.
        EXPECT_TRUE(WaitFor([&] { return caller.isActiveWindow(); }, 2000));
    }
}

TEST(NoticeWindows, OverAWindowThatIsNotActiveNothingIsShown) {
    Caller behind;
    Caller front;
    behind.show();
    ShowActive(&front);
    bool shown = false;
    WhenShown<Form11>(&behind, [&](Form11*) { shown = true; });
    // Show returns at once (it runs no loop of its own) and leaves nothing
    // to come later.
    Form11::Show(&behind);
    AfterQueued();
    EXPECT_FALSE(shown);
    // Also finds a notice that is visible without being modal, which the watch would miss.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<Form11*>(w) && w->isVisible());
    // With no caller the call only has to return.
    Form11::Show(nullptr);
}

TEST(NoticeWindows, InstalledTheyServeConfirmAndNotFound) {
    // Cleared first, so that the answers below come from what InstallNotices sets; the former
    // value is put back at the end.
    Notices* before = SetNotices(nullptr);
    InstallNotices();
    Caller caller;
    ShowActive(&caller);
    // Clicks yes because "いいえ" and the close box both give false.
    WhenShown<Form10>(&caller, [](Form10* d) { QTest::mouseClick(d->Command2, Qt::LeftButton); });
    EXPECT_TRUE(Confirm(&caller, QStringLiteral("よろしいですか?")));
    // The caller is the active window again once the question has gone.
    ASSERT_TRUE(WaitFor([&] { return caller.isActiveWindow(); }, 2000));
    int ticks = 0;
    WhenShown<Form11>(&caller, [&](Form11* n) {
        QObject::connect(n, &QDialog::finished, n, [&, n] { ticks = n->TickCount; });
    });
    NotFound(&caller);
    EXPECT_EQ(ticks, 4);
    SetNotices(before);
}

#include "support/FakeNotices.h"
#include "support/FakeWindows.h"
#include "text/Notices.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

TEST(Notices, CentreOverTheCaller) {
    // A caller at (2000, 1500), 6000 x 4000 twips, and the dialog 4695 x 1980.
    const QPointF p = CentreOver(QRectF(2000, 1500, 6000, 4000), QSizeF(4695, 1980));
    EXPECT_DOUBLE_EQ(p.x(), 2652.5);
    EXPECT_DOUBLE_EQ(p.y(), 2510);
    // A dialog larger than its caller sticks out on both sides alike.
    const QPointF q = CentreOver(QRectF(100, 100, 200, 100), QSizeF(400, 300));
    EXPECT_DOUBLE_EQ(q.x(), 0);
    EXPECT_DOUBLE_EQ(q.y(), 0);
}

TEST(Notices, WithoutWindowsTheQuestionIsAnsweredNoAndTheNoticeIsSkipped) {
    Notices* previous = SetNotices(nullptr);
    EXPECT_FALSE(Confirm(nullptr, QStringLiteral("よろしいですか?")));
    NotFound(nullptr); // nothing to show, nothing blocks
    SetNotices(previous);
}

TEST(Notices, AFakeTakesTheCallsAndIsRemovedAgain) {
    CallLog log;
    Fake<ListWindow> window(&log, WindowKind::Form9);
    {
        FakeNotices fake;
        fake.answer = true;
        EXPECT_TRUE(Confirm(&window, QStringLiteral("一行目\r\n二行目")));
        NotFound(&window);
        NotFound(&window);
        EXPECT_EQ(fake.questions, QStringList{QStringLiteral("一行目\r\n二行目")});
        EXPECT_EQ(fake.notFound, (QList<AppWindow*>{&window, &window}));
    }
    EXPECT_FALSE(Confirm(&window, QStringLiteral("?")));
}

// The text-viewer frame's rules without a window: the close request, the
// layout button's guard, the jump buttons' texts, and what a viewer keeps of
// its place.

#include "viewer/ViewerFrameRules.h"

#include "text/ViewSide.h"

#include "store/Store.h"
#include "text/CloseDecision.h"
#include "viewer/WritingsFixture.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

TEST(ViewerFrameRules, ACloseRequest) {
    struct Case {
        bool menuOpen, quitting, pinned;
        ViewerClose want;
    } cases[] = {
        {true, false, false, ViewerClose::CloseMenuOnly},
        {true, true, true, ViewerClose::CloseMenuOnly},
        {false, true, true, ViewerClose::Close},
        {false, true, false, ViewerClose::Close},
        {false, false, true, ViewerClose::Stay},
        {false, false, false, ViewerClose::Close},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewerCloseDecision(c.menuOpen, c.quitting, c.pinned), c.want)
            << c.menuOpen << c.quitting << c.pinned;
}

TEST(ViewerFrameRules, TheLayoutButtonTakesNoSecondClickWithin50Ms) {
    qint64 now = 86'399'990; // ten milliseconds before midnight
    ClickGuard guard([&] { return now; });
    EXPECT_TRUE(guard.take());
    now += 30;
    EXPECT_FALSE(guard.take()); // within 50 ms of the last click
    now += 50;
    EXPECT_FALSE(guard.take()); // 50 ms after the last click, taken or not
    now += 60;
    EXPECT_TRUE(guard.take());
    // The real clock: two clicks at once switch once.
    ClickGuard real;
    EXPECT_TRUE(real.take());
    EXPECT_FALSE(real.take());
}

TEST(ViewerFrameRules, TitlesForTheChronologyAndTheDictionary) {
    EXPECT_EQ(TitleUpToBlank(QStringLiteral("立正安国論 (広本)")), QStringLiteral("立正安国論"));
    EXPECT_EQ(TitleUpToBlank(QStringLiteral("開目抄　上")), QStringLiteral("開目抄　上"));
    EXPECT_EQ(TitleUpToBlank(QString()), QString());
    BuildWritings({{QStringLiteral("甲 乙"), {Unit(QStringLiteral("一"))}}});
    EXPECT_EQ(WritingTitle(Store(), 1), QStringLiteral("甲 乙"));
    EXPECT_EQ(WritingTitle(Store(), 2), QString());
    EXPECT_EQ(WritingTitle(Store(), 0), QString());
}

TEST(ViewerFrameRules, WhatAViewerKeepsOfItsPlace) {
    BuildWritings({{QStringLiteral("甲"), {Unit(QStringLiteral("一")), Unit(QStringLiteral("二"))}},
                   {QStringLiteral("乙"), {Unit(QStringLiteral("三"))}}});
    KeptNumbers k = ViewSide::Writings().keptNumbers(2, 3);
    EXPECT_EQ(k.OldMsys, QStringLiteral("10003"));
    EXPECT_EQ(k.OldLsys, QStringLiteral("10003"));
    k = ViewSide::Writings().keptNumbers(1, 2);
    EXPECT_EQ(k.OldMsys, QStringLiteral("10001"));
    EXPECT_EQ(k.OldLsys, QStringLiteral("10002"));
    // An empty table of contents: the positions name nothing.
    Store().MokListCount = 0;
    Store().DatOrderCount = 0;
    k = ViewSide::Writings().keptNumbers(0, 0);
    EXPECT_EQ(k.OldMsys, QStringLiteral("0"));
    EXPECT_EQ(k.OldLsys, QStringLiteral("0"));
}

/*
 * Checks the two steps behind a click on a record link: turning the target text into an action,
 * and carrying that action out by opening a window. Targets are judged against the store, so the
 * same text may name something or nothing depending on how many rows it holds. Fake windows stand
 * in for real ones and log their calls, which lets the tests check which window was made, what it
 * was given and in what order it was called.
 */
#include "records/RecordLinks.h"
#include "records/RecordsFixture.h"
#include "support/FakeWindows.h"
#include "text/Openers.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

// Six records (MokList 1..6, Mok rows 1..6), twelve units (DatOrder 1..12).

TEST(RecordLinks, WhatALinkTargetNames) {
    BuildRecords();
    using K = RecordLinkAction;
    // "D" and a number names a unit, a bare number a listed record, and a minus sign a row to show
    // in the scratch window. Leading zeros and an "about:" prefix are accepted; signs, spaces and
    // trailing characters are not. A refused target also carries the value 0.
    struct Case {
        const char* target;
        K::Kind kind;
        int value;
    } cases[] = {
        {"D12", K::OpenUnit, 12},     {"about:D2", K::OpenUnit, 2}, {"D012", K::OpenUnit, 12},
        {"-6", K::OpenScratch, 6},    {"5", K::OpenRecord, 5},      {"about:5", K::OpenRecord, 5},
        // Out of range, not a number, another address: nothing.
        {"0", K::None, 0},            {"7", K::None, 0},           {"D99999", K::None, 0},
        {"D0", K::None, 0},           {"-7", K::None, 0},          {"-1050", K::None, 0},
        {"-0", K::None, 0},           {"abc", K::None, 0},         {"http://x", K::None, 0},
        {"about:blank", K::None, 0},  {"D", K::None, 0},           {"-", K::None, 0},
        {"5x", K::None, 0},           {"D1x", K::None, 0},         {"D-3", K::None, 0},
        {" 5", K::None, 0},           {"5.0", K::None, 0},         {"+5", K::None, 0},
        {"99999999999999999999", K::None, 0},                      {"", K::None, 0},
    };
    for (const Case& c : cases) {
        const RecordLinkAction a = RecordLinkActionFor(QString::fromLatin1(c.target), Store());
        EXPECT_EQ(a.kind, c.kind) << c.target;
        EXPECT_EQ(a.value, c.value) << c.target;
    }
    // Rows past the listed records count when the table has them; the scratch
    // row never does.
    Store().MokItemCount = 1050;
    // The same "-7" named nothing above, with six rows. A count of 1050 takes in the scratch row
    // as well, yet "-1050" stays refused, as following it would copy that row onto itself.
    EXPECT_EQ(RecordLinkActionFor(QStringLiteral("-7"), Store()).kind, K::OpenScratch);
    EXPECT_EQ(RecordLinkActionFor(QStringLiteral("-1050"), Store()).kind, K::None);
}

TEST(RecordLinks, FollowingALinkOpensTheWindowOfItsTarget) {
    BuildRecords();
    // OpenBusy is global and outlives a test, so it starts from zero here, and the last check
    // wants it back at zero.
    OpenBusy = 0;
    FakeWorld world;
    SetOpenerYield([] {});

    FollowRecordLink(RecordLinkActionFor(QStringLiteral("D3"), Store()), family::Gosyo);
    ASSERT_EQ(world.created.size(), 1u);
    // The cast is unchecked and relies on a unit link having created a paged viewer; the size
    // check before it keeps the index in range.
    auto* viewer = static_cast<FakePagedViewer*>(world.created[0]);
    EXPECT_EQ(viewer->kind(), WindowKind::Form2);
    EXPECT_EQ(viewer->Lpos, 3);
    EXPECT_EQ(viewer->ParentForm, family::Gosyo);

    FollowRecordLink(RecordLinkActionFor(QStringLiteral("4"), Store()), family::Siryo);
    ASSERT_EQ(world.created.size(), 2u);
    auto* records = static_cast<FakeRecords*>(world.created[1]);
    EXPECT_EQ(records->Mpos, 4);
    EXPECT_EQ(records->ParentForm, family::Siryo);

    // Nothing at all for a target that names nothing.
    world.log.clear();
    FollowRecordLink(RecordLinkActionFor(QStringLiteral("http://x"), Store()), family::Gosyo);
    EXPECT_EQ(world.created.size(), 2u);
    EXPECT_TRUE(world.log.entries().isEmpty());
    EXPECT_EQ(OpenBusy, 0);
}

TEST(RecordLinks, EveryRecordOutsideTheListIsShownInTheOneScratchWindow) {
    BuildRecords();
    OpenBusy = 0;
    FakeWorld world;
    SetOpenerYield([] {});
    CorpusStore& s = Store();
    // Row 7 is a record that is not listed.
    s.Mok.set(0, 7, QStringLiteral("7"));
    s.Mok.set(10, 7, QStringLiteral("追加の書"));
    s.Mok.set(52, 7, QStringLiteral("最後の欄"));
    // Without this count "-7" would be out of range and no window would open. Field 52 is filled
    // so that the checks can tell whether the copy reaches that far.
    s.MokItemCount = 7;

    FollowRecordLink(RecordLinkActionFor(QStringLiteral("-7"), s), family::Gosyo);
    ASSERT_EQ(world.created.size(), 1u);
    auto* scratch = static_cast<FakeRecords*>(world.created[0]);
    EXPECT_EQ(scratch->Mpos, kRecordsScratchPosition);
    EXPECT_EQ(s.Mok(0, kRecordsScratchPosition), QStringLiteral("7"));
    EXPECT_EQ(s.Mok(52, kRecordsScratchPosition), QStringLiteral("最後の欄"));
    EXPECT_EQ(s.MokList(kRecordsScratchPosition), kRecordsScratchPosition);

    // The next one goes into the same window, which is drawn again with the
    // row it now holds before the opener brings it forward.
    QString titleAtRedraw;
    // Reads the title at the moment of the redraw, through MokList as a window would. Were the row
    // copied only after the redraw, this would still catch the old title.
    scratch->onCall = [&](const QString& call) {
        if (call == QLatin1String("Hyouji"))
            titleAtRedraw = Store().Mok(10, Store().MokList(scratch->Mpos));
    };
    world.log.clear();
    // Record 5 is listed, but the minus sign sends it to the scratch window all the same.
    FollowRecordLink(RecordLinkActionFor(QStringLiteral("-5"), s), family::Gosyo);
    EXPECT_EQ(world.created.size(), 1u);
    EXPECT_EQ(titleAtRedraw, QStringLiteral("法門問答記"));
    // Row 5 has nothing in field 52, so the copy must clear what row 7 left there and not merely
    // add to it.
    EXPECT_EQ(s.Mok(52, kRecordsScratchPosition), QString());
    const QStringList log = world.log.of(scratch->name());
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.first(), QStringLiteral("Hyouji Mpos=1050"));
    EXPECT_EQ(world.log.count(scratch->name(), QStringLiteral("Hyouji")), 1);
}

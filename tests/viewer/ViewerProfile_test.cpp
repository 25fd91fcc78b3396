// What the three viewer profiles hold for the frame: the scope tabs, the key
// tables and the page boxes' characters; and the Limit box of a search whose
// profile does not replay (the sutra and documents viewers).

#include "store/Store.h"
#include "viewer/SearchFixture.h"
#include "viewer/ViewerFrameRules.h"
#include "viewer/ViewerKeys.h"
#include "viewer/ViewerProfile.h"
#include "viewer/WritingsSearch.h"

#include <gtest/gtest.h>
#include <set>

using namespace tavelor;
using namespace tavelor::test;

// Each profile must have as many tabs as its viewer has search scopes, since a scope without a tab
// could not be shown beside its pane. For the writings the expected count is read from the search
// profile, which ties the frame's table to the search's.
TEST(ViewerProfile, EachProfileHasItsTabsAndNoKeyTwice) {
    struct Case {
        const char* name;
        const ViewerProfile* profile;
        int scopeCount;
        QStringList tabs; // the first and the last
    };
    const Case cases[] = {
        {"writings",
         &WritingsProfile(),
         WritingsSearchProfile().scopeCount,
         {QStringLiteral("　システム版"), QStringLiteral("　引用索引")}},
        {"sutra", &SutraProfile(), 4, {QStringLiteral("　訓読"), QStringLiteral("　メモ")}},
        {"documents",
         &DocumentsProfile(),
         4,
         {QStringLiteral("　原型活用"), QStringLiteral("　備考")}},
    };
    for (const Case& c : cases) {
        const ViewerProfile& p = *c.profile;
        // This has to be an ASSERT: front() and back() below are undefined on an empty table.
        ASSERT_EQ(static_cast<int>(p.tabs.size()), c.scopeCount) << c.name;
        EXPECT_EQ(QString::fromUtf16(p.tabs.front().text), c.tabs[0]) << c.name;
        EXPECT_EQ(QString::fromUtf16(p.tabs.back().text), c.tabs[1]) << c.name;
        // Every tab stands beside a pane of the viewer.
        for (const ScopeTab& t : p.tabs)
            EXPECT_TRUE(t.pane >= 1 && t.pane <= p.paneCount) << c.name;
        // insert() reports false for a key already in the set. The modifiers are not part of the
        // comparison, so one binding has to cover a key in all its Shift and Ctrl combinations.
        std::set<int> keys;
        for (const KeyBinding& k : p.keys)
            EXPECT_TRUE(keys.insert(k.key).second) << c.name << " key " << k.key;
        ASSERT_NE(p.arrangements, nullptr) << c.name;
    }
    // The loop only compares the two tables with each other; this fixes the number itself, so they
    // cannot change together unnoticed.
    EXPECT_EQ(WritingsSearchProfile().scopeCount, 11);
    // The sutra's second tab is the translation's, beside pane 2.
    EXPECT_EQ(SutraProfile().tabs[1].pane, 2);
    EXPECT_EQ(QString::fromUtf16(SutraProfile().tabs[1].text), QStringLiteral("　現代語訳"));
    EXPECT_EQ(QString::fromUtf16(DocumentsProfile().tabs[2].text), QStringLiteral("　読下本文"));
    // The writings' layout switch takes no double click; the others' 検索
    // takes the focus.
    EXPECT_TRUE(WritingsProfile().guardsLayoutSwitch);
    EXPECT_FALSE(WritingsProfile().searchButtonTakesFocus);
    for (const ViewerProfile* p : {&SutraProfile(), &DocumentsProfile()}) {
        EXPECT_FALSE(p->guardsLayoutSwitch);
        EXPECT_TRUE(p->searchButtonTakesFocus);
    }
}

// One KeyMapAction serves the three viewers, and the table passed in makes the difference. V folds
// in the writings and documents tables but gives None in the sutra's. The layout counts too: the
// sutra's S is None in the horizontal layout and TextVariant in the vertical one.
TEST(ViewerProfile, TheKeyTablesOfTheThreeViewers) {
    using A = ViewerKeyAction;
    struct Case {
        // A span only refers to the bindings, so the tables must stay alive until the loop has
        // ended.
        std::span<const KeyBinding> keys;
        int key, shift;
        bool vertical;
        A want;
    };
    const auto W = WritingsKeys();
    const auto S = SutraKeys();
    const auto D = DocumentsKeys();
    const Case cases[] = {
        {W, vk::S, 0, false, A::TextVariant},
        {W, vk::V, kShiftBit, false, A::VerticalFold},
        {S, vk::F1, 0, false, A::Settings},
        {S, vk::A, 0, false, A::FoldOrSwap},
        {S, vk::Space, 0, true, A::SwitchLayout},
        {S, vk::S, 0, false, A::None}, // 真訓 only in the vertical layout
        {S, vk::S, 0, true, A::TextVariant},
        {S, vk::V, 0, true, A::None},
        {S, vk::X, 0, false, A::ToggleLimit},
        {S, vk::F, kCtrlBit, false, A::FocusSearch},
        {S, vk::F, 0, false, A::None},
        {S, vk::Up, kCtrlBit, false, A::Arrow},
        {S, vk::Down, kShiftBit, true, A::Arrow},
        {S, vk::Right, 0, false, A::NextHit},
        {S, vk::Left, 0, false, A::PreviousHit},
        {D, vk::A, 0, true, A::FoldOrSwap},
        {D, vk::S, 0, false, A::None},
        {D, vk::S, kShiftBit, true, A::TextVariant},
        {D, vk::V, 0, false, A::VerticalFold},
        {D, vk::F, kCtrlBit | kShiftBit, false, A::None},
        {D, vk::Esc, 0, false, A::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyMapAction(c.keys, c.key, c.shift, c.vertical), c.want)
            << "key " << c.key << " shift " << c.shift << " vertical " << c.vertical;
    }
}

// Digits and the control codes 8, 3 and 22 are kept in all three viewers, while 13 and 1 are not.
// The minus sign is kept for the writings only and the full stop for the other two only. 0x3042
// lies outside ASCII and is refused just as 'a' is.
TEST(ViewerProfile, WhatAPageBoxTakes) {
    struct Case {
        int ascii;
        bool writings, others;
    };
    const Case cases[] = {
        {'0', true, true},   {'9', true, true},      {'-', true, false}, {'.', false, true},
        {8, true, true},     {3, true, true},        {22, true, true},   {13, false, false},
        {'a', false, false}, {0x3042, false, false}, {1, false, false},
    };
    for (const Case& c : cases) {
        // The function is the same for each viewer; the profile's pageBoxKeeps alone turns '-'
        // from true here to false in the next two checks.
        EXPECT_EQ(PageBoxKeepsKey(c.ascii, WritingsProfile().pageBoxKeeps), c.writings) << c.ascii;
        EXPECT_EQ(PageBoxKeepsKey(c.ascii, SutraProfile().pageBoxKeeps), c.others) << c.ascii;
        EXPECT_EQ(PageBoxKeepsKey(c.ascii, DocumentsProfile().pageBoxKeeps), c.others) << c.ascii;
    }
}

TEST(ViewerProfile, ALimitThatDoesNotReplayOnlyLimitsTheNextSearch) {
    // SplitMode and the store are global, so both are set here and not taken over from whichever
    // test ran before.
    SplitMode = 0;
    BuildSearchCorpus();
    // The copy differs from the writings' profile in limitReplays alone, so what the test sees can
    // be put down to that switch.
    static const SearchProfile profile = [] {
        SearchProfile p = WritingsSearchProfile();
        p.limitReplays = false;
        return p;
    }();
    WritingsSearchCorpus corpus(Store());
    RecordingHost host;
    ViewerSearch search(profile, corpus, host);
    host.box = QStringLiteral("法");
    search.Kensaku(0);
    ASSERT_GT(search.Srn(), 2);
    // Taken before Shibori and compared again after it: with the same character still in the box,
    // the refinement must not lose a hit.
    const int found = search.Srn();
    search.Shibori();
    ASSERT_EQ(search.RefineDepth(), 1);
    // The viewer now stands in writing 2, which is the number the limited search at the end has to
    // find in its hits.
    host.pos = {2, 6};
    host.box = QStringLiteral("法");
    // Both counters are noted only after the setup, so that a single further redisplay or search
    // caused by the Limit box would show.
    const int shown = host.hyouji;
    const size_t searches = host.searchingCalls.size();

    // The box changes its look and nothing is searched or replayed.
    search.Limit_Click(true);
    EXPECT_TRUE(search.Limit());
    EXPECT_EQ(LimitBoxLook(search.Limit()).caption, QStringLiteral("×"));
    EXPECT_EQ(host.hyouji, shown);
    EXPECT_EQ(host.searchingCalls.size(), searches);
    EXPECT_EQ(search.Srn(), found);
    EXPECT_EQ(search.RefineDepth(), 1);
    EXPECT_EQ((host.pos), (UnitPos{2, 6}));
    // The next search looks at the writing shown only.
    search.Kensaku(0);
    // The lower bound keeps the loop below from passing on an empty result; the upper one shows
    // that the limit took hits away.
    EXPECT_GT(search.Srn(), 0);
    EXPECT_LT(search.Srn(), found);
    // Hits are numbered from 1 up to and including Srn(), and column 0 of a hit is its writing.
    for (int i = 1; i <= search.Srn(); ++i)
        EXPECT_EQ(search.getSr(i, 0), 2);
}

/*
 * Checks the edition table and what confirming a selection does to the store and an open main
 * window. The table test compares captions and numbers row by row, then looks each number up
 * again. The confirmation test runs on a fixture whose fake window logs the calls it receives, so
 * a rebuild shows up as a logged call.
 */
#include "main/EditionSelection.h"

#include "store/Store.h"
#include "support/FakeWindows.h"
#include "support/SmallCorpus.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

TEST(EditionOptions, TheElevenEditionsInTheDialogsOrder) {
    const std::pair<const char16_t*, int> expected[] = {
        {u"システム", 0},  {u"定本遺文", 22}, {u"新定御書", 23}, {u"御書全集", 25},
        {u"新編御書", 28}, {u"平成新修", 29}, {u"縮刷遺文", 24}, {u"刊本録内", 26},
        {u"刊本録外", 27}, {u"対照録", 31},   {u"真蹟集成", 35},
    };
    const auto& options = EditionOptions();
    for (size_t i = 0; i < options.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(QString::fromUtf16(options[i].caption), QString::fromUtf16(expected[i].first));
        EXPECT_EQ(options[i].gk, expected[i].second);
        // The lookup must invert the table: 22 stands in row 1, so looking up 22 gives 1.
        EXPECT_EQ(EditionOptionIndex(expected[i].second), static_cast<int>(i));
    }
    // Numbers without a row, including negative ones and gaps such as 30, fall back to row 0, the
    // row of edition 0.
    for (int unknown : {-1, 1, 7, 21, 30, 36, 99})
        EXPECT_EQ(EditionOptionIndex(unknown), 0) << unknown;
    EXPECT_EQ(selection_text::CategoryCaption(7), QStringLiteral("C7"));
}

// The small corpus at start, with the main window open.
class Confirming : public ::testing::Test {
protected:
    void SetUp() override {
        FillSmallCorpus();
        StartViews();
        main = world.add<FakeList>(WindowKind::Form9);
        main->Mpos = 1;
    }
    int callsOfMain(const QString& call) const { return world.log.count(main->name(), call); }
    FakeWorld world;
    FakeList* main = nullptr;
};

// Every confirmation re-applies the selection once; only a new edition
// rebuilds the orders (the main window is then brought back to its writing).
TEST_F(Confirming, OnlyANewEditionRebuildsTheOrders) {
    struct Case {
        const char* what;
        int gk;
        int kn;
        Categories csel;
        bool rebuilt;
    };
    // Entries 1 and 10, counted from zero, are off.
    const Categories fewer = {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    const Case cases[] = {
        {"unchanged", 0, 0, kAllCategories, false},
        {"order only", 0, 1, kAllCategories, false},
        {"categories only", 0, 0, fewer, false},
        {"another edition", 29, 0, kAllCategories, true},
        {"no category at all", 0, 0, Categories{}, false},
    };
    CorpusStore& s = Store();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset, edition 29 from the fourth case would make the fifth look like a
        // change of edition. The log is cleared afterwards so that only calls from the
        // confirmation count.
        Select(0, 0);
        world.log.clear();
        SelectionChoice choice;
        choice.gk = c.gk;
        choice.kn = c.kn;
        choice.csel = c.csel;
        // The second argument is the edition in force beforehand, 0 here, so only the choice of 29
        // differs from it.
        ConfirmSelection(choice, CurrentSelection().gk);
        EXPECT_EQ(CurrentSelection(), choice);
        EXPECT_EQ(s.Gk, c.gk);
        EXPECT_EQ(callsOfMain(QStringLiteral("GetBack")), c.rebuilt ? 1 : 0);
        EXPECT_EQ(callsOfMain(QStringLiteral("ClevWrite")), 1);
        if (c.csel == Categories{})
            EXPECT_EQ(s.MokListCount, 0);
        else
            EXPECT_GT(s.MokListCount, 0);
    }
}

} // namespace

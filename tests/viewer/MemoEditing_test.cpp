// Memo editing without a window: the changed flag, the row a memo is stored
// into, and the journal a change goes to (the stored form: store/MemoForm_test).

#include "viewer/MemoEditing.h"

#include "platform/LineFile.h"
#include "store/MemoJournal.h"
#include "store/Store.h"
#include "support/FakeNotices.h"
#include "support/TestSupport.h"
#include "viewer/WritingsFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

class Memos : public ::testing::Test {
protected:
    void SetUp() override {
        BuildWritings({{QStringLiteral("甲"),
                        {Unit(QStringLiteral("一")), Unit(QStringLiteral("二")),
                         Unit(QStringLiteral("三"))}}});
        Store().Dat.set(48, 2, QStringLiteral("a／b"));
    }
    MemoEditing memos{TableId::Dat, {{5, 48}, {6, 49}}, [this] { ++dirtyCalls; }};
    int dirtyCalls = 0;
};

} // namespace

TEST_F(Memos, ARoundTripWithoutChangeLeavesTheFlag) {
    EXPECT_TRUE(memos.editsPane(5));
    EXPECT_TRUE(memos.editsPane(6));
    EXPECT_FALSE(memos.editsPane(1));
    EXPECT_EQ(memos.open(Store(), 5, 2), QStringLiteral("a\nb"));
    ASSERT_TRUE(memos.isOpen());
    // The box gives its line breaks as paragraph separators.
    EXPECT_FALSE(memos.save(Store(), QStringLiteral("a\u2029b")));
    EXPECT_EQ(dirtyCalls, 0);
    EXPECT_EQ(Store().Dat(48, 2), QStringLiteral("a／b"));
    EXPECT_FALSE(memos.isOpen());
    // Saving again without opening stores nothing.
    EXPECT_FALSE(memos.save(Store(), QStringLiteral("lost")));
    EXPECT_EQ(Store().Dat(48, 2), QStringLiteral("a／b"));
}

// An editor that closes without a change leaves what another editor stored
// in its row meanwhile: it never writes its older text back over it.
TEST_F(Memos, AnEditorClosedUnchangedLeavesANewerMemoOfItsRow) {
    memos.open(Store(), 5, 2);
    Store().Dat.set(48, 2, QStringLiteral("newer"));
    EXPECT_FALSE(memos.save(Store(), QStringLiteral("a\u2029b")));
    EXPECT_EQ(Store().Dat(48, 2), QStringLiteral("newer"));
    EXPECT_EQ(dirtyCalls, 0);
}

TEST_F(Memos, AChangeSetsTheFlagAndClearingStoresEmpty) {
    memos.open(Store(), 5, 2);
    EXPECT_TRUE(memos.save(Store(), QStringLiteral("a\nb\r\nc")));
    EXPECT_EQ(dirtyCalls, 1);
    EXPECT_EQ(Store().Dat(48, 2), QStringLiteral("a／b／c"));
    // An empty memo opens empty; clearing one stores "".
    EXPECT_EQ(memos.open(Store(), 6, 1), QString());
    EXPECT_TRUE(memos.isOpen());
    EXPECT_FALSE(memos.save(Store(), QString()));
    memos.open(Store(), 5, 2);
    EXPECT_TRUE(memos.save(Store(), QString()));
    EXPECT_EQ(Store().Dat(48, 2), QString());
    EXPECT_EQ(dirtyCalls, 2);
}

TEST_F(Memos, TheMemoGoesIntoTheRowItWasOpenedFor) {
    memos.open(Store(), 6, 3);
    EXPECT_EQ(memos.row(), 3);
    EXPECT_EQ(memos.field(), 49);
    memos.save(Store(), QStringLiteral("三のメモ"));
    EXPECT_EQ(Store().Dat(49, 3), QStringLiteral("三のメモ"));
    EXPECT_EQ(Store().Dat(49, 2), QString());
    // No memo opens on a pane without one, or outside the table.
    for (auto [pane, row] : {std::pair{1, 2}, std::pair{5, 0}, std::pair{5, 4}}) {
        memos.open(Store(), pane, row);
        EXPECT_FALSE(memos.isOpen()) << pane << " " << row;
    }
}

TEST_F(Memos, AChangeIsInTheJournalWhenSaveReturnsAndAFailureIsToldOnce) {
    ScratchDir data;
    Store().DataPath = data.path() + QLatin1Char('/');
    const QString journal = MemoJournalPath(Store().DataPath);
    const QString key = MemoKeyOf(MemoFiles()[0], Store().Dat, 2);

    // An unchanged memo adds nothing; a changed one is on the disk.
    memos.open(Store(), 5, 2);
    memos.save(Store(), QStringLiteral("a\nb"));
    EXPECT_FALSE(QFile::exists(journal));
    memos.open(Store(), 5, 2);
    memos.save(Store(), QStringLiteral("新しい\nメモ"));
    EXPECT_TRUE(memos.journalError().isEmpty());
    QStringList lines;
    ASSERT_TRUE(ReadLines(journal, lines, nullptr));
    EXPECT_EQ(lines, QStringList{EncodeJournalRecord(
                         {QStringLiteral("memo2.dat"), key, QStringLiteral("新しい／メモ")})});

    // The journal cannot take more: the memo stays in memory, the user is
    // told once, and later failures only go to the error output.
    FakeNotices notices;
    QFile::remove(journal);
    ASSERT_TRUE(QDir().mkpath(journal));
    for (const QString& text : {QStringLiteral("一"), QStringLiteral("二")}) {
        memos.open(Store(), 6, 3);
        EXPECT_TRUE(memos.save(Store(), text));
        EXPECT_FALSE(memos.journalError().isEmpty());
        EXPECT_EQ(Store().Dat(49, 3), text);
    }
    EXPECT_EQ(notices.messages,
              QStringList{QStringLiteral("メモの記録を書き込めません。"
                                         "メモは終了時の保存まで画面上にだけ残ります: ") +
                          journal});
    EXPECT_EQ(dirtyCalls, 3);
}

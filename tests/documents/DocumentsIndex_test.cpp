// The documents index without a window: its header, its rows from the
// documents' list, the list count, the order caption and the dictionary's
// term, on the small corpus.

#include "documents/DocumentsIndex.h"

#include "store/Orders.h"
#include "store/Store.h"
#include "support/SmallCorpus.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

class DocumentsIndexRows : public ::testing::Test {
protected:
    void SetUp() override {
        FillSmallCorpus();
        CorpusStore& s = Store();
        s.SMok.set(4, 2, QStringLiteral("書状 乙"));
        s.SMok.set(6, 2, QStringLiteral("文永五年"));
        s.SMok.set(9, 2, QStringLiteral("日向"));
        s.SMok.set(10, 2, QStringLiteral("某寺"));
        StartViews();
    }
    void TearDown() override { ResetStore(); }
};

TEST_F(DocumentsIndexRows, HeaderRowsCountAndTerm) {
    EXPECT_EQ(DocumentsIndexHeaders(), (QStringList{"ｼｽﾃﾑNo", "史料番号", "書　名", "系　年",
                                                    "著　者", "蔵　所", "×", "×"}));

    const CorpusStore& s = Store();
    ASSERT_EQ(s.SMokListCount, 3); // document 3 is refined away
    ASSERT_EQ(s.SMokList(2), 2);
    const auto cells = DocumentsIndexRowCells(2);
    const std::array<QString, kIndexTextColumns> expected{"50004",    "2",    " 書状 乙",
                                                          "文永五年", "日向", "某寺"};
    EXPECT_EQ(cells, expected);
    // Outside the list: nothing.
    for (int i : {0, 4, -1})
        EXPECT_EQ(DocumentsIndexRowCells(i), (std::array<QString, kIndexTextColumns>{})) << i;

    EXPECT_EQ(DocumentsIndexCount(), QStringLiteral("3/4"));
    // The dictionary gets the whole title, its blank kept.
    EXPECT_EQ(DocumentsIndexTitle(2), QStringLiteral("書状 乙"));
    EXPECT_EQ(DocumentsIndexTitle(4), QString());
    EXPECT_EQ(DocumentsIndexSysNo(3), QStringLiteral("59999"));
    EXPECT_EQ(DocumentsIndexSysNo(0), QString());
}

TEST_F(DocumentsIndexRows, TheOrderCaption) {
    const OrderCaption bySystem = DocumentsOrderCaption(0);
    EXPECT_EQ(bySystem.text, QStringLiteral("並替:ｼｽﾃﾑ順"));
    EXPECT_EQ(bySystem.color, 0x00FFFFC0u);
    const OrderCaption byDate = DocumentsOrderCaption(1);
    EXPECT_EQ(byDate.text, QStringLiteral("並替:系年順"));
    EXPECT_EQ(byDate.color, 0x00DDD7FFu);
}

TEST_F(DocumentsIndexRows, AnEmptyList) {
    CorpusStore& s = Store();
    for (int r = 1; r <= s.SMokItemCount; ++r)
        s.SMok.set(12, r, QStringLiteral("-1"));
    ConvSMok();
    EXPECT_EQ(DocumentsIndexCount(), QStringLiteral("0/4"));
    EXPECT_EQ(DocumentsIndexTitle(1), QString());
}

} // namespace

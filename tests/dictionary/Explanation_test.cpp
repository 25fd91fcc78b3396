// The explanation as the dictionary window shows it and as its explanation
// search reads it.

#include "dictionary/Explanation.h"

#include "dictionary/DictionaryFixture.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

TEST(DicNote, RemovesTheNotesAndBreaksTheLines) {
    const QString stored =
        QStringLiteral("≪Tavelor用語≫としての解説は、次頁をご覧ください。妙法の解説。／"
                       "(上部ﾎﾞﾀﾝ列の「資料」をｸﾘｯｸする)⇒蓮華。／終");
    // The opening reference and the parenthesised button instruction vanish, and the full-width
    // slash becomes a line break here but a blank in the search text.
    EXPECT_EQ(DicNote(stored), QStringLiteral("妙法の解説。<BR>⇒蓮華。<BR>終"));
    EXPECT_EQ(ExplanationSearchText(stored), QStringLiteral("妙法の解説。 ⇒蓮華。 終"));
    // Both tags leave a blank each, and the entity is decoded.
    EXPECT_EQ(ExplanationSearchText(QStringLiteral("<a href='s50001'>50001</a>&amp;")),
              QStringLiteral(" 50001 &"));

    FillDictionary({{QStringLiteral("妙法"), QStringLiteral("みょうほう"), stored}});
    EXPECT_EQ(DicNote(PositionOf(QStringLiteral("妙法"))), DicNote(stored));
    // The store is shared, so the entry must not outlive this test.
    ResetStore();
}

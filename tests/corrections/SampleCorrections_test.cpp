// The corrections in a build of the bundled sample, as the caches keep them.

#include "store/CacheFiles.h"
#include "store/Store.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace Qt::StringLiterals;

TEST(SampleCorrections, TheCachesHoldWhatTheCorrectionsDerive) {
    test::ScratchDir dir;
    const QString data = dir.path() + u"/Data/"_s;
    test::BuildSampleData(data);
    CorpusStore& s = Store();
    s.DataPath = data;
    for (int group : {0, 1, 2, 3}) {
        QString error;
        ASSERT_TRUE(ReadData(group, &error)) << error.toStdString();
    }
    for (int r = 1; r <= s.DatItemCount; ++r)
        EXPECT_EQ(s.Dat(53, r), u"0"_s) << r;
    for (int r = 1; r <= s.MokItemCount0; ++r)
        EXPECT_EQ(s.Mok(41, r), u"0"_s) << r;

    // The chronology: rulers one character a line, traditions, the notes of
    // a document and of an object of worship.
    ASSERT_EQ(s.NenItemCount, 30);
    EXPECT_EQ(s.Nen(7, 1), u"1222年2月16日"_s);
    EXPECT_EQ(s.Nen(9, 1), u"後\n堀\n河"_s);
    EXPECT_EQ(s.Nen(12, 1), u"後\n高\n倉\n院"_s);
    EXPECT_EQ(s.Nen(16, 1), u"関)\n近\n衛\n家\n実"_s);
    EXPECT_EQ(s.Nen(18, 1), u" "_s);
    EXPECT_EQ(s.Nen(21, 1), u"北\n条\n義\n時"_s);
    EXPECT_EQ(s.Nen(22, 1), u"1"_s);
    EXPECT_EQ(s.Nen(22, 2), u"0"_s);
    EXPECT_EQ(s.Nen(21, 2), u"北\n条\n泰\n時"_s); // the holder of the year's relations row
    EXPECT_EQ(s.Nen(14, 15), u"某下文、出さる。"_s);
    EXPECT_EQ(s.Nen(19, 15), u"史料1"_s);
    EXPECT_EQ(s.Nen(14, 10), u"聖人、初めて法門を説く。"_s);
    EXPECT_EQ(s.Nen(25, 10), u"1"_s);
    EXPECT_EQ(s.Nen(19, 10), u"本尊1"_s);
    ResetStore();
}

// The dictionary categories from a list of entry numbers and codes.

#include "corrections/Corrections.h"
#include "corrections/DictionaryCategories.h"
#include "platform/Cp932.h"
#include "store/Store.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace Qt::StringLiterals;

namespace {

const QStringList& names() {
    // Parsed on the first call and then shared by the tests.
    static const QStringList n = ParseCategoryNames(BuiltInCategoryNamesBytes());
    return n;
}

// Dictionary rows with these entry numbers, each with exported categories.
void entries(const QStringList& numbers) {
    // The reset has to come first: rows are numbered by raising DicItemCount, so the first entry
    // lands in row 1 only from an empty store.
    ResetStore();
    CorpusStore& s = Store();
    for (const QString& n : numbers) {
        const int r = ++s.DicItemCount;
        s.Dic.set(1, r, n);
        // Made-up values that show whether a row was left alone: an untouched row still reads
        // x/書出.
        s.Dic.set(11, r, u"x"_s);
        s.Dic.set(12, r, u"書出"_s);
    }
}

QStringList categories() {
    QStringList out;
    for (int r = 1; r <= Store().DicItemCount; ++r)
        out << Store().Dic(11, r) + u"/"_s + Store().Dic(12, r);
    return out;
}

} // namespace

TEST(DictionaryCategories, ListAndNames) {
    // Eight records after the header, counting the doubled 7, the number 40001, the code 9 and the
    // number -1. The two NUL bytes at the end add none; their length is given because a plain
    // string would stop at the first.
    const QByteArray bytes = cp932::encode(u"辞基本No,分類\r\n1,3\r\n3,1\r\n5,0\r\n7,2\r\n7,5\r\n"
                                           u"40001,1\r\n9,9\r\n-1,2\r\n"_s) +
                             QByteArray("\0\0", 2);
    const CategoryList list = ParseCategoryList(bytes);
    EXPECT_EQ(list.records, 8);
    EXPECT_FALSE(list.complete());
    EXPECT_EQ(list.codes[0], 0); // the header
    EXPECT_EQ(list.codes[1], 3);
    EXPECT_EQ(list.codes[7], 5); // the later record
    // Code 9 lies outside 0 to 8, so entry 9 stays at -1, just like entry 2, which has no record.
    EXPECT_EQ(list.codes[9], -1);
    EXPECT_EQ(list.codes[2], -1);

    entries({u"1"_s, u"3"_s, u"5"_s, u"7"_s, u"2"_s, u""_s, u"0"_s, u"9"_s, u"40001"_s});
    ApplyDictionaryCategories(list, names());
    const QStringList expected = {u"3/ｼｽﾃﾑ"_s, u"1/御書"_s, u"0/"_s,
                                  u"5/史料"_s, u"x/書出"_s, u"0/"_s, // a gap keeps its own
                                  u"0/"_s,     u"x/書出"_s, u"x/書出"_s};
    EXPECT_EQ(categories(), expected);
    ApplyDictionaryCategories(list, names()); // again: the same
    EXPECT_EQ(categories(), expected);
}

TEST(DictionaryCategories, ACompleteListEmptiesWhatItLacks) {
    QByteArray bytes = "No,Code\r\n";
    for (int n = 1; n <= kCompleteCategoryRecords; ++n)
        bytes += QByteArray::number(n) + ',' + QByteArray::number(n % 9) + "\r\n";
    const CategoryList list = ParseCategoryList(bytes);
    EXPECT_TRUE(list.complete());
    // 36516 has no record and loses both values, where an incomplete list would leave x/書出. Entry
    // 9 gets 9 % 9 = 0, whose name is empty.
    entries({u"1"_s, u"36516"_s, u"9"_s});
    ApplyDictionaryCategories(list, names());
    EXPECT_EQ(categories(), (QStringList{u"1/御書"_s, u"/"_s, u"0/"_s}));
}

TEST(DictionaryCategories, TheBuiltInList) {
    // 24843 and 25680 have two records each, and the later code wins: 8 over 1, and 2 over 7.
    // Entry 828 keeps its own values, which holds only while the built-in list is incomplete.
    entries({u"24843"_s, u"25680"_s, u"4828"_s, u"1"_s, u"3"_s, u"828"_s});
    SetDicBunrui(BuildFeedback());
    EXPECT_EQ(categories(), (QStringList{u"8/眼蔵"_s, u"2/解題"_s, u"0/"_s, u"3/ｼｽﾃﾑ"_s,
                                         u"1/御書"_s, u"x/書出"_s}));
    // Leaves no dictionary rows behind for tests that run later in the same process.
    ResetStore();
}

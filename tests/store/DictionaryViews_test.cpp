// The dictionary's views: continuations merged and left out, the reading
// order with readings in hiragana, katakana and half-width katakana, and the
// views kept through the cache.

#include "store/DictionaryViews.h"

#include "platform/NumberText.h"
#include "store/CacheFiles.h"
#include "store/Store.h"
#include "strings/TextHelpers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tavelor;

namespace {

const QString kSeparator = QStringLiteral("<BR>－－－－－－－－－－－－－－－－－－－－<BR>");

struct Entry {
    const char16_t* number; // field 2
    const char16_t* headword;
    const char16_t* reading;
};

// clang-format off
const Entry kEntries[] = {
    {u"1", u"阿闍世", u"あじゃせ"},                 //  1
    {u"2", u"阿闍世(つづき)", u""},                 //  2 continues 1
    {u"3", u"一念三千", u"イチネンサンゼン"},       //  3
    {u"10", u"一乗", u"いちじょう"},                //  4
    {u"9", u"一条", u"イチジョウ"},                 //  5 the same reading in katakana
    {u"11", u"一定", u"ｲﾁｼﾞｮｳ"},                    //  6 and in half-width katakana
    {u"7", u"有情", u"うじょう"},                   //  7
    {u"8", u"涅槃", u"ねはん"},                     //  8
    {u"12", u"涅槃(づづき2)", u""},                 //  9 continues 8
    {u"13", u"涅槃(つづき3)", u""},                 // 10 continues 8 (9 is a continuation)
    {u"14", u"涅槃(つづき4)", u""},                 // 11 goes into 9, which is not listed
    {u"15", u"法華", u"ほっけ"},                    // 12
    {u"16", u"法華（つづき）", u""},                // 13 full-width: an entry of its own
    {u"17", u"有情続き", u"うじょうつづき"},        // 14 dropped
};
// clang-format on

void fillDictionary() {
    ResetStore();
    CorpusStore& s = Store();
    int row = 0;
    for (const Entry& e : kEntries) {
        ++row;
        s.Dic.set(0, row, NumText(row));
        s.Dic.set(1, row, QString::fromUtf16(e.number));
        s.Dic.set(2, row, QString::fromUtf16(e.number));
        s.Dic.set(3, row, QString::fromUtf16(e.headword));
        s.Dic.set(6, row, QString::fromUtf16(e.reading));
        s.Dic.set(7, row, QStringLiteral("説明%1").arg(row));
    }
    s.DicColMax = ListColMax(TableId::Dic);
    s.DicItemCount = row;
}

std::vector<int> view(const View& v, int count) {
    std::vector<int> out;
    for (int k = 1; k <= count; ++k)
        out.push_back(v(k));
    return out;
}

QString text(int row) {
    return QStringLiteral("説明%1").arg(row);
}

} // namespace

TEST(DictionaryViews, ContinuationHeadwords) {
    struct Case {
        const char16_t* headword;
        bool continuation;
    };
    const Case cases[] = {
        {u"阿闍世(つづき)", true},
        {u"涅槃(づづき2)", true},
        {u"(つづき)", true},
        {u"a(つづき)b)", true},
        {u"x(づづき", false},
        {u"（つづき）", false},
        {u"(ずづき)", false},
        {u"(つつき)", false},
        {u"続き", false},
        {u"つづき", false},
        {u"", false},
        {u"a)(つづき", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsContinuationHeadword(QString::fromUtf16(c.headword)), c.continuation)
            << QString::fromUtf16(c.headword).toStdString();
    }
}

TEST(DictionaryViews, ContinuationsMergedAndTheReadingOrder) {
    fillDictionary();
    ConvDic();
    const CorpusStore& s = Store();
    EXPECT_EQ(view(s.DicList, s.DicListCount), (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 12, 13}));
    // By reading: the empty reading first (blanks sort before kana); the one
    // reading in three kinds of kana by entry number as text (10, 11, 9).
    EXPECT_EQ(view(s.DicYomi, s.DicListCount), (std::vector<int>{9, 1, 3, 5, 4, 2, 6, 7, 8}));

    EXPECT_EQ(s.Dic(7, 1), text(1) + kSeparator + text(2));
    EXPECT_EQ(s.Dic(7, 8), text(8) + kSeparator + text(9) + kSeparator + text(10));
    EXPECT_EQ(s.Dic(7, 9), text(9) + kSeparator + text(11)); // the third is not shown
    EXPECT_EQ(s.Dic(7, 12), text(12));
    EXPECT_EQ(s.Dic(7, 14), text(14));

    // The views kept in the table: the count in cell (3, 1), over row 1's
    // headword.
    EXPECT_EQ(s.Dic(3, 1), QStringLiteral("9"));
    EXPECT_EQ(s.Dic(4, 1), QStringLiteral("1"));
    EXPECT_EQ(s.Dic(4, 9), QStringLiteral("13"));
    EXPECT_EQ(s.Dic(5, 1), QStringLiteral("9"));
    EXPECT_EQ(s.Dic(5, 9), QStringLiteral("8"));
    EXPECT_EQ(s.Dic(4, 10), QString());
}

// The readings are padded with blanks before the entry number joins them:
// "あ" (entry 12) sorts before "あ-" (entry 5), where the bare keys "あ12"
// and "あ-5" would sort the other way.
TEST(DictionaryViews, ThePaddingKeepsAShorterReadingFirst) {
    ResetStore();
    CorpusStore& s = Store();
    const struct {
        const char16_t* number;
        const char16_t* reading;
    } entries[] = {{u"5", u"あ-"}, {u"12", u"あ"}};
    int row = 0;
    for (const auto& e : entries) {
        ++row;
        s.Dic.set(0, row, NumText(row));
        s.Dic.set(1, row, QString::fromUtf16(e.number));
        s.Dic.set(2, row, QString::fromUtf16(e.number));
        s.Dic.set(3, row, QStringLiteral("見出%1").arg(row));
        s.Dic.set(6, row, QString::fromUtf16(e.reading));
    }
    s.DicColMax = ListColMax(TableId::Dic);
    s.DicItemCount = row;
    ConvDic();
    EXPECT_EQ(view(s.DicYomi, s.DicListCount), (std::vector<int>{2, 1}));
    ResetStore();
}

// The cache build brings the headwords' brackets to one width first, so a
// continuation written with full-width parentheses is one there.
TEST(DictionaryViews, FullWidthParenthesesAfterTheBracketWidths) {
    fillDictionary();
    CorpusStore& s = Store();
    for (int r = 1; r <= s.DicItemCount; ++r) {
        QString headword = s.Dic(3, r);
        s.Dic.set(3, r, ConvKakko(headword));
    }
    ConvDic();
    EXPECT_EQ(view(s.DicList, s.DicListCount), (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 12}));
    EXPECT_EQ(view(s.DicYomi, s.DicListCount), (std::vector<int>{1, 3, 5, 4, 2, 6, 7, 8}));
    EXPECT_EQ(s.Dic(7, 12), text(12) + kSeparator + text(13));
}

TEST(DictionaryViews, ContinuationInTheFirstRowsGoesToRowZero) {
    ResetStore();
    CorpusStore& s = Store();
    s.Dic.set(3, 1, QStringLiteral("(つづき)"));
    s.Dic.set(7, 1, QStringLiteral("a"));
    s.Dic.set(3, 2, QStringLiteral("(つづき)"));
    s.Dic.set(7, 2, QStringLiteral("b"));
    s.Dic.set(3, 3, QStringLiteral("仏"));
    s.DicColMax = ListColMax(TableId::Dic);
    s.DicItemCount = 3;
    ConvDic();
    EXPECT_EQ(view(s.DicList, s.DicListCount), (std::vector<int>{3}));
    EXPECT_EQ(s.Dic(7, 0), kSeparator + QStringLiteral("a") + kSeparator + QStringLiteral("b"));
}

TEST(DictionaryViews, ViewsComeBackFromTheCache) {
    test::ScratchDir dir;
    fillDictionary();
    CorpusStore& s = Store();
    s.DataPath = dir.path() + QLatin1Char('/');
    ConvDic();
    const std::vector<int> list = view(s.DicList, s.DicListCount);
    const std::vector<int> yomi = view(s.DicYomi, s.DicListCount);
    QString error;
    ASSERT_TRUE(WriteCache(TableId::Dic, &error)) << error.toStdString();

    ResetStore();
    Store().DataPath = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(ReadData(1, &error)) << error.toStdString();
    const CorpusStore& loaded = Store();
    EXPECT_EQ(loaded.DicListCount, 9);
    EXPECT_EQ(view(loaded.DicList, loaded.DicListCount), list);
    EXPECT_EQ(view(loaded.DicYomi, loaded.DicListCount), yomi);
}

TEST(DictionaryViews, StoredCountIsKeptWithinTheTable) {
    ResetStore();
    CorpusStore& s = Store();
    s.Dic.set(3, 1, QStringLiteral("500"));
    s.Dic.set(4, 1, QStringLiteral("2"));
    s.Dic.set(4, 2, QStringLiteral("1"));
    s.DicItemCount = 2;
    ConvDic2();
    EXPECT_EQ(s.DicListCount, 2);
    s.Dic.set(3, 1, QStringLiteral("-4"));
    ConvDic2();
    EXPECT_EQ(s.DicListCount, 0);
    EXPECT_EQ(s.DicList(1), 0);
}

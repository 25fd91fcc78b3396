// The corrections on small tables of the store: the list format, the
// operations, and each table's corrections with the built-in lists (or a
// small list where the built-in one does not know the values yet).

#include "corrections/CorrectionEngine.h"
#include "corrections/CorrectionList.h"
#include "corrections/Corrections.h"
#include "corrections/TableCorrections.h"
#include "store/Store.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tavelor;
using namespace Qt::StringLiterals;

namespace {

// Records the marks ("*") and messages of a step.
struct Feedback : Notifier {
    QStringList events;
    BuildFeedback feedback;
    Feedback() {
        feedback.notifier = this;
        feedback.progress = [this] { events << u"*"_s; };
    }
    void notify(const QString& text) override { events << text; }
};

// A row of a table given as field -> text.
using Cells = std::vector<std::pair<int, QString>>;

// Appends a row to a table of the store and counts it.
int addRow(TableId id, const Cells& cells) {
    CorpusStore& s = Store();
    const int row = ++s.itemCount(id);
    for (const auto& [field, text] : cells)
        s.table(id).set(field, row, text);
    return row;
}

CorrectionList list(const char* text) {
    CorrectionList out;
    QString error;
    EXPECT_TRUE(ParseCorrectionList(QByteArray(text), &out, &error)) << error.toStdString();
    return out;
}

CorrectionList builtIn(const char* name) {
    CorrectionList out;
    EXPECT_TRUE(LoadBuiltInList(QString::fromLatin1(name), &out));
    return out;
}

// Each test on a store of its own.
class CorrectionsTest : public ::testing::Test {
protected:
    CorrectionsTest()
        : s((ResetStore(), Store())) {}
    ~CorrectionsTest() override { ResetStore(); }
    CorpusStore& s;
    Feedback recorder;
};

} // namespace

// --- The list format and the operations ----------------------------------------

TEST(CorrectionListFormat, ReadsColumnsByNameWithEscapes) {
    const CorrectionList l = list("\xEF\xBB\xBFseq\tkey\tfield\top\told\tnew\tstatus\r\n"
                                  "1\t42\t7\treplace\ta\\tb\tc\\\\d\\ne\tok\r\n"
                                  "2\t43\t\t\t\t\tpending\n\n");
    ASSERT_EQ(l.rows.size(), 2);
    EXPECT_EQ(l.rows[0].key, u"42"_s);
    EXPECT_EQ(l.rows[0].field, 7);
    EXPECT_EQ(l.rows[0].op, CorrectionOp::Replace);
    EXPECT_EQ(l.rows[0].oldText, u"a\tb"_s);
    EXPECT_EQ(l.rows[0].newText, u"c\\d\ne"_s);
    EXPECT_EQ(l.rows[0].phase, 1);
    EXPECT_TRUE(l.rows[1].pending);
    EXPECT_EQ(l.rows[1].op, CorrectionOp::None);
    EXPECT_EQ(l.pendingRows(), 1);
}

TEST(CorrectionListFormat, AMalformedListIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "line 1: no header"},
        {"key\tstatus\n1\tok\n", "line 1: the header needs seq, key and status"},
        {"seq\tkey\tstatus\n1\t2\n", "line 2: 2 columns, the header has 3"},
        {"seq\tkey\tstatus\n1\t2\tok\n2\tx\tok\n", "line 3: a number is not a whole number"},
        {"seq\tkey\tstatus\n1\t2\tmaybe\n", "line 2: unknown status: maybe"},
        {"seq\tkey\top\tstatus\n1\t2\tdelete\tok\n", "line 2: unknown operation: delete"},
    };
    for (const Case& c : cases) {
        CorrectionList l;
        l.rows.append(Correction{});
        QString error;
        EXPECT_FALSE(ParseCorrectionList(QByteArray(c.text), &l, &error)) << c.text;
        EXPECT_EQ(error, QString::fromUtf8(c.error));
        EXPECT_TRUE(l.rows.isEmpty());
    }
}

TEST(CorrectionEngine, Operations) {
    struct Case {
        CorrectionOp op;
        const char16_t* cell;
        const char16_t* oldText;
        const char16_t* newText;
        const char16_t* result;
    };
    const Case cases[] = {
        {CorrectionOp::Set, u"古い", u"", u"新しい", u"新しい"},
        {CorrectionOp::Prefix, u"本文", u"", u"◆", u"◆本文"},
        {CorrectionOp::Prefix, u"", u"", u"◆", u"◆"},
        {CorrectionOp::LeftTrim, u"  本文 ", u"", u"", u"本文 "},
        {CorrectionOp::LeftTrim, u"\u3000本文", u"", u"", u"\u3000本文"}, // half-width only
        {CorrectionOp::Clear, u"100.01", u"", u"", u""},
        {CorrectionOp::Replace, u"8490･18490", u"8490", u"18489", u"18489･118489"},
        {CorrectionOp::Replace, u"付録-4文永付録-4", u"付録-4", u"", u"文永"},
        {CorrectionOp::Replace, u"本文", u"", u"x", u"本文"},    // an empty old text: nothing
        {CorrectionOp::Replace, u"aaa", u"a", u"aa", u"aaaaaa"}, // inserted text not searched
        {CorrectionOp::SetIfEqual, u"立正安国", u"立正安国", u"立正安国論", u"立正安国論"},
        {CorrectionOp::SetIfEqual, u"立正安国論", u"立正安国", u"立正安国論", u"立正安国論"},
        {CorrectionOp::None, u"本文", u"本", u"x", u"本文"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplyTextOp(c.op, QString::fromUtf16(c.cell), QString::fromUtf16(c.oldText),
                              QString::fromUtf16(c.newText)),
                  QString::fromUtf16(c.result))
            << OpName(c.op).toStdString() << " " << QString::fromUtf16(c.cell).toStdString();
    }
}

TEST_F(CorrectionsTest, NumberKeysFindEveryRowInOrder) {
    for (const char16_t* key : {u"5", u"3", u"5.0", u"", u"5abc", u"7"})
        addRow(TableId::Dic, {{1, QString::fromUtf16(key)}});
    const NumberKeyIndex index(s.Dic, 1, s.DicItemCount);
    EXPECT_EQ(std::vector<int>(index.rows(5).begin(), index.rows(5).end()),
              (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(index.first(5), 1);
    EXPECT_EQ(index.last(5), 5);
    EXPECT_EQ(index.first(0), 4);
    EXPECT_EQ(index.first(8), 0);
    EXPECT_TRUE(index.rows(8).empty());
}

// --- Writings ------------------------------------------------------------------------

TEST_F(CorrectionsTest, WritingsCorrectionsOnEveryUnitTheyName) {
    struct Case {
        const char16_t* key;
        int field;
        const char16_t* before;
        const char16_t* after;
    };
    const Case cases[] = {
        {u"14181", 8, u"旧題", u"◆聖愚問答抄\u3000下"},
        {u"14181", 9, u"", u"◆聖愚問答抄\u3000下"},
        {u"22713", 28, u"1.01", u"999.03"},
        {u"20841", 27, u"", u"524.1"},
        {u"25188", 27, u"3", u"524.11"},
        {u"42311", 8, u"本文", u"◆本文"},
        {u"42311", 9, u"", u"◆"},
        {u"37949", 9, u"  本文", u"本文"},
        {u"38676", 9, u"\u3000本文", u"\u3000本文"},
        {u"36791", 31, u"10.01", u""},
        {u"36791", 35, u"20.02", u""},
        {u"40538", 31, u"10.01", u""},
        {u"40538", 35, u"20.02", u""},
        {u"37162", 31, u"1.01", u""},
        {u"37162", 35, u"1.02", u""},
        {u"37162", 50, u"13073～13075", u"23072～23074"},
        {u"36908", 31, u"1.01", u""},
        {u"36908", 35, u"1.02", u""},
        {u"36908", 50, u"3705･3706", u"13704･3706"},
        {u"36859", 31, u"1.01", u""},
        {u"36859", 35, u"1.02", u""},
        {u"36859", 50, u"10304", u"20303"},
        {u"36638", 31, u"1.01", u""}, // cleared, and its note replaced
        {u"36638", 35, u"1.02", u""},
        {u"36638", 50, u"10307･10308", u"20306･20307"},
        {u"36760", 31, u"1.01", u""},
        {u"36760", 35, u"1.02", u""},
        {u"36760", 50, u"13872～13874", u"23868～23870"},
        {u"36978", 31, u"1.01", u""},
        {u"36978", 35, u"1.02", u""},
        {u"36978", 50, u"14151･14152", u"24148･24149"},
        {u"36601", 50, u"番号18490･18491", u"番号18489･18490"},
        {u"36822", 50, u"8490と18490", u"18489と118489"}, // also the longer number
        {u"36896", 50, u"18380", u"28397"},
        {u"37206", 50, u"31072～31074", u"41076～41078"},
        {u"22196", 51, u"27986", u"27987"},
        {u"23872", 51, u"27986･27986", u"27987･27987"},
        {u"26061", 51, u"27986", u"27987"},
        {u"27230", 51, u"27986", u"27987"},
        {u"29346", 51, u"27986", u"27987"},
        {u"42525", 20, u"付録-4文永付録-4", u"文永"},
        {u"42531", 20, u"付録-4", u""},
        {u"42532", 20, u"建治付録-4", u"建治"},
        {u"11021", 15, u"11143と11143", u"11043と11043"},
    };
    std::map<QString, int> rowOf;
    std::set<QString> keys;
    for (const Case& c : cases) {
        const QString key = QString::fromUtf16(c.key);
        keys.insert(key);
        if (!rowOf.count(key))
            rowOf[key] = addRow(TableId::Dat, {{2, key}, {53, u"x"_s}});
        s.Dat.set(c.field, rowOf[key], QString::fromUtf16(c.before));
    }
    EXPECT_EQ(keys.size(), 28u); // every unit the list names
    const int other = addRow(TableId::Dat, {{2, u"10001"_s}, {8, u"本文"_s}});
    const int second = addRow(TableId::Dat, {{2, u"14181"_s}, {8, u"二つ目"_s}});

    FixVovaz(recorder.feedback);
    for (const Case& c : cases) {
        EXPECT_EQ(s.Dat(c.field, rowOf[QString::fromUtf16(c.key)]), QString::fromUtf16(c.after))
            << QString::fromUtf16(c.key).toStdString() << " field " << c.field;
    }
    EXPECT_EQ(s.Dat(8, other), u"本文"_s);
    EXPECT_EQ(s.Dat(8, second), u"二つ目"_s); // only the first unit of a number
    for (int r = 1; r <= s.DatItemCount; ++r)
        EXPECT_EQ(s.Dat(53, r), u"0"_s) << r;
    EXPECT_EQ(s.Dat(53, s.DatItemCount + 1), QString());
    EXPECT_TRUE(recorder.events.isEmpty());
}

TEST_F(CorrectionsTest, AMissingUnitSkipsItsCorrectionsOnly) {
    const int unit = addRow(TableId::Dat, {{2, u"22713"_s}, {28, u"1.01"_s}});
    // A key not found writes nothing after the last unit.
    FixVovaz(recorder.feedback);
    EXPECT_EQ(s.Dat(28, unit), u"999.03"_s);
    for (int f = 1; f <= 53; ++f)
        EXPECT_EQ(s.Dat(f, unit + 1), QString()) << f;
    EXPECT_EQ(s.DatItemCount, 1);
}

// --- Records -------------------------------------------------------------------------

TEST_F(CorrectionsTest, RecordsAreRenumberedAsAPairAndCountersReset) {
    const int a = addRow(TableId::Mok, {{3, u"42291"_s}, {41, u"-2"_s}});
    const int b = addRow(TableId::Mok, {{3, u"42294"_s}});
    const int c = addRow(TableId::Mok, {{3, u"22027"_s}, {26, u"1274"_s}});
    const int d = addRow(TableId::Mok, {{3, u"26634"_s}, {4, u"1-31"_s}, {9, u"1"_s}});
    FixMok(recorder.feedback);
    EXPECT_EQ(s.Mok(3, a), u"42294"_s);
    EXPECT_EQ(s.Mok(3, b), u"42297"_s);
    EXPECT_EQ(s.Mok(26, c), u"1274-12-26"_s);
    EXPECT_EQ(s.Mok(4, d), u"1-313"_s);
    for (int r = 1; r <= s.MokItemCount; ++r)
        EXPECT_EQ(s.Mok(41, r), u"0"_s) << r;
    EXPECT_TRUE(recorder.events.isEmpty());
}

TEST_F(CorrectionsTest, RecordsReplacementsAndTheirOrder) {
    const int r14403 = addRow(TableId::Mok, {{3, u"14403"_s}, {21, u"〈14529〉参照"_s}});
    const int r27401 = addRow(TableId::Mok, {{3, u"27401"_s}, {23, u"27404･27541･27542"_s}});
    const int r36858 =
        addRow(TableId::Mok, {{3, u"36858"_s}, {16, u"135"_s}, {18, u"135頁"_s}, {20, u"x135"_s}});
    const int r25244 = addRow(TableId::Mok, {{3, u"25244"_s}, {18, u"番号４７本尊"_s}});
    const int r26896 = addRow(TableId::Mok, {{3, u"26896"_s}, {24, u"(1-99)"_s}});
    const int r42383 = addRow(TableId::Mok, {{3, u"42383"_s}, {13, u"某殿"_s}});
    FixMok(recorder.feedback);
    EXPECT_EQ(s.Mok(21, r14403), u"(14529)参照"_s);
    EXPECT_EQ(s.Mok(23, r27401), u"27404.2･27404.4･27404.6"_s);
    EXPECT_EQ(s.Mok(16, r36858), u"175"_s);
    EXPECT_EQ(s.Mok(18, r36858), u"175頁"_s);
    EXPECT_EQ(s.Mok(20, r36858), u"x175"_s);
    EXPECT_EQ(s.Mok(18, r25244), u"№47本尊"_s);
    EXPECT_EQ(s.Mok(24, r26896), u"(1-099)"_s);
    EXPECT_EQ(s.Mok(13, r42383), u"某殿"_s); // its name is not known yet
}

TEST_F(CorrectionsTest, ALaterReplacementFindsTheFormAnEarlierOneMade) {
    const int row = addRow(TableId::Mok, {{3, u"26896"_s}, {24, u"(1-99)･2-5"_s}});
    ApplyRecordsCorrections(list("seq\tkey\tfield\top\told\tnew\tstatus\n"
                                 "1\t26896\t24\treplace\t1-99\t1-099\tok\n"
                                 "2\t26896\t24\treplace\t(1-099)･2-5\t(番号1-099)･番号2-5\tok\n"));
    EXPECT_EQ(s.Mok(24, row), u"(番号1-099)･番号2-5"_s);
}

TEST_F(CorrectionsTest, ContinuationsJoinTheFollowingRecords) {
    const QString& sep = ContinuationSeparator();
    EXPECT_EQ(sep, u"<BR>－－－－－－－－－－－－－－－－－－－－<BR>"_s);
    EXPECT_EQ(sep.count(QChar(0xFF0D)), 20);
    struct Row {
        const char16_t* number;
        const char16_t* introduction;
        const char16_t* copies;
    };
    const Row rows[] = {
        {u"1-101", u"甲次頁", u"A次頁"}, {u"付録1", u"乙", u"B次頁"},
        {u"1-103", u"丙次頁", u"C次頁"}, {u"1-104", u"丁", u"D"},
        {u"1-105", u"戊次頁", u"E次頁"},
    };
    for (const Row& r : rows)
        addRow(TableId::Mok, {{4, QString::fromUtf16(r.number)},
                              {9, u"1"_s},
                              {14, QString::fromUtf16(r.introduction)},
                              {23, QString::fromUtf16(r.copies)}});
    JoinContinuations(s.Mok, s.MokItemCount);
    EXPECT_EQ(s.Mok(14, 1), u"甲次頁"_s + sep + u"乙"_s);
    EXPECT_EQ(s.Mok(14, 2), u"乙"_s);
    EXPECT_EQ(s.Mok(14, 3), u"丙次頁"_s + sep + u"丁"_s);
    EXPECT_EQ(s.Mok(14, 5), u"戊次頁"_s); // the last record: nothing after it
    EXPECT_EQ(s.Mok(23, 1), u"A次頁"_s + sep + u"B次頁"_s + sep + u"C次頁"_s);
    EXPECT_EQ(s.Mok(23, 2), u"B次頁"_s + sep + u"C次頁"_s + sep + u"D"_s);
    EXPECT_EQ(s.Mok(23, 3), u"C次頁"_s + sep + u"D"_s);
    EXPECT_EQ(s.Mok(23, 4), u"D"_s);
    EXPECT_EQ(s.Mok(23, 5), u"E次頁"_s);
    EXPECT_EQ(s.Mok(9, 2), u"6"_s); // 付録
    EXPECT_EQ(s.Mok(9, 1), u"1"_s);
    EXPECT_EQ(s.Mok(14, 6), QString());
}

TEST_F(CorrectionsTest, TheRecordBeforeTheLastJoinsOnlyTheLast) {
    const QString& sep = ContinuationSeparator();
    addRow(TableId::Mok, {{23, u"A次頁"_s}});
    addRow(TableId::Mok, {{23, u"B次頁"_s}});
    JoinContinuations(s.Mok, s.MokItemCount);
    EXPECT_EQ(s.Mok(23, 1), u"A次頁"_s + sep + u"B次頁"_s);
}

TEST_F(CorrectionsTest, LaterRecordCorrectionsSeeTheJoinedTextsAndCopyDatings) {
    const QString& sep = ContinuationSeparator();
    const int joined = addRow(TableId::Mok, {{3, u"32312"_s}, {14, u"「新加-33」次頁"_s}});
    const int next = addRow(TableId::Mok, {{3, u"32313"_s}, {14, u"「新加-33」"_s}});
    const int copied = addRow(TableId::Mok, {{3, u"27078"_s}, {12, u"旧"_s}, {26, u"旧日"_s}});
    const int missingUnit = addRow(TableId::Mok, {{3, u"28710"_s}, {12, u"元"_s}, {26, u"元日"_s}});
    addRow(TableId::Dat, {{2, u"26639"_s}, {19, u"1275-01-01"_s}}); // 系年 empty
    FixMok(recorder.feedback);
    // Also the text joined from the next record; that record keeps its own.
    EXPECT_EQ(s.Mok(14, joined), u"「番号新加-33」次頁"_s + sep + u"「番号新加-33」"_s);
    EXPECT_EQ(s.Mok(14, next), u"「新加-33」"_s);
    EXPECT_EQ(s.Mok(12, copied), QString());
    EXPECT_EQ(s.Mok(26, copied), u"1275-01-01"_s);
    EXPECT_EQ(s.Mok(12, missingUnit), u"元"_s);
    EXPECT_EQ(s.Mok(26, missingUnit), u"元日"_s);
}

// --- Dictionary ------------------------------------------------------------------------

TEST(DictionaryCorrections, WhichTextsAreWrapped) {
    struct Case {
        const char16_t* old;
        bool wrapped;
    };
    const Case cases[] = {{u"[19770]", false}, {u"36489・2", true}, {u"0", false},  {u"0123", true},
                          {u"34267", true},    {u"", false},        {u" 12", true}, {u"-5", true}};
    for (const Case& c : cases)
        EXPECT_EQ(WrapsInBrackets(QString::fromUtf16(c.old)), c.wrapped)
            << QString::fromUtf16(c.old).toStdString();
}

TEST_F(CorrectionsTest, ReplaceDicWrapsNumbersAndReachesEveryEntryOfTheKey) {
    const int a = addRow(TableId::Dic, {{1, u"3575"_s}, {7, u"〔34267〕と34267と〔134267〕"_s}});
    const int b = addRow(TableId::Dic, {{1, u"3575"_s}, {7, u"〔34267〕"_s}});
    const int c = addRow(TableId::Dic, {{1, u"1656"_s}, {7, u"[19770]"_s}});
    DictionaryCorrector corrector;
    QString oldText = u"34267"_s, newText = u"34235"_s;
    corrector.ReplaceDic(3575, oldText, newText);
    EXPECT_EQ(oldText, u"〔34267〕"_s); // the caller sees the wrapped texts
    EXPECT_EQ(newText, u"〔34235〕"_s);
    EXPECT_EQ(s.Dic(7, a), u"〔34235〕と34267と〔134267〕"_s);
    EXPECT_EQ(s.Dic(7, b), u"〔34235〕"_s);
    oldText = u"[19770]"_s;
    newText = u"〔19770〕"_s;
    corrector.ReplaceDic(1656, oldText, newText);
    EXPECT_EQ(s.Dic(7, c), u"〔19770〕"_s);
    EXPECT_EQ(corrector.DicNo(3575), a);
    EXPECT_EQ(corrector.DicNo(1), 0);
}

TEST_F(CorrectionsTest, DictionaryReplacementsApplyInListOrder) {
    // The bracket form first, the renumbering later; and the other way round.
    const int entry = addRow(TableId::Dic, {{1, u"26285"_s}, {7, u"[12487]"_s}});
    const char* header = "seq\tkey\told\tnew\tstatus\n";
    ApplyDictionaryCorrections(list((std::string(header) + "1\t26285\t[12487]\t〔12487〕\tok\n"
                                                           "2\t26285\t12487\t52487\tok\n")
                                        .c_str()),
                               CorrectionList(), recorder.feedback);
    EXPECT_EQ(s.Dic(7, entry), u"〔52487〕"_s);
    s.Dic.set(7, entry, u"[12487]"_s);
    ApplyDictionaryCorrections(list((std::string(header) + "1\t26285\t12487\t52487\tok\n"
                                                           "2\t26285\t[12487]\t〔12487〕\tok\n")
                                        .c_str()),
                               CorrectionList(), recorder.feedback);
    EXPECT_EQ(s.Dic(7, entry), u"〔12487〕"_s);
    EXPECT_TRUE(recorder.events.isEmpty());
}

TEST_F(CorrectionsTest, DictionaryListAndDirectFixes) {
    const int first = addRow(TableId::Dic, {{1, u"27958"_s}, {6, u"あんこくろん"_s}});
    const int second = addRow(TableId::Dic, {{1, u"27958"_s}, {6, u"あんこくろん"_s}});
    const int headword = addRow(TableId::Dic, {{1, u"27954"_s}, {3, u"写本奥書"_s}});
    const int fix4 = addRow(TableId::Dic, {{1, u"28450"_s}, {7, u"『某寺安堵状』。"_s}});
    const int exact = addRow(TableId::Dic, {{1, u"25657"_s}, {3, u"立正安国"_s}});
    const int longer = addRow(TableId::Dic, {{1, u"25657"_s}, {3, u"立正安国"_s}});
    const int listed = addRow(TableId::Dic, {{1, u"3575"_s}, {7, u"〔34267〕"_s}});
    const int pending = addRow(TableId::Dic, {{1, u"82"_s}, {7, u"本文"_s}});
    FixDic(recorder.feedback);
    EXPECT_EQ(s.Dic(6, first), u"かんしょう"_s);
    EXPECT_EQ(s.Dic(6, second), u"あんこくろん"_s); // a direct fix: the first entry only
    EXPECT_EQ(s.Dic(3, headword), u"写本中奥書"_s);
    EXPECT_EQ(s.Dic(7, fix4), u"『某寺安堵状』写。"_s);
    EXPECT_EQ(s.Dic(3, exact), u"立正安国論"_s);
    EXPECT_EQ(s.Dic(3, longer), u"立正安国"_s);
    EXPECT_EQ(s.Dic(7, listed), u"〔34235〕"_s);
    EXPECT_EQ(s.Dic(7, pending), u"本文"_s);
    // 28442 is missing: one message for the list.
    EXPECT_EQ(recorder.events, QStringList{u"not found 28442"_s});
}

// The built-in list turns the square-bracket forms of 12480 and 12487 in
// entry 26285 into the tortoise-shell forms, which its records 404 and 405
// then renumber; the other numbers of that entry keep their brackets.
TEST_F(CorrectionsTest, TheBracketFormsOfEntry26285ReachTheirRenumbering) {
    const int entry =
        addRow(TableId::Dic, {{1, u"26285"_s}, {7, u"[12480]、[12487]、[12481]"_s}});
    FixDic(recorder.feedback);
    EXPECT_EQ(s.Dic(7, entry), u"〔52480〕、〔52487〕、[12481]"_s);
}

TEST_F(CorrectionsTest, DirectFixFiveNeedsTheExactHeadword) {
    const int already = addRow(TableId::Dic, {{1, u"25657"_s}, {3, u"立正安国論"_s}});
    FixDic(recorder.feedback);
    EXPECT_EQ(s.Dic(3, already), u"立正安国論"_s);
    // The other four are missing: told together, in list order.
    EXPECT_EQ(recorder.events, QStringList{u"not found 27958、27954、28442、28450"_s});
}

// --- Chronology --------------------------------------------------------------------------

TEST_F(CorrectionsTest, ChronologyLookUpsAndTheLinksDerivedFromThem) {
    addRow(TableId::Dat, {{2, u"10182"_s}, {7, u"3"_s}});
    addRow(TableId::Dat, {{2, u"10182"_s}, {7, u"9"_s}}); // the last unit wins
    const int r4945 = addRow(TableId::Nen, {{1, u"4945"_s}, {17, u"5"_s}});
    const int r1812 = addRow(TableId::Nen, {{1, u"1812"_s}});
    const int r1238 = addRow(TableId::Nen, {{1, u"1238"_s}, {23, u"1146"_s}});
    const int r511 = addRow(TableId::Nen, {{1, u"511"_s}, {14, u"論断と論断"_s}});
    const int r5239 = addRow(TableId::Nen, {{1, u"5239"_s}, {15, u"0"_s}});
    FixNen(recorder.feedback);
    EXPECT_EQ(s.Nen(20, r4945), u"10182"_s);
    EXPECT_EQ(s.Nen(17, r4945), u"9"_s); // set to "0", then taken from the unit
    EXPECT_EQ(s.Nen(23, r1812), u"1146"_s);
    EXPECT_EQ(s.Nen(19, r1812), u"史料1146"_s);
    EXPECT_EQ(s.Nen(19, r1238), u"No.27462／史料1146"_s);
    EXPECT_EQ(s.Nen(17, r1238), u"0"_s);
    EXPECT_EQ(s.Nen(14, r511), u"論談と論談"_s);
    EXPECT_EQ(s.Nen(15, r5239), u"2"_s);
    ASSERT_EQ(recorder.events.size(), 1);
    EXPECT_TRUE(recorder.events[0].startsWith(u"年表№見つからない7173、7174、"_s));
    EXPECT_FALSE(recorder.events[0].contains(u"4945"_s));
}

// A row that names a writing as well as a document gets no "史料" note:
// the writing is its link.
TEST_F(CorrectionsTest, ARowWithAWritingAndADocumentGetsNoDocumentNote) {
    const struct {
        const char16_t* writing;
        const char16_t* note;
        const char16_t* noteAfter;
    } cases[] = {
        {u"10182", u"", u""},
        {u"10182", u"No.27462", u"No.27462"},
        {u"", u"", u"史料1146"},
        {u"0", u"No.27462", u"No.27462／史料1146"},
    };
    std::vector<int> rows;
    for (const auto& c : cases)
        rows.push_back(addRow(TableId::Nen, {{1, u"99990"_s},
                                             {20, QString::fromUtf16(c.writing)},
                                             {23, u"1146"_s},
                                             {19, QString::fromUtf16(c.note)}}));
    FixNen(recorder.feedback);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(s.Nen(19, rows[i]), QString::fromUtf16(cases[i].noteAfter)) << i;
}

TEST_F(CorrectionsTest, MissingChronologyKeysAreToldOnceInListOrder) {
    // Every key of the list but four: a complete look-up, two pending ones
    // and one that the list has twice.
    const CorrectionList fixes = builtIn("chronology_fixes.tsv");
    const QStringList absent = {u"4945"_s, u"7173"_s, u"1812"_s, u"1354"_s};
    QStringList present;
    for (const Correction& c : fixes.rows) {
        if (!absent.contains(c.key) && !present.contains(c.key)) {
            present << c.key;
            addRow(TableId::Nen, {{1, c.key}, {14, u"論断"_s}});
        }
    }
    FixNen(recorder.feedback);
    EXPECT_EQ(recorder.events, QStringList{u"年表№見つからない4945、7173、1812、1354"_s});
    EXPECT_EQ(s.Nen(14, 1), u"論断"_s);
}

TEST_F(CorrectionsTest, ObjectsOfWorshipLinkOrAreToldMissingOnce) {
    addRow(TableId::Hon, {{1, u"5"_s}, {2, u"15"_s}});
    addRow(TableId::Hon, {{1, u"5"_s}, {2, u"16"_s}}); // the last one wins
    addRow(TableId::Hon, {{1, u"6"_s}, {2, u"20"_s}});
    const int linked = addRow(TableId::Nen, {{19, u"No.1"_s}, {23, u"7"_s}, {24, u"5"_s}});
    const int none = addRow(TableId::Nen, {{19, u"x"_s}, {24, u"abc"_s}});
    const int noObject = addRow(TableId::Nen, {{24, u"9"_s}});
    ApplyChronologyCorrections(CorrectionList(), recorder.feedback);
    EXPECT_EQ(s.Nen(25, linked), u"16"_s);
    EXPECT_EQ(s.Nen(19, linked), u"本尊16"_s); // over the 史料 note
    EXPECT_EQ(s.Nen(19, none), u"x"_s);
    EXPECT_EQ(s.Nen(25, noObject), QString());
    EXPECT_TRUE(recorder.events.isEmpty());

    // No objects at all: told once, and the rest goes on.
    s.HonItemCount = 0;
    addRow(TableId::Nen, {{24, u"6"_s}});
    const int document = addRow(TableId::Nen, {{23, u"12"_s}});
    ApplyChronologyCorrections(CorrectionList(), recorder.feedback);
    EXPECT_EQ(recorder.events,
              QStringList{u"本尊資料が空のため、年表の本尊へのリンクを作成できませんでした。"_s});
    EXPECT_EQ(s.Nen(19, document), u"史料12"_s);
}

TEST(ChronologyCorrections, MarksAt2000_4000_6000) {
    Feedback recorder;
    for (int rows : {1999, 2000, 6500}) {
        ResetStore();
        Store().NenItemCount = rows;
        recorder.events.clear();
        ApplyChronologyCorrections(list("seq\tkey\tfield\top\tnew\tstatus\n"
                                        "1\t99999\t15\tset\t2\tok\n"),
                                   recorder.feedback);
        QStringList expected = {u"年表№見つからない99999"_s};
        for (int mark = 2000; mark <= std::min(rows, 6000); mark += 2000)
            expected << u"*"_s;
        EXPECT_EQ(recorder.events, expected) << rows;
    }
    ResetStore();
}

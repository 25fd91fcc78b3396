// The chronology's ruler notes and tradition flags from the relations table.

#include "corrections/RulerNotes.h"
#include "store/Store.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace Qt::StringLiterals;

TEST(RulerNotes, SpreadAndRegentMarks) {
    const RulerKind& emperor = RulerKinds()[0];
    const RulerKind& regent = RulerKinds()[2];
    EXPECT_EQ(regent.nenField, 16);
    struct Case {
        const RulerKind* kind;
        const char16_t* ruler;
        const char16_t* note;
    };
    const Case cases[] = {
        {&emperor, u"ABC", u"A@B@C"},
        {&emperor, u"亀", u"亀"},
        {&emperor, u"", u" "},
        {&emperor, u"𠮷野", u"𠮷@野"}, // a surrogate pair stays whole
        {&regent, u"摂政:AB", u"摂)@A@B"},
        {&regent, u"関白:C", u"関)@C"},
        {&regent, u"近衛", u"関)@近@衛"},
        {&regent, u"摂政:", u"摂)@"},
        {&regent, u"", u" "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RulerNote(*c.kind, QString::fromUtf16(c.ruler)), QString::fromUtf16(c.note))
            << QString::fromUtf16(c.ruler).toStdString();
    EXPECT_EQ(SpreadCharacters(u"ABC"_s), u"A@B@C"_s);
}

TEST(RulerNotes, EachRowTakesTheRulersOfItsYear) {
    ResetStore();
    CorpusStore& s = Store();
    // Relations: 1222 to 1224; in 1223 a new emperor from "03-01"; a
    // cloistered emperor from "06-01" of the first year (before it: none).
    struct Year {
        const char16_t* year;
        const char16_t* emperor;
        const char16_t* accession;
        const char16_t* cloister;
        const char16_t* cloisterFrom;
        const char16_t* regent;
    };
    const Year years[] = {
        {u"1222", u"甲帝", u"", u"院", u"06-01", u"関白:近衛家実"},
        {u"1223", u"乙帝", u"03-01", u"院", u"", u"摂政:九条"},
        {u"1224", u"乙帝", u"", u"", u"", u""},
    };
    for (const Year& y : years) {
        const int r = ++s.NekItemCount;
        s.Nek.set(1, r, QString::fromUtf16(y.year));
        s.Nek.set(7, r, QString::fromUtf16(y.emperor));
        s.Nek.set(9, r, QString::fromUtf16(y.accession));
        s.Nek.set(10, r, QString::fromUtf16(y.cloister));
        s.Nek.set(12, r, QString::fromUtf16(y.cloisterFrom));
        s.Nek.set(13, r, QString::fromUtf16(y.regent));
    }
    struct Row {
        const char16_t* date;     // field 7
        const char16_t* monthDay; // field 10
        const char16_t* event;    // field 14
        const char16_t* emperor;  // field 9 afterwards
        const char16_t* cloister; // field 12
        const char16_t* regent;   // field 16
        const char16_t* tradition;
    };
    const Row rows[] = {
        {u"1222年2月", u"02-16", u"生まると伝う。", u"甲@帝", u" ", u"関)@近@衛@家@実", u"1"},
        {u"1222年7月", u"07-01", u"", u"甲@帝", u"院", u"関)@近@衛@家@実", u"0"},
        {u"1223年2月", u"02-28", u"", u"甲@帝", u"院", u"摂)@九@条", u"0"}, // before the accession
        {u"1223年3月", u"03-01", u"", u"乙@帝", u"院", u"摂)@九@条", u"0"}, // on it
        {u"1223年4月", u"03-02", u"", u"乙@帝", u"院", u"摂)@九@条", u"0"},
        {u"1223年", u"", u"", u"甲@帝", u"院", u"摂)@九@条", u"0"}, // no day: the year before
        {u"1224年", u"", u"", u"乙@帝", u" ", u" ", u"0"},
        {u"1222年", u"", u"", u" ", u" ", u" ", u"0"},     // out of order: not found behind
        {u"1224年", u"", u"", u"乙@帝", u" ", u" ", u"0"}, // the pointer stayed
        {u"★", u"", u"と伝う", u"", u"", u"", u"1"},
        {u"年不詳", u"", u"", u" ", u" ", u" ", u"0"},
        {u"1300年", u"", u"", u" ", u" ", u" ", u"0"}, // past the last year
    };
    for (const Row& r : rows) {
        const int n = ++s.NenItemCount;
        s.Nen.set(7, n, QString::fromUtf16(r.date));
        s.Nen.set(10, n, QString::fromUtf16(r.monthDay));
        s.Nen.set(14, n, QString::fromUtf16(r.event));
        for (int f : {9, 12, 16, 18, 21})
            s.Nen.set(f, n, u"古い"_s);
    }
    SetRulerNotes();
    for (int n = 1; n <= s.NenItemCount; ++n) {
        const Row& r = rows[n - 1];
        SCOPED_TRACE(QString::fromUtf16(r.date).toStdString() + " " +
                     QString::fromUtf16(r.monthDay).toStdString());
        EXPECT_EQ(s.Nen(9, n), QString::fromUtf16(r.emperor));
        EXPECT_EQ(s.Nen(12, n), QString::fromUtf16(r.cloister));
        EXPECT_EQ(s.Nen(16, n), QString::fromUtf16(r.regent));
        const QString none = QString::fromUtf16(r.date) == u"★"_s ? QString() : u" "_s;
        EXPECT_EQ(s.Nen(18, n), none);
        EXPECT_EQ(s.Nen(21, n), none);
        EXPECT_EQ(s.Nen(22, n), QString::fromUtf16(r.tradition));
    }
    ResetStore();
}

#include "records/RecordSections.h"
#include "records/RecordsFixture.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

QString Linked(const QString& text) {
    UnitNumberIndex units(Store());
    return SiryoLink(text, Store(), units);
}

struct LinkCase {
    const char16_t* in;
    const char16_t* out;
};

void ExpectLinks(const std::vector<LinkCase>& cases) {
    for (const LinkCase& c : cases)
        EXPECT_EQ(Linked(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

} // namespace

TEST(RecordSections, ReferenceNumbersAfterBangouLinkTheirRecords) {
    BuildRecords();
    ExpectLinks({
        // Full-width, looked up with "1-" in front, shown without it.
        {u"番号１２３を見よ", u"番号<a href='5'>123</a>を見よ"},
        // Two characters take no prefix; a reference that ends the text is
        // linked too.
        {u"前の書は番号12", u"前の書は番号<a href='2'>12</a>"},
        {u"番号1-123", u"番号<a href='5'>1-123</a>"},
        {u"番号１－２３。", u"番号<a href='3'>1-23</a>。"},
        // Found through the other edition's number alone.
        {u"番号1-77と同じ", u"番号<a href='4'>1-77</a>と同じ"},
        // The next reference may follow the link at once.
        {u"番号12番号1-23", u"番号<a href='2'>12</a>番号<a href='3'>1-23</a>"},
        // Nothing after "番号" of the class, or a number no record has.
        {u"番号 12", u"番号 12"},
        {u"番号は未詳", u"番号は未詳"},
        {u"番号999", u"番号999"},
        {u"番号", u"番号"},
        {u"", u""},
    });
}

// The run after "番号" in half-width form: the full-width digits, hyphen and
// the letters ｂ, ｘ, ｓ narrow; the other members of the run stay as written.
// The key takes "1-" in front when it has no hyphen and more than two
// characters.
TEST(RecordSections, ARecordNumberNarrowsItsDigitsHyphenAndThreeLetters) {
    struct Case {
        const char16_t* run;
        const char16_t* shown;
        const char16_t* key;
    } cases[] = {
        {u"１２ｂ", u"12b", u"1-12b"},
        {u"ｘ３", u"x3", u"x3"},
        {u"ｓ", u"s", u"s"},
        {u"４－ｓ５", u"4-s5", u"4-s5"},
        {u"2-ｂｘｓ", u"2-bxs", u"2-bxs"},
        {u"bxs", u"bxs", u"1-bxs"},
        {u"新１Ⅱ", u"新1Ⅱ", u"1-新1Ⅱ"},
        {u"追加", u"追加", u"追加"},
    };
    for (const Case& c : cases) {
        const RecordNumber n = RecordNumberOf(QString::fromUtf16(c.run));
        EXPECT_EQ(n.shown, QString::fromUtf16(c.shown)) << QString::fromUtf16(c.run).toStdString();
        EXPECT_EQ(n.key, QString::fromUtf16(c.key)) << QString::fromUtf16(c.run).toStdString();
    }
    // A record numbered with the narrow letter is found from the wide one.
    BuildRecords();
    Store().Mok.set(4, 6, QStringLiteral("2-s5"));
    ExpectLinks({{u"番号２－ｓ５", u"番号<a href='6'>2-s5</a>"}});
}

TEST(RecordSections, SystemNumbersLinkTheirUnits) {
    BuildRecords();
    ExpectLinks({
        {u"冒頭(10002)を参照", u"冒頭(<a href='D2'>10002</a>)を参照"},
        {u"№10003.0に引く", u"№<a href='D3'>10003.0</a>に引く"},
        {u"№10004", u"№<a href='D4'>10004</a>"},
        {u"10005.0参照", u"<a href='D5'>10005.0</a>参照"},
        // A bare five-digit number is not a reference; an unknown one stays.
        {u"10002", u"10002"},
        {u"(99999)と№99999.9", u"(99999)と№99999.9"},
        // The character right after a link never starts one.
        {u"10002.0(10003)", u"<a href='D2'>10002.0</a>(10003)"},
        {u"10002.0 (10003)", u"<a href='D2'>10002.0</a> (<a href='D3'>10003</a>)"},
    });
}

TEST(RecordSections, MarkupTheRecordCarriesStaysAsItIs) {
    BuildRecords();
    ExpectLinks({
        // Attributes, entities and a data anchor, content included.
        {u"<span title='番号12 12345.6'>注</span>", u"<span title='番号12 12345.6'>注</span>"},
        {u"<img alt=\"a>番号12\">後", u"<img alt=\"a>番号12\">後"},
        {u"&#12345;&amp;", u"&#12345;&amp;"},
        {u"<a href='-3'>番号12と(10002)</a>番号12",
         u"<a href='-3'>番号12と(10002)</a>番号<a href='2'>12</a>"},
        {u"<A HREF=\"5\">番号1-23</A>", u"<A HREF=\"5\">番号1-23</A>"},
        // Right after a link, an anchor is still an anchor.
        {u"№10004<a href='-3'>(10002)</a>", u"№<a href='D4'>10004</a><a href='-3'>(10002)</a>"},
        {u"番号<b>12</b>", u"番号<b>12</b>"},
        // Text that is not HTML at all goes through untouched.
        {u"a < b & c >> 番号", u"a < b & c >> 番号"},
    });
}

TEST(RecordSections, SectionsComeFromTheirFieldsWithTheReferencesOfSectionsOneAndTwo) {
    BuildRecords();
    CorpusStore& s = Store();
    const int row = s.MokList(2);
    const int fields[] = {14, 16, 18, 20, 21, 23, 24};
    for (int f : fields)
        s.Mok.set(f, row, QStringLiteral("番号№1-23／№3-5"));
    const SectionTexts t = SiryoSection(s, 2);
    EXPECT_EQ(t[1], QStringLiteral("番号1-23<BR>番号3-5"));
    EXPECT_EQ(t[2], QStringLiteral("番号1-23<BR>番号3-5"));
    for (int i = 3; i <= 7; ++i)
        EXPECT_EQ(t[static_cast<size_t>(i)], QStringLiteral("番号№1-23<BR>№3-5")) << i;
    EXPECT_EQ(Linked(t[1]), QStringLiteral("番号<a href='3'>1-23</a><BR>番号3-5"));
    EXPECT_EQ(Linked(t[3]), t[3]);

    // Sections 1 and 2 only: "№2-" and other "№" numbers keep their form.
    s.Mok.set(14, row, QStringLiteral("№2-1と№4-2と番号№12"));
    EXPECT_EQ(SiryoSection(s, 2)[1], QStringLiteral("№2-1と番号4-2と№12"));

    // An empty record, and positions that name none (row 0 holds counts).
    s.Mok.set(14, 0, QStringLiteral("count"));
    for (int pos : {0, 7, 1050}) {
        for (const QString& text : SiryoSection(s, pos))
            EXPECT_TRUE(text.isEmpty()) << pos;
    }
}

TEST(RecordSections, TheSectionTable) {
    struct Case {
        int section;
        const char16_t* heading;
        const char16_t* title;
        int field;
    } cases[] = {
        {1, u"解 題", u"", 14},   {2, u"　書名", u"書 名", 16}, {3, u"　系年", u"系 年", 18},
        {4, u"　対告", u"対 告", 20}, {5, u"　真蹟", u"真 蹟", 21}, {6, u"　写本", u"書 写", 23},
        {7, u"　其他", u"其 他", 24},
    };
    for (const Case& c : cases) {
        const RecordSection& s = RecordSectionOf(c.section);
        EXPECT_EQ(QString::fromUtf16(s.heading), QString::fromUtf16(c.heading));
        EXPECT_EQ(QString::fromUtf16(s.title), QString::fromUtf16(c.title));
        EXPECT_EQ(s.mokField, c.field);
    }
}

/*
 * Checks how numbers in viewer text become anchors and what a click on such an anchor then does.
 * Plain text panes go through MakeLinkNo, which needs no data, while note panes go through
 * MakeLink, which looks unit numbers up in the store. The targets written there, such as D2 or
 * 123.45, are of the kind that LinkActionFor turns into an action, a row and a message. The store
 * is shared, so the tests that depend on its units call BuildWritings first.
 */
#include "viewer/Links.h"
#include "viewer/WritingsFixture.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

// In 1234567890 the first link takes 12345, the scan passes over the 6, and the 7890 that is left
// is one digit short of a second link.
TEST(Links, TextPanesLinkEveryFiveDigitNumber) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"第00812に移動", u"第<a href='00812'>00812</a>に移動"},
        {u"12345.6と12345", u"<a href='12345.6'>12345.6</a>と<a href='12345'>12345</a>"},
        {u"1234", u"1234"},
        // The character right after a link is not examined.
        {u"1234567890", u"<a href='12345'>12345</a>67890"},
        {u"12345,67890", u"<a href='12345'>12345</a>,<a href='67890'>67890</a>"},
        // Tags and entities are passed over.
        {u"<span style='x:12345'>a</span>&#12345;", u"<span style='x:12345'>a</span>&#12345;"},
        {u"a<BR>00100", u"a<BR><a href='00100'>00100</a>"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeLinkNo(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

// The character before a page number can hold the link back: 続 does, and so does 仏 by itself, but
// not 成仏. 99999 stays plain because the three units end at 10003.
TEST(Links, NotePanesLinkSutraPagesAndKnownUnits) {
    BuildWritings({{QStringLiteral("甲"), {Unit(QStringLiteral("一")), Unit(QStringLiteral("二"))}},
                   {QStringLiteral("乙"), {Unit(QStringLiteral("三"))}}});
    // System numbers are 10000 + row: 10001, 10002, 10003 at positions 1..3.
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"開結123.45", u"開結<a href='123.45'>123.45</a>"},
        {u"12.34頁", u"<a href='12.34'>12.34</a>頁"},
        {u"成仏123.45", u"成仏<a href='123.45'>123.45</a>"},
        {u"大12.34a", u"大12.34a"},
        {u"続123.45", u"続123.45"},
        {u"仏12.34と56.78", u"仏12.34と<a href='56.78'>56.78</a>"},
        {u"10002を見よ", u"<a href='D2'>10002</a>を見よ"},
        {u"10003.0", u"<a href='D3'>10003.0</a>"},
        {u"99999", u"99999"},
        {u"10001と123.45", u"<a href='D1'>10001</a>と<a href='123.45'>123.45</a>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeLink(QString::fromUtf16(c.in), Store()), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

TEST(Links, AClickOnALink) {
    BuildWritings({{QStringLiteral("甲"), {Unit(QStringLiteral("一")), Unit(QStringLiteral("二"))}},
                   {QStringLiteral("乙"), {Unit(QStringLiteral("三"))}}});
    CorpusStore& s = Store();
    // Sutra rows on pages 100.01, 150.05, 200.09.
    s.HokItemCount = 3;
    // The pages rise with the row, so a page between two rows belongs to the earlier one: 199.99
    // lies between 150.05 and 200.09 and gives row 2.
    s.Hok.set(11, 1, QStringLiteral("100.01"));
    s.Hok.set(11, 2, QStringLiteral("150.05"));
    s.Hok.set(11, 3, QStringLiteral("200.09"));
    struct Case {
        const char16_t* target;
        LinkAction::Kind kind;
        // A unit position or a sutra row, depending on kind. Both count from 1, which leaves 0 for
        // NotFound.
        int value;
        const char16_t* message;
    } cases[] = {
        {u"D37", LinkAction::OpenUnit, 37, u""},
        {u"about:D2", LinkAction::OpenUnit, 2, u""},
        {u"123.45", LinkAction::OpenSutra, 1, u""},
        {u"150.05", LinkAction::OpenSutra, 2, u""},
        {u"199.99", LinkAction::OpenSutra, 2, u""},
        // Beyond the last row: the last row; below the first: the first.
        {u"700.01", LinkAction::OpenSutra, 3, u""},
        {u"66.01", LinkAction::OpenSutra, 1, u""},
        // A five-digit number in the sutra's range is taken as a page.
        {u"00100", LinkAction::OpenSutra, 1, u""},
        {u"10002", LinkAction::MoveTo, 2, u""},
        {u"10003.0", LinkAction::MoveTo, 3, u""},
        {u"00812", LinkAction::NotFound, 0, u"812リンク先が見つかりません"},
        {u"65", LinkAction::NotFound, 0, u"65リンク先が見つかりません"},
        {u"12345.6", LinkAction::NotFound, 0, u"12345.6リンク先が見つかりません"},
    };
    for (const Case& c : cases) {
        const LinkAction a = LinkActionFor(QString::fromUtf16(c.target), s);
        EXPECT_EQ(a.kind, c.kind) << QString::fromUtf16(c.target).toStdString();
        EXPECT_EQ(a.value, c.value) << QString::fromUtf16(c.target).toStdString();
        EXPECT_EQ(a.message, QString::fromUtf16(c.message))
            << QString::fromUtf16(c.target).toStdString();
    }
    // Without rows there is no first or last row to fall back on, so the answer is 0.
    s.HokItemCount = 0;
    EXPECT_EQ(SutraRowForPage(123.45, s), 0);
}

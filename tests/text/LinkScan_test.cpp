#include "text/LinkScan.h"

#include <gtest/gtest.h>

using namespace tavelor;

namespace {

// Links every "12" (target "t", shown "十二"); skipNext as given.
QString LinkTwelves(const QString& text, bool skipNext) {
    return ScanLinks(text, [&](const QString& s, qsizetype& i) {
        FoundLink link;
        if (MatchesAt(s, i, QLatin1String("12"))) {
            link.length = 2;
            link.target = QStringLiteral("t");
            link.shown = QStringLiteral("十二");
            link.skipNext = skipNext;
        }
        return link;
    });
}

} // namespace

TEST(LinkScan, OnlyTheTextItselfIsOfferedToTheStep) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"a12b", u"a<a href='t'>十二</a>b"},
        {u"<b class='12'>12</b>", u"<b class='12'><a href='t'>十二</a></b>"},
        // A quoted attribute value is read whole, ">" and all.
        {u"<img alt='x>12' title=\"y>12\">", u"<img alt='x>12' title=\"y>12\">"},
        {u"&#12;12", u"&#12;<a href='t'>十二</a>"},
        // An anchor of the text, with its content; the text goes on after it.
        {u"<a href='12'>12</a>12", u"<a href='12'>12</a><a href='t'>十二</a>"},
        {u"<A\nHREF=12>x12</A >12", u"<A\nHREF=12>x12</A ><a href='t'>十二</a>"},
        {u"<a href=x>12 no end", u"<a href=x>12 no end"},
        // Other tags that begin with "a" are not anchors.
        {u"<abbr>12</abbr>", u"<abbr><a href='t'>十二</a></abbr>"},
        // A tag without its end, an "&" that starts no entity.
        {u"12<b 12", u"<a href='t'>十二</a><b 12"},
        {u"& 12;", u"& <a href='t'>十二</a>;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkTwelves(QString::fromUtf16(c.in), true), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

TEST(LinkScan, TheCharacterAfterALinkIsSkippedOrOffered) {
    EXPECT_EQ(LinkTwelves(QStringLiteral("1212"), true), QStringLiteral("<a href='t'>十二</a>12"));
    EXPECT_EQ(LinkTwelves(QStringLiteral("1212"), false),
              QStringLiteral("<a href='t'>十二</a><a href='t'>十二</a>"));
    EXPECT_EQ(LinkTwelves(QStringLiteral("12x12"), true),
              QStringLiteral("<a href='t'>十二</a>x<a href='t'>十二</a>"));
    // A tag right after a link is still a tag.
    EXPECT_EQ(LinkTwelves(QStringLiteral("12<b title='12'>12</b>"), true),
              QStringLiteral("<a href='t'>十二</a><b title='12'><a href='t'>十二</a></b>"));
    EXPECT_EQ(LinkTwelves(QStringLiteral("12<a href='12'>12</a>"), true),
              QStringLiteral("<a href='t'>十二</a><a href='12'>12</a>"));
}

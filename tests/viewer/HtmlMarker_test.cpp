// Marking words in HTML text: only text is matched and wrapped.

#include "viewer/HtmlMarker.h"

#include <gtest/gtest.h>

using namespace tavelor;

namespace {

QString marked(const QString& html, std::initializer_list<QString> words) {
    HtmlMarker marker(html);
    for (const QString& w : words)
        marker.mark(SearchRegex(w));
    return marker.result();
}

} // namespace

TEST(HtmlMarker, MarksTextAroundMarkup) {
    struct Case {
        const char16_t* html;
        const char16_t* word;
        const char16_t* expected;
    } cases[] = {
        // Tags and attribute values are never matched.
        {u"<a href='D12'>12</a>", u"12", u"<a href='D12'><span>12</span></a>"},
        {u"<span style=\"color:#777\">a</span>", u"span|a|777",
         u"<span style=\"color:#777\"><span>a</span></span>"},
        {u"x<BR>y", u"BR", u"x<BR>y"},
        // An entity is the character it stands for, and is wrapped whole.
        {u"a&lt;b", u"<", u"a<span>&lt;</span>b"},
        {u"&amp;&#x3042;&#12354;", u"あ+", u"&amp;<span>&#x3042;&#12354;</span>"},
        {u"&amp;", u"amp", u"&amp;"},
        // A tag ends a stretch of text: a word across it is not found.
        {u"妙<BR>法", u"妙法", u"妙<BR>法"},
        {u"妙<a href='x'>法</a>", u"妙法", u"妙<a href='x'>法</a>"},
        // A quoted ">" stays inside its tag; a lone "&" is text.
        {u"<a title='>'>t</a>&x", u"t|&", u"<a title='>'><span>t</span></a><span>&</span>x"},
        // An unterminated tag hides the rest.
        {u"ab<c d", u"c", u"ab<c d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(marked(QString::fromUtf16(c.html), {QString::fromUtf16(c.word)}),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.html).toStdString();
    }
}

TEST(HtmlMarker, AMarkedStretchIsOutOfReachOfLaterWords) {
    EXPECT_EQ(marked(QStringLiteral("妙法の法"), {QStringLiteral("妙法"), QStringLiteral("法")}),
              QStringLiteral("<span>妙法</span>の<span>法</span>"));
    // Nor can a later word match across a marked stretch.
    EXPECT_EQ(marked(QStringLiteral("abc"), {QStringLiteral("b"), QStringLiteral("abc|ac")}),
              QStringLiteral("a<span>b</span>c"));
    HtmlMarker marker(QStringLiteral("text"));
    EXPECT_FALSE(marker.mark(SearchRegex(QStringLiteral("y"))));
    EXPECT_FALSE(marker.mark(SearchRegex(QStringLiteral("("))));
    EXPECT_TRUE(marker.mark(SearchRegex(QStringLiteral("t"))));
    EXPECT_EQ(marker.result(), QStringLiteral("<span>t</span>ex<span>t</span>"));
}

TEST(HtmlMarker, MasksWithNoCharacterOfTheData) {
    // Any character may stand in the text, the old mask letter and U+FFFF too.
    const QString text = QStringLiteral("ю法") + QChar(0xFFFF) + QStringLiteral("法");
    EXPECT_EQ(
        marked(text, {QStringLiteral("法"), QStringLiteral("ю+"), QStringLiteral("\\x{FFFF}+")}),
        QStringLiteral("<span>ю</span><span>法</span><span>") + QChar(0xFFFF) +
            QStringLiteral("</span><span>法</span>"));
}

TEST(HtmlShownText, TagsAreBlanksAndEntitiesTheirCharacters) {
    struct Case {
        const char16_t* html;
        const char16_t* text;
    } cases[] = {
        {u"妙<BR>法", u"妙 法"},
        {u"<a href='x>y'>法華</a>経", u" 法華 経"},
        {u"a&lt;b&amp;c&#x3042;&#12354;", u"a<b&cああ"},
        {u"&hellip;x", u" x"},     // no character we can name
        {u"a & b;", u"a & b;"},    // a lone "&" is text
        {u"ab<c d", u"ab "},       // an unterminated tag hides the rest
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlShownText(QString::fromUtf16(c.html)), QString::fromUtf16(c.text))
            << QString::fromUtf16(c.html).toStdString();
}

/*
 * Checks the HTML and the scripts from which the viewer panes are built. Field and memo text is
 * escaped first, and a skeleton gives each pane the opening of its document, with styles and a
 * body tag chosen by the viewer profile and the layout. Content then reaches a loaded pane through
 * a script that carries the text as a string literal. The tests compare exact fragments, so a
 * change to a font, margin or colour in the skeletons has to be repeated here.
 */
#include "viewer/PageHtml.h"
#include "viewer/ViewerProfile.h"

#include <gtest/gtest.h>

using namespace tavelor;

TEST(PageHtml, FieldsAndMemosAreEscapedButTheKeptCorpusMarkupStays) {
    // The one list of corpus markup that stays markup.
    EXPECT_EQ(KeptCorpusMarkup(), QStringList{QStringLiteral("<BR>")});
    // Each input is escaped twice, once as a corpus field and once as user text. The break tag
    // survives only in the corpus column, in either letter case and with its spelling kept, and
    // only as a complete tag: <BRX> and an unclosed <BR are escaped. An entity in the input is
    // escaped again, so &amp; is shown as those five characters.
    struct Case {
        const char16_t* in;
        const char16_t* corpus;
        const char16_t* user;
    } cases[] = {
        {u"<b>x</b>&", u"&lt;b&gt;x&lt;/b&gt;&amp;", u"&lt;b&gt;x&lt;/b&gt;&amp;"},
        {u"上<BR>下", u"上<BR>下", u"上&lt;BR&gt;下"},
        {u"上<br>下", u"上<br>下", u"上&lt;br&gt;下"},
        {u"<BRX>", u"&lt;BRX&gt;", u"&lt;BRX&gt;"},
        {u"<BR", u"&lt;BR", u"&lt;BR"},
        {u"<script>alert(1)</script>", u"&lt;script&gt;alert(1)&lt;/script&gt;",
         u"&lt;script&gt;alert(1)&lt;/script&gt;"},
        {u"&amp;", u"&amp;amp;", u"&amp;amp;"},
        {u"南無", u"南無", u"南無"},
    };
    for (const Case& c : cases) {
        const QString in = QString::fromUtf16(c.in);
        EXPECT_EQ(EscapeCorpusField(in), QString::fromUtf16(c.corpus)) << in.toStdString();
        EXPECT_EQ(EscapeHtml(in), QString::fromUtf16(c.user)) << in.toStdString();
    }
}

TEST(PageHtml, BackgroundNumbersAreTheirHexDigitsAsRgb) {
    EXPECT_EQ(PaneBackground(kBgSystemText), QStringLiteral("#F3F3DA"));
    EXPECT_EQ(PaneBackground(kBgReading), QStringLiteral("#FEF6EA"));
    EXPECT_EQ(PaneBackground(kBgCopies), QStringLiteral("#E9F2FD"));
    EXPECT_EQ(PaneBackground(kBgWhite), QStringLiteral("#FFFFFF"));
    // A small number keeps its leading zeros: 0x0000FF must give six digits, or CSS would not read
    // it as this blue.
    EXPECT_EQ(PaneBackground(0x0000FF), QStringLiteral("#0000FF"));
}

TEST(PageHtml, SkeletonsAreStandardsModeDocumentsWithTheFixedPitchFaceFirst) {
    const SkeletonSet h = HorizontalSkeletons(WritingsProfile());
    const SkeletonSet v = VerticalSkeletons(WritingsProfile(), false);
    // The last argument is the folded state, which changes the overflow of pane 1 and leaves that
    // of pane 2 alone.
    const SkeletonSet folded = VerticalSkeletons(WritingsProfile(), true);
    for (int i = 1; i <= 7; ++i) {
        // Panes are numbered from 1, so the array is indexed with the pane number itself.
        const QString& doc = h.panes[static_cast<size_t>(i)];
        ASSERT_TRUE(doc.startsWith(html::Doctype + html::HitStyle + html::LinkStyle)) << i;
        EXPECT_TRUE(doc.contains(QStringLiteral("font-family:\"Noto Sans Mono CJK JP\",\"ＭＳ ゴシック\"")));
        EXPECT_FALSE(doc.contains(QStringLiteral("<script")));
        EXPECT_FALSE(doc.contains(QStringLiteral("data-wheel")));
    }
    // The designed bodies stay as they are but for the font, colour and wheel.
    EXPECT_TRUE(h.panes[1].endsWith(QStringLiteral(
        "<body scroll=auto style='width:98%; margin:auto; margin-top:5px; line-height:1.4em; "
        "font-size:16px; font-family:\"Noto Sans Mono CJK JP\",\"ＭＳ ゴシック\",\"MS Gothic\","
        "monospace; background-color:#F3F3DA;'>")));
    // The empty first entry keeps the index equal to the pane number; the loop starts at 1 and
    // skips it.
    const char* backgrounds[] = {"", "#F3F3DA", "#FEF6EA", "#FEF6EA", "#FEF6EA", "#FFFFFF", "#FFFFFF", "#FEF6EA"};
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(h.panes[static_cast<size_t>(i)].contains(QLatin1String(backgrounds[i]))) << i;
    EXPECT_TRUE(h.panes[6].contains(QStringLiteral("width:97%; margin:auto; margin-top:0px; line-height:1.3em; font-size:14px")));
    // Only the vertical layout has a measuring pane, so the horizontal set leaves this string
    // empty.
    EXPECT_TRUE(h.measuring.isEmpty());

    // Vertical: panes 1 and 2 and the measuring pane only; no meta before the
    // doctype (it would put the measuring pane into quirks mode).
    for (int i = 3; i <= 7; ++i)
        EXPECT_TRUE(v.panes[static_cast<size_t>(i)].isEmpty());
    EXPECT_TRUE(v.panes[1].contains(QStringLiteral("<body data-wheel='25' scroll=auto")));
    EXPECT_TRUE(v.panes[1].contains(QStringLiteral("line-height:1.5em; font-size:16px")));
    EXPECT_FALSE(v.panes[1].contains(QStringLiteral("overflow")));
    EXPECT_TRUE(folded.panes[1].contains(QStringLiteral("overflow:hidden;")));
    EXPECT_FALSE(folded.panes[2].contains(QStringLiteral("overflow")));
    EXPECT_TRUE(v.measuring.startsWith(html::Doctype));
    EXPECT_TRUE(v.panes[1].startsWith(html::Doctype + html::HitStyle + html::LinkStyle + html::VerticalBlockStyle));
    EXPECT_FALSE(h.panes[1].contains(html::VerticalBlockStyle));
    EXPECT_FALSE(v.measuring.contains(QStringLiteral("background-color:#")));
    EXPECT_FALSE(v.measuring.contains(QStringLiteral("data-wheel")));
    // The measuring pane repeats the line height and font size of vertical pane 1, 1.5em and 16px.
    // Text measured with other values would not have the size it takes when shown.
    EXPECT_TRUE(v.measuring.contains(QStringLiteral("margin-top:8px; line-height:1.5em; font-size:16px")));
}

TEST(PageHtml, TheThreeViewersProfiles) {
    EXPECT_EQ(WritingsProfile().paneCount, 7);
    EXPECT_EQ(WritingsProfile().maxPageUnits, 35);
    EXPECT_EQ(SutraProfile().paneCount, 4);
    EXPECT_EQ(SutraProfile().maxPageUnits, 20);
    EXPECT_EQ(DocumentsProfile().paneCount, 4);
    EXPECT_EQ(DocumentsProfile().maxPageUnits, 35);
    // The sutra and documents viewers write three vertical panes, and the
    // memo pane only in the horizontal layout.
    for (const ViewerProfile* p : {&SutraProfile(), &DocumentsProfile()}) {
        const SkeletonSet v = VerticalSkeletons(*p, false);
        EXPECT_FALSE(v.panes[3].isEmpty());
        EXPECT_TRUE(v.panes[4].isEmpty());
        // Pane 4 is the memo pane here. It is empty in the vertical set above and filled in the
        // horizontal one.
        EXPECT_TRUE(HorizontalSkeletons(*p).panes[4].contains(
            QStringLiteral("margin-top:1px; line-height:1.3em; font-size:14px")));
        EXPECT_TRUE(HorizontalSkeletons(*p).panes[5].isEmpty());
    }
    EXPECT_TRUE(HorizontalSkeletons(SutraProfile()).panes[2].contains(QStringLiteral("#FEF6EA")));
    EXPECT_TRUE(HorizontalSkeletons(DocumentsProfile()).panes[2].contains(QStringLiteral("#F3F3DA")));
}

TEST(PageHtml, ScriptsCarryAnyTextSafely) {
    EXPECT_EQ(JsString(QStringLiteral("a\"b\\c\nd</script>")),
              QStringLiteral("\"a\\\"b\\\\c\\nd\\u003c/script>\""));
    // Some JavaScript engines take a raw U+2028 as a line end, which would break the string
    // literal.
    EXPECT_EQ(JsString(QString(QChar(0x2028))), QStringLiteral("\"\\u2028\""));
    const QString write = BodyWriteScript(QStringLiteral("<DIV>x"), QStringLiteral("#E9F2FD"),
                                          PaneScroll::Start);
    EXPECT_TRUE(write.contains(QStringLiteral("b.style.backgroundColor=\"#E9F2FD\"")));
    // The browser stops a scroll at the edge of the content, so a step this large ends at the
    // right edge, where vertical Japanese text begins.
    EXPECT_TRUE(write.contains(QStringLiteral("scrollBy(100000,0)")));
    EXPECT_TRUE(write.endsWith(QStringLiteral("(\"\\u003cDIV>x\")")));
    const QString measure = MeasureScript({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_TRUE(measure.endsWith(QStringLiteral("([\"a\",\"b\"])")));
    // A wheel listener can cancel the browser's own scrolling only if it is registered as not
    // passive.
    EXPECT_TRUE(WheelScript().contains(QStringLiteral("passive: false")));
}

// The tags of stored markup that would act on a pane's document become
// text; every other tag, and text that only looks like a tag, stays.

#include "strings/StoredMarkup.h"

#include <gtest/gtest.h>

using namespace tavelor;
using namespace Qt::StringLiterals;

TEST(StoredMarkup, DocumentTagsBecomeTextAndOtherTagsStay) {
    const struct {
        QString stored;
        QString html;
    } cases[] = {
        // The markup that left the records and dictionary panes blank.
        {u"前<meta http-equiv=\"refresh\" content=\"0;url=about:blank\">後"_s,
         u"前&lt;meta http-equiv=\"refresh\" content=\"0;url=about:blank\">後"_s},
        {u"前<iframe src=x>後"_s, u"前&lt;iframe src=x>後"_s},
        {u"<style>@import url(http://h/a.css); body{display:none}</style>本文"_s,
         u"&lt;style>@import url(http://h/a.css); body{display:none}&lt;/style>本文"_s},
        {u"<SCRIPT>x()</SCRIPT><Title>t</Title><textarea/>"_s,
         u"&lt;SCRIPT>x()&lt;/SCRIPT>&lt;Title>t&lt;/Title>&lt;textarea/>"_s},
        {u"<base href=x><link rel=stylesheet href=y><object><embed src=z><xmp>a"_s,
         u"&lt;base href=x>&lt;link rel=stylesheet href=y>&lt;object>&lt;embed src=z>&lt;xmp>a"_s},
        {u"<noscript>a</noscript><template>b</template><plaintext>c"_s,
         u"&lt;noscript>a&lt;/noscript>&lt;template>b&lt;/template>&lt;plaintext>c"_s},
        {u"<frameset><frame src=a></frameset><noframes>d</noframes><applet>e</applet>"_s,
         u"&lt;frameset>&lt;frame src=a>&lt;/frameset>&lt;noframes>d&lt;/noframes>&lt;applet>e&lt;/applet>"_s},
        {u"<html><head></head><body>f</body></html><noembed>g"_s,
         u"&lt;html>&lt;head>&lt;/head>&lt;body>f&lt;/body>&lt;/html>&lt;noembed>g"_s},
        {u"<meta\tname=a>"_s, u"&lt;meta\tname=a>"_s},
        // The data's own tags and links.
        {u"一<BR>二<a href='D12'>三</a><b>四</b><font color=red>五</font><img src=x onerror=y>"_s,
         u"一<BR>二<a href='D12'>三</a><b>四</b><font color=red>五</font><img src=x onerror=y>"_s},
        // Names that only begin like them, and text that is no tag.
        {u"<metadata><styles><iframes><headline>"_s, u"<metadata><styles><iframes><headline>"_s},
        {u"a < b, a<b, < meta, <3, <>, <"_s, u"a < b, a<b, < meta, <3, <>, <"_s},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(DocumentTagsAsText(c.stored), c.html);
    }
}

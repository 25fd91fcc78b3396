// A record and a dictionary entry whose stored markup holds what a document
// should not (an image with onerror, a frame, a style sheet that imports
// another, a refresh that sends the pane to about:blank): the panes used to
// stay blank, since the refresh took the written page away. Now they show
// the text, those tags as text, and nothing of them is in the page.
// Pictures: build/screenshots/records_hostile_markup.png,
// dictionary_hostile_markup.png.

#include "dictionary/widgets/Form6.h"
#include "platform/widgets/HtmlPane.h"
#include "records/widgets/Form5.h"
#include "store/Store.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

namespace {

// Fields holding such markup, each kind once.
const QString kHostile =
    u"前文<img src=\"http://127.0.0.1:9/x.png\" onerror=\"document.body.innerHTML=''\">"
    u"<iframe src=\"http://127.0.0.1:9/f\"></iframe>"
    u"<style>@import url(http://127.0.0.1:9/a.css); body{display:none}</style>"
    u"<meta http-equiv=\"refresh\" content=\"0;url=about:blank\">後文"_s;

// What a pane shows of it: the text and those tags as text. (The image,
// which shows nothing and runs nothing, stays a tag of the page.)
const QString kShown =
    u"前文<iframe src=\"http://127.0.0.1:9/f\"></iframe>"
    u"<style>@import url(http://127.0.0.1:9/a.css); body{display:none}</style>"
    u"<meta http-equiv=\"refresh\" content=\"0;url=about:blank\">後文"_s;

class HostileMarkup : public SampleWindowsTest {
protected:
    void SetUp() override {
        SampleWindowsTest::SetUp();
        Store().Helper = u"0"_s;
    }
    // The pane, written, shows the text, and nothing that acts on the page
    // is in it.
    static void expectShown(HtmlPane* pane) {
        const QString text =
            pane->runScriptAndWait(u"document.body ? document.body.innerText : ''"_s).toString();
        EXPECT_TRUE(text.contains(kShown)) << text.toStdString();
        EXPECT_EQ(pane->runScriptAndWait(
                          u"document.body.querySelectorAll('meta,iframe,style,link,base').length"_s)
                      .toInt(),
                  0);
        EXPECT_TRUE(pane->isLoaded());
    }
};

} // namespace

TEST_F(HostileMarkup, ARecordShowsItsText) {
    // The introduction (section 1) and the notes on the dating (section 3).
    CorpusStore& s = Store();
    s.Mok.set(14, s.MokList(2), kHostile);
    s.Mok.set(18, s.MokList(2), kHostile);
    OpenGosyoSiryo(QString(), 2, family::GosyoRoot);
    Form5* f = nullptr;
    for (AppWindow* w : WindowRegistry::instance().windows()) {
        if (auto* r = dynamic_cast<Form5*>(w))
            f = r;
    }
    ASSERT_NE(f, nullptr);
    QSignalSpy refused(f->Web(1), &HtmlPane::navigationRefused);
    ASSERT_TRUE(f->panes()->waitWritten());
    expectShown(f->Web(1));
    expectShown(f->Web(3));
    EXPECT_EQ(refused.count(), 0);
    SaveScreenshot(f, u"records_hostile_markup"_s);
}

TEST_F(HostileMarkup, ADictionaryEntryShowsItsText) {
    CorpusStore& s = Store();
    int row = 0;
    for (int p = 1; p <= s.DicListCount && row == 0; ++p) {
        if (s.Dic(3, s.DicList(p)) == u"題目"_s)
            row = s.DicList(p);
    }
    ASSERT_GT(row, 0);
    s.Dic.set(7, row, kHostile);
    OpenDic(u"題目"_s, family::GosyoRoot);
    Form6* f = nullptr;
    for (AppWindow* w : WindowRegistry::instance().windows()) {
        if (auto* d = dynamic_cast<Form6*>(w))
            f = d;
    }
    ASSERT_NE(f, nullptr);
    QSignalSpy refused(f->Web(1), &HtmlPane::navigationRefused);
    ASSERT_TRUE(f->panes()->waitWritten());
    expectShown(f->Web(1));
    EXPECT_EQ(refused.count(), 0);
    SaveScreenshot(f, u"dictionary_hostile_markup"_s);
}

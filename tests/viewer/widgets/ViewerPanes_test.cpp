// The panes of the text-viewer frame with the real engine: the measuring
// pane against the computed measure, skeletons in standards mode, the wheel,
// escaping, and the pages of a small corpus as pictures
// (build/screenshots/viewer_vertical_page.png, viewer_horizontal_page.png).

#include "platform/Units.h"
#include "platform/widgets/HtmlPane.h"
#include "support/widgets/WindowTestSupport.h"
#include "viewer/PageHtml.h"
#include "viewer/PaneGeometry.h"
#include "viewer/WritingsFixture.h"
#include "viewer/WritingsPage.h"
#include "viewer/widgets/ArrangementWidgets.h"
#include "viewer/widgets/VerticalTab.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QWheelEvent>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// A bare frame of the writings viewer: the three containers, the panes, the
// tabs of panes 1 and 2 and the paging box, arranged by the layouts.
struct Frame {
    // The containers are children of this window, and the tabs and buttons hang on it or on a
    // container, so Qt deletes them with it.
    QWidget window;
    ViewerPanes* panes = nullptr;
    // Name to widget, as ApplyArrangement takes it. The pointers own nothing. Containers and panes
    // stand under their object names; tabs, radio buttons and push buttons get only the key given
    // here, so the key has to be the name the layouts use.
    std::map<QString, QWidget*> controls;

    Frame() {
        window.setWindowTitle(QStringLiteral("本文"));
        // Makes a coloured child of the window and registers it under its name. A plain child
        // widget does not paint its palette's Window colour unless autoFillBackground is on, so
        // both settings are needed for the colour to show.
        auto container = [&](const char* name, const char* color) {
            auto* w = new QWidget(&window);
            w->setObjectName(QString::fromLatin1(name));
            w->setAutoFillBackground(true);
            QPalette p = w->palette();
            p.setColor(QPalette::Window, QColor(QString::fromLatin1(color)));
            w->setPalette(p);
            controls[w->objectName()] = w;
            return w;
        };
        container("Pic2", "#e8e8e8");
        container("Pic1", "#f0f0f0");
        QWidget* pic4 = container("Pic4", "#f0f0f0");
        QWidget* pic5 = container("Pic5", "#f0f0f0");
        panes = new ViewerPanes(WritingsProfile(), &window);
        // Indexed by pane number. The empty entry 0 is a filler, because panes count from 1: panes
        // 1 and 2 go to Pic4, 3 and 4 to Pic1, 5 to 7 to Pic5.
        const char* homes[] = {"", "Pic4", "Pic4", "Pic1", "Pic1", "Pic5", "Pic5", "Pic5"};
        for (int i = 1; i <= 7; ++i) {
            HtmlPane* pane = panes->Web(i);
            // The containers must be registered by now: operator[] on a missing name would insert
            // a null pointer and leave the pane without a parent.
            pane->setParent(controls[QString::fromLatin1(homes[i])]);
            controls[pane->objectName()] = pane;
        }
        // Indexes into ScopeTabs. Tabs 0 and 1 stand in Pic4, each with a radio button of which
        // the first starts checked; tab 8 stands in Pic5 and has none.
        for (int i : {0, 1, 8}) {
            const ScopeTab& t = ScopeTabs()[static_cast<size_t>(i)];
            auto* tab = new VerticalTab(i == 8 ? pic5 : pic4);
            tab->setText(QString::fromUtf16(t.text));
            tab->setColor(t.tabColor);
            controls[QStringLiteral("TagT_%1").arg(i)] = tab;
            if (i < 2) {
                auto* b = new QRadioButton(pic4);
                b->setChecked(i == 0);
                controls[QStringLiteral("TagB_%1").arg(i)] = b;
            }
        }
        QWidget* ud = container("UD", "#f0f0f0");
        controls[QStringLiteral("BTup")] = new QPushButton(ud);
        controls[QStringLiteral("BTdown")] = new QPushButton(ud);
        controls[QStringLiteral("Okuri")] = new QCheckBox(ud);
        controls[QStringLiteral("Command13")] = new QPushButton(pic4);
        controls[QStringLiteral("Command16")] = new QPushButton(pic4);
        controls[QStringLiteral("Command10")] = new QPushButton(&window);
        // The order counts: Pic4 first comes above the other children of the window, then UD above
        // Pic4. The other way round Pic4 could cover the paging box.
        pic4->raise();
        ud->raise();
        window.resize(TwipsToPx(11055), 600);
        window.show();
    }

    // Places the controls for horizontal text with default settings, then hands the panes their
    // skeletons. It does not wait for them; a test calls waitWritten before it reads a pane.
    void yoko() {
        const Arrangement a = WritingsYokoInit(WritingsDesignBoxes(), {});
        ApplyArrangement(a, controls, &window);
        panes->writeSkeletons(HorizontalSkeletons(WritingsProfile()));
    }
    // Vertical counterpart of yoko. The arrangement must be computed before the skeletons, since
    // it decides whether pane 1 goes without scroll bars, and the skeletons are built with that
    // answer.
    void tate(int fold = 0) {
        WritingsLayoutSettings s;
        s.TateFold = fold;
        const Arrangement a = WritingsTateInit(WritingsDesignBoxes(), s);
        ApplyArrangement(a, controls, &window);
        panes->writeSkeletons(VerticalSkeletons(WritingsProfile(), a.pane1ScrollBarsOff));
    }
    // Runs against whatever document the pane holds at this moment and blocks for the result.
    QVariant eval(int pane, const QString& script) {
        return panes->Web(pane)->runScriptAndWait(script);
    }
};

// One block of HTML to measure at one column height. The group decides how the result is judged:
// "exact" must agree, the other groups are only reported.
struct Sample {
    const char* group;
    QString html;
    int heightPx;
};

// n characters taken from text, over and over.
QString cycled(const QString& text, int n) {
    // The last piece is cut to what is still lacking: a text of 3 characters and n = 7 grow to 3,
    // 6, then 7. With n = 0 the result is empty. The text itself must not be empty, or the loop
    // would add nothing and never end.
    QString out;
    while (out.size() < n)
        out += text.left(n - out.size());
    return out;
}

QString kanji(int n) {
    return cycled(QStringLiteral("法華経如来寿量品妙法蓮華経方便品第二世尊従三昧安詳而起告舎利弗諸仏智慧"
                                 "甚深無量其智慧門難解難入一切声聞辟支仏所不能知所以者何仏曾親近百千万億"),
                  n);
}

QString kana(int n) {
    // Kana without the small ones, the long mark and punctuation.
    return cycled(QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよ"
                                 "らりるれろわをんがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ"),
                  n);
}

std::vector<Sample> samples() {
    std::vector<Sample> s;
    for (int h : {256, 288, 416}) {
        // Characters in a full column at 16 px each: 16, 18 and 26 for the three heights. The
        // lengths below sit on both sides of one and two full columns, for 256 px 15, 16, 17, 32
        // and 33.
        const int L = h / 16;
        for (int n : {1, 7, L - 1, L, L + 1, 2 * L, 2 * L + 1, 40, 100}) {
            s.push_back({"exact", kanji(n), h});
            s.push_back({"exact", kana(n), h});
            // Subtracting the half keeps the total at n for odd numbers too: 7 gives 3 kanji and 4
            // kana, 1 gives a single kana.
            s.push_back({"exact", kanji(n / 2) + kana(n - n / 2), h});
        }
        // A break right after a full column: the text after it belongs in the next column, with no
        // empty one between.
        s.push_back({"exact", kanji(L) + QStringLiteral("<BR>") + kana(3), h});
        s.push_back({"exact", kanji(5) + QStringLiteral("<BR><BR>") + kana(2 * L + 3), h});
        s.push_back({"exact", kanji(20) + QStringLiteral("<BR>"), h});
        // In HTML one break at the end of a block opens no line of its own, but a second one does.
        // At 256 px 20 kanji take two columns, so this sample takes three where the one above
        // takes two.
        s.push_back({"exact", kanji(20) + QStringLiteral("<BR><BR>"), h});
        s.push_back({"exact", QStringLiteral("<BR>") + kanji(3), h});
        s.push_back({"exact", QStringLiteral("<BR>"), h});
        s.push_back({"exact", QStringLiteral("<BR><BR><BR>"), h});
        // Punctuation at the end of a column and just after it; the tails
        // make a column more or less show in the count.
        const QString tail = kanji(L - 1);
        for (const char16_t* mark : {u"。", u"、", u"」。", u"「", u"ょ", u"ょう", u"ー", u"　", u"　　", u"…", u"々"}) {
            s.push_back({"punctuation", kanji(L - 1) + QString::fromUtf16(mark) + tail, h});
            // With 。 at 256 px, 16 + 1 + 15 characters would just fill two columns. If the mark
            // may not begin a column, a kanji moves over with it, the second column would need 17
            // places, and a third begins.
            s.push_back({"punctuation", kanji(L) + QString::fromUtf16(mark) + tail, h});
        }
        s.push_back({"punctuation", QStringLiteral("◆") + kanji(L + 2), h});
        // Latin and digits, set sideways in the columns.
        s.push_back({"latin", QStringLiteral("Lotus Sutra of the Wonderful Law"), h});
        // The word starts two places before the end of the column, so it shows whether a Latin
        // word is kept whole or split there.
        s.push_back({"latin", kanji(L - 2) + QStringLiteral("Buddha") + tail, h});
        s.push_back({"latin", kanji(L - 1) + QStringLiteral("ab") + tail, h});
        s.push_back({"latin", kanji(L - 1) + QStringLiteral("abc") + tail, h});
        s.push_back({"latin", kanji(L - 1) + QStringLiteral("a b") + tail, h});
        s.push_back({"latin", QString(40, QLatin1Char('x')), h});
        // Entities count as the characters they show: the 25 characters of source before the tail
        // display as the 9 of <b>x</b>&.
        s.push_back({"latin", QStringLiteral("&lt;b&gt;x&lt;/b&gt;&amp;") + tail, h});
        s.push_back({"digits", QStringLiteral("1234567890123456789012345678901234567890"), h});
        s.push_back({"digits", kanji(L - 3) + QStringLiteral("10001") + tail, h});
        s.push_back({"digits", kanji(L - 2) + QStringLiteral("123.45") + tail, h});
        s.push_back({"digits", QStringLiteral("第<a href='10001'>10001</a>に移動"), h});
        s.push_back({"digits", QStringLiteral("１２３４５６７８９０") + kanji(L), h});
        s.push_back({"spans", QStringLiteral("<span>妙法</span>") + kanji(L + 4), h});
        s.push_back({"spans", html::GreyOpen + kanji(L + 4) + html::GreyClose, h});
    }
    // The slash becomes a <BR> only after the field was escaped; in the other order the tag itself
    // would be escaped and shown as text.
    for (const FixtureWriting& w : SampleWritings())
        for (const FixtureUnit& u : w.units)
            for (int field : {8, 15})
                s.push_back({"sample", EscapeCorpusField(u.at(field)).replace(QStringLiteral("／"), QStringLiteral("<BR>")), 256});
    return s;
}

} // namespace

TEST(ViewerPanes, TheRealMeasureAgreesWithTheComputedOneOnPlainKanjiAndKana) {
    Frame f;
    const std::vector<Sample> all = samples();
    std::vector<MeasureItem> items;
    for (const Sample& s : all)
        items.push_back({s.heightPx, s.html});
    ComputedColumnMeasure computed;
    const std::vector<double> expected = computed.columns(items);
    // The cast gives access to waitReady and fellBack, which the test needs to be sure that the
    // browser did the measuring.
    auto* real = dynamic_cast<BrowserColumnMeasure*>(&f.panes->measure());
    ASSERT_NE(real, nullptr);
    ASSERT_TRUE(real->waitReady());
    const std::vector<double> measured = real->columns(items);
    // After a fallback the numbers would not come from the engine, and agreement would prove
    // nothing about it.
    ASSERT_FALSE(real->fellBack());
    ASSERT_EQ(measured.size(), items.size());
    int differences = 0;
    std::printf("%-12s %5s %8s %8s  %s\n", "group", "px", "computed", "real", "html");
    for (size_t i = 0; i < all.size(); ++i) {
        // Compared as a std::string, because == on two char pointers would compare addresses. Only
        // this group can fail the test, and its counts must match without tolerance.
        if (all[i].group == std::string("exact")) {
            EXPECT_EQ(measured[i], expected[i])
                << all[i].html.toStdString() << " in " << all[i].heightPx << " px";
        } else if (measured[i] != expected[i] || qEnvironmentVariableIsSet("TAVELOR_PRINT_ALL_MEASURES")) {
            ++differences;
            std::printf("%-12s %5d %8g %8g  %s\n", all[i].group, all[i].heightPx, expected[i],
                        measured[i], all[i].html.left(60).toUtf8().constData());
        }
    }
    std::printf("%d of %zu other samples differ\n", differences, all.size());
}

TEST(ViewerPanes, SkeletonsAreInStandardsModeWithTheirBackgrounds) {
    Frame f;
    f.yoko();
    ASSERT_TRUE(f.panes->waitWritten());
    // Browsers report CSS1Compat in standards mode and BackCompat in quirks mode, where sizes and
    // inheritance follow other rules.
    EXPECT_EQ(f.eval(1, QStringLiteral("document.compatMode")).toString(), QStringLiteral("CSS1Compat"));
    EXPECT_EQ(f.eval(1, QStringLiteral("getComputedStyle(document.body).backgroundColor")).toString(),
              QStringLiteral("rgb(243, 243, 218)"));
    EXPECT_EQ(f.eval(5, QStringLiteral("getComputedStyle(document.body).backgroundColor")).toString(),
              QStringLiteral("rgb(255, 255, 255)"));
    EXPECT_TRUE(f.eval(1, QStringLiteral("getComputedStyle(document.body).fontFamily"))
                    .toString()
                    .startsWith(QStringLiteral("\"Noto Sans Mono CJK JP\"")));
    f.tate();
    // The measuring pane has its skeleton before the first measure.
    f.panes->measure().columns({{256, QStringLiteral("文")}});
    ASSERT_TRUE(f.panes->Web9()->waitLoaded());
    EXPECT_EQ(f.panes->Web9()->runScriptAndWait(QStringLiteral("document.compatMode")).toString(),
              QStringLiteral("CSS1Compat"));
    ASSERT_TRUE(f.panes->waitWritten());
    EXPECT_EQ(f.eval(2, QStringLiteral("document.compatMode")).toString(), QStringLiteral("CSS1Compat"));
    // A write given before the skeleton loaded waits for it.
    f.yoko();
    PaneWrites w;
    // Entries are indexed by pane number. Text and background are both checked below, so neither
    // may get lost while the write waits.
    w[3] = {true, QStringLiteral("変わる"), PaneBackground(kBgCopies), PaneScroll::Top};
    f.panes->write(w);
    ASSERT_TRUE(f.panes->waitWritten());
    EXPECT_EQ(f.eval(3, QStringLiteral("document.body.textContent")).toString(), QStringLiteral("変わる"));
    EXPECT_EQ(f.eval(3, QStringLiteral("getComputedStyle(document.body).backgroundColor")).toString(),
              QStringLiteral("rgb(233, 242, 253)"));
}

namespace {

// What a pane's document is made of: its mode, its head, its body's start
// tag (attributes), its body and where it is scrolled to.
QString DocumentShape(Frame& f, int pane) {
    // One script collects everything, so all parts describe the same moment, and one string
    // comparison covers them. The slice keeps the body's start tag up to its first '>'; a document
    // without a DIV gives -1 for the width.
    return f.eval(pane, QStringLiteral(
                            "[document.compatMode, document.head.innerHTML,"
                            " document.body.outerHTML.slice(0, document.body.outerHTML.indexOf('>') + 1),"
                            " document.body.innerHTML, getComputedStyle(document.body).backgroundColor,"
                            " document.getElementsByTagName('DIV').length ?"
                            "   document.getElementsByTagName('DIV')[0].offsetWidth : -1,"
                            " window.scrollY].join(' | ')"))
        .toString();
}

// Writes panes 1 and 2 and leaves the others alone. An empty string still counts as a page here,
// because the flag is true; that differs from a pane that has no entry set.
PaneWrites Page(const QString& one, const QString& two, PaneScroll scroll) {
    PaneWrites w;
    w[1] = {true, one, QString(), scroll};
    w[2] = {true, two, QString(), scroll};
    return w;
}

} // namespace

// A pane that shows a page keeps it until the next page comes: the next
// layout's skeleton then goes into the document in place, with the page, and
// makes the same document as a skeleton loaded afresh. A pane that gets no
// page in that redisplay gets its empty skeleton all the same.
TEST(ViewerPanes, ASkeletonAfterAPageComesInPlaceWithTheNextPage) {
    const QString horizontal = QStringLiteral("横の頁");
    // The div is left open and the HTML parser closes it at the end, so the kanji become its text.
    const QString vertical = html::VerticalDiv(256) + kanji(40);
    Frame f;
    f.yoko();
    f.panes->write(Page(horizontal, horizontal, PaneScroll::Top));
    ASSERT_TRUE(f.panes->waitWritten());
    // A mark in each pane's window: a document loaded afresh has none.
    for (int i : {1, 2})
        f.eval(i, QStringLiteral("window.sameDocument = true; 1"));

    // There is no waitWritten here on purpose: the next check wants the state between the skeleton
    // and its page.
    f.tate();
    // Until the page comes, the last one stays.
    EXPECT_EQ(f.eval(1, QStringLiteral("document.body.textContent")).toString(), horizontal);
    f.panes->write(Page(vertical, QString(), PaneScroll::Start));
    ASSERT_TRUE(f.panes->waitWritten());
    // Loading a document replaces the window's script state, so the mark survives only if the
    // skeleton was put into the existing document.
    for (int i : {1, 2})
        EXPECT_TRUE(f.eval(i, QStringLiteral("window.sameDocument === true")).toBool()) << "pane " << i;

    // The reference: these panes never showed a page, so their vertical skeleton is loaded in the
    // ordinary way.
    Frame fresh;
    fresh.tate();
    fresh.panes->write(Page(vertical, QString(), PaneScroll::Start));
    ASSERT_TRUE(fresh.panes->waitWritten());
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        const QString shape = DocumentShape(f, i);
        EXPECT_EQ(shape, DocumentShape(fresh, i));
        // Guards against two shapes that are equal only because both lack the vertical skeleton's
        // wheel attribute.
        EXPECT_TRUE(shape.contains(QStringLiteral("data-wheel"))) << shape.toStdString();
    }
    EXPECT_EQ(f.eval(1, QStringLiteral("document.getElementsByTagName('DIV')[0].offsetWidth")).toInt(), 72);

    // Back: pane 2 gets no page, and shows its empty skeleton.
    f.yoko();
    PaneWrites one;
    one[1] = {true, horizontal, QString(), PaneScroll::Top};
    f.panes->write(one);
    ASSERT_TRUE(f.panes->waitWritten());
    EXPECT_EQ(f.eval(2, QStringLiteral("document.body.textContent")).toString(), QString());
    EXPECT_EQ(f.eval(2, QStringLiteral("getComputedStyle(document.body).backgroundColor")).toString(),
              QStringLiteral("rgb(254, 246, 234)"));
    // Going back in place must also take away what the vertical skeleton had set on the body, not
    // just empty it.
    EXPECT_FALSE(f.eval(2, QStringLiteral("document.body.hasAttribute('data-wheel')")).toBool());
    EXPECT_TRUE(f.eval(2, QStringLiteral("window.sameDocument === true")).toBool());
}

TEST(ViewerPanes, FortyKanjiInASixteenCharacterBlockAreThreeColumnsRightToLeft) {
    Frame f;
    f.tate();
    PaneWrites w;
    w[1] = {true, html::VerticalDiv(256) + kanji(40), QString(), PaneScroll::None};
    f.panes->write(w);
    ASSERT_TRUE(f.panes->waitWritten());
    // 40 characters in columns of 16 make 16 + 16 + 8, so three columns, and 72 px means 24 px for
    // each.
    EXPECT_EQ(f.eval(1, QStringLiteral("document.getElementsByTagName('DIV')[0].offsetWidth")).toInt(), 72);
    // The first character stands right of the last.
    const QVariant firstRight = f.eval(1, QStringLiteral(
        "(function(){var t=document.getElementsByTagName('DIV')[0].firstChild;var r=document.createRange();"
        "r.setStart(t,0);r.setEnd(t,1);var a=r.getBoundingClientRect().left;r.setStart(t,39);r.setEnd(t,40);"
        "return a>r.getBoundingClientRect().left;})()"));
    // The script puts a range around character 0 and then around character 39, the last of the 40,
    // and compares their left edges.
    EXPECT_TRUE(firstRight.toBool());
    // The block stands at the right edge of the pane, where the text begins.
    const int right = f.eval(1, QStringLiteral("document.getElementsByTagName('DIV')[0].getBoundingClientRect().right")).toInt();
    const int bodyRight = f.eval(1, QStringLiteral("document.body.getBoundingClientRect().right")).toInt();
    EXPECT_EQ(right, bodyRight);
    SaveScreenshot(f.panes->Web(1), QStringLiteral("viewer_forty_kanji"));
}

TEST(ViewerPanes, TheWheelScrollsAVerticalPaneSidewaysAndCtrlWheelDoesNothing) {
    Frame f;
    f.tate();
    PaneWrites w;
    // 960 characters fill 60 columns, at 24 px each 1440 px, so that the pane has something to
    // scroll.
    w[1] = {true, html::VerticalDiv(256) + kanji(16 * 60), QString(), PaneScroll::Start};
    f.panes->write(w);
    ASSERT_TRUE(f.panes->waitWritten());
    HtmlPane* pane = f.panes->Web(1);
    ASSERT_TRUE(WaitForFrame(pane));
    const double start = f.eval(1, QStringLiteral("window.scrollX")).toDouble();
    // A web view takes its input through an inner widget, its focus proxy; an event sent to the
    // outer widget might not reach the page.
    QWidget* target = pane->focusProxy() ? pane->focusProxy() : pane;
    const QPointF at(100, 100);
    auto wheel = [&](Qt::KeyboardModifiers mods) {
        // An angle delta of 120 is one notch of an ordinary wheel; the negative sign turns it
        // towards the user.
        QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &e);
    };
    // The listener has to be in place before the wheel turns, or the scroll event could pass
    // unseen.
    PaneSays scrolled(pane, QStringLiteral("window.addEventListener('scroll', function () {"
                                           " say(String(window.scrollX)); }, {once: true});"));
    wheel(Qt::NoModifier);
    ASSERT_TRUE(scrolled.wait(3000));
    // One notch down moves 25 px to the left, the way vertical text runs on. The check is relative
    // to the start, whatever scrollX the page begins with.
    EXPECT_DOUBLE_EQ(f.eval(1, QStringLiteral("window.scrollX")).toDouble(), start - 25);
    const double after = start - 25;
    wheel(Qt::ControlModifier);
    // Nothing should happen, so there is no event to wait for; a fixed time gives an unwanted
    // scroll or zoom the chance to show.
    Pump(400);
    EXPECT_DOUBLE_EQ(f.eval(1, QStringLiteral("window.scrollX")).toDouble(), after);
    EXPECT_DOUBLE_EQ(pane->zoomFactor(), 1.0);
}

TEST(ViewerPanes, DataInThePagesNeverRuns) {
    // Fills the store from the fixture; the display below is built from Store(), so this comes
    // first.
    BuildWritings(SampleWritings());
    Frame f;
    f.yoko();
    WritingsViewState s;
    s.Mpos = 1;
    s.Lpos = 3; // its memo holds an <img onerror=...>
    NoHighlight none;
    const WritingsDisplay d = BuildWritingsDisplay(s, Store(), f.panes->measure(), none);
    f.panes->write(d.panes);
    ASSERT_TRUE(f.panes->waitWritten());
    // Gives an image that did get into the page time to fail loading and run its handler before
    // the checks.
    Pump(300);
    EXPECT_EQ(f.eval(6, QStringLiteral("document.getElementsByTagName('img').length")).toInt(), 0);
    EXPECT_EQ(f.eval(6, QStringLiteral("document.body.textContent")).toString(),
              QStringLiteral("要確認<img src=x onerror=alert(1)>"));
}

TEST(ViewerPanes, PagesOfTheSampleWritings) {
    BuildWritings(SampleWritings());
    Frame f;
    NoHighlight none;
    WritingsViewState s;
    s.Mpos = 1;
    s.Lpos = 1;
    // Muki1 must go with the layout applied: 1 with tate, 0 with yoko further down.
    s.Muki1 = 1;
    f.tate();
    WritingsDisplay d = BuildWritingsDisplay(s, Store(), f.panes->measure(), none);
    EXPECT_EQ(d.units.size(), 4u);
    f.panes->write(d.panes);
    ASSERT_TRUE(f.panes->waitWritten());
    SaveScreenshot(&f.window, QStringLiteral("viewer_vertical_page"));

    s.Muki1 = 0;
    s.Lpos = 2;
    f.yoko();
    // Built again after yoko, in the same frame, so this also covers the change from a vertical
    // page to a horizontal one.
    d = BuildWritingsDisplay(s, Store(), f.panes->measure(), none);
    f.panes->write(d.panes);
    ASSERT_TRUE(f.panes->waitWritten());
    EXPECT_EQ(f.eval(1, QStringLiteral("document.body.textContent")).toString(),
              Store().Dat(8, 2));
    SaveScreenshot(&f.window, QStringLiteral("viewer_horizontal_page"));
}

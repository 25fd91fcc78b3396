// The records window's links and its 法華 button on the sample corpus: links
// to units, records and records outside the list; only the window's own
// link forms are followed; data that must run and load nothing; the sutra
// viewer after 法華.

#include "records/widgets/Form5.h"

#include "platform/widgets/HtmlPane.h"
#include "records/widgets/RecordsWindow.h"
#include "store/Store.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "text/WindowProtocol.h"

#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

TEST_F(Records, DataRunsNothingAndLoadsNothing) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    bool connected = false;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] { connected = true; });
    const QString picture = m_dir.file(QStringLiteral("picture.png"));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    setField(2, 14,
             QStringLiteral("<script>document.body.setAttribute('data-ran','script')</script>"
                            "<img id=net src='http://127.0.0.1:%1/a.png' "
                            "onerror=\"document.body.setAttribute('data-ran','onerror')\">"
                            "<img id=file src='%2'>"
                            "<link rel=stylesheet href='http://127.0.0.1:%1/s.css'>"
                            "<div style=\"background:url('http://127.0.0.1:%1/b.png')\">x</div>本文")
                 .arg(server.serverPort())
                 .arg(QUrl::fromLocalFile(picture).toString()));
    // Text that is no HTML, and links that name nothing.
    setField(2, 16, QStringLiteral("a < b & c >> d"));
    setField(2, 24,
             QStringLiteral("<a href='abc'>甲</a><a href='http://x'>乙</a><a href='0'>丙</a>"
                            "<a href='D99999'>丁</a><a href='-1050'>戊</a><a href='5'>己</a>"));

    Form5* f = open(2);
    ASSERT_NE(f, nullptr);
    HtmlPane* web = f->Web(1);
    // Once the engine is done with both pictures (refused, they fail).
    PaneSays done(web, QStringLiteral(
                           "var left = 0;"
                           "['net', 'file'].forEach(function (id) {"
                           "  var image = document.getElementById(id);"
                           "  if (image.complete) return;"
                           "  ++left;"
                           "  var settled = function () { if (--left === 0) say('complete'); };"
                           "  image.addEventListener('load', settled);"
                           "  image.addEventListener('error', settled);"
                           "});"
                           "if (left === 0) say('complete');"));
    ASSERT_TRUE(done.wait());
    QCoreApplication::processEvents();
    EXPECT_FALSE(connected || server.hasPendingConnections());
    EXPECT_EQ(web->runScriptAndWait(QStringLiteral("document.getElementById('file').naturalWidth"))
                  .toInt(),
              0);
    EXPECT_TRUE(web->runScriptAndWait(QStringLiteral("document.body.getAttribute('data-ran')"))
                    .isNull());
    EXPECT_EQ(pane(f, 2, "textContent"), QStringLiteral("a < b & c >> d"));

    // The links that name nothing open nothing; the last one, to record 5,
    // runs after them.
    for (const char* text : {"甲", "乙", "丙", "丁", "戊", "己"})
        ASSERT_TRUE(ClickLink(f->Web(7), QString::fromUtf8(text))) << text;
    ASSERT_TRUE(WaitFor([&] { return at(5) != nullptr; }));
    EXPECT_EQ(openCount(WindowKind::Form5), 2);
    EXPECT_EQ(openCount(WindowKind::Form2), 0);
    EXPECT_TRUE(m_notices.messages.isEmpty());
    EXPECT_TRUE(m_notices.notFound.isEmpty());
    EXPECT_EQ(at(5)->windowTitle(), QStringLiteral("資料「法門問答記」"));
}

TEST_F(Records, LinksOpenTheUnitAndTheRecordsOutsideTheList) {
    setField(1, 24, QStringLiteral("<a href='-3'>三へ</a>と<a href='-5'>五へ</a>"));
    Form5* f = open(1);
    ASSERT_NE(f, nullptr);

    // A unit: the writings viewer at it.
    ASSERT_TRUE(ClickLink(f->Web(1), QStringLiteral("10102")));
    ASSERT_TRUE(WaitFor([&] { return openCount(WindowKind::Form2) == 1; }));
    auto* viewer = WindowRegistry::instance().findAs<PagedViewerWindow>(WindowKind::Form2);
    EXPECT_EQ(viewer->Lpos, PositionOfUnit(10102));

    // Two records outside the list, one after the other: one window shows
    // the last one, with no way into the table of contents.
    ASSERT_TRUE(ClickLink(f->Web(7), QStringLiteral("三へ")));
    ASSERT_TRUE(WaitFor([&] { return at(kRecordsScratchPosition) != nullptr; }));
    Form5* scratch = at(kRecordsScratchPosition);
    EXPECT_EQ(scratch->windowTitle(), QStringLiteral("資料「雪中御返事」"));
    EXPECT_FALSE(scratch->Command4->isEnabled());
    EXPECT_FALSE(scratch->Command5->isEnabled());
    EXPECT_FALSE(scratch->Command7->isEnabled());
    EXPECT_TRUE(scratch->Command6->isEnabled());
    EXPECT_TRUE(scratch->Command8->isEnabled());
    EXPECT_TRUE(f->Command4->isEnabled());

    f->activateWindow();
    ASSERT_TRUE(ClickLink(f->Web(7), QStringLiteral("五へ")));
    ASSERT_TRUE(WaitFor([&] { return scratch->windowTitle() == QStringLiteral("資料「法門問答記」"); }));
    EXPECT_EQ(openCount(WindowKind::Form5), 2);
    EXPECT_EQ(at(kRecordsScratchPosition), scratch);
    EXPECT_EQ(pane(scratch, 1, "textContent").left(5), QStringLiteral("夫妻の問い"));

    // A listed record shown there later keeps the buttons off.
    scratch->Mpos = 2;
    scratch->Hyouji();
    EXPECT_EQ(scratch->windowTitle(), QStringLiteral("資料「題目功徳抄」"));
    EXPECT_FALSE(scratch->Command4->isEnabled());
    EXPECT_FALSE(scratch->Command5->isEnabled());
    EXPECT_FALSE(scratch->Command7->isEnabled());
}

// An anchor the record carries is followed only when it has one of the
// window's own forms; an address of somewhere else opens nothing, whatever
// number it ends in.
TEST_F(Records, OnlyTheWindowsOwnLinkFormsAreFollowed) {
    enum Opens { Nothing, Record, Unit };
    struct Case {
        const char16_t* text;
        const char* href;
        Opens opens;
        int position; // the records window's Mpos, or the writings viewer's Lpos
    } cases[] = {
        {u"外三", "https://example.invalid/notes/3", Nothing, 0},
        {u"外二", "https://example.invalid/notes/D2", Nothing, 0},
        {u"外負", "http://example.invalid/-4", Nothing, 0},
        {u"路三", "file:///notes/3", Nothing, 0},
        {u"相三", "notes/3", Nothing, 0},
        {u"四", "about:4", Record, 4},
        {u"五", "5", Record, 5},
        {u"単位", "D2", Unit, 2},
        {u"外録", "-6", Record, kRecordsScratchPosition},
    };
    QString anchors;
    for (const Case& c : cases)
        anchors += QStringLiteral("<a href='%1'>%2</a>　").arg(QLatin1String(c.href), QString::fromUtf16(c.text));
    setField(1, 24, anchors);
    Form5* f = open(1);
    ASSERT_NE(f, nullptr);
    QSignalSpy clicks(f->Web(7), &HtmlPane::linkClicked);
    for (const Case& c : cases) {
        const std::string name = QString::fromUtf16(c.text).toStdString();
        const int records = openCount(WindowKind::Form5);
        const int viewers = openCount(WindowKind::Form2);
        clicks.clear();
        ASSERT_TRUE(ClickLink(f->Web(7), QString::fromUtf16(c.text))) << name;
        // Handed over, and the window's handler has run.
        ASSERT_TRUE(WaitFor([&] { return clicks.count() == 1; })) << name;
        QCoreApplication::sendPostedEvents();
        switch (c.opens) {
        case Record:
            ASSERT_TRUE(WaitFor([&] { return at(c.position) != nullptr; })) << name;
            EXPECT_EQ(openCount(WindowKind::Form5), records + 1) << name;
            break;
        case Unit:
            ASSERT_TRUE(WaitFor([&] { return openCount(WindowKind::Form2) == viewers + 1; })) << name;
            EXPECT_EQ(WindowRegistry::instance().findAs<PagedViewerWindow>(WindowKind::Form2)->Lpos,
                      c.position);
            break;
        case Nothing:
            EXPECT_EQ(openCount(WindowKind::Form5), records) << name;
            EXPECT_EQ(openCount(WindowKind::Form2), viewers) << name;
            break;
        }
        f->activateWindow();
    }
    EXPECT_EQ(at(3), nullptr);
    EXPECT_EQ(at(kRecordsScratchPosition)->windowTitle(), QStringLiteral("資料「法門断簡」"));
    EXPECT_TRUE(m_notices.messages.isEmpty());
}

// 法華 searches the selection in the sutra and then shows its first line,
// whichever line the search found first (舎利弗: line 8 of the sample).
TEST_F(Records, TheSutraButtonSearchesTheSelectionAndEndsOnTheFirstLine) {
    setField(2, 24, QStringLiteral("舎利弗に告ぐ"));
    Form5* f = open(2);
    ASSERT_NE(f, nullptr);
    SelectInPane(f->Web(7), 0, 3);
    ASSERT_TRUE(WaitFor([&] { return f->Web(7)->selectedText() == QStringLiteral("舎利弗"); }));
    QTest::mouseClick(f->Command6, Qt::LeftButton);
    auto* sutra = WindowRegistry::instance().findAs<SutraViewerWindow>(WindowKind::Form7);
    ASSERT_NE(sutra, nullptr);
    EXPECT_EQ(sutra->searchText(), QStringLiteral("舎利弗"));
    EXPECT_EQ(sutra->Lpos, 1);
    EXPECT_TRUE(m_notices.notFound.isEmpty());
}

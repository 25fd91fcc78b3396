#include "platform/widgets/HtmlPane.h"
#include "support/TestSupport.h"
#include "support/widgets/WindowTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

struct PaneWindow {
    QWidget window;
    HtmlPane* pane;
    PaneWindow() {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        pane = new HtmlPane(&window);
        layout->addWidget(pane);
        window.resize(480, 360);
        window.show();
    }
};

} // namespace

TEST(HtmlPane, ShowsVerticalJapaneseAndMeasuresADiv) {
    PaneWindow w;
    const QString html = QStringLiteral(
        "<html><head><style>body { margin: 0; writing-mode: tb-rl; font-family: %1; "
        "font-size: 16px; line-height: 24px }</style></head><body>"
        "<div id='unit' style='height: 320px'>南無妙法蓮華経。日蓮が慈悲曠大ならば南無妙法蓮華経は万年の外未来までもながるべし。</div>"
        "</body></html>")
                             .arg(CssFontFamily(QStringLiteral("ＭＳ 明朝")));
    ASSERT_TRUE(w.pane->setDocumentAndWait(html));
    bool ok = false;
    const QVariant width =
        w.pane->runScriptAndWait(QStringLiteral("document.getElementsByTagName('DIV')[0].offsetWidth"),
                                 10000, &ok);
    ASSERT_TRUE(ok);
    // 44 characters of 16 pixels in columns 320 pixels high: three columns.
    EXPECT_EQ(width.toInt(), 72);
    const QVariant mode = w.pane->runScriptAndWait(
        QStringLiteral("getComputedStyle(document.body).writingMode"));
    EXPECT_EQ(mode.toString(), QStringLiteral("vertical-rl"));
    SaveScreenshot(&w.window, QStringLiteral("HtmlPane_vertical"));
}

TEST(HtmlPane, LinkClicksAreHandedOverAndNothingNavigatesAway) {
    PaneWindow w;
    QSignalSpy links(w.pane, &HtmlPane::linkClicked);
    ASSERT_TRUE(w.pane->setDocumentAndWait(
        QStringLiteral("<html><body><a id='l' href='#3001'>三〇〇一</a>"
                       "<a id='x' href='http://example.invalid/'>外</a></body></html>")));
    w.pane->runScript(QStringLiteral("document.getElementById('l').click()"));
    ASSERT_TRUE(WaitFor([&] { return links.count() == 1; }));
    EXPECT_EQ(links.at(0).at(0).toUrl().fragment(), QStringLiteral("3001"));
    w.pane->runScript(QStringLiteral("document.getElementById('x').click()"));
    ASSERT_TRUE(WaitFor([&] { return links.count() == 2; }));
    EXPECT_EQ(links.at(1).at(0).toUrl().host(), QStringLiteral("example.invalid"));
    // A script of ours asking to go elsewhere is refused too.
    w.pane->runScript(QStringLiteral("location.href = 'http://example.invalid/'"));
    Pump(300);
    EXPECT_EQ(w.pane->runScriptAndWait(QStringLiteral("document.getElementById('l').textContent"))
                  .toString(),
              QStringLiteral("三〇〇一"));
}

// The windows follow only the short targets their own links carry; an address
// of somewhere else is no target at all, whatever its last segment, in a small
// document and in a large one (shown from a file in another folder).
TEST(HtmlPane, ALinksTargetIsWhatTheDocumentWroteAndOnlyAShortOne) {
    struct Case {
        const char* href;
        const char* target;
    } cases[] = {
        {"3", "3"},
        {"D12", "D12"},
        {"-7", "-7"},
        {"h12", "h12"},
        {"r5", "r5"},
        {"s7", "s7"},
        {"123.45", "123.45"},
        {"about:5", "about:5"},
        // Somewhere else: nothing to follow.
        {"https://example.invalid/notes/3", ""},
        {"https://example.invalid/a/2", ""},
        {"http://example.invalid/D12", ""},
        {"//example.invalid/3", ""},
        {"file:///tmp/3", ""},
        {"javascript:void(3)", ""},
        // A path is no target of ours either; the windows refuse it.
        {"notes/3", "notes/3"},
    };
    ScratchDir temp;
    EnvVar tempFolder("TEMP", temp.path().toUtf8());
    PaneWindow w;
    QSignalSpy links(w.pane, &HtmlPane::linkClicked);
    for (bool large : {false, true}) {
        QString body;
        for (size_t i = 0; i < std::size(cases); ++i)
            body += QStringLiteral("<a id='l%1' href='%2'>%1</a> ").arg(i).arg(QLatin1String(cases[i].href));
        if (large) // hidden, so that the engine only parses it
            body += QStringLiteral("<div style=\"display:none\">%1</div>").arg(QString(1600 * 1000, QLatin1Char('x')));
        ASSERT_TRUE(w.pane->setDocumentAndWait(QStringLiteral("<html><body>%1</body></html>").arg(body)));
        for (size_t i = 0; i < std::size(cases); ++i) {
            links.clear();
            w.pane->runScript(QStringLiteral("document.getElementById('l%1').click()").arg(i));
            ASSERT_TRUE(WaitFor([&] { return links.count() == 1; })) << cases[i].href;
            EXPECT_EQ(LinkTarget(links.at(0).at(0).toUrl()), QLatin1String(cases[i].target))
                << cases[i].href << (large ? " (large)" : "");
        }
    }
}

// What a document asks to load besides itself never leaves the program: a
// server on this machine that every request would reach stays untouched.
TEST(HtmlPane, NothingADocumentNamesIsFetchedFromTheNetwork) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        ++connections;
        // Answered at once, so that a load that reaches it ends.
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            socket->write("HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n");
            socket->disconnectFromHost();
        }
    });
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    PaneWindow w;
    ASSERT_TRUE(w.pane->setDocumentAndWait(
        QStringLiteral("<html><head><link rel='stylesheet' href='%1s.css'></head>"
                       "<body style=\"background: url(%1b.png)\"><img src=%1x>"
                       "<iframe src='%1f'></iframe><video src='%1v' preload=auto></video>"
                       "本文</body></html>")
            .arg(base)));
    // Every load of the document has ended (the window's load event has come,
    // which waits for images, style sheets and frames).
    EXPECT_EQ(w.pane->runScriptAndWait(QStringLiteral("document.readyState")).toString(),
              QStringLiteral("complete"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(server.hasPendingConnections());
    EXPECT_EQ(connections, 0);
    // Nor does a script of ours that asks for it.
    const QVariant fetched = w.pane->runScriptAndWait(
        QStringLiteral("(function(){var r=new XMLHttpRequest();try{r.open('GET','%1z',false);"
                       "r.send();return r.status;}catch(e){return -1;}})()")
            .arg(base));
    EXPECT_NE(fetched.toInt(), 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(connections, 0);
}

// A script that sends the pane elsewhere, to about:blank too, leaves the
// document where it is.
TEST(HtmlPane, AScriptNavigationLeavesTheDocument) {
    PaneWindow w;
    QSignalSpy refused(w.pane, &HtmlPane::navigationRefused);
    // (Other addresses are refused before they load: see
    // LinkClicksAreHandedOverAndNothingNavigatesAway.)
    for (const QString& target : {QStringLiteral("about:blank"), QStringLiteral("about:blank#x")}) {
        SCOPED_TRACE(target.toStdString());
        refused.clear();
        ASSERT_TRUE(w.pane->setDocumentAndWait(
            QStringLiteral("<html><body><p id='p'>三〇〇一</p></body></html>")));
        w.pane->runScript(QStringLiteral("location.href = '%1'").arg(target));
        ASSERT_TRUE(WaitFor([&] { return refused.count() == 1; }));
        EXPECT_EQ(refused.at(0).at(0).toUrl().toString(), target);
        ASSERT_TRUE(w.pane->waitLoaded());
        EXPECT_EQ(w.pane->runScriptAndWait(QStringLiteral("document.getElementById('p').textContent"))
                      .toString(),
                  QStringLiteral("三〇〇一"));
        EXPECT_TRUE(w.pane->isLoaded());
    }
}

TEST(HtmlPane, DocumentsNeverRunTheirOwnScriptButOurScriptsRun) {
    PaneWindow w;
    QSignalSpy messages(w.pane, &HtmlPane::scriptMessage);
    w.pane->addScript(QStringLiteral("hello"),
                      QStringLiteral("document.body.setAttribute('data-ours', '1');"
                                     "console.log('tavelor:ready');"));
    ASSERT_TRUE(w.pane->setDocumentAndWait(QStringLiteral(
        "<html><body><script>document.title = 'ran'; console.log('tavelor:data');</script>"
        "<img src='x' onerror=\"document.title='err'\">本文</body></html>")));
    ASSERT_TRUE(WaitFor([&] { return messages.count() >= 1; }));
    Pump(200);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), QStringLiteral("ready"));
    EXPECT_EQ(w.pane->runScriptAndWait(QStringLiteral("document.title")).toString(), QString());
    EXPECT_EQ(w.pane->runScriptAndWait(QStringLiteral("document.body.getAttribute('data-ours')"))
                  .toString(),
              QStringLiteral("1"));
}

TEST(HtmlPane, ZoomAndSelection) {
    PaneWindow w;
    ASSERT_TRUE(w.pane->setDocumentAndWait(QStringLiteral("<html><body><p id='p'>立正安国論</p></body></html>")));
    w.pane->setZoom(1.5);
    EXPECT_DOUBLE_EQ(w.pane->zoomFactor(), 1.5);
    w.pane->runScriptAndWait(QStringLiteral(
        "var r = document.createRange(); var t = document.getElementById('p').firstChild;"
        "r.setStart(t, 2); r.setEnd(t, 4); getSelection().removeAllRanges(); getSelection().addRange(r); 1"));
    ASSERT_TRUE(WaitFor([&] { return !w.pane->selection().isEmpty(); }));
    EXPECT_EQ(w.pane->selection(), QStringLiteral("安国"));
}

// A document given while the one before is still loading: the engine may
// report only the first load's end; the pane counts as loaded only once the
// last document is there, and writes made when it says so reach that one.
TEST(HtmlPane, AfterQuickSuccessiveDocumentsTheLastOneIsLoaded) {
    PaneWindow w;
    ASSERT_TRUE(w.pane->setDocumentAndWait(QStringLiteral("<p>warm</p>")));
    // Gaps that land before, during and after the first load's end.
    for (int gapMs : {0, 1, 2, 5, 10, 20, 60}) {
        w.pane->setDocument(QStringLiteral("<html><body><p>first</p></body></html>"));
        Pump(gapMs);
        w.pane->setDocument(QStringLiteral("<p>second"));
        ASSERT_TRUE(w.pane->waitLoaded()) << gapMs;
        bool ok = false;
        const QVariant body = w.pane->runScriptAndWait(QStringLiteral("document.body.innerText"), 10000, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(body.toString().toStdString(), "second") << gapMs;
    }
}

// A document too large for a data URL is shown from a file, which may hold
// the user's memos: only its owner can read it, in a folder of the
// program's own, and it is gone once the page has loaded.
TEST(HtmlPane, ALargePageGoesThroughAPrivateFileThatIsRemovedOnceLoaded) {
    ScratchDir temp;
    EnvVar tempFolder("TEMP", temp.path().toUtf8());
    PaneWindow w;
    const QString memo = QStringLiteral("私のメモ");
    // The bulk is hidden so that the engine only parses it: laying out one 1.6 MB line
    // takes far longer than the load this test is about when the machine is busy.
    const QString html = QStringLiteral("<p>") + memo +
                         QStringLiteral("</p><div style=\"display:none\">") +
                         QString(1600 * 1000, QLatin1Char('x')) + QStringLiteral("</div>");
    w.pane->setDocument(html);

    const QFileInfoList folders = QDir(temp.path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(folders[0].fileName().startsWith(QStringLiteral("tavelor-pane-")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folders[0].filePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const QFileInfoList files = QDir(folders[0].filePath()).entryInfoList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].fileName().endsWith(QStringLiteral(".html")));
    ASSERT_EQ(::stat(QFile::encodeName(files[0].filePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_TRUE(w.pane->waitLoaded(60000));
    EXPECT_FALSE(QFile::exists(files[0].filePath())) << "removed once loaded";
    const QVariant first =
        w.pane->runScriptAndWait(QStringLiteral("document.getElementsByTagName('P')[0].textContent"));
    EXPECT_EQ(first.toString(), memo);
}

// A large document shown from its file reads as the text it was given,
// whatever its first part holds: here only plain ASCII before the Japanese.
TEST(HtmlPane, ALargePageReadsAsWrittenWhateverItBeginsWith) {
    ScratchDir temp;
    EnvVar tempFolder("TEMP", temp.path().toUtf8());
    PaneWindow w;
    const QString memo = QStringLiteral("私のメモ");
    // The bulk is hidden, as above.
    ASSERT_TRUE(w.pane->setDocumentAndWait(QStringLiteral("<div style=\"display:none\">") +
                                           QString(1600 * 1000, QLatin1Char('x')) +
                                           QStringLiteral("</div><p>") + memo +
                                           QStringLiteral("</p>")));
    EXPECT_EQ(w.pane->runScriptAndWait(QStringLiteral("document.getElementsByTagName('P')[0].textContent"))
                  .toString(),
              memo);
}

// The private folder may go while the program runs (a cleaner of the
// temporary folder, say): the next large page, in a pane that showed one
// before and in a new pane, goes through a folder made anew and is shown
// whole.
TEST(HtmlPane, ALargePageAfterItsPrivateFolderWentIsShownWhole) {
    ScratchDir temp;
    EnvVar tempFolder("TEMP", temp.path().toUtf8());
    auto privateFolders = [&] {
        return QDir(temp.path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    };
    auto large = [](const QString& last) {
        // The bulk is hidden, as above.
        return QStringLiteral("<div style=\"display:none\">") + QString(1600 * 1000, QLatin1Char('x')) +
               QStringLiteral("</div><p id='last'>") + last + QStringLiteral("</p>");
    };
    auto lastShown = [](HtmlPane* pane) {
        return pane
            ->runScriptAndWait(QStringLiteral(
                "(function(){var p=document.getElementById('last');return p?p.textContent:'';})()"))
            .toString();
    };
    PaneWindow w;
    ASSERT_TRUE(w.pane->setDocumentAndWait(large(QStringLiteral("one"))));
    EXPECT_EQ(lastShown(w.pane), QStringLiteral("one"));
    QFileInfoList folders = privateFolders();
    ASSERT_EQ(folders.size(), 1);
    ASSERT_TRUE(QDir(folders[0].filePath()).removeRecursively());

    ASSERT_TRUE(w.pane->setDocumentAndWait(large(QStringLiteral("two"))));
    EXPECT_EQ(lastShown(w.pane), QStringLiteral("two"));
    PaneWindow other;
    ASSERT_TRUE(other.pane->setDocumentAndWait(large(QStringLiteral("three"))));
    EXPECT_EQ(lastShown(other.pane), QStringLiteral("three"));
    folders = privateFolders();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(folders[0].fileName().startsWith(QStringLiteral("tavelor-pane-")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folders[0].filePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A window answers a click by building a page, which asks another pane for
// its measure and waits for the answer. The click must reach it where that
// answer can come: not inside the engine's own callback, nor inside a wait
// of a pane (a script of ours that clicks, or a page build in progress).
TEST(HtmlPane, AClickOrMessageHandlerMayWaitForAnotherPane) {
    PaneWindow w;
    PaneWindow other;
    w.pane->addScript(QStringLiteral("say"), QStringLiteral(
        "document.getElementById('m').addEventListener('click', function () {"
        " console.log('tavelor:said'); });"));
    ASSERT_TRUE(w.pane->setDocumentAndWait(
        QStringLiteral("<html><body><a id='l' href='#1'>一</a><span id='m'>二</span></body></html>")));
    ASSERT_TRUE(other.pane->setDocumentAndWait(QStringLiteral("<html><body>x</body></html>")));
    QStringList answers;
    bool inWait = false;
    auto measure = [&](const QString& what) {
        EXPECT_FALSE(inWait) << what.toStdString();
        bool ok = false;
        other.pane->runScriptAndWait(QStringLiteral("1+1"), 30000, &ok);
        answers << QStringLiteral("%1 %2").arg(what, ok ? "answered" : "no answer");
    };
    QObject::connect(w.pane, &HtmlPane::linkClicked, [&] { measure(QStringLiteral("link")); });
    QObject::connect(w.pane, &HtmlPane::scriptMessage, [&] { measure(QStringLiteral("message")); });

    const QStringList expected{QStringLiteral("link answered"), QStringLiteral("message answered")};
    // Clicked by the page, nothing waiting.
    w.pane->runScript(QStringLiteral("document.getElementById('l').click();"
                                     "document.getElementById('m').click();"));
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, expected);
    // Clicked by a script whose answer we wait for: the handlers run after it.
    for (int i = 0; i < 3; ++i) {
        answers.clear();
        inWait = true;
        bool ok = false;
        w.pane->runScriptAndWait(QStringLiteral("document.getElementById('l').click();"
                                                "document.getElementById('m').click(); 1"),
                                 5000, &ok);
        inWait = false;
        EXPECT_TRUE(ok);
        ASSERT_TRUE(WaitFor([&] { return answers.size() == 2; }));
        EXPECT_EQ(answers, expected);
    }
}

// A caller may ask a pane something again and again while it waits for a
// held click, handling events only briefly between two questions (as a
// window test's wait does). The click still goes out at the first event
// handling after a question, never only inside the next question's wait.
TEST(HtmlPane, AHeldClickGoesOutBetweenTheQuestionsOfACallerThatPollsAPane) {
    PaneWindow w;
    QSignalSpy links(w.pane, &HtmlPane::linkClicked);
    ASSERT_TRUE(w.pane->setDocumentAndWait(QStringLiteral("<html><body><a id='l' href='#7'>七</a></body></html>")));
    for (int round = 0; round < 5; ++round) {
        links.clear();
        bool ok = false;
        // Clicked inside a wait: held until the wait is over.
        w.pane->runScriptAndWait(QStringLiteral("document.getElementById('l').click(); 1"), 5000, &ok);
        ASSERT_TRUE(ok);
        int questions = 0;
        while (links.isEmpty() && questions < 200) {
            w.pane->runScriptAndWait(QStringLiteral("document.body.innerHTML"));
            ++questions;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        // The engine's own round trip for the click may take a question or
        // two; a click held until a later question's wait never gets out.
        EXPECT_EQ(links.count(), 1) << "round " << round;
        EXPECT_LT(questions, 50) << "round " << round;
    }
}

// The records window on the sample corpus, opened through OpenGosyoSiryo: the
// record in its boxes and panes, the normal and the compact layout, the
// section shown large, links to units, records and records outside the
// list, data that must run and load nothing, and the buttons of the main
// window and the viewer that lead here. Pictures:
// build/screenshots/records_normal.png and records_compact.png.

#include "records/widgets/Form5.h"

#include "help/HelpTexts.h"
#include "help/widgets/Balloon.h"
#include "main/widgets/Form9.h"
#include "platform/Settings.h"
#include "platform/widgets/HtmlPane.h"
#include "platform/widgets/QtColors.h"
#include "store/Store.h"
#include "store/widgets/MainWindowHandOver.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// The sample's records: 1 山居消息 (number 1-101, unit 10101), 2 題目功徳抄
// (1-102), 3 雪中御返事 (1-103), 4 兄弟同心書＜四条家へ＞, 5 法門問答記, 6 年譜略.
class Records : public SampleWindowsTest {
protected:
    void SetUp() override {
        SampleWindowsTest::SetUp();
        Store().Helper = QStringLiteral("0");
    }
    // A records window at a record, as the main window opens it.
    Form5* open(int mpos) {
        OpenGosyoSiryo(QString(), mpos, family::GosyoRoot);
        Form5* f = at(mpos);
        if (f) {
            f->activateWindow();
            f->panes()->waitWritten();
        }
        return f;
    }
    // The open records window at a position, or nullptr.
    static Form5* at(int mpos) {
        for (AppWindow* w : WindowRegistry::instance().windows()) {
            auto* f = dynamic_cast<Form5*>(w);
            if (f && f->Mpos == mpos)
                return f;
        }
        return nullptr;
    }
    static int openCount(WindowKind kind) {
        int n = 0;
        for (AppWindow* w : WindowRegistry::instance().windows())
            n += w->kind() == kind;
        return n;
    }
    static QString pane(Form5* f, int i, const char* what = "innerHTML") {
        f->panes()->waitWritten();
        return f->Web(i)
            ->runScriptAndWait(QStringLiteral("document.body.%1").arg(QLatin1String(what)))
            .toString();
    }
    static void setField(int mpos, int field, const QString& value) {
        Store().Mok.set(field, Store().MokList(mpos), value);
    }
};

} // namespace

TEST_F(Records, ShowsTheRecordInTheNormalAndTheCompactLayout) {
    Form5* f = open(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("資料「山居消息」"));
    EXPECT_EQ(f->Parent, QStringLiteral("@資料"));
    EXPECT_EQ(f->ParentForm, QStringLiteral("御書"));
    EXPECT_TRUE(f->escapeCloses());
    EXPECT_EQ(f->Bangou->text(), QStringLiteral("1-101"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("文永元年"));
    EXPECT_EQ(f->Text6->text(), QStringLiteral("1264年"));
    EXPECT_EQ(f->Text2->text(), QStringLiteral("43 歳"));
    EXPECT_EQ(f->Text4->text(), QStringLiteral("山居消息"));
    EXPECT_EQ(f->Text7->text(), QStringLiteral("さんきょしょうそく"));
    EXPECT_EQ(f->Text3->toPlainText(), QStringLiteral("富木殿"));
    EXPECT_EQ(f->Page[0]->text(), QStringLiteral("10101"));
    EXPECT_EQ(f->Page[5]->text(), QStringLiteral("1"));
    EXPECT_EQ(f->Page[7]->text(), QStringLiteral("201"));
    EXPECT_EQ(f->Label3->text(), QStringLiteral("0/0"));
    // The introduction with its links; the other sections in their panes.
    const QString intro = pane(f, 1);
    EXPECT_TRUE(intro.contains(QStringLiteral("番号<a href=\"2\">1-102</a>"))) << intro.toStdString();
    EXPECT_TRUE(intro.contains(QStringLiteral("(<a href=\"D%1\">10102</a>)").arg(PositionOfUnit(10102))))
        << intro.toStdString();
    EXPECT_TRUE(intro.contains(QStringLiteral("<br>")));
    EXPECT_EQ(pane(f, 2, "textContent"), QStringLiteral("題号は後人の付したもの。"));
    EXPECT_EQ(pane(f, 7, "textContent"), QStringLiteral("番号1-103の前年の書状と考えられる。"));
    EXPECT_TRUE(f->Command4->isEnabled());
    // Every control the balloon help names is there.
    for (const HelpRow& row : HelpRows(WindowKind::Form5)) {
        for (int i = row.firstIndex; i <= row.lastIndex; ++i)
            EXPECT_NE(FindWindowControl(f, ControlObjectName(row.control, i)), nullptr)
                << row.control.toStdString() << " " << i;
    }
    // The category strip and the edition titles.
    Store().Gk = 22;
    Store().Kn = 1;
    f->ClevWrite();
    EXPECT_EQ(f->PageTitle[22]->palette().color(QPalette::Window), OleColor(0x00DDD7FF));
    EXPECT_EQ(f->PageTitle[1]->palette().color(QPalette::Window), OleColor(0x8000000F));
    EXPECT_EQ(f->Clev[0]->palette().color(QPalette::Window), OleColor(0x0000FFFF));
    EXPECT_EQ(f->Clev[10]->palette().color(QPalette::Window), OleColor(0x00808080));
    Store().Gk = 0;
    Store().Kn = 0;
    f->ClevWrite();
    SaveScreenshot(f, QStringLiteral("records_normal"));

    // The compact setting: shorter by the templates' difference at the
    // window's scale; no width changes; the option buttons on their headings.
    const QSize normal = f->size();
    std::array<QRect, 8> panes;
    for (int i = 1; i <= 7; ++i)
        panes[static_cast<size_t>(i)] = f->Web(i)->geometry();
    const double scale = f->Picture4->width() / 13410.0;
    Store().Gcm1 = QStringLiteral("1");
    f->Gcm1Change();
    EXPECT_EQ(f->width(), normal.width());
    EXPECT_NEAR(normal.height() - f->height(), 1905 * scale, 1.0);
    for (int i = 1; i <= 7; ++i) {
        const QRect g = f->Web(i)->geometry();
        EXPECT_EQ(g.width(), panes[static_cast<size_t>(i)].width()) << i;
        EXPECT_EQ(g.x(), panes[static_cast<size_t>(i)].x()) << i;
        EXPECT_LT(g.height(), panes[static_cast<size_t>(i)].height()) << i;
        if (i >= 2) {
            EXPECT_EQ(f->Label1[static_cast<size_t>(i)]->y(), g.y()) << i;
            const QPoint offset = f->Sel[static_cast<size_t>(i)]->pos() - f->Label1[static_cast<size_t>(i)]->pos();
            EXPECT_NEAR(offset.x(), 20 * scale, 1.0) << i;
            EXPECT_NEAR(offset.y(), 20 * scale, 1.0) << i;
        }
    }
    EXPECT_EQ(pane(f, 2, "textContent"), QStringLiteral("題号は後人の付したもの。"));
    SaveScreenshot(f, QStringLiteral("records_compact"));

    // Back, and a resize scales the new layout.
    Store().Gcm1 = QStringLiteral("0");
    f->Gcm1Change();
    EXPECT_EQ(f->size(), normal);
    EXPECT_EQ(f->Resize, 0);
}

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
    ASSERT_TRUE(WaitFor([&] {
        return web->runScriptAndWait(QStringLiteral("document.getElementById('net').complete && "
                                                    "document.getElementById('file').complete"))
            .toBool();
    }));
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

TEST_F(Records, ASectionShownLargeStaysThroughARedisplay) {
    Form5* f = open(1);
    ASSERT_NE(f, nullptr);
    f->ShowSection(4);
    EXPECT_EQ(pane(f, 1, "textContent"), QStringLiteral("下総の信徒。数多くの書状を受けている。"));
    EXPECT_TRUE(f->Text9->isVisible());
    EXPECT_EQ(f->Text9->text(), QStringLiteral("【 対 告 】を表示中"));
    EXPECT_TRUE(f->Pic->isVisible());
    EXPECT_EQ(f->Pic->text(), QStringLiteral("左枠に表示中"));
    EXPECT_EQ(f->Pic->pos(), f->Web(4)->pos());
    EXPECT_LT(f->Pic->width(), f->Web(4)->width());

    f->Mpos = 2;
    f->Hyouji();
    EXPECT_EQ(f->LargeSection, 4);
    EXPECT_EQ(pane(f, 1, "textContent"), QStringLiteral("特定の宛先を持たない。"));
    EXPECT_TRUE(f->Text9->isVisible());
    EXPECT_TRUE(f->Pic->isVisible());

    // The banner brings the introduction back, and so does the marker.
    QTest::mouseClick(f->Text9, Qt::LeftButton);
    EXPECT_EQ(f->LargeSection, 1);
    EXPECT_FALSE(f->Text9->isVisible());
    EXPECT_FALSE(f->Pic->isVisible());
    EXPECT_TRUE(pane(f, 1, "textContent").startsWith(QStringLiteral("問答の形で")));
    f->ShowSection(3);
    EXPECT_EQ(f->Text9->text(), QStringLiteral("【 系 年 】を表示中"));
    QTest::mouseClick(f->Pic, Qt::LeftButton);
    EXPECT_EQ(f->LargeSection, 1);
    EXPECT_TRUE(pane(f, 1, "textContent").startsWith(QStringLiteral("問答の形で")));
    EXPECT_TRUE(pane(f, 3, "textContent").startsWith(QStringLiteral("番号1-101と")));

    // A display box that takes the focus leaves no pane with a selection.
    f->Web(3)->runScriptAndWait(
        QStringLiteral("(function(){var r=document.createRange();r.selectNodeContents(document.body);"
                       "var s=getSelection();s.removeAllRanges();s.addRange(r);})()"));
    ASSERT_TRUE(WaitFor([&] { return !f->Web(3)->selectedText().isEmpty(); }));
    f->ActivePane = 3;
    QTest::mouseClick(f->Bangou, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return f->Web(3)->selectedText().isEmpty(); }));
    EXPECT_EQ(f->ActivePane, 0);

    // A heading chooses its section as the search target; the title box
    // the title.
    QTest::mouseClick(f->Label1[5], Qt::LeftButton);
    EXPECT_TRUE(f->Sel[5]->isChecked());
    f->Text4_Click();
    EXPECT_TRUE(f->Sel[0]->isChecked());
}

TEST_F(Records, AWiderStoredWidthZoomsThePanesForGood) {
    // A third wider than designed (13455 twips and the frame).
    SaveSetting(QStringLiteral("@資料"), QStringLiteral("w"), QStringLiteral("18000"));
    SaveSetting(QStringLiteral("@資料"), QStringLiteral("x"), QStringLiteral("300"));
    SaveSetting(QStringLiteral("@資料"), QStringLiteral("y"), QStringLiteral("300"));
    Form5* f = open(1);
    ASSERT_NE(f, nullptr);
    const double zoom = f->Web(1)->zoomFactor();
    EXPECT_GT(zoom, 1.2);
    EXPECT_GT(f->width(), 1100);
    // New pane documents keep the zoom.
    Store().Gcm1 = QStringLiteral("1");
    f->Gcm1Change();
    f->panes()->waitWritten();
    for (int i = 1; i <= 7; ++i)
        EXPECT_DOUBLE_EQ(f->Web(i)->zoomFactor(), zoom) << i;
}

TEST_F(Records, TheMainWindowsButtonShowsItsWriting) {
    auto* main = dynamic_cast<Form9*>(OpenMainWindow(1, tag::Mokuji));
    ASSERT_NE(main, nullptr);
    main->Grid->setCurrentCell(2, 3);
    ASSERT_EQ(main->Mpos, 3);
    QTest::mouseClick(main->Command5, Qt::LeftButton); // 資料
    Form5* f = at(3);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("資料「雪中御返事」"));
    EXPECT_EQ(f->ParentForm, QStringLiteral("御書"));
    EXPECT_EQ(openCount(WindowKind::Form5), 1);
}

// The placements the program keeps from one run to the next, as a new user
// meets them on a screen of 1300 x 1000: a run that opens the writings and
// the sutra viewers and ends by "終了" stores no placement of the result list
// or of the outline, which it never showed; the next run's outline opens
// beside its sutra viewer, clear of it (narrower: the screen has no room for
// its width on either side of the viewer); the run after that opens it from
// where the last one left it (a cascade step on, fitted into the work area),
// at the same size.
//
// Each run is this binary again as a child (TAVELOR_QUIT_PLACEMENTS_RUN = 1,
// 2, 3) on one data folder and one settings folder, on an offscreen screen of
// that size; it tells the parent what it saw. Pictures of the outline beside
// its viewer at its first and second opening:
// build/screenshots/outline_first_opening.png, outline_second_opening.png.

#include "main/widgets/Form9.h"
#include "platform/Fit.h"
#include "platform/Settings.h"
#include "platform/widgets/HtmlPane.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"
#include "support/widgets/ProgramRun.h"
#include "support/widgets/WindowTestSupport.h"
#include "sutra/widgets/Form7.h"
#include "text/WindowPlacement.h"
#include "text/WindowProtocol.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

constexpr char kRunVariable[] = "TAVELOR_QUIT_PLACEMENTS_RUN";
constexpr char kSettingsVariable[] = "TAVELOR_QUIT_PLACEMENTS_SETTINGS";

QString RectText(const QRect& r) {
    return u"%1 %2 %3 %4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect RectOf(const QString& text) {
    const QStringList n = text.split(u' ');
    return n.size() == 4 ? QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()) : QRect();
}

// The shown window of a kind once it is active and settled, else nullptr.
QWidget* Settled(WindowKind kind) {
    QWidget* w = nullptr;
    WaitFor([&] {
        w = WidgetOf(kind);
        return w && w->isVisible() && w->isActiveWindow();
    });
    if (!w || !w->isActiveWindow() || !WaitForMoveEnd(w))
        return nullptr;
    return w;
}

void Click(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// The windows as the screen shows them, each at its place, once their panes
// have drawn what they hold.
void SaveScreen(const QList<QWidget*>& windows, const QString& name) {
    for (QWidget* w : windows) {
        for (HtmlPane* pane : w->findChildren<HtmlPane*>()) {
            if (pane->isVisible())
                WaitForFrame(pane);
        }
    }
    QRect all;
    for (QWidget* w : windows)
        all = all.united(w->frameGeometry());
    QPixmap picture(all.size());
    picture.fill(Qt::darkGray);
    QPainter p(&picture);
    for (QWidget* w : windows)
        p.drawPixmap(w->geometry().topLeft() - all.topLeft(), w->grab());
    p.end();
    SavePicture(picture, name);
}

// In a child: one run of the program, ended by "終了".
void RunOnce(int run) {
    UseSettingsFolder(qEnvironmentVariable(kSettingsVariable));
    ASSERT_TRUE(StartTheProgram());
    auto* main = dynamic_cast<Form9*>(Settled(WindowKind::Form9));
    ASSERT_NE(main, nullptr);
    if (run == 1) {
        Click(main->Command4); // 本文
        ASSERT_NE(Settled(WindowKind::Form2), nullptr);
        main->activateWindow();
        ASSERT_NE(Settled(WindowKind::Form9), nullptr);
    }
    Click(main->Command6); // 法華
    auto* sutra = dynamic_cast<Form7*>(Settled(WindowKind::Form7));
    ASSERT_NE(sutra, nullptr);
    ASSERT_TRUE(sutra->panes()->waitWritten());
    if (run > 1) {
        Click(sutra->Command5); // 総科
        QWidget* outline = Settled(WindowKind::Form8);
        ASSERT_NE(outline, nullptr);
        TellParent(u"viewer "_s + RectText(sutra->frameGeometry()));
        TellParent(u"outline "_s + RectText(outline->frameGeometry()));
        const QSize frame = outline->frameGeometry().size() - outline->size();
        TellParent(u"frame "_s + RectText(QRect(QPoint(0, 0), frame)));
        SaveScreen({sutra, outline},
                   run == 2 ? u"outline_first_opening"_s : u"outline_second_opening"_s);
    }
    main->activateWindow();
    ASSERT_NE(Settled(WindowKind::Form9), nullptr);
    QPointer<QWidget> gone = main;
    Click(main->Command2); // 終了
    ASSERT_TRUE(WaitFor([&] { return !gone || !WindowRegistry::instance().find(WindowKind::Form9); }));
    TellParent(u"ended "_s + (::testing::Test::HasFailure() ? u"failed"_s : u"ok"_s));
}

} // namespace

TEST(QuitPlacements, OnlyWindowsShownAreStoredAndTheOutlineOpensBesideItsViewer) {
    if (const int run = qEnvironmentVariableIntValue(kRunVariable))
        return RunOnce(run);

    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    BuildSampleData(data);
    const QString settings = scratch.path() + u"/settings"_s;
    const QString screen = scratch.path() + u"/screen.json"_s;
    const QRect screenRect(0, 0, 1300, 1000);
    {
        QFile f(screen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"screens": [{"name": "OffscreenScreen", "x": 0, "y": 0,
                    "width": 1300, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96,
                    "dpr": 1}]})");
    }
    struct Seen {
        QRect viewer, outline;
        QSize frame;
    };
    const auto run = [&](int n) {
        Seen seen;
        TestChild child(data, {{QString::fromLatin1(kRunVariable), QString::number(n)},
                               {QString::fromLatin1(kSettingsVariable), settings},
                               {u"QT_QPA_PLATFORM"_s, u"offscreen:configfile="_s + screen}});
        EXPECT_TRUE(child.waitToBeTold(u"ended"_s, 180000)) << child.printed();
        EXPECT_EQ(child.told(u"ended"_s).value(0), u"ok"_s) << child.printed();
        child.waitForEnd(30000);
        seen.viewer = RectOf(child.told(u"viewer"_s).value(0));
        seen.outline = RectOf(child.told(u"outline"_s).value(0));
        seen.frame = RectOf(child.told(u"frame"_s).value(0)).size();
        return seen;
    };

    // The first run showed neither the result list nor the outline.
    run(1);
    UseSettingsFolder(settings);
    const QStringList sections = QSettings(SettingsFilePath(), QSettings::IniFormat).childGroups();
    UseSettingsFolder(QDir::tempPath() + u"/tavelor-test-settings-unused"_s);
    EXPECT_TRUE(sections.contains(u"@経文"_s)) << sections.join(u' ').toStdString();
    EXPECT_FALSE(sections.contains(u"@結果"_s)) << sections.join(u' ').toStdString();
    EXPECT_FALSE(sections.contains(u"@総科"_s)) << sections.join(u' ').toStdString();

    // The outline's first opening: beside its viewer, on the screen.
    const Seen first = run(2);
    ASSERT_TRUE(first.viewer.isValid() && first.outline.isValid());
    EXPECT_FALSE(first.outline.intersects(first.viewer))
        << "outline " << RectText(first.outline).toStdString() << ", viewer "
        << RectText(first.viewer).toStdString();
    EXPECT_TRUE(screenRect.contains(first.outline)) << RectText(first.outline).toStdString();

    // The next opening: from where the last run left it, a cascade step on,
    // fitted into the work area.
    const Seen second = run(3);
    const QPoint step = CascadeStep(second.frame.width(), second.frame.height()).toPoint();
    const QRect stepped = first.outline.translated(step);
    EXPECT_EQ(second.outline,
              QRect(FitToWorkArea(stepped, screenRect, second.frame.width() / 2), stepped.size()))
        << "first " << RectText(first.outline).toStdString() << ", second "
        << RectText(second.outline).toStdString();
}

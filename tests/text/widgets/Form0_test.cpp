// The start-up window during a first run: its progress picture and text as
// the conversion goes on, up to the completion message; picture in
// <build>/screenshots/startup-conversion.png.

#include "store/Loader.h"
#include "store/Store.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/widgets/Form0.h"
#include "text/widgets/StartupPictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

TEST(Form0, AFirstRunShowsItsProgressUnderTheNarrowPicture) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    EnvVar dataDir("TAVELOR_DATA_DIR", data.toUtf8());
    KiriSide kiri(scratch.path() + u"/drive_c"_s);
    kiri.installProgram(0);
    kiri.createDatabase(u".TBX"_s);
    WriteFixtureExports(scratch.path() + u"/exports"_s, 10);
    EnvVar exports("KIRI_STANDIN_EXPORTS", (scratch.path() + u"/exports"_s).toUtf8());
    EnvVar sleep("KIRI_STANDIN_SLEEP", "1");

    auto* form0 = new Form0;
    QStringList messages;
    QString shot;
    QString shownText;
    form0->setMessageSink([&](const QString& text, MessageKind) {
        messages << text;
        if (text == u"変換作業が完了しました\r『TavelorViewer』を起動します"_s) {
            shownText = form0->Text->toPlainText();
            shot = SaveScreenshot(form0, u"startup-conversion"_s);
        }
    });
    StartupServices services;
    services.processNames = [] { return QStringList(); };
    services.commandFile = [](int) { return QByteArray("* export of the twelve tables\r\n"); };
    bool waitedVisibly = false;
    services.runProgram = [&](const QString& program, const QStringList& args,
                              const std::function<void()>& whileWaiting) {
        // The window is up, with the notice, while the program runs.
        waitedVisibly = form0->isVisible() && form0->Text->isVisible() &&
                        form0->Text->toPlainText().contains(u"しばらくお待ちください"_s);
        return RunAndWait(program, args, QString(), whileWaiting);
    };
    int loads = 0;
    services.loadLoader = [&] { return ++loads, LoadStore({}); };

    const StartResult r = form0->Form_Load(services);
    ASSERT_TRUE(r.started) << messages.join(u" | "_s).toStdString();
    EXPECT_TRUE(waitedVisibly);
    EXPECT_EQ(messages, QStringList{u"変換作業が完了しました\r『TavelorViewer』を起動します"_s});
    EXPECT_EQ(loads, 1);
    EXPECT_GT(QFileInfo(shot).size(), 0);
    QString expected = form0->progressText();
    EXPECT_EQ(shownText, expected.replace(u"\r\n"_s, u"\n"_s));
    EXPECT_TRUE(shownText.startsWith(
        u"■■■ TavelorViewer0.8.0 ■■■\n\n"
        u"『Tavelor』データの変換作業を行います\nしばらくお待ちください\n**"_s));
    EXPECT_FALSE(form0->Picture2->isVisible());
    EXPECT_TRUE(form0->Picture3->isVisible());
    EXPECT_EQ(form0->width(), kProgressPictureSize.width());
    EXPECT_EQ(form0->height(), form0->Text->geometry().bottom() + 1);
    delete form0;
    ResetStore();
}

// A normal start on a folder written before there were fingerprints: while
// it proves each memo cache row by row, the window shows its progress and
// says which file it is proving; picture in
// <build>/screenshots/startup-proving-memos.png.
TEST(Form0, ANormalStartSaysWhichMemoFileItIsProving) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    EnvVar dataDir("TAVELOR_DATA_DIR", data.toUtf8());
    BuildSampleData(data);
    for (const QString& name : {u"御書本文.dax.sum"_s, u"法華経.dax.sum"_s, u"史料本文.dax.sum"_s})
        ASSERT_TRUE(QFile::remove(data + name));

    auto* form0 = new Form0;
    QString shot, shownText;
    // Taken the first time the window repaints while a file is proven.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (shot.isEmpty() && form0->Text->isVisible() &&
            form0->Text->toPlainText().contains(u"メモのファイルを確かめています"_s)) {
            shownText = form0->Text->toPlainText();
            shot = SaveScreenshot(form0, u"startup-proving-memos"_s);
        }
    });
    watch.start(0);
    QStringList messages;
    form0->setMessageSink([&](const QString& text, MessageKind) { messages << text; });
    StartupServices services;
    services.processNames = [] { return QStringList(); };
    services.loadLoader = [] { return true; };
    const StartResult r = form0->Form_Load(services);
    watch.stop();
    ASSERT_TRUE(r.started) << messages.join(u" | "_s).toStdString();
    EXPECT_EQ(messages, QStringList());
    EXPECT_GT(QFileInfo(shot).size(), 0);
    EXPECT_TRUE(
        shownText.startsWith(u"■■■ TavelorViewer0.8.0 ■■■\n\nメモのファイルを確かめています: "_s +
                             data + u"御書本文.dax\n*"_s))
        << shownText.toStdString();
    EXPECT_TRUE(form0->Picture3->isVisible());
    // Every memo cache was proven, and has its fingerprint now.
    for (const QString& name : {u"御書本文.dax.sum"_s, u"法華経.dax.sum"_s, u"史料本文.dax.sum"_s})
        EXPECT_TRUE(QFileInfo(data + name).isFile()) << name.toStdString();
    delete form0;
    ResetStore();
}

// The start goes on at once after showing its picture: the window is on the
// screen painted by then, without a title bar.
TEST(Form0, ThePictureIsPaintedBeforeTheStartGoesOn) {
    auto* form0 = new Form0;
    EXPECT_TRUE(form0->windowFlags().testFlag(Qt::FramelessWindowHint));
    form0->showPicture();
    // No event processed since: what the window system shows now.
    const QImage shown = form0->screen()->grabWindow(form0->winId()).toImage();
    const QImage picture = form0->Picture2->pixmap().toImage();
    ASSERT_EQ(shown.size(), picture.size());
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
              picture.convertToFormat(QImage::Format_RGB32));
    delete form0;
}

// A question of the start: a box over the start-up window with はい and
// いいえ, いいえ the default; picture in <build>/screenshots/startup-question.png.
TEST(Form0, AQuestionOfTheStartIsAskedOverTheWindowAndNoIsTheDefault) {
    auto* form0 = new Form0;
    form0->showProgress();
    const QString question =
        u"/data/御書本文.dax を読み込めません（ファイルが途中で切れています）。"
        u"書き出しファイル（.dat）からデータを作り直しますか？メモは引き継ぎます。"_s;
    QString shot, shownText, defaultButton;
    QStringList buttons;
    // Answered once the box is up: its default button, as a press of Enter.
    std::function<void()> answer = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            QTimer::singleShot(10, answer);
            return;
        }
        shownText = box->text();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        shot = SaveScreenshot(box, u"startup-question"_s);
        QTest::keyClick(box, Qt::Key_Return);
    };
    QTimer::singleShot(0, answer);
    EXPECT_FALSE(form0->ask(question));
    EXPECT_EQ(shownText, question);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{u"いいえ"_s, u"はい"_s}));
    EXPECT_EQ(defaultButton, u"いいえ"_s);
    EXPECT_GT(QFileInfo(shot).size(), 0);
    delete form0;
}

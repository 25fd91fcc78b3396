// The start-up window during a first run: its progress picture and text as
// the conversion goes on, up to the completion message; picture in
// <build>/screenshots/startup-conversion.png.

#include "store/Loader.h"
#include "store/Store.h"
#include "store/TableBuild.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/widgets/Form0.h"
#include "text/widgets/StartupPictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

using namespace tavelor;
using namespace Qt::StringLiterals;
using namespace tavelor::test;

namespace {

// Shows a function every event that an object filters (on the application:
// every object's) while it lives.
class EventWatch : public QObject {
public:
    using Seen = std::function<void(QObject*, QEvent*)>;
    EventWatch(QObject* on, Seen seen)
        : m_on(on)
        , m_seen(std::move(seen)) {
        m_on->installEventFilter(this);
    }
    ~EventWatch() override { m_on->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        m_seen(o, e);
        return false;
    }

private:
    QObject* m_on;
    Seen m_seen;
};

} // namespace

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

// A normal start proving a large writings cache (its rows over and over, some
// 64 MB, beside a fingerprint that does not describe it): from the window's
// first word of the proof until the start's word that follows it, the window
// is painted again at least every half second, and its progress marks move.
// A window over it that goes leaves no hole: the window paints within half
// a second after it went (the window system then asks it to, as the update
// here does), and the screen shows what the window paints. The proof first
// builds the export's table, and the build's correction step holds it there
// until the window has been covered, uncovered and pictured (or a few
// seconds have passed), so that the proof lasts as long as the test needs on
// a fast machine too; then it works through the 64 MB. Picture in
// <build>/screenshots/startup-proving-a-large-memo-cache.png.
TEST(Form0, AWindowProvingALargeMemoCacheIsPaintedAtLeastEveryHalfSecond) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    EnvVar dataDir("TAVELOR_DATA_DIR", data.toUtf8());
    BuildSampleData(data);
    const QString path = data + u"御書本文.dax"_s;
    GrowCacheByItsRows(path, 64 * 1024 * 1024);
    const qint64 halfSecond = Scaled(500);
    // The build's correction step of the writings, on the proof's thread:
    // it waits for the picture (released), at most holdAtMost.
    const int holdAtMost = Scaled(3000);
    std::mutex holdLock;
    std::condition_variable holdEnds;
    bool released = false, heldToTheEnd = false;
    const auto release = [&] {
        {
            const std::lock_guard<std::mutex> lock(holdLock);
            released = true;
        }
        holdEnds.notify_all();
    };

    auto* form0 = new Form0;
    QElapsedTimer clock;
    clock.start();
    const auto proving = [&] {
        return form0->progressText().contains(u"メモのファイルを確かめています: "_s + path);
    };
    const auto stars = [&] { return form0->progressText().count(u'*'); };
    // Every paint of the window (or a part of it) from the first word of the
    // proof until the start's next word (ended), with the marks it shows.
    struct Paint {
        qint64 at;
        qsizetype stars;
    };
    std::vector<Paint> paints;
    qint64 ended = -1;
    bool over = false;
    // A window over it, shown for a tenth of a second at a time; how long
    // the window took to paint after each time the cover went.
    QWidget cover;
    cover.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    cover.setAutoFillBackground(true);
    cover.setPalette(QPalette(Qt::magenta));
    qint64 coverGoes = -1, coverWent = -1;
    std::vector<qint64> paintedAfter;
    QString shot;
    bool shotDue = false;
    QImage shown, painted;
    const auto watching = [&] { return !over && ended < 0 && proving(); };
    EventWatch watch(qApp, [&](QObject* o, QEvent* e) {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() != QEvent::Paint || !w || w->window() != form0 || !watching())
            return;
        paints.push_back({clock.elapsed(), stars()});
        if (o == form0 && coverWent >= 0) {
            paintedAfter.push_back(clock.elapsed() - coverWent);
            coverWent = -1;
            shotDue = shot.isEmpty();
        }
    });
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] {
        if (!watching())
            return;
        if (shotDue) {
            // What the window system shows of the window, against what the
            // window paints now.
            shown = form0->screen()->grabWindow(form0->winId()).toImage();
            painted = form0->grab().toImage();
            shot = SavePicture(QPixmap::fromImage(shown), u"startup-proving-a-large-memo-cache"_s);
            shotDue = false;
            release();
        } else if (coverGoes >= 0 && clock.elapsed() >= coverGoes) {
            // Gone when it was to go, whatever the window does.
            cover.hide();
            coverWent = coverGoes;
            coverGoes = -1;
            form0->update();
        } else if (coverGoes < 0 && coverWent < 0) {
            cover.setGeometry(form0->frameGeometry());
            cover.show();
            cover.raise();
            coverGoes = clock.elapsed() + 100;
        }
    });
    turns.start(20);
    QStringList words;
    const auto word = [&](const QString& text) {
        if (ended < 0)
            ended = clock.elapsed();
        words << text;
    };
    form0->setMessageSink([&](const QString& text, MessageKind) { word(text); });
    form0->setQuestionSink([&](const QString& text) {
        word(text);
        return false;
    });
    StartupServices services;
    services.processNames = [] { return QStringList(); };
    services.loadLoader = [] { return true; };
    services.corrections.FixVovaz = [&, program = services.corrections.FixVovaz](
                                        const BuildFeedback& feedback) {
        program(feedback);
        std::unique_lock<std::mutex> lock(holdLock);
        if (!holdEnds.wait_for(lock, std::chrono::milliseconds(holdAtMost),
                               [&] { return released; }))
            heldToTheEnd = true;
    };
    const StartResult r = form0->Form_Load(services);
    turns.stop();
    over = true;

    // The file is not whole (its rows repeat): the start asks about it, and
    // stops at the answer いいえ.
    EXPECT_FALSE(r.started);
    ASSERT_FALSE(words.empty());
    EXPECT_TRUE(words.front().contains(path)) << words.front().toStdString();
    EXPECT_TRUE(words.back().startsWith(u"データを読み込めないため、起動を中止しました:\n"_s))
        << words.join(u" | "_s).toStdString();
    // The window was covered, uncovered and pictured while the proof waited.
    EXPECT_FALSE(heldToTheEnd);
    ASSERT_FALSE(paints.empty());
    // The longest time without a paint, and without a new mark, up to the
    // start's word.
    qint64 longest = ended - paints.back().at, longestStill = 0;
    qint64 changed = paints.front().at;
    for (size_t i = 1; i < paints.size(); ++i) {
        longest = std::max(longest, paints[i].at - paints[i - 1].at);
        if (paints[i].stars != paints[i - 1].stars) {
            longestStill = std::max(longestStill, paints[i].at - changed);
            changed = paints[i].at;
        }
    }
    longestStill = std::max(longestStill, ended - changed);
    EXPECT_LE(longest, halfSecond) << "proven for " << ended - paints.front().at << " ms";
    EXPECT_LE(longestStill, halfSecond);
    EXPECT_GT(paints.back().stars, paints.front().stars);
    // A cover that went before the start's word and was not painted over.
    if (coverGoes >= 0 && coverGoes < ended)
        paintedAfter.push_back(ended - coverGoes);
    else if (coverWent >= 0)
        paintedAfter.push_back(ended - coverWent);
    ASSERT_FALSE(paintedAfter.empty());
    for (qint64 after : paintedAfter)
        EXPECT_LE(after, halfSecond);
    ASSERT_GT(QFileInfo(shot).size(), 0);
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
              painted.convertToFormat(QImage::Format_RGB32));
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

// A memo cache proven on a thread of its own while the start waits: the wait
// (RunWhileWaiting), and what a start proving a large cache tells its window.

#include "store/Startup.h"
#include "store/Store.h"
#include "store/WorkWhileWaiting.h"
#include "support/StartupFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <future>
#include <gtest/gtest.h>
#include <new>
#include <thread>

using namespace tavelor;
using namespace tavelor::test;
using namespace Qt::StringLiterals;

namespace {

// The start's display, noting every call that comes from another thread
// than the start's.
class OwnThreadDisplay : public RecordingDisplay {
public:
    const std::thread::id own = std::this_thread::get_id();
    int fromElsewhere = 0;

    void setText(const QString& t) override {
        note();
        RecordingDisplay::setText(t);
    }
    void showPicture() override {
        note();
        RecordingDisplay::showPicture();
    }
    void showProgress() override {
        note();
        RecordingDisplay::showProgress();
    }
    void yield() override {
        note();
        RecordingDisplay::yield();
    }
    void message(const QString& t, MessageKind kind) override {
        note();
        RecordingDisplay::message(t, kind);
    }
    bool ask(const QString& t) override {
        note();
        return RecordingDisplay::ask(t);
    }

private:
    void note() { fromElsewhere += std::this_thread::get_id() == own ? 0 : 1; }
};

} // namespace

// The work runs on a thread of its own; the caller looks up on its own
// thread, again and again, until the work is done (here the work waits for
// the third look). What the work throws comes out of the call, on the
// caller's thread: memory running out in a proof is told as before.
TEST(WorkWhileWaiting, TheCallerLooksUpOnItsOwnThreadUntilTheWorkIsDoneAndGetsWhatItThrows) {
    const std::thread::id caller = std::this_thread::get_id();
    std::promise<void> thirdLook;
    std::future<void> looked = thirdLook.get_future();
    std::thread::id worker = caller;
    int looks = 0, looksElsewhere = 0;
    RunWhileWaiting(
        [&] {
            worker = std::this_thread::get_id();
            looked.wait();
        },
        [&] {
            looksElsewhere += std::this_thread::get_id() == caller ? 0 : 1;
            if (++looks == 3)
                thirdLook.set_value();
        },
        std::chrono::milliseconds(1));
    EXPECT_NE(worker, caller);
    EXPECT_GE(looks, 3);
    EXPECT_EQ(looksElsewhere, 0);

    EXPECT_THROW(
        RunWhileWaiting([] { throw std::bad_alloc(); }, [] {}, std::chrono::milliseconds(1)),
        std::bad_alloc);
}

// A normal start proving a large writings cache (its rows over and over,
// beside a fingerprint that does not describe it, no export to rebuild
// from): the window is told on the start's own thread only, first which file
// is proven, then its marks, and the start stops with its word.
TEST(WorkWhileWaiting, AStartTellsItsWindowOnItsOwnThreadWhileALargeCacheIsProven) {
    ScratchDir scratch;
    const QString data = scratch.path() + u"/Data/"_s;
    EnvVar dataDir("TAVELOR_DATA_DIR", data.toUtf8());
    BuildSampleData(data);
    const QString path = data + u"御書本文.dax"_s;
    GrowCacheByItsRows(path, 16 * 1024 * 1024);
    ASSERT_TRUE(QFile::remove(data + u"御書本文.dat"_s));

    ResetStore();
    OwnThreadDisplay display;
    StartupServices services;
    services.processNames = [] { return QStringList(); };
    services.loadLoader = [] { return true; };
    const StartResult r = RunStartup(display, services);
    EXPECT_FALSE(r.started);
    EXPECT_EQ(display.fromElsewhere, 0);
    ASSERT_EQ(display.messages.size(), 1);
    EXPECT_TRUE(
        display.messages[0].startsWith(u"データを読み込めないため、起動を中止しました:\n"_s))
        << display.messages[0].toStdString();
    const QString word = u"メモのファイルを確かめています: "_s + path + u"\r\n**"_s;
    EXPECT_TRUE(display.text.contains(word)) << display.text.toStdString();
    EXPECT_GT(display.yields, 0);
    ResetStore();
}

// SIGTERM and SIGHUP reach the program's event loop as a call instead of
// ending the process.

#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using namespace tavelor;

TEST(TerminationSignals, ArriveInTheEventLoop) {
    std::unique_ptr<QCoreApplication> app;
    int argc = 1;
    char name[] = "core_tests";
    char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);

    QList<int> received;
    ASSERT_TRUE(CatchTerminationSignals([&](int s) { received.append(s); }));
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_EQ(::raise(SIGHUP), 0);
    // Nothing runs in the handler itself: the calls come from the loop.
    EXPECT_TRUE(received.isEmpty());
    QElapsedTimer timer;
    timer.start();
    while (received.size() < 2 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(received, (QList<int>{SIGTERM, SIGHUP}));

    // An empty handler gives the signals their default action back.
    ASSERT_TRUE(CatchTerminationSignals({}));
    struct sigaction sa {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &sa), 0);
    EXPECT_EQ(sa.sa_handler, SIG_DFL);
}

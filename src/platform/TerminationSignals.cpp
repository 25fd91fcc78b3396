/*
 * Carries SIGTERM and SIGHUP from signal context to the event loop: the signal handler sends the
 * number as one byte through a socket pair, and a notifier has ReadSignals pass it to g_handler.
 * The pair is made once and kept, and the action is installed last, when everything it leads to
 * exists. An empty handler or EndAsSignalWould restores the default action.
 */
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace tavelor {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};

// The socket pair: the signal handler writes into [0], the event loop reads
// [1].
int g_pipe[2] = {-1, -1};
QSocketNotifier* g_notifier = nullptr;
TerminationHandler g_handler;

// Uses only write, which is async-signal-safe, and restores errno so that the interrupted code
// does not see it changed.
extern "C" void OnTerminationSignal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &byte, 1);
    errno = saved;
}

void ReadSignals() {
    unsigned char byte = 0;
    // The socket does not block, so the loop ends once the waiting bytes are drained.
    while (::read(g_pipe[1], &byte, 1) == 1) {
        if (g_handler)
            g_handler(byte);
    }
}

bool SetAction(void (*action)(int)) {
    struct sigaction sa {};
    sa.sa_handler = action;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : kSignals) {
        if (::sigaction(s, &sa, nullptr) != 0)
            return false;
    }
    return true;
}

} // namespace

bool CatchTerminationSignals(TerminationHandler handler) {
    if (!handler) {
        g_handler = nullptr;
        return SetAction(SIG_DFL);
    }
    if (!QCoreApplication::instance())
        return false;
    if (g_pipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_pipe) != 0)
            return false;
    }
    if (!g_notifier) {
        g_notifier =
            new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(g_notifier, &QSocketNotifier::activated, g_notifier,
                         [] { ReadSignals(); });
        // The application object owns the notifier; clearing the pointer lets a later call make a
        // new one on the same socket.
        QObject::connect(g_notifier, &QObject::destroyed, [] { g_notifier = nullptr; });
    }
    g_handler = std::move(handler);
    return SetAction(&OnTerminationSignal);
}

void EndAsSignalWould(int signal) {
    g_handler = nullptr;
    SetAction(SIG_DFL);
    ::raise(signal);
    // Reached only when raise returns, for example with the signal blocked; SIGTERM (15) then
    // gives exit code 143.
    std::_Exit(128 + signal);
}

} // namespace tavelor

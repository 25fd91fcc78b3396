#pragma once
// The signals that ask the program to end (SIGTERM, SIGHUP), received in the
// event loop of the user-interface thread instead of ending the program at
// once: the handler writes only a byte into a socket, which the event loop
// reads.
//
//   CatchTerminationSignals([](int signal) { ... quit ... });

#include <functional>

namespace tavelor {

using TerminationHandler = std::function<void(int signal)>;

// From now on SIGTERM and SIGHUP call the handler in the event loop (a
// QCoreApplication must exist). An empty handler gives both signals their
// default action back. Returns false when the signals could not be caught.
bool CatchTerminationSignals(TerminationHandler handler);

// Ends the process as the signal's default action would, at once.
[[noreturn]] void EndAsSignalWould(int signal);

} // namespace tavelor

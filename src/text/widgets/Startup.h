#pragma once
// The program's start: what main() runs once the application exists.
//
//   int exitCode = 0;
//   if (StartProgram(exitCode))       // else another instance runs, or the
//       exitCode = app.exec();        // start stopped; the main window is open
//   ...                               // the application gone:
//   ReleaseAllLocks();                // platform/InstanceLock.h
//   return exitCode;

#include "store/StartupServices.h"

#include <functional>

namespace tavelor {

struct ProgramStartOptions {
    // The platform services of the start (defaults: the real ones).
    StartupServices services;
    // Message boxes of the start go here instead (tests).
    std::function<void(const QString& text, MessageKind kind)> messages;
    // Questions of the start go here instead (tests); with messages set but
    // no questions, every question is answered いいえ.
    std::function<bool(const QString& text)> questions;
};

// Takes the data folder's single-instance lock (this user's program running
// on it in this session: ends at once with exit code 0, untold, before any
// file is touched; a lock file that cannot be locked or made, or a folder for
// it in the temporary folder that is another user's or not this user's alone:
// ends with exit code 1 after a message naming it and what to do; a file
// system that cannot lock files at all: goes on without it), then the folder lock
// "tavelor.lock" in the data folder
// (held by another user's, machine's or session's program: ends with exit
// code 1 after a message naming it; so does a lock file that is there but
// cannot be locked, naming it and what to do), removes the leftovers of a killed
// writer, opens the start-up window Form0 and runs its load, which loads the
// loader window Form1 and, through it, the main window. True when the
// program goes on; false with the exit code when it is to end.
bool StartProgram(int& exitCode, const ProgramStartOptions& options = {});

} // namespace tavelor

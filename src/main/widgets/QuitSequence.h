#pragma once
// What the quit does to the other windows, the question it asks when caches
// cannot be written, and the ways the program can be ended besides "終了":
// the end of the desktop session and the signals to end (SIGTERM, SIGHUP),
// each of which writes the changed memos back as the quit does.

#include "main/WriteBack.h"

#include <functional>

class QWidget;

namespace tavelor {

class AppWindow;

// Every open window stores what its editors still hold.
void CommitPendingEdits();

// Closes every open window but one, in two passes over the windows in load
// order: each gets its close request (with QuitFlag set it closes for good)
// and is unloaded when it is still open after it.
void CloseOtherWindows(AppWindow* except);

// Asks, over the window, what to do about caches that could not be written:
// "再試行", "保存せずに終了" and "キャンセル"; when some of their memos only
// memory holds (the journal could not take them either), "ファイルに保存して
// 終了" instead of the second, which writes those memos into a file the user
// picks (the question comes back when none is picked or it cannot be
// written) before it answers QuitAnyway.
WriteBackChoice AskAboutFailedWriteBack(QWidget* over, const WriteBackOutcome& outcome);

// The end of a write-back: whether it asked the user (the quit by "終了") or
// asked nothing (a signal, the session, the application ending by another
// way), and what it left unwritten.
void NoteWriteBackEnd(const WriteBackRun& run, bool asked);

// The program's exit status once its event loop returned loopStatus: 1 when
// the last write-back asked nothing and left a cache unwritten (its memos
// wait in the journal for the next start), else loopStatus.
int ProgramExitStatus(int loopStatus);

// The end of the desktop session as the session asks it: whether the user
// may be asked, and the session's two answers to that.
struct SessionEndRequest {
    bool allowsInteraction = false;
    std::function<void()> release; // the questions are over
    std::function<void()> cancel;  // the session should not end
};
// What the program does then (see InstallSessionEndHandling).
void SessionEnds(const SessionEndRequest& request);

// Connects the end of the desktop session and the signals to end with the
// write-back. Called once by the program's start; later calls do nothing.
//  - Session end: every window's pending edits are stored and the changed
//    caches written at once (a failure asks when the session allows it, and
//    "キャンセル" asks the session not to end); the program goes on showing
//    what it showed, since the session may still not end.
//  - SIGTERM, SIGHUP: the main window quits without questions; before the
//    main window exists the program ends as the signal would end it. While
//    the quit's question about unwritten caches is open, the signal answers
//    "保存せずに終了" (the journal keeps the memos); when some memos only
//    memory holds, the question stays for the user (a line on stderr says so).
//  - The application ends by another way while the main window is open:
//    the changed caches are written without questions.
// A cache left unwritten by one of these keeps the memo journal, and the
// program ends with status 1 (ProgramExitStatus).
void InstallSessionEndHandling();

} // namespace tavelor

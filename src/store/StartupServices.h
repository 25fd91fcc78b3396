#pragma once
// What the start needs from outside the store: the start-up window it shows
// its progress and messages in, and the services of the platform (the
// process list, the program runner, the command files), which tests replace.
//
// The start itself (Startup.h, FirstRun.h, Loader.h) holds no widget: the
// start-up window Form0 implements StartupDisplay, and the loader window
// Form1 gives the hand-over to the main window.

#include "platform/Process.h"
#include "store/CacheBuild.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavelor {

// The icon of a message box.
enum class MessageKind {
    Stop,        // the program ends after it
    Warning,     // something went wrong, the program goes on
    Information, // a notice
};

// The start-up window as the start sees it.
class StartupDisplay {
public:
    virtual ~StartupDisplay() = default;
    // The whole text of the progress box `Text` (lines end with CR LF).
    virtual void setText(const QString& text) = 0;
    // Normal start: the picture alone.
    virtual void showPicture() = 0;
    // First run and rebuild: the progress picture and the text box.
    virtual void showProgress() = 0;
    // Lets pending window messages run (the window repaints).
    virtual void yield() = 0;
    // A message box with the OK button; returns when it was acknowledged.
    virtual void message(const QString& text, MessageKind kind) = 0;
    // A question with the buttons はい and いいえ; true for はい. A start
    // without a window to ask in answers いいえ.
    virtual bool ask(const QString& text) {
        (void)text;
        return false;
    }
    // The screen's size in pixels.
    virtual QSize screenPixels() const = 0;
};

// A stop for want of memory told: in the window, else (no memory for one)
// on stderr.
void TellStopForWantOfMemory(StartupDisplay& display, const QString& message);

// Points of the start at which a test may stop it as if the process had been
// killed there (the start then ends at once, without a message).
enum class StartupPoint {
    MemoFilesWritten, // rebuild: the memo transfer files are written
    CachesBuilt,      // the new caches are committed, "ver.dax" not yet written
    MemosRestored,    // loader: the memos are back in the tables, not yet in the caches
    MemoCachesWritten, // loader: the memo caches are written, "ver.dax" not yet
    MemoFileUndone     // declined rebuild: one more file of the memo save put back
};

struct StartupServices {
    // The names of the running processes (default: RunningProcessNames()).
    std::function<QStringList()> processNames;
    // Runs a program with its arguments and waits for it, calling whileWaiting
    // meanwhile (default: RunAndWait()).
    std::function<RunResult(const QString& program, const QStringList& arguments,
                            const std::function<void()>& whileWaiting)>
        runProgram;
    // The command file for the outside database program of a version, 9 or
    // 10 (default: the program's resources "K3CMD" and "K3CMX").
    std::function<QByteArray(int kiriVersion)> commandFile;
    // The corrections of the cache build (default: the program's).
    CorrectionSteps corrections;
    // Loads the loader window (its load runs the rest of the start and opens
    // the main window). Returns false when the program is to end.
    std::function<bool()> loadLoader;
    // Tests: returns false to stop the start at that point.
    std::function<bool(StartupPoint)> checkpoint;
    // Tests: called after each file the cache build's commit moves into
    // place and after each fingerprint written after it; a test may throw
    // std::bad_alloc there, as if memory ran out at that step.
    std::function<void()> buildStep;

    // The defaults above for every member left empty (loadLoader excepted).
    StartupServices withDefaults() const;
    bool reached(StartupPoint point) const { return !checkpoint || checkpoint(point); }
};

// The command file resource of a version of the outside database program.
QByteArray CommandFileResource(int kiriVersion);

} // namespace tavelor

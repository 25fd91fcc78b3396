// The program: prepares the application and runs its start, which opens the
// start-up window, loads the corpus and opens the main window.

#include "app/widgets/RegisterWindows.h"
#include "main/widgets/QuitSequence.h"
#include "platform/InstanceLock.h"
#include "platform/widgets/AppSetup.h"
#include "text/widgets/NoticeWindows.h"
#include "text/widgets/Startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    tavelor::PrepareApplication();
    int exitCode = 0;
    {
        QApplication app(argc, argv);
        tavelor::SetUpApplication();
        tavelor::InstallNotices();
        tavelor::RegisterWindows();
        tavelor::InstallSessionEndHandling();
        // The quit by "終了" or by a signal to end returns from the event
        // loop once the memos are written.
        if (tavelor::StartProgram(exitCode))
            exitCode = tavelor::ProgramExitStatus(app.exec());
    }
    // Nothing is written any more: the locks are given back, and the
    // instance lock's file goes with its lock.
    tavelor::ReleaseAllLocks();
    return exitCode;
}

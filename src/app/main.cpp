// The program: prepares the application and runs its start, which opens the
// start-up window, loads the corpus and opens the main window.

#include "app/widgets/RegisterWindows.h"
#include "main/widgets/QuitSequence.h"
#include "platform/widgets/AppSetup.h"
#include "text/widgets/NoticeWindows.h"
#include "text/widgets/Startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    tavelor::PrepareApplication();
    QApplication app(argc, argv);
    tavelor::SetUpApplication();
    tavelor::InstallNotices();
    tavelor::RegisterWindows();
    tavelor::InstallSessionEndHandling();
    int exitCode = 0;
    if (!tavelor::StartProgram(exitCode))
        return exitCode;
    return tavelor::ProgramExitStatus(app.exec());
}

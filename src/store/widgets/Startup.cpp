/*
 * Takes the program from its test-mode setting through the instance lock to the load of the
 * start-up window, whose result decides whether the caller goes on or ends with an exit code.
 */
#include "store/widgets/Startup.h"

#include "platform/InstanceLock.h"
#include "platform/Paths.h"
#include "store/Startup.h"
#include "store/Store.h"
#include "store/widgets/Form0.h"
#include "store/widgets/Form1.h"

namespace tavelor {

bool StartProgram(int& exitCode, const ProgramStartOptions& options) {
    Store().TestMode = TestModeFromEnvironment() ? 1 : 0;
    // When the lock is not obtained, the start ends with exit code 0 before a window has been
    // made.
    if (!AcquireInstanceLock(DataFolder())) {
        exitCode = 0;
        return false;
    }

    auto* form0 = new Form0;
    form0->setMessageSink(options.messages);
    StartupServices services = options.services;
    if (!services.loadLoader) {
        // The lambda keeps copies of both values, so it does not depend on the lifetime of
        // options.
        const auto messages = options.messages;
        const auto checkpoint = options.services.checkpoint;
        services.loadLoader = [messages, checkpoint] {
            return LoadLoaderWindow(messages, checkpoint);
        };
    }
    const StartResult result = form0->Form_Load(services);
    // The main window's load has closed it already on the way that goes on.
    CloseStartupWindow();
    if (!result.started) {
        exitCode = result.exitCode;
        return false;
    }
    exitCode = 0;
    return true;
}

} // namespace tavelor

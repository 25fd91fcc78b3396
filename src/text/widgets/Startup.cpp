#include "text/widgets/Startup.h"

#include "platform/InstanceLock.h"
#include "platform/Paths.h"
#include "store/DataFolder.h"
#include "store/Startup.h"
#include "store/StartupMessages.h"
#include "store/StoreMessages.h"
#include "store/Store.h"
#include "text/WindowProtocol.h"
#include "text/widgets/Form0.h"
#include "text/widgets/Form1.h"

#include <QLoggingCategory>

namespace tavelor {

namespace {
// The start's log: what it did to the data folder besides its work.
Q_LOGGING_CATEGORY(lcDataFolder, "tavelor.datafolder", QtInfoMsg)
} // namespace

bool StartProgram(int& exitCode, const ProgramStartOptions& options) {
    Store().TestMode = TestModeFromEnvironment() ? 1 : 0;
    const QString data = DataFolder();
    const auto refuse = [&](const QString& text) {
        if (options.messages)
            options.messages(text, MessageKind::Stop);
        else
            ShowStartupMessage(nullptr, text, MessageKind::Stop);
        ReleaseInstanceLock(data);
        exitCode = 1;
        return false;
    };
    const InstanceLockAttempt instance = AcquireInstanceLock(data);
    switch (instance.result) {
    case InstanceLockAttempt::Result::Taken:
        break;
    case InstanceLockAttempt::Result::Held:
        // This user's program runs on the folder in this session: it goes on
        // alone, and this start ends at once, untold.
        exitCode = 0;
        return false;
    case InstanceLockAttempt::Result::NotLockable:
        // The file system cannot lock files there: the folder lock below
        // still keeps a second program off the data folder.
        break;
    case InstanceLockAttempt::Result::Unusable:
        return refuse(msg::instanceLockUnusable(instance.path, instance.reason));
    case InstanceLockAttempt::Result::Unavailable:
        return refuse(msg::instanceLockCannotBeMade(instance.path));
    case InstanceLockAttempt::Result::FolderOfOtherUser:
        return refuse(msg::instanceLockFolderOfOtherUser(instance.path, instance.owner));
    case InstanceLockAttempt::Result::FolderUnusable:
        return refuse(msg::instanceLockFolderUnusable(instance.path, instance.reason));
    }
    // Another user's, another machine's or another session's program holds
    // the folder: ending without a word would look like success.
    QString holder;
    DataFolderLockProblem problem;
    switch (ClaimDataFolder(data, &holder, &problem)) {
    case DataFolderClaim::Elsewhere:
        return refuse(msg::dataFolderInUse(holder, data));
    case DataFolderClaim::Unusable:
        // A lock that cannot be taken keeps out every program, this one too.
        return refuse(msg::dataFolderLockUnusable(problem.lockFile, problem.reason));
    case DataFolderClaim::Ours: {
        // What a killed writer left unfinished, said in the log.
        const QStringList removed = RemoveDataFolderLeftovers(data);
        if (!removed.isEmpty())
            qCInfo(lcDataFolder).noquote() << msg::unfinishedWritesRemoved(data, removed);
        break;
    }
    case DataFolderClaim::NoLock:
        break;
    }

    auto* form0 = new Form0;
    form0->setMessageSink(options.messages);
    form0->setQuestionSink(options.questions);
    StartupServices services = options.services;
    if (!services.loadLoader) {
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

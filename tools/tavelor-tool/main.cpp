// tavelor-tool: the display-free library from the command line, for reviewers,
// benchmarks and scripts. Prints UTF-8; exits non-zero with the file or the
// argument named on stderr when it fails.

#include "ToolCommands.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <new>

int main(int argc, char* argv[]) {
    const char* command = argc > 1 ? argv[1] : "tavelor-tool";
    try {
        tavelor::tool::PrepareOutOfMemoryStop();
        QCoreApplication app(argc, argv);
        QStringList args = QCoreApplication::arguments();
        args.removeFirst();
        if (args.isEmpty()) {
            std::fputs(tavelor::tool::Usage().toUtf8().constData(), stderr);
            return 2;
        }
        const QString name = args.takeFirst();
        return tavelor::tool::Run(name, args);
    } catch (const std::bad_alloc&) {
        // Below, once the handler is left (what the command held is gone).
    }
    return tavelor::tool::StopForWantOfMemory(command);
}

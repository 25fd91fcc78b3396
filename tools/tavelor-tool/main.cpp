// tavelor-tool: the display-free library from the command line, for reviewers,
// benchmarks and scripts. Prints UTF-8; exits non-zero with the file or the
// argument named on stderr when it fails.

#include "ToolCommands.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        std::fputs(tavelor::tool::Usage().toUtf8().constData(), stderr);
        return 2;
    }
    const QString command = args.takeFirst();
    return tavelor::tool::Run(command, args);
}

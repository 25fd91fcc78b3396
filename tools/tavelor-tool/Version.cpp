// tavelor-tool version: prints the program's version text, the one that
// "ver.dax" holds after a build.

#include "ToolCommands.h"

#include "store/Version.h"

namespace tavelor::tool {

namespace {

int RunVersion(const QStringList& args) {
    if (!args.isEmpty())
        return Fail(QStringLiteral("usage: version"), 2);
    Out(VersionText());
    return 0;
}

Registration reg("version", "version", &RunVersion);

} // namespace

} // namespace tavelor::tool

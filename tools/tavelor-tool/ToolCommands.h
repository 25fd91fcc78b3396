#pragma once
// The subcommands of tavelor-tool. Each lives in its own file and registers
// itself with a static Registration:
//   static tavelor::tool::Registration reg("load", "load DIR", &RunLoad);

#include <QString>
#include <QStringList>

namespace tavelor::tool {

using CommandFunction = int (*)(const QStringList& args);

struct Registration {
    Registration(const char* name, const char* usage, CommandFunction run);
};

QString Usage();
int Run(const QString& command, const QStringList& args);

// Output helpers: UTF-8 on stdout and stderr.
void Out(const QString& line);
int Fail(const QString& message, int code = 1);

} // namespace tavelor::tool

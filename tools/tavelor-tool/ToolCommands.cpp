#include "ToolCommands.h"

#include <cstdio>
#include <map>

namespace tavelor::tool {

// Each subcommand: its usage line and its function.
struct Command {
    const char* usage;
    CommandFunction run;
};

static std::map<QString, Command>& commands() {
    static std::map<QString, Command> table;
    return table;
}

Registration::Registration(const char* name, const char* usage, CommandFunction run) {
    commands()[QString::fromUtf8(name)] = Command{usage, run};
}

QString Usage() {
    QString text = QStringLiteral("usage: tavelor-tool <command> [arguments]\n");
    for (const auto& [name, command] : commands())
        text += QStringLiteral("  ") + QString::fromUtf8(command.usage) + QLatin1Char('\n');
    return text;
}

int Run(const QString& command, const QStringList& args) {
    auto it = commands().find(command);
    if (it == commands().end())
        return Fail(QStringLiteral("unknown command: %1\n%2").arg(command, Usage()), 2);
    return it->second.run(args);
}

void Out(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

int Fail(const QString& message, int code) {
    const QByteArray bytes = (message + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    return code;
}

} // namespace tavelor::tool

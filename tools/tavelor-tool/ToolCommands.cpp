#include "ToolCommands.h"

#include "corpus/StartViews.h"
#include "store/StartupMessages.h"
#include "store/Store.h"

#include <QDir>
#include <cstdio>
#include <map>
#include <new>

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
    // Written before the command runs: when memory runs out, the message
    // needs none. What a command writes goes through temporary files that a
    // stop leaves as they were.
    const QByteArray outOfMemory = (command + QStringLiteral(": ") + msg::kOutOfMemoryStop +
                                    QLatin1Char('\n'))
                                       .toUtf8();
    try {
        return it->second.run(args);
    } catch (const std::bad_alloc&) {
        ResetStore();
        std::fflush(stdout);
        std::fwrite(outOfMemory.constData(), 1, static_cast<size_t>(outOfMemory.size()), stderr);
        return 1;
    }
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

int UsageError(const char* command, const char* usage, const QString& message) {
    return Fail(QStringLiteral("%1: %2\nusage: %3")
                    .arg(QString::fromUtf8(command), message, QString::fromUtf8(usage)),
                2);
}

int ReadDataQueryArgs(const char* command, const char* usage, const QStringList& args,
                      const QStringList& known, DataQueryArgs& out) {
    bool hasQuery = false;
    for (const QString& arg : args) {
        if (known.contains(arg)) {
            out.options.append(arg);
        } else if (arg.startsWith(QLatin1String("--"))) {
            return UsageError(command, usage, QStringLiteral("unknown option: %1").arg(arg));
        } else if (out.dir.isEmpty()) {
            out.dir = arg;
        } else if (!hasQuery) {
            out.query = arg;
            hasQuery = true;
        } else {
            return UsageError(command, usage, QStringLiteral("unexpected argument: %1").arg(arg));
        }
    }
    if (out.dir.isEmpty())
        return UsageError(command, usage, QStringLiteral("no data folder given"));
    if (!hasQuery)
        return UsageError(command, usage, QStringLiteral("no query given"));
    return 0;
}

int LoadStartData(const char* command, const QString& dir) {
    if (!QDir(dir).exists())
        return Fail(QStringLiteral("%1: no such folder: %2").arg(QString::fromUtf8(command), dir));
    QString error;
    if (!LoadStartViews(dir, &error))
        return Fail(error);
    return 0;
}

} // namespace tavelor::tool

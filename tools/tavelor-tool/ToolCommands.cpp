/*
 * Keeps the table of subcommands, runs the one asked for and holds the output and argument helpers
 * they share. Registrations fill the table while static objects are set up, so Run and Usage find
 * it complete once main starts. A second shared state serves the stop for want of memory: its
 * texts are made ready early, commands note their progress in it, and StopForWantOfMemory picks
 * the text that fits.
 */
#include "ToolCommands.h"

#include "corpus/StartViews.h"
#include "platform/DurableFiles.h"
#include "store/MemoJournal.h"
#include "store/StartupMessages.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <map>
#include <unistd.h>

namespace tavelor::tool {

// Each subcommand: its usage line and its function.
struct Command {
    const char* usage;
    CommandFunction run;
};

// The table is a local static, built on first use, because a Registration in another file may be
// constructed before the statics of this one.
static std::map<QString, Command>& commands() {
    static std::map<QString, Command> table;
    return table;
}

Registration::Registration(const char* name, const char* usage, CommandFunction run) {
    // A name registered twice keeps only the later entry.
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

namespace {

// The stop for want of memory, made before any command runs: it allocates
// nothing.
struct OutOfMemoryStop {
    QByteArray unchanged;     // nothing of the data folder changed
    QByteArray journalKept;   // memo changes wait in the journal
    QByteArray partlyWritten; // some of the work is written, each file whole
    QByteArray journal;       // the journal that holds this run's memo changes
    // A baseline for DurableChangesMade(): a different count at the stop means that something was
    // written since.
    quint64 changesBefore = 0;
};

OutOfMemoryStop& outOfMemoryStop() {
    static OutOfMemoryStop stop;
    return stop;
}

} // namespace

void PrepareOutOfMemoryStop() {
    OutOfMemoryStop& stop = outOfMemoryStop();
    stop.unchanged = msg::kOutOfMemoryStop.toUtf8();
    stop.journalKept = msg::kOutOfMemoryJournalKept.toUtf8();
    stop.partlyWritten = msg::kOutOfMemoryPartlyWritten.toUtf8();
    stop.changesBefore = DurableChangesMade();
}

void NoteMemoChangesJournaled(const QString& folder) {
    // The path is encoded now, while memory can still be had, so that the stop can hand the bytes
    // straight to access().
    outOfMemoryStop().journal = QFile::encodeName(MemoJournalPath(folder));
}

void NoteDataFolderAsBefore() {
    outOfMemoryStop().changesBefore = DurableChangesMade();
}

int StopForWantOfMemory(const char* command) {
    const OutOfMemoryStop& stop = outOfMemoryStop();
    const QByteArray* text = &stop.unchanged;
    // The journal is asked about first: while it exists, its message wins even if the change count
    // has moved too. A run that noted no journal goes by the count alone.
    if (!stop.journal.isEmpty() && ::access(stop.journal.constData(), F_OK) == 0)
        text = &stop.journalKept;
    else if (DurableChangesMade() != stop.changesBefore)
        text = &stop.partlyWritten;
    // Sends out buffered output first, so that lines already printed come before the message where
    // both streams share a terminal.
    std::fflush(stdout);
    std::fputs(command, stderr);
    std::fputs(": ", stderr);
    std::fwrite(text->constData(), 1, static_cast<size_t>(text->size()), stderr);
    std::fputc('\n', stderr);
    return 1;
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
    // One arg() call fills all three places in a single pass, so a "%3" typed by the user inside
    // message stays as it is.
    return Fail(QStringLiteral("%1: %2\nusage: %3")
                    .arg(QString::fromUtf8(command), message, QString::fromUtf8(usage)),
                2);
}

// Known options may stand anywhere; of the rest, the first is the folder and the second the query.
// With "--x" known, "D --x q" gives dir D, options [--x] and query q. On an error, out keeps what
// was read so far.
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
            // A flag, not query.isEmpty(), marks the query as given, so an empty query counts.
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

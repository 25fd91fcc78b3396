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

// Memory running out in a command (std::bad_alloc out of Run, or out of
// the program's own start) ends it with the message, on stderr after the
// command's name, and exit status 1: "<command>: <message>". The message
// says what the data folder holds then: nothing changed; this run's memo
// changes kept in the memo journal (while it is there), which the next
// start puts back; or part of the work written, each file whole, no memo
// lost. Prepare before anything else runs: the stop allocates nothing.
void PrepareOutOfMemoryStop();
int StopForWantOfMemory(const char* command);
// Before memo changes are committed to the memo journal of the data folder.
void NoteMemoChangesJournaled(const QString& folder);
// A command that has undone what it wrote: the folder is as before.
void NoteDataFolderAsBefore();

// Output helpers: UTF-8 on stdout and stderr.
void Out(const QString& line);
int Fail(const QString& message, int code = 1);

// A usage error of a command: "<command>: <message>" and its usage line on
// stderr; returns 2, the exit code.
int UsageError(const char* command, const char* usage, const QString& message);

// The arguments of a command "DATA [options] QUERY": the data folder, the
// query, and the options given (each one of known), in their order.
struct DataQueryArgs {
    QString dir;
    QString query;
    QStringList options;
};
// 0 when args read so; else the usage error naming the argument, reported
// (its exit code, 2).
int ReadDataQueryArgs(const char* command, const char* usage, const QStringList& args,
                      const QStringList& known, DataQueryArgs& out);

// Loads the data folder with the views of the program's start
// (LoadStartViews): 0, or the error naming the folder or file, reported (its
// exit code, 1).
int LoadStartData(const char* command, const QString& dir);

} // namespace tavelor::tool

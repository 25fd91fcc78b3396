#pragma once
// The start's steps on a data folder, for the subcommands that write into it
// (writeback, memos): as the program's start does, the folder lock is taken
// (a folder that another program holds is refused), the unfinished files of
// a killed writer are removed once the lock is this process's (and named on
// stderr), and after the load the memo steps run: the memos of an
// unfinished rebuild restored, then the memo journal replayed, each with its
// writes. A replay prints "replayed <n> memos" (n: the memos whose text it
// changed); what the program would tell the user goes to stderr.

#include <QString>

namespace tavelor::tool {

// Takes the folder lock of dir and, once it is this process's, removes the
// leftovers of a killed writer, naming them on stderr (where no lock can be
// made, nothing is removed). 0, or the exit code after the message naming
// the holder, or the lock file that cannot be used (command: the
// subcommand's name).
int ClaimDataFolderForTool(const QString& command, const QString& dir);

// The memo steps on the loaded store. 0, or the exit code after the message.
int RunMemoStepsForTool(const QString& command);

// What the start would ask or tell about the memo caches just loaded (a
// whole file that is not what the program last wrote, or one in another
// form), each on stderr as "<command>: <text>". Returns how many of them the
// start would ask about (it asks before anything is written).
int TellMemoCacheFindings(const QString& command);

} // namespace tavelor::tool

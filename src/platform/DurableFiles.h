#pragma once
// Writing files so that a crash, a kill or a power cut at any moment leaves
// either the old state or the new one, and so that a write that returned is
// on the disk.
//
//   WriteFileAtomically(path, bytes, &error);   // the whole file, replaced
//   AppendDurably(path, header, bytes, &error); // a record added at the end
//   RemoveDurably(path, &error);                // gone, also after a crash
//
// The whole-file writer puts the bytes into "<name>.tavelor-write-XXXXXX"
// beside the file (XXXXXX six random letters or digits: a name no user gives
// a copy of a file by chance), syncs them, renames that over the name and
// syncs the folder. A name that is a symbolic link is replaced by a regular
// file: the link's target is never written. A process killed half way leaves
// the old file and, at most, its "<name>.tavelor-write-XXXXXX";
// RemoveWriterLeftovers takes those away, and nothing else: not what a user
// may have put beside them ("<name>.backup", "<name>.bak001", "<name>.171226"),
// nor an earlier version's unfinished "<name>.XXXXXX", which no name tells
// from such a copy (it only takes disk space).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavelor {

// The message of a write to path that failed with the system's error number:
// a full disk (or quota), a write not permitted (rights, a read-only file
// system), else the number.
QString WriteErrorMessage(const QString& path, int error);

// Writes bytes as the whole new content of the file. False with a message
// naming the file when it could not be written; the old file is then as it
// was and no temporary file is left.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error);

// Appends bytes to the end of a regular file and returns once they are on
// the disk. A missing or empty file gets header first (and its folder is
// synced, so that the new name survives a power cut). When the file does not
// end with tail (its last append was torn), nothing is written and the call
// fails: what follows a torn end could not be read back. A failed write
// leaves the file as it was. A name that is a symbolic link or no regular
// file is refused.
bool AppendDurably(const QString& path, const QByteArray& header, const QByteArray& bytes,
                   const QByteArray& tail, QString* error);

// Removes a file, then syncs its folder. True also when there was no file.
bool RemoveDurably(const QString& path, QString* error);

// Renames a file or folder within its folder (replacing a file of the new
// name), then syncs the folder.
bool RenameDurably(const QString& from, const QString& to, QString* error);

// How many files this process has written, appended to, renamed or removed
// through the functions above since it began: what a stop for want of
// memory says depends on whether anything was changed.
quint64 DurableChangesMade();

// Syncs a folder's entries: renames, new and removed names in it. A file
// system that cannot sync folders counts as done.
bool SyncFolder(const QString& folder);

// The folder of a path (without a trailing slash).
QString FolderOfPath(const QString& path);

// Whether name is a temporary file of the whole-file writer for a file that
// own() names as written by it: "<name>.tavelor-write-XXXXXX", XXXXXX six
// letters (A-Z, a-z) or digits as the writer draws them (own() is given the
// name without that ending).
bool IsWriterLeftover(const QString& name, const std::function<bool(const QString&)>& own);

// Removes the whole-file writer's temporary files (IsWriterLeftover) left
// in folder for the names own() accepts, and nothing else; returns the names
// removed.
QStringList RemoveWriterLeftovers(const QString& folder,
                                  const std::function<bool(const QString&)>& own);

} // namespace tavelor

#pragma once
// The memos without a home, "memo-orphans.txt" in the data folder: memos
// whose unit, row or line a rebuild (or the replay of the memo journal) did
// not find are kept there (KeepOrphanMemos, MemoTransfer.h), one a line:
//
//   memo2.dat,10105,"the memo"
//
// A later rebuild whose tables have that key again puts the memo back: the
// restore after the rebuild takes each kept memo whose row is there and
// holds no other memo, and once the caches and the memo files of the
// restore hold it (so that a restore stopped half way finds it again), the
// line leaves the file (the file goes with its last line).
//
//   OrphanReturn back;
//   ReturnOrphanMemos(folder, back, &error);   // into the tables
//   ... the memo caches written, the memo files written again ...
//   ForgetReturnedOrphans(folder, back, &error);

#include <QString>
#include <QStringList>

namespace tavelor {

struct OrphanReturn {
    int returned = 0;         // memos put back into their rows
    QStringList returnedLines; // their lines of the file
};

// Puts the kept memos whose key names a row of the store's tables back into
// that row, when the row holds no memo in that field or the same one. A line
// that cannot be read stays. False with the message naming the file when it
// is there but cannot be read (no regular file, too large).
bool ReturnOrphanMemos(const QString& folder, OrphanReturn& result, QString* error);

// Removes the returned lines from the file (the file itself when none is
// left). False with the message when it cannot be written.
bool ForgetReturnedOrphans(const QString& folder, const OrphanReturn& result, QString* error);

} // namespace tavelor

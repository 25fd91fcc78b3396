#pragma once
// The loader's load: the second half of the start, run once per process by
// the loader window Form1 (which owns nothing but this; the tables live in
// the store):
//  1. CSel(0..9) := 1, CSel(10) ("真蹟検索") := 0;
//  2. (the window disables itself, its family is "初期");
//  3. ReadData 0, 1, 2 and 6 (a group loaded before is not read again);
//  4. the memo steps (RunStartMemoSteps), while the tables are as the
//     caches keep them:
//     a. with MemoRestore 1: the memo files back into the tables
//        (MemoTransfer.h), and the memos an earlier rebuild kept without a
//        home whose rows are there again (MemoOrphans.h; told how many),
//        the three memo flags set, then at once the three
//        memo caches written, the memos without a home kept in
//        "memo-orphans.txt" (told once), the pending state ended and, last,
//        "ver.dax" written;
//     b. the memo journal replayed (MemoJournal.h): the memos that the last
//        run committed but did not write into the caches, written now, and
//        the user told how many (nothing when none changed);
//  5. Gk := 0, Kn := 0, ConvDat2, GkChanged := 1, ConvMok, SKn := 0,
//     ConvSDat2, ConvSMok;
//  6. a yield, RegInit;
//  7. the main window: Mpos 1, tag "@目次", shown and focused.
// A cache that cannot be loaded, or memos that cannot be put back, stop the
// start with a message; nothing is written then. So does a main window that
// cannot be opened.

#include "store/MemoJournal.h"
#include "store/StartupServices.h"

#include <QString>
#include <functional>

namespace tavelor {

struct LoaderServices {
    std::function<void()> yield;
    std::function<void(const QString& text, MessageKind kind)> message;
    // Opens the main window at the position (the hand-over gives it its tag),
    // shows it and gives it the focus; false when there is no main window to
    // open.
    std::function<bool(int mpos)> showMainWindow;
    // Tests: returns false to stop the load at that point.
    std::function<bool(StartupPoint)> checkpoint;
};

// The cache groups the load reads (step 3).
inline constexpr int kStartGroups[] = {0, 1, 2, 6};

// The position the main window opens at.
inline constexpr int kMainWindowFirstPosition = 1;

// Runs the load. Returns false when the program is to end (the user was told
// why, unless a checkpoint stopped it).
bool LoadStore(const LoaderServices& services);

// What the memo steps did.
struct StartMemoSteps {
    bool restored = false; // the memos of a rebuild came back
    MemoJournalReplay journal;
};

// Step 4 alone, for a store whose memo tables are loaded: false when the
// program is to end (reason says why; empty when a checkpoint stopped it).
// A journal whose caches cannot be written now is told and stays; the load
// goes on.
bool RunStartMemoSteps(const LoaderServices& services, StartMemoSteps& steps, QString& reason);

} // namespace tavelor

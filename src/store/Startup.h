#pragma once
// The start of the program (the start-up window's load): the process state
// every part relies on, and the choice between the three starts by the
// version file "ver.dax" in the data folder:
//
//   normal start  "ver.dax" names this version: the start caches are loaded
//                 (a cache that cannot be, with the ".dat" files there, is
//                 a rebuild if the user agrees);
//   first run     "ver.dax" is missing: the outside database program exports
//                 the corpus (FirstRun.h), the caches are built from it;
//   rebuild       "ver.dax" names another version (or nothing): the memos are
//                 written out of the old memo caches (MemoTransfer.h; a
//                 damaged one gives the memos before the damage, if the
//                 user agrees, and is kept as "<file>.damaged"), the caches
//                 are rebuilt from the ".dat" files in the data folder, and
//                 the loader reads the memos back.
//
// The new caches replace the old ones only whole (the build's staged commit).
// After a first run "ver.dax" is written right after the build; after a
// rebuild the loader writes it, last, once the restored memos are in their
// caches (Loader.h). Until then the memo files stay pending, so a start that
// stops anywhere loses nothing: the next start does the rebuild again and
// restores the same memos.
//
//   StartupServices services;           // defaults: the real platform
//   services.loadLoader = [] { ... };   // the loader window's load
//   const StartResult r = RunStartup(display, services);
//   if (!r.started) exit(r.exitCode);

#include "store/StartupServices.h"

#include <QString>
#include <optional>

namespace tavelor {

enum class StartKind { Normal, FirstRun, Rebuild };

struct StartDecision {
    StartKind kind = StartKind::FirstRun;
    QString oldVersion; // the first line of "ver.dax" (rebuild)
    // "ver.dax" is there but cannot be read (no regular file, too large): the
    // reader's message naming it; the start stops.
    QString unreadable;
};

// The start that the data folder asks for.
StartDecision DecideStart(const QString& dataFolder);

// The twelve ".dat" files of the data folder that a rebuild needs and that
// are missing there.
QStringList MissingExportFiles(const QString& dataFolder);

struct StartResult {
    bool started = false; // the loader ran: the program goes on
    int exitCode = 0;     // when it does not
    StartKind kind = StartKind::Normal;
};

// The start-up window's load, after the single-instance check: sets TestMode,
// DataPath (DataFolder()), the variant-character table and the largest window
// size, shows the banner and runs the start the data folder asks for.
StartResult RunStartup(StartupDisplay& display, const StartupServices& services);

} // namespace tavelor

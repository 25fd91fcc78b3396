#pragma once
// The cache build: the twelve export files become the twelve tables of the
// store, corrected, with their stored orders, and the twelve cache files.
//
// ReadDataFirst builds the tables strictly one after another, each read,
// normalised, derived, corrected and written before the next: Dat, Mok, Dic,
// Hok, Sok, Kam, Hon, Tyu, SDat, SMok, Nek, Nen (the chronology's links read
// the tables before it). Progress: 28 fixed marks (the eleven stored orders of
// Dat and one per cache written, three for the dictionary, three for the
// chronology), one per 2000 chronology rows linked, and those of the
// chronology corrections.
//
// The caches are written into a staging folder inside the cache folder and
// replace the old ones only when every table was built: a build that stops
// (a missing or malformed export, a table over its capacity, a cache that
// cannot be written) leaves every old cache as it was, reports the file, and
// marks the tables of the store incomplete, so that nothing partly built is
// written back. "ver.dax" is not written here: the caller writes it after a
// successful build.
//
//   CacheBuildOptions options;
//   options.exportFolder = options.cacheFolder = Store().DataPath;
//   options.feedback.progress = [&] { text->append("*"); processEvents(); };
//   options.feedback.notifier = &messageBoxes;
//   Store().ConvBusy = 1;
//   QString error;
//   if (!ReadDataFirst(options, &error)) { show error; }   // ConvBusy is 0 again
//   else WriteVersionFile(Store().DataPath, &error);
//
// After a build: Gk = 35 with DatOrder of that edition, SDatOrder and the
// dictionary views computed, Itaiji = "1", ConvBusy = 0. No load group is
// marked loaded.

#include "store/BuildFeedback.h"
#include "store/Store.h"
#include "store/TableBuild.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tavelor {

struct CacheBuildOptions {
    QString exportFolder; // holds the twelve ".dat" files
    QString cacheFolder;  // receives the twelve ".dax" files (created when missing)
    // Also put a copy of each ".dat" file into the cache folder, committed with
    // the caches (a later rebuild reads them there).
    bool copyExports = false;
    BuildFeedback feedback;
    CorrectionSteps corrections;
    // Called once every table is built and staged, before the new caches
    // replace the old ones (the store holds the new tables): false stops the
    // build there, the old caches untouched (error as it left it).
    std::function<bool(QString* error)> beforeCommit;
    // Called at the moment the new caches are committed: from then on they
    // stay, whatever happens (it must not throw).
    std::function<void()> committed;
    // Tests: called after each file the commit moves into place and after
    // each fingerprint written after the commit; a test may throw
    // std::bad_alloc there, as if memory ran out at that step.
    std::function<void()> step;
};

// Builds the caches. The headers of the twelve exports are checked first
// (CheckExportHeaders): a bad one stops the build before anything is written.
// On failure returns false with a message naming the file; the old caches
// are untouched. Memory running out (an export too that could not be read
// for want of it) throws std::bad_alloc: the staging folder goes, or a
// commit under way leaves its list for FinishInterruptedCommit.
bool ReadDataFirst(const CacheBuildOptions& options, QString* error = nullptr);

// The chronology's links (Nen fields 19, 24 and 27) to the writings, the
// records and the documents index, with a message per link that names a
// missing row and a progress mark per 2000 rows.
void LinkChronology(const BuildFeedback& feedback);

} // namespace tavelor

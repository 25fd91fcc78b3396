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

#include <QString>
#include <QStringList>
#include <functional>

namespace tavelor {

// The corrections the build calls, at their places; tests put recorders here.
struct CorrectionSteps {
    using Step = std::function<void(const BuildFeedback&)>;
    Step FixVovaz;     // after Dat is read, before its stored orders
    Step FixMok;       // after Mok is read, before it is written
    Step SetDicBunrui; // after Dic is read, when row 25 has no category name
    Step FixDic;       // after the dictionary views
    Step FixNen;       // after Nen is read
    Step SetNenKanren; // after FixNen, before the chronology links
    CorrectionSteps(); // the program's corrections (defined in corrections/Corrections.cpp)
};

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
};

// Builds the caches. The headers of the twelve exports are checked first
// (CheckExportHeaders): a bad one stops the build before anything is written.
// On failure returns false with a message naming the file; the old caches
// are untouched.
bool ReadDataFirst(const CacheBuildOptions& options, QString* error = nullptr);

// --- Steps of the build, each usable alone ----------------------------------

// One memo table (Dat, Hok or SDat) of the store as the build makes it from
// its export in exportFolder, with the given corrections, and nothing else:
// the other tables are not read, no cache is written, no progress is shown.
// Changes the store's orders of that table (the writings' edition Gk among
// them). False with the message for another table or a bad export.
bool BuildMemoTableAlone(TableId id, const QString& exportFolder,
                         const CorrectionSteps& corrections, QString* error = nullptr);

// The record loop: fills one table of the store from its export in folder,
// with the table's per-record normalisations (Dat: brackets and appendix
// category; Mok: brackets and addressee marks; and so on) and, for Sok and
// Kam, only the records whose "科文" is not empty. The table is emptied
// first; field 0 of every row filled holds its row number. Sets the table's
// ColMax and ItemCount (and MokItemCount0).
bool ReadExportTable(TableId id, const QString& folder, QString* error = nullptr);

// The addressee marks of a record's addressee (Mok field 13): "." becomes
// "/女人女性", which is also appended to a woman's or nun's name that has
// none, and one "☆" is appended per matching rule (a married couple; several
// people including a woman; a woman and brothers; a listed couple).
// exceptedNames: names that keep the rule "several people including a woman"
// from matching; couples: designations of couples that add a "☆".
QString AddresseeMarks(QString addressee, const QStringList& exceptedNames,
                       const QStringList& couples);
// With the program's lists (AddresseeExceptions.cpp).
QString AddresseeMarks(const QString& addressee);
const QStringList& AddresseeExceptedNames();
const QStringList& AddresseeCoupleDesignations();

// The search pattern of a dictionary headword (Dic field 8): the headword's
// pattern; for a headword of two or more characters that are all hiragana
// (ぁ..ん), its first character followed by the pattern of the rest; an empty
// or one-hiragana headword keeps the exported value.
using PatternFunction = std::function<QString(const QString&)>;
QString HeadwordPattern(const QString& headword, const QString& exported,
                        const PatternFunction& pattern);

// The scroll label of a sutra line (Hok field 31): "巻第" and the numeral of
// the scroll the row falls in, for a line of the sutra proper ("妙法" in its
// sutra name); "" before the first scroll and for other sutras.
QString ScrollLabel(int row, const QString& sutraName);

// The chronology's links (Nen fields 19, 24 and 27) to the writings, the
// records and the documents index, with a message per link that names a
// missing row and a progress mark per 2000 rows.
void LinkChronology(const BuildFeedback& feedback);

} // namespace tavelor

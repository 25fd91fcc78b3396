#pragma once
// The orders of the writings and of the historical documents: the order of
// the writings' text units in the chosen edition (DatOrder), the writings'
// table of contents (MokList, MokListCount, MokListTotal), the order of the
// documents' lines (SDatOrder) and the documents index (SMokList).
//
// The unit orders of all editions are sorted once, while the caches are
// built (ConvDat per edition, ConvSDat), and kept in Dat and SDat columns; at
// run time ConvDat2 and ConvSDat2 only read them back. The tables of contents
// are rebuilt whenever the edition, the order or the categories change.
//
// While it builds the writings' table of contents, ConvMok also keeps derived
// data in the tables: Mok field 1 (the DatOrder position of the writing's
// first unit), the start page of each record in the chosen edition
// (Mok field GkMokCol(Gk)), cross-reference rows for headings that have no
// record of their own, copy rows for writings split into several groups
// (editions 31 and 35), and the heading marks "◆" at the start of Dat
// field 9. Every mark it adds or removes is remembered (MokMarkOn,
// MokMarkOff) and undone by the next build, so that a build in edition 29
// returns field 9 to the marks the cache keeps.
//
// Everything here reads and writes the store of the process (Store()).

#include <QString>
#include <vector>

namespace tavelor {

class CorpusStore;

// Sort keys are texts compared by UTF-16 code unit; every key ends with the
// row formatted "00000", so no two keys of one view are equal.

// One position of a sort: its payload (a row or a position) and its key.
struct SortItem {
    qint32 payload = 0;
    QString key;
};
// Positions from 1 (element 0 unused), as the views hold their entries.
using SortArray = std::vector<SortItem>;

// The sort of every view: positions lo..hi of arr by ascending key, compared
// by code unit, moving whole positions; a quicksort with the middle element
// as pivot. Positions outside arr are left alone.
void クイックソート(SortArray& arr, qint32 lo, qint32 hi);

// --- Unit and line orders ----------------------------------------------------

// Cache build: DatOrder of the edition Gk, sorted by the unit's page.line in
// that edition (system order: by row). Units with an empty page or an empty
// field 8 are in no order. Also fills an empty or blank field 9 from field 8.
void ConvDat();
// Cache build: SDatOrder, the document lines with a non-empty field 11 in row
// order.
void ConvSDat();
// DatOrder read back from the stored column of the edition Gk (empty for an
// edition that does not exist). Each edition's column is read once and kept
// (see CorpusStore::DatOrderRead), so that switching editions only copies it.
void ConvDat2();
// SDatOrder read back from SDat field 1.
void ConvSDat2();

// The heading flags of the current orders (DatHeading, SDatHeading in the
// store): whether the unit at each position starts a writing, the line a
// document. The documents' flags follow SDatOrder wherever it is built
// (ConvSDat, ConvSDat2); the writings' flags follow every build of the table
// of contents (ConvMok, ConvMok2), which sets the marks; ConvDat and
// ConvDat2 drop them until then.
void FlagDatHeadings();
void FlagSDatHeadings();

// The six sorts: each fills one view and sorts it.
void SortDatGosyo();   // DatOrder by page.line in edition Gk
void SortDatSiryo();   // SDatOrder in row order
void SortMokGosyo();   // MokList by start page in edition Gk (row order for Gk 0)
void SortMokKeinen();  // MokList by date (Mok field 26)
void SortMokSiryo();   // SMokList in row order
void SortMokKeinenS(); // SMokList by date (SMok field 8)

// --- Tables of contents ------------------------------------------------------

// What a build of the table of contents had to leave out; all zero when it
// left out nothing.
struct ContentsBuildReport {
    // Editions 31 and 35: groups of units whose number names no record; they
    // are skipped.
    int unmatchedGroups = 0;
    // Cross-reference or copy rows that did not fit below the records'
    // capacity (Mok row 1049; row 1050 belongs to the records window).
    int rowsNotAdded = 0;
    // The edition of the groups (31 or 35).
    int edition = 0;
};

// Whether a category code (a Dat field 7 or Mok field 9, leading number) is
// one of the categories shown: 0..10, its CSel flag on.
bool CategoryShown(const CorpusStore& s, const QString& code);

// The message for the user about a build ("" when there is nothing to tell):
// the rows left out at the capacity, the groups that name no record, one
// line each.
QString ContentsBuildMessage(const ContentsBuildReport& report);

// The writings' table of contents for the edition Gk, the order Kn and the
// categories CSel. With GkChanged = 1 the start positions, cross-reference
// and copy rows and heading marks are recomputed first (call ConvDat2 for the
// edition before); with GkChanged = 0 the contents are only listed and sorted
// again. Resets GkChanged. Called at start and by the refresh after a change
// of the selection.
ContentsBuildReport ConvMok();

// The table of contents listed and sorted again without recomputing the start
// positions, also leaving out records whose refine counter (Mok field 41) is
// not 0. MokListTotal stays. Called by the refresh when GkChanged is 0.
void ConvMok2();

// The documents index: SMok field 1 (the SDatOrder position of each
// document's first line), then SMokList of the documents whose refine counter
// (SMok field 12) is 0, in the order SKn. Called at start and by the documents
// refresh.
void ConvSMok();

} // namespace tavelor

#pragma once
// The chronology's view: which rows of Nen the display items let through
// (NenSort), in table order, and the search profile of the chronology
// window's list frame.
//
//   Store().NenSel = {1, 1, 1, 1, 1, 1, 1, 0};   // every kind, no lifetime filter
//   SortChronologyView(Store());                  // NenList / NenListCount rebuilt
//
// The display items NenSel 0..5 stand each for a kind of item (Nen field 15);
// item 6 also lets through the rows whose field 22 is 1 (the event "と伝う");
// item 7 set to 1 keeps only the rows of the lifetime, serials 175..1606.
// Rows refined away (field 26 below 0) never show. A kind outside 0..7 never
// shows.

#include "main/ListSearch.h"
#include "store/Store.h"

namespace tavelor {

// The first and last serial (Nen field 2) of the lifetime rows.
inline constexpr double kLifetimeFirstSerial = 175;
inline constexpr double kLifetimeLastSerial = 1606;

// Whether the row of Nen passes the display items and its refine counter.
bool ChronologyRowShown(const CorpusStore& s, qint32 row);

// NenList := the rows 1..NenItemCount that pass, in table order;
// NenListCount := their number.
void SortChronologyView(CorpusStore& s);

// The chronology window's search: the event text (field 14) over NenList,
// no key field, serial field 2, refine counter field 26 over every row in
// use, the display items widened while a level is built, nothing replayed;
// the refresh of the list does not search (refine and undo search themselves).
const ListSearchProfile& ChronologyListSearchProfile();

// The display items as one text, their flags in order ("11111110"): a
// change of any item changes it.
QString DisplayItemState(const std::array<int, 8>& items);

// The item "と伝う" (6) can be chosen only while one of the kinds 0..5 is on.
bool ReportedItemSelectable(const std::array<int, 8>& items);

} // namespace tavelor

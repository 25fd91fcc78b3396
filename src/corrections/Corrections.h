#pragma once
// The corrections applied to the corpus while the caches are built, each at
// its place in the build (store/CacheBuild.h). They work on the tables of the
// store with the lists built into the program (corrections/data/, read as
// TableCorrections.h says); the chronology corrections add progress marks of
// their own. Messages: the dictionary entries and chronology rows that the
// lists name and the export lacks (one message per list), and an empty table
// of objects of worship that chronology rows link to.

#include "store/BuildFeedback.h"

namespace tavelor {

// Literal fixes of the writings' text units, found by system number.
void FixVovaz(const BuildFeedback& feedback);
// Literal fixes of the records, found by system number.
void FixMok(const BuildFeedback& feedback);
// Dictionary categories (fields 11 and 12) from the built-in category list
// (corrections/DictionaryCategories.h).
void SetDicBunrui(const BuildFeedback& feedback);
// Literal fixes of the dictionary explanations, found by entry number.
void FixDic(const BuildFeedback& feedback);
// Chronology fixes, writing categories and object-of-worship numbers.
void FixNen(const BuildFeedback& feedback);
// Chronology tradition flags and ruler notes from the chronology relations
// (corrections/RulerNotes.h).
void SetNenKanren(const BuildFeedback& feedback);

} // namespace tavelor

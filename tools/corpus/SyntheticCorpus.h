#pragma once
// A synthetic corpus for benchmarks and reviews: every table filled with
// deterministic texts and numbers, at a scale of the full size (1.0: 35,000
// writing units of 53 fields, 1,049 records, 40,000 dictionary entries,
// 38,000 document lines, the other tables at their capacities).
//
// It is coherent as far as the store knows it: each writing starts with a
// heading unit whose texts begin with "◆"; system numbers are unique; the
// records and the units agree on system numbers and writing numbers; every
// unit has a page.line value in every edition; the stored unit orders in Dat
// (and the line order in SDat) are the orders those values give; the stored
// dictionary views are valid; chronology links name real rows. Texts have a
// fixed mean length per kind of field (30 characters for running text), so
// that figures compare from run to run.

#include <QString>

namespace tavelor::tool {

// Row counts of the synthetic corpus at a scale.
struct CorpusSize {
    int units;      // Dat
    int writings;   // Mok
    int entries;    // Dic
    int sutraLines; // Hok
    int outline;    // Sok
    int divisions;  // Kam
    int events;     // Nen
    int years;      // Nek
    int annotated;  // Tyu
    int objects;    // Hon
    int docLines;   // SDat
    int documents;  // SMok
};

// Sizes for a scale in (0, 1].
CorpusSize SizeForScale(double scale);

// Fills the process's store with the corpus (it should be empty).
void GenerateCorpus(double scale);

// Turns the values that the cache build derives from an export back into
// what the export holds, so that the tables can be written as export files:
// the records' addressees lose their marks ("/女人女性" becomes ".", the "☆"
// go). Building the caches from those files gives the marks again.
void UnmarkForExport();

} // namespace tavelor::tool

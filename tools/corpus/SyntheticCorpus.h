#pragma once
// A synthetic corpus for benchmarks and reviews: every table filled with
// deterministic texts and numbers, at a scale of the full size (1.0: 35,000
// writing units of 53 fields, 1,000 records, 40,000 dictionary entries,
// 38,000 document lines, the other tables at their capacities).
//
// It is coherent as far as the store knows it: each writing starts with a
// heading unit whose texts begin with "◆"; system numbers are unique; the
// records and the units agree on system numbers and writing numbers; the
// stored unit orders in Dat (and the line order in SDat) are the orders that
// the page.line values give, sorted as the cache build sorts them; the stored
// dictionary views and headword patterns are the cache build's; chronology
// links name real rows. Written as export files (UnmarkForExport, then
// corpus/ExportWriter.h), it builds back into the same caches.
// Texts have a fixed mean length per kind of field (30 characters for running
// text), so that figures compare from run to run.
//
// So that the tables of contents meet what real data holds: about one writing
// in 25 has a second section with a heading but no record (a cross-reference
// entry in the printed editions; two of them are titled "聖愚問答抄" and
// "御義口伝"); each printed edition leaves out a few writings (3 %, 10 % in
// the collections 31 and 35); about one writing in 100 is printed in two
// groups apart in the collections. The records leave room below the table's
// capacity for the rows that these add.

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
// go); the chronology's field 24 holds the base number of an object of
// worship (else nothing) and its "本尊" and "史料" notes go. Building the
// caches from those files gives them again.
void UnmarkForExport();

} // namespace tavelor::tool

#pragma once
// The ruler notes of the chronology: for every row of Nen, the emperor,
// cloistered emperor, regent, shogun and shogunal regent of its year, taken
// from the chronology relations (Nek, one row per year in ascending order)
// and stored with "@" between their characters (a loaded cache shows each
// "@" as a line break); and the tradition flag.
//
// Per row, in order: field 22 := "1" when the event text (field 14) holds
// "と伝う", else "0". The year is the number the first four characters of
// field 7 begin with; a pointer into Nek moves forward (never back, never
// past the last row) to the row of that year. A kind whose accession field
// (Nek 9, 12, 15, 18, 21) is set, in a row whose month and day (Nen field 10)
// sort before it, takes the ruler of the year before. A year that Nek does
// not have gives " " in all five fields and leaves the pointer; a row dated
// "★" gets "" in all five.

#include <QString>
#include <array>

namespace tavelor {

struct RulerKind {
    int nekRuler;     // Nek field of the ruler
    int nekAccession; // Nek field of the day the ruler took office that year
    int nenField;     // Nen field written
    bool regent;      // the text begins with the title of the office
};

// Emperor, cloistered emperor, regent, shogun, shogunal regent.
const std::array<RulerKind, 5>& RulerKinds();

// The characters of text with "@" between every two ("ABC" -> "A@B@C"); a
// character written as a surrogate pair stays whole.
QString SpreadCharacters(const QString& text);

// The stored note of one ruler: " " for none; a regent's title "摂政:" or
// "関白:" becomes the mark "摂)@" or "関)@" in front ("関)@" also for a regent
// without a title).
QString RulerNote(const RulerKind& kind, const QString& ruler);

// Writes fields 22, 9, 12, 16, 18 and 21 of Nen rows 1..NenItemCount of the
// store from Nek rows 1..NekItemCount.
void SetRulerNotes();

} // namespace tavelor

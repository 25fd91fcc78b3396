#pragma once
// The link builders of the writings' pages. Numbers in a unit's texts that
// name a page of the sutra (as "123.45", page and line) or another unit (by
// its five-digit system number) become links; a click on one reaches the
// window through the pane's link signal with the link's target:
//   <a href='n'>n</a>   n a sutra page reference or a five-digit number
//   <a href='Dk'>n</a>  k the DatOrder position of the unit whose system
//                       number is n
// The builders work on escaped HTML text: they pass over tags and entities
// and only ever link characters of the text itself.

#include <QString>

namespace tavelor {

class CorpusStore;

// The note panes: sutra page references ("###.##" or "##.##"; not the "仏"
// of 成仏, not a reference into another collection such as 大12.34a), then
// unit references ("#####" or "#####.#") whose number is the system number
// of a unit in DatOrder (the first such position); other numbers stay.
QString MakeLink(const QString& text, const CorpusStore& store);

// The text panes: every "#####" or "#####.#" becomes a link without a
// look-up.
QString MakeLinkNo(const QString& text);

} // namespace tavelor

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

// What a click on a link does; target is the link's href ("D37", "123.45",
// "00812"; a leading "about:" is ignored). No link ever navigates a pane.
struct LinkAction {
    enum Kind {
        OpenUnit,  // a writings viewer at the DatOrder position `value`
        OpenSutra, // the sutra viewer at the Hok row `value`
        MoveTo,    // this viewer at the DatOrder position `value`
        NotFound,  // no unit has the number: `message` tells the user
    };
    Kind kind = NotFound;
    int value = 0;
    QString message;
};
//   "D" and a number  the unit at that position, in a viewer the opener finds;
//   65 < v < 722      a page of the sutra: the row whose page range holds v;
//   another number v  the unit whose system number is v, in this viewer.
LinkAction LinkActionFor(const QString& target, const CorpusStore& store);

// The sutra row of a page value (Hok field 11, page and line): the first row
// i with value(i) <= v < value(i + 1). At or beyond the last row's value the
// last row, below the first row's value the first; 0 without rows.
int SutraRowForPage(double v, const CorpusStore& store);

// The message of a link whose unit does not exist: the number, then
// "リンク先が見つかりません".
QString LinkNotFoundMessage(double v);

} // namespace tavelor

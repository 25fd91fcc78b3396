#pragma once
// What a click on a link in a records window does. The target is the link's
// href as the pane hands it over (a leading "about:" is ignored):
//   "D" and n   n in 1..DatOrderCount: the writings text at that unit, in a
//               viewer the opener finds or makes;
//   n           n in 1..MokListCount: the record at that position of the
//               table of contents, in a records window;
//   -r          r in 1..MokItemCount: the record in Mok row r, which need not
//               be listed: it is copied into the scratch row 1050 and shown
//               in the records window at position 1050 (every records window
//               that shows that position is redrawn first, since it now holds
//               another record).
// Anything else (other numbers, other addresses, text) does nothing, and
// says nothing.

#include <QString>

namespace tavelor {

class CorpusStore;

struct RecordLinkAction {
    enum Kind {
        None,
        OpenUnit,    // value: a DatOrder position
        OpenRecord,  // value: a MokList position
        OpenScratch, // value: a Mok row
    };
    Kind kind = None;
    int value = 0;
};

RecordLinkAction RecordLinkActionFor(const QString& target, const CorpusStore& store);

// Carries the action out through the openers; family: the records window's.
void FollowRecordLink(const RecordLinkAction& action, const QString& family);

// Copies fields 0..52 of the Mok row into the scratch row and points the
// scratch position of MokList at it.
void CopyToScratch(CorpusStore& store, int row);

} // namespace tavelor

#pragma once
// Stepping through the documents: lines in SDatOrder, documents in the order
// of the documents index (SMokList); a line starts a document when its SDat
// field 9 holds "◆", and SMok field 1 of a document is the SDatOrder position
// of its first line. With the index sorted by date, Down past a document's
// last line therefore goes to the next document by date, not by line order.

#include "viewer/UnitWalker.h"

namespace tavelor {

class CorpusStore;

class DocumentsWalker : public HeadedGroupWalker {
public:
    DocumentsWalker(const CorpusStore& store, bool limit);
};

// The position a documents viewer shows, made consistent before a redisplay:
// a bookmark or an index that was re-sorted or refined since may leave Mpos
// naming another document than the one Lpos lies in. Then Mpos becomes the
// listed document that holds Lpos; when that document is not listed, the
// position becomes the first listed document at its first line. A line
// outside the order takes the first line of Mpos's document. With an empty
// index, or nothing to show, the result is {0, 0}.
UnitPos ReconcileDocumentsPosition(const CorpusStore& store, UnitPos pos);

} // namespace tavelor

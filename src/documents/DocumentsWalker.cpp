/*
 * Hands the documents' tables to the shared group walker and repairs a viewer's document and line
 * pair, letting a valid line decide over the document number.
 */
#include "documents/DocumentsWalker.h"

#include "store/Store.h"

namespace tavelor {

DocumentsWalker::DocumentsWalker(const CorpusStore& store, bool limit)
    : HeadedGroupWalker({store.SDat, store.SDatOrder, store.SDatOrderCount, store.SDatHeading,
                         store.SMok, store.SMokList, store.SMokListCount},
                        limit) {}

UnitPos ReconcileDocumentsPosition(const CorpusStore& store, UnitPos pos) {
    const int lines = store.SDatOrderCount;
    const int documents = store.SMokListCount;
    if (documents < 1 || lines < 1)
        return {};
    const DocumentsWalker walker(store, false);
    auto validLine = [&](int p) { return p >= 1 && p <= lines; };
    const bool listed = pos.Mpos >= 1 && pos.Mpos <= documents;
    if (!validLine(pos.Lpos)) {
        if (!listed)
            pos.Mpos = 1;
        pos.Lpos = walker.firstUnit(pos.Mpos);
        return validLine(pos.Lpos) ? pos : UnitPos{};
    }
    // The heading of the line's document: the nearest start at or before it.
    int head = pos.Lpos;
    while (head > 1 && !walker.startsGroup(head))
        --head;
    // Tested before the search so that, when several entries start at this line, the current one
    // is kept.
    if (listed && walker.firstUnit(pos.Mpos) == head)
        return pos;
    // The listed document that starts there (the last one when several do).
    int found = 0;
    for (int m = 1; m <= documents; ++m) {
        if (walker.firstUnit(m) == head)
            found = m;
    }
    if (found != 0)
        return {found, pos.Lpos};
    const int first = walker.firstUnit(1);
    return validLine(first) ? UnitPos{1, first} : UnitPos{};
}

} // namespace tavelor

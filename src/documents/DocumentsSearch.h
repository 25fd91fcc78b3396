#pragma once
// The units a documents viewer's search walks: the lines of the listed
// documents in index order (DocumentsWalker), each tab's scope testing its
// pane's SDat field (原型活用 10, 漢文成形 11, 読下本文 9, 備考 8). The
// number boxes search ｼｽﾃﾑNo. (box 1, field 2) and 史料番号 (box 10, field 4).

#include "viewer/TableSearchCorpus.h"

namespace tavelor {

class CorpusStore;

// The SDat field a scope tab shows and searches.
int DocumentsTagField(int scope);

const SearchProfile& DocumentsSearchProfile();

// SDat lines at their SDatOrder positions, grouped by the documents of
// SMokList.
const SearchTable& DocumentsTable();

class DocumentsSearchCorpus : public TableSearchCorpus {
public:
    explicit DocumentsSearchCorpus(const CorpusStore& store)
        : TableSearchCorpus(store, DocumentsTable()) {}

    // The field a number box searches (0 for a box without one).
    int pageColumn(int box) const override;
};

} // namespace tavelor

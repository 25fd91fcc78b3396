#pragma once
// The units the sutra viewer's search walks: the Hok lines in row order,
// grouped by chapter (viewer/ViewerSearch.h). The scopes are the four tabs:
// 開結訓読, 現代語訳, 開結真読 and the memo.

#include "sutra/SutraWalker.h"
#include "viewer/TableSearchCorpus.h"

namespace tavelor {

class CorpusStore;

const SearchProfile& SutraSearchProfile();

// Hok rows in row order, grouped by chapter; the tabs search 開結訓読 (15),
// 現代語訳 (17), 開結真読 (13) and the memo (36).
const SearchTable& SutraTable();

class SutraSearchCorpus : public TableSearchCorpus {
public:
    explicit SutraSearchCorpus(const CorpusStore& store)
        : TableSearchCorpus(store, SutraTable()) {}
};

} // namespace tavelor

#pragma once
// The units the sutra viewer's search walks: the Hok lines in row order,
// grouped by chapter (viewer/ViewerSearch.h). The scopes are the four tabs:
// 開結訓読, 現代語訳, 開結真読 and the memo.

#include "sutra/SutraWalker.h"
#include "viewer/ViewerSearch.h"

namespace tavelor {

class CorpusStore;

const SearchProfile& SutraSearchProfile();

class SutraSearchCorpus : public SearchCorpus {
public:
    explicit SutraSearchCorpus(const CorpusStore& store) : m_store(store) {}

    int groupCount() const override;
    int unitCount() const override;
    int firstUnit(int mpos) const override;
    void Down(UnitPos& pos, bool limit) const override;
    const QString& scopeText(int lpos, int scope) const override;
    double pageValue(int lpos, int column) const override;
    bool itaiji() const override;
    bool autoDiv() const override;

private:
    const CorpusStore& m_store;
};

} // namespace tavelor

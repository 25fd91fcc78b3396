#include "documents/DocumentsSearch.h"

#include "documents/DocumentsWalker.h"
#include "platform/NumberText.h"
#include "store/Store.h"

#include <array>

namespace tavelor {

namespace {

constexpr std::array<int, 4> kTagField = {10, 11, 9, 8};

int fallbackEveryCharacter(int) {
    return kSplitAll;
}

SearchProfile makeProfile() {
    SearchProfile p{};
    p.scopeCount = static_cast<int>(kTagField.size());
    p.split.needRule = SplitNeedRule::HalfFromTen;
    p.fallbackMode = &fallbackEveryCharacter;
    p.pageSearchWholeContents = true;
    p.pageSearchInsideLevel = true;
    return p;
}

} // namespace

int DocumentsTagField(int scope) {
    return scope >= 0 && scope < static_cast<int>(kTagField.size())
               ? kTagField[static_cast<size_t>(scope)]
               : 0;
}

const SearchProfile& DocumentsSearchProfile() {
    static const SearchProfile p = makeProfile();
    return p;
}

int DocumentsSearchCorpus::groupCount() const {
    return m_store.SMokListCount;
}

int DocumentsSearchCorpus::unitCount() const {
    return m_store.SDatOrderCount;
}

int DocumentsSearchCorpus::firstUnit(int mpos) const {
    return DocumentsWalker(m_store, false).firstUnit(mpos);
}

void DocumentsSearchCorpus::Down(UnitPos& pos, bool limit) const {
    DocumentsWalker(m_store, limit).Down(pos);
}

const QString& DocumentsSearchCorpus::scopeText(int lpos, int scope) const {
    const int field = DocumentsTagField(scope);
    if (field == 0)
        return Table::empty();
    return m_store.SDat(field, m_store.SDatOrder(lpos));
}

double DocumentsSearchCorpus::pageValue(int lpos, int column) const {
    return Val(m_store.SDat(column, m_store.SDatOrder(lpos)));
}

bool DocumentsSearchCorpus::itaiji() const {
    return OptionOn(m_store.Itaiji);
}

bool DocumentsSearchCorpus::autoDiv() const {
    return OptionOn(m_store.AutoDiv);
}

} // namespace tavelor

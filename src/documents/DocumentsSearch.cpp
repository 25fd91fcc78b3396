#include "documents/DocumentsSearch.h"

#include "documents/DocumentsWalker.h"
#include "platform/NumberText.h"
#include "store/Store.h"

#include <array>

namespace tavelor {

namespace {

constexpr std::array<int, 4> kTagField = {10, 11, 9, 8};

// The number boxes: ｼｽﾃﾑNo. (box 1) and 史料番号 (box 10).
constexpr int kSystemNumberBox = 1;
constexpr int kDocumentNumberBox = 10;
constexpr int kSystemNumberField = 2;
constexpr int kDocumentNumberField = 4;

SearchProfile makeProfile() {
    SearchProfile p{};
    p.scopeCount = static_cast<int>(kTagField.size());
    // The kanji mode of the split search drops these before it takes tokens;
    // it keeps kanji (from 0x889F) and single-byte characters, and needs n of
    // n tokens up to 3, 4 up to 9, and n / 2 from 10 on.
    p.split.kanjiModeDrops = u"ゝゞ不令於之従";
    p.split.needRule = SplitNeedRule::HalfFromTen;
    // An AND search without hits falls back to the split search over every
    // character, on every tab.
    p.fallbackMode = [](int) { return kSplitAll; };
    // A number search walks every listed document and ignores the refine
    // level.
    p.pageSearchWholeContents = true;
    p.pageSearchInsideLevel = false;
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

int DocumentsSearchCorpus::pageColumn(int box) const {
    switch (box) {
    case kSystemNumberBox:
        return kSystemNumberField;
    case kDocumentNumberBox:
        return kDocumentNumberField;
    default:
        return 0;
    }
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

#include "documents/DocumentsSearch.h"

#include "documents/DocumentsWalker.h"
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
    // Each token is matched as the wildcard pattern "*" & token & "*".
    p.split.wildcards = true;
    // An AND search without hits falls back to the split search over every
    // character, on every tab.
    p.fallbackMode = [](int) { return kSplitAll; };
    // A number search walks every listed document and ignores the refine
    // level.
    p.pageSearchWholeContents = true;
    p.pageSearchInsideLevel = false;
    // A number typed with a "." is looked up exactly: "12.00" (what a box
    // shows) finds 12 only, "12" every number whose whole part is 12.
    p.pageExactWhenTypedWithPoint = true;
    // Only ASCII blanks are trimmed from the box: a box of ideographic
    // blanks is searched, and finds nothing.
    p.ideographicBlankBoxIsEmpty = false;
    // A number search's hits cannot be kept as a level; the hits of the
    // last search stay marked whatever the counter shows.
    p.refineAfterPageSearch = false;
    p.highlightNeedsCounter = false;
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

namespace {

int documentsGroups(const CorpusStore& s) {
    return s.SMokListCount;
}

int documentsUnits(const CorpusStore& s) {
    return s.SDatOrderCount;
}

int documentsFirstUnit(const CorpusStore& s, int mpos) {
    return DocumentsWalker(s, false).firstUnit(mpos);
}

void documentsDown(const CorpusStore& s, UnitPos& pos, bool limit) {
    DocumentsWalker(s, limit).Down(pos);
}

const QString& documentsField(const CorpusStore& s, int field, int lpos) {
    return s.SDat(field, s.SDatOrder(lpos));
}

int documentsScopeField(const CorpusStore&, int scope) {
    return DocumentsTagField(scope);
}

} // namespace

const SearchTable& DocumentsTable() {
    static const SearchTable t{&documentsGroups, &documentsUnits, &documentsFirstUnit,
                               &documentsDown,   &documentsField, &documentsScopeField};
    return t;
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

} // namespace tavelor

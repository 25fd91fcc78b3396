#include "sutra/SutraSearch.h"

#include "platform/NumberText.h"
#include "store/Store.h"
#include "store/Table.h"
#include "sutra/SutraPage.h"

namespace tavelor {

namespace {

constexpr int kChapterField = 9;

constexpr int kScopeTabs = 4;

int fallbackEveryCharacter(int) {
    return kSplitAll;
}

SearchProfile makeProfile() {
    SearchProfile p{};
    p.scopeCount = kScopeTabs;
    p.fallbackMode = &fallbackEveryCharacter;
    p.pageSearchWholeContents = true;
    p.pageSearchInsideLevel = false;
    return p;
}

} // namespace

const SearchProfile& SutraSearchProfile() {
    static const SearchProfile p = makeProfile();
    return p;
}

namespace {

int sutraGroups(const CorpusStore& s) {
    return SutraChapters(s).count();
}

int sutraUnits(const CorpusStore& s) {
    return s.HokItemCount;
}

int sutraFirstUnit(const CorpusStore& s, int mpos) {
    return SutraChapters(s).firstRow(mpos);
}

// The search steps through every line: the next row's chapter is read from
// its name alone, so that a walk stays linear.
void sutraDown(const CorpusStore& s, UnitPos& pos, bool limit) {
    const int next = pos.Lpos + 1;
    if (pos.Lpos < 1 || next > s.HokItemCount)
        return;
    if (s.Hok(kChapterField, next) == s.Hok(kChapterField, pos.Lpos)) {
        pos.Lpos = next;
        return;
    }
    if (!limit)
        pos = {pos.Mpos + 1, next};
}

const QString& sutraField(const CorpusStore& s, int field, int lpos) {
    return s.Hok(field, lpos);
}

int sutraScopeField(const CorpusStore&, int scope) {
    return scope >= 0 && scope < kScopeTabs ? kSutraTagField[scope] : 0;
}

} // namespace

const SearchTable& SutraTable() {
    static const SearchTable t{&sutraGroups, &sutraUnits,  &sutraFirstUnit,
                               &sutraDown,   &sutraField, &sutraScopeField};
    return t;
}

} // namespace tavelor

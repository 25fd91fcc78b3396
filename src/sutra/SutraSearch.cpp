#include "sutra/SutraSearch.h"

#include "platform/NumberText.h"
#include "store/Store.h"
#include "store/Table.h"
#include "sutra/SutraPage.h"

namespace tavelor {

namespace {

constexpr int kChapterField = 9;

int fallbackEveryCharacter(int) {
    return kSplitAll;
}

SearchProfile makeProfile() {
    SearchProfile p{};
    p.scopeCount = 4;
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

int SutraSearchCorpus::groupCount() const {
    return SutraChapters(m_store).count();
}

int SutraSearchCorpus::unitCount() const {
    return m_store.HokItemCount;
}

int SutraSearchCorpus::firstUnit(int mpos) const {
    return SutraChapters(m_store).firstRow(mpos);
}

// The search steps through every line: the next row's chapter is read from
// its name alone, so that a walk stays linear.
void SutraSearchCorpus::Down(UnitPos& pos, bool limit) const {
    const int next = pos.Lpos + 1;
    if (pos.Lpos < 1 || next > m_store.HokItemCount)
        return;
    if (m_store.Hok(kChapterField, next) == m_store.Hok(kChapterField, pos.Lpos)) {
        pos.Lpos = next;
        return;
    }
    if (!limit)
        pos = {pos.Mpos + 1, next};
}

const QString& SutraSearchCorpus::scopeText(int lpos, int scope) const {
    if (scope < 0 || scope > 3)
        return Table::empty();
    return m_store.Hok(kSutraTagField[scope], lpos);
}

double SutraSearchCorpus::pageValue(int lpos, int column) const {
    return Val(m_store.Hok(column, lpos));
}

bool SutraSearchCorpus::itaiji() const {
    return OptionOn(m_store.Itaiji);
}

bool SutraSearchCorpus::autoDiv() const {
    return OptionOn(m_store.AutoDiv);
}

} // namespace tavelor

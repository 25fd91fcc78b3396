/*
 * Supplies the writings viewer's part of the search: a profile of settings, a table of functions
 * that read the store, and a corpus class for the rules that need more than a field lookup. Units
 * are named by their position in DatOrder and turned into Dat rows when a field is read. Page
 * boxes join in by building a query text that starts with an edition's short name, the same name
 * pageJumpColumn looks up.
 */
#include "viewer/WritingsSearch.h"

#include "platform/NumberText.h"
#include "store/Orders.h"
#include "store/Store.h"
#include "viewer/ViewerFrameRules.h"
#include "viewer/ViewerProfile.h"

namespace tavelor {

namespace {

// Dat fields read here.
constexpr int kSysNo = 2;
constexpr int kCategory = 7;
constexpr int kSystemText = 8;
constexpr int kSystemText2 = 9;
constexpr int kAutograph = 10;

// The tabs are scopes 0 to 10, so the page search takes the next free number, 11.
constexpr int kScopeTabs = 11;
constexpr int kPageScope = 11;
constexpr int kAutographOnly = 10; // CSel index of "真蹟検索"
// Editions a page-search query may name: GkName 0..36.
constexpr int kLastPageJumpColumn = 36;


// The argument is ignored: whatever is passed, the fallback splits the query into all its
// characters.
int fallbackEveryCharacter(int) {
    return kSplitAll;
}

// The braces clear the profile first, so a setting not named here is zero or its declared default.
SearchProfile makeProfile() {
    SearchProfile p{};
    p.scopeCount = kScopeTabs;
    // The kanji mode of the split search drops these before it takes tokens.
    p.split.kanjiModeDrops = u"ゝゞ不令従哉";
    // One above 0x889E, the last stop code of the word selection; kanji start here.
    p.split.firstKeptCode = 0x889F;
    p.split.tokenPattern = nullptr;
    p.split.needRule = SplitNeedRule::HalfFromTen;
    p.fallbackMode = &fallbackEveryCharacter;
    // A page jump names a place in the whole writings: Limit plays no part.
    p.pageSearchWholeContents = true;
    p.pageSearchInsideLevel = true;
    p.limitReplays = true;
    return p;
}

} // namespace

const SearchProfile& WritingsSearchProfile() {
    static const SearchProfile p = makeProfile();
    return p;
}

namespace {

int writingsGroups(const CorpusStore& s) {
    return s.MokListCount;
}

int writingsUnits(const CorpusStore& s) {
    return s.DatOrderCount;
}

// MokList turns the group's position into a Mok row, whose field 1 holds the position of the
// group's first unit.
int writingsFirstUnit(const CorpusStore& s, int mpos) {
    return s.Mok.intAt(1, s.MokList(mpos));
}

// Moves `pos` in place; `limit` is handed to the walker, which keeps the step inside the writing
// when it is set.
void writingsDown(const CorpusStore& s, UnitPos& pos, bool limit) {
    WritingsWalker(s, limit).Down(pos);
}

const QString& writingsField(const CorpusStore& s, int field, int lpos) {
    return s.Dat(field, s.DatOrder(lpos));
}

// The system text is field 8 itself (field 9 is its second text).
int writingsScopeField(const CorpusStore& s, int scope) {
    // Scopes 0 and 11 have fixed fields and must not index SrkCol; 1 to 10 are looked up there.
    // Any other scope, such as -1 or 12, gives 0.
    if (scope == 0)
        return kSystemText;
    if (scope == kPageScope)
        return kSystemText2;
    if (scope > 0 && scope < kScopeTabs)
        return s.SrkCol[static_cast<size_t>(scope)];
    return 0;
}

} // namespace

const SearchTable& WritingsTable() {
    // The entries are matched by order, not by name, so they must follow the order of
    // SearchTable's members.
    static const SearchTable t{&writingsGroups, &writingsUnits, &writingsFirstUnit,
                               &writingsDown,   &writingsField, &writingsScopeField};
    return t;
}

bool WritingsSearchCorpus::hasSecondText(int scope) const {
    return scope == 0;
}

const QString& WritingsSearchCorpus::secondText(int lpos, int) const {
    return field(kSystemText2, lpos);
}

bool WritingsSearchCorpus::mayBeHit(int lpos) const {
    // While the option is off, every unit passes and the autograph field is not read.
    return store().CSel[kAutographOnly] == 0 ||
           !field(kAutograph, lpos).isEmpty();
}

int WritingsSearchCorpus::pageJumpColumn(const QString& head) const {
    // An empty name must not reach the loop, where it would match an edition whose short name is
    // empty.
    if (head.isEmpty())
        return -1;
    // The first edition with the name wins; -1 tells that none has it.
    for (int g = 0; g <= kLastPageJumpColumn; ++g) {
        if (store().GkName[static_cast<size_t>(g)] == head)
            return g;
    }
    return -1;
}

int WritingsSearchCorpus::pageColumn(int column) const {
    // Column 0 stands for the system number in field 2; the other columns are Dat fields already.
    return column == 0 ? kSysNo : column;
}

bool WritingsSearchCorpus::pageUnitShown(int lpos) const {
    return CategoryShown(store(), field(kCategory, lpos));
}

QString PageBoxQuery(int box, const QString& text, const CorpusStore& store) {
    switch (box) {
    case 0:
    case 22:
    case 23:
    case 25:
    case 28:
    case 29:
        // Example: box 22 with the text "57" gives the short name of edition 22 followed by "P57".
        return store.GkName[static_cast<size_t>(box)] + QLatin1Char('P') + text;
    default:
        return QString();
    }
}

bool PageBoxKeepsKey(int keyAscii) {
    // Calls the overload with two arguments, which tests the key against the characters the
    // writings profile lists.
    return PageBoxKeepsKey(keyAscii, QStringView(WritingsProfile().pageBoxKeeps));
}

} // namespace tavelor

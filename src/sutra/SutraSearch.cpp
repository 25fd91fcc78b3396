#include "sutra/SutraSearch.h"

#include "platform/NumberText.h"
#include "store/Store.h"
#include "store/Table.h"
#include "sutra/SutraPage.h"

namespace tavelor {

namespace {

constexpr int kChapterField = 9;

constexpr int kScopeTabs = 4;

// The kanji mode reads a kun-reading query as the sutra's characters: each
// rule replaces every occurrence, in this order; the Greek letters stand for
// the character classes below, and the kana left over are dropped by the
// token filter.
struct ReadingRule {
    const char16_t* from;
    const char16_t* to;
};
constexpr ReadingRule kReadingRules[] = {
    {u"ゝ", u""},         {u"ゞ", u""},       {u"々", u""},     {u"より以来", u"以来"},
    {u"より已来", u"已来"}, {u"べからず", u"不可"}, {u"ざ", u"不"},    {u"じ", u"不"},
    {u"ず", u"不"},        {u"ぜ", u"不"},      {u"知ろしめ", u"知"}, {u"をして", u"ε"},
    {u"しめ", u"ε"},       {u"しむ", u"ε"},     {u"より", u"従"},   {u"よって", u"従"},
    {u"べし", u"可"},       {u"少なし", u"少"},   {u"られ", u"α"},   {u"らる", u"α"},
    {u"これ", u"β"},       {u"ことな", u"γ"},   {u"とな", u"δ"},   {u"をな", u"δ"},
    {u"なし", u"γ"},       {u"なく", u"γ"},     {u"なき", u"γ"},
};

QString rewriteReading(const QString& query) {
    QString q = query;
    for (const ReadingRule& r : kReadingRules)
        q.replace(QString::fromUtf16(r.from), QString::fromUtf16(r.to));
    return q;
}

// The classes the Greek letters stand for, in either split mode.
struct TokenClass {
    char16_t letter;
    const char16_t* pattern;
};
constexpr TokenClass kTokenClasses[] = {
    {u'α', u"[見所]"}, {u'β', u"[是之]"}, {u'γ', u"[無莫勿靡]"}, {u'δ', u"[為作]"}, {u'ε', u"[令使]"},
};

QString classPattern(const QString& expanded) {
    if (expanded.size() == 1) {
        for (const TokenClass& c : kTokenClasses) {
            if (expanded.front() == QChar(c.letter))
                return QString::fromUtf16(c.pattern);
        }
    }
    return expanded;
}

// An AND search without hits falls back to the kanji mode on 開結真読 (the
// classical text a reading is rewritten into), to every character elsewhere.
int fallbackMode(int scope) {
    return scope == kSutraShindoku ? kSplitKanji : kSplitAll;
}

SearchProfile makeProfile() {
    SearchProfile p{};
    p.scopeCount = kScopeTabs;
    p.split.rewrite = &rewriteReading;
    p.split.firstKeptCode = 0x83BF; // from "α" on
    p.split.tokenPattern = &classPattern;
    p.split.needRule = SplitNeedRule::AtMostFour;
    // Each token is matched as the wildcard pattern "*" & token & "*".
    p.split.wildcards = true;
    p.fallbackMode = &fallbackMode;
    // A number names a place in the whole sutra: Limit plays no part, and
    // the refine levels do not narrow it.
    p.pageSearchWholeContents = true;
    p.pageSearchInsideLevel = false;
    // A number typed with a "." is looked up exactly: "12.00" (what a box
    // shows) finds 12 only, "12" every number whose whole part is 12.
    p.pageExactWhenTypedWithPoint = true;
    // Only ASCII blanks are trimmed from the box: a box of ideographic
    // blanks is searched, and finds nothing.
    p.ideographicBlankBoxIsEmpty = false;
    p.limitReplays = false;
    // A number search keeps no refine level; the words of the last search
    // are marked on its hits whatever the counter shows.
    p.refineAfterPageSearch = false;
    p.highlightNeedsCounter = false;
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

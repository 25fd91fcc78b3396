#pragma once
// The search of a text viewer, without a display: what the search box, the
// search button, the scope tabs, the Limit box, the hit counter and the
// refine buttons of the frame do. One object per viewer window.
//
// A search walks the viewer's units in display order (every listed group, or
// only the current one with Limit), tests each unit's text of the chosen
// scope and records the hits as (Mpos, Lpos) pairs in walk order:
//   - a word search: the words of the query, each folded with its variant
//     characters, combined with AND, OR or NOT into one pattern;
//   - a split search: the single characters of the query; the hits are the
//     units that hold the most of them (at least a number that follows from
//     how many there are); it runs after a Shift or Ctrl press of the search
//     button, or by itself when an AND search found nothing;
//   - a page search (the writings): a query made of an edition's short name,
//     "P" and a number finds the units on that page (and line) of the edition.
// Refining keeps the hits of the current search as a level: every later
// search looks only at them, until the level is undone; the levels are
// replayed from their queries when the units or the Limit box change.
//
// The window owns its controls and gives the search a SearchHost: the search
// box's text, the position, the redisplay (Hyouji), the result list and the
// "not found" notice. The window then shows what the search's state says
// (Label3Color(), Command1Caption(), RefineButtons() ...) whenever
// searchControlsChanged() is called. A typical window handler:
//   void Form2::Command1_Click() { m_search.Command1_Click(GetSelection()); }
// and its page builders mark the hits with the search as their Highlighter.

#include "viewer/Highlighter.h"
#include "viewer/PageViewState.h"
#include "viewer/SplitSearch.h"
#include "viewer/UnitWalker.h"

#include "strings/Query.h"
#include "strings/SearchRegex.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace tavelor {

class HtmlMarker;

// What the window does for its search.
class SearchHost {
public:
    virtual ~SearchHost() = default;
    // The search box (`Combo1`).
    virtual QString boxText() const = 0;
    virtual void setBoxText(const QString& text) = 0;
    // The box's lost-focus behaviour (back to its normal place).
    virtual void boxLostFocus() {}
    // The viewer's position.
    virtual UnitPos position() const = 0;
    virtual void setPosition(const UnitPos& pos) = 0;
    // The redisplay of the page.
    virtual void Hyouji() = 0;
    // The result list: the page it starts from (0 none, 1 the first), its
    // rebuild, and hiding it.
    virtual void resultListPage(int) {}
    virtual void resultListRebuild() {}
    virtual void resultListHide() {}
    // The "not found" notice over the window.
    virtual void notFound() {}
    // A search starts (window disabled, wait cursor) or ends.
    virtual void searching(bool) {}
    // The look of the search controls may have changed.
    virtual void searchControlsChanged() {}
};

// A search without a window (the tools, the benchmarks): the box and the
// position are only kept.
class PlainSearchHost : public SearchHost {
public:
    QString box;
    UnitPos pos;
    QString boxText() const override { return box; }
    void setBoxText(const QString& text) override { box = text; }
    UnitPos position() const override { return pos; }
    void setPosition(const UnitPos& p) override { pos = p; }
    void Hyouji() override {}
};

// The units a viewer searches, and what the corpus decides about them.
class SearchCorpus {
public:
    virtual ~SearchCorpus() = default;
    // Groups 1..groupCount() (writings, documents), units 1..unitCount().
    virtual int groupCount() const = 0;
    virtual int unitCount() const = 0;
    // The position of a group's first unit (0 when it has none).
    virtual int firstUnit(int mpos) const = 0;
    // The next unit; at the end of the walk the position stays.
    virtual void Down(UnitPos& pos, bool limit) const = 0;
    // The text a search of the scope tests at a unit. A word search tests the
    // second text too when the first has no hit and hasSecondText(scope).
    virtual const QString& scopeText(int lpos, int scope) const = 0;
    virtual bool hasSecondText(int) const { return false; }
    virtual const QString& secondText(int lpos, int scope) const { return scopeText(lpos, scope); }
    // Whether a unit whose text matches may be a hit (the autograph rule).
    virtual bool mayBeHit(int) const { return true; }
    // Page search: the column of an edition named by the text before "P" in
    // a query, or -1 when no edition has that name.
    virtual int pageJumpColumn(const QString&) const { return -1; }
    // The column searched for a column argument (the system number for 0).
    virtual int pageColumn(int column) const { return column; }
    // Whether a unit of the page search's walk counts (its category shown),
    // and its value in a column.
    virtual bool pageUnitShown(int) const { return true; }
    virtual double pageValue(int lpos, int column) const = 0;
    // Settings.
    virtual bool itaiji() const = 0;
    virtual bool autoDiv() const = 0;
};

// What differs between the viewers' searches.
struct SearchProfile {
    int scopeCount;   // scope tabs
    SplitRules split; // the split search's token rules
    // The split mode the fall-back runs in, by scope.
    int (*fallbackMode)(int scope);
    // A page search walks the whole contents, whatever Limit says.
    bool pageSearchWholeContents;
    // A page search looks only at the units of the refine level.
    bool pageSearchInsideLevel;
    // A search box of ideographic blanks only counts as empty, as one of
    // ASCII blanks does (the writings); else only ASCII blanks are trimmed,
    // and such a box is searched, finds nothing and shows the notice.
    bool ideographicBlankBoxIsEmpty = true;
    // A page search finds only the exact number when the text typed holds a
    // "." (the sutra and documents viewers, whose boxes show "12.00"); else
    // when the number has a fractional part (the writings: 12.05, not 12.0).
    bool pageExactWhenTypedWithPoint = false;
    // A change of the Limit box replays the refine levels and searches again
    // (the writings); else it only changes what the next search and the
    // steps do.
    bool limitReplays = false;
    // "絞込" may keep a page search's hits as a level (the writings); else it
    // stays disabled after a page search until a word or split search finds
    // something, and the levels stay as they are.
    bool refineAfterPageSearch = true;
    // The current search's words are marked only while the hit counter shows
    // a search (the writings, whose page builder also reads HitMiss); else
    // the last search's words are marked on its hits whatever the counter
    // shows.
    bool highlightNeedsCounter = true;
};

// The kind of the search on show; the hit counter's colour tells it.
enum class SearchKind { None, Word, Page, SplitKanji, SplitAll };
std::uint32_t SearchKindColor(SearchKind kind);

// What a call of Kensaku did.
enum class SearchOutcome {
    Busy,        // a search was running: nothing happened
    Cleared,     // the box was empty: the hits are cleared
    Redisplayed, // the box was empty at a refine level: hits kept, page redrawn
    Found,
    NotFound,
};

// One refine level: the search it keeps.
struct RefineLevel {
    QString query; // RefineQuery
    int scope = 0; // RefineSrk (11: a page search)
    int mode = 0;  // RefineMode: 0 words, 1 or 2 split
    SearchOp op = SearchOp::And;
    QStringList words; // RefineSw (RefineSwn = its size)
};

// The look of the refine controls.
struct RefineButtons {
    bool Command14Visible = false; // "絞込"
    bool Command14Enabled = false;
    bool Command15Visible = false; // "解除"
    bool Command15Enabled = false;
    bool RefineLevelVisible = false;
    bool Label5Visible = false;
    bool Text6Visible = true;
    QString RefineLevel; // the gauge
};

// The gauge of depth levels: up to six "■", the rest "－".
QString ViewerRefineGauge(int depth);

// The caption of the search button for an operator.
QString Command1Caption(SearchOp op);

// The Limit box's caption, colour (0x00BBGGRR) and whether it is bold.
struct LimitLook {
    QString caption;
    std::uint32_t color;
    bool bold;
};
LimitLook LimitBoxLook(bool checked);

class ViewerSearch : public Highlighter {
public:
    ViewerSearch(const SearchProfile& profile, const SearchCorpus& corpus, SearchHost& host);

    // --- The search ----------------------------------------------------------
    // clr 0: search the box's text; 1: clear the box and the hits; 2: clear
    // the box, keep the hits and redisplay. An empty box makes 0 a 1 (a 2 at
    // a refine level).
    SearchOutcome Kensaku(int clr);
    // The page search of a page box (column Gkk, 0 the system number, which
    // reads 2 afterwards) for the number in PageNo: the search box is
    // emptied, the counter keeps its colour, there is no notice, and the
    // page is redrawn.
    void KensakuPage(int& Gkk, const QString& PageNo);
    bool SrnBack();
    bool SrnNext();

    // --- The controls' events -------------------------------------------------
    // The search button pressed with the left button and the Shift state
    // (1 Shift, 2 Ctrl): Shift alone asks for a split search over every
    // character, Ctrl alone over kanji.
    void Command1_MouseDown(bool leftButton, int shift);
    // The search button released with the right button: the next operator.
    void Command1_MouseUp(bool rightButton);
    // The search button clicked, with the text selected in the panes.
    SearchOutcome Command1_Click(const QString& selection);
    // A scope tab chosen; searches when the box is not empty.
    void TagB_Click(int scope);
    // The Limit box changed: with limitReplays the levels are replayed and
    // the box's query searched again.
    void Limit_Click(bool checked);
    // The hit counter clicked: clears the search, or rebuilds the levels.
    void Label3_Click();
    // "絞込" and "解除".
    void Command14_Click();
    void Command15_Click();
    // Records the current search as a refine level.
    void Shibori();
    // Replays the levels 0 .. RefineDepth + k - 1 (k 0 all, -1 drops the last).
    void GetBack(int k);

    // --- Highlighter -------------------------------------------------------
    QString HiLight(const QString& html, int scope, int lpos) override;
    bool HitMiss() const override { return m_hitMiss; }

    // --- State ----------------------------------------------------------------
    int Srn() const { return static_cast<int>(m_hits.size()); }
    int SrnPos() const { return m_srnPos; }
    // The hit shown, as the counter (Hyouji2) and the result list set it:
    // 0 .. Srn.
    void setSrnPos(int pos) { m_srnPos = std::clamp(pos, 0, Srn()); }
    int Swn() const { return static_cast<int>(m_words.size()); }
    int Srk() const { return m_srk; }
    int SrGk() const { return m_srGk; }
    // Hit I (1..Srn): J 0 its Mpos, J 1 its Lpos; 0 outside.
    int getSr(int I, int J) const;
    // 1 when the unit at position I is a hit.
    int getSrf(int I) const;
    // Word I (from 0) of the last search, as its pattern; "" outside.
    QString getSw(int I) const;
    const QStringList& Sw() const { return m_words; }

    const QString& LastQuery() const { return m_lastQuery; }
    int LastMode() const { return m_lastMode; }
    SearchOp LastOp() const { return m_lastOp; }
    bool busy() const { return m_busy; }

    // The controls' state.
    const QStringList& History() const { return m_history; } // `Combo`, newest first
    int TagB() const { return m_tagB; }
    bool Limit() const { return m_limit; }
    // What a page builder reads of the search: Limit, Srn, SrnPos.
    PageSearchState pageState() const { return {m_limit, Srn(), m_srnPos}; }
    SearchOp SrOp() const { return m_srOp; }
    SearchKind Kind() const { return m_kind; }
    std::uint32_t Label3Color() const { return SearchKindColor(m_kind); }
    bool Label3Enabled() const { return m_label3Enabled; }
    int RefineDepth() const { return static_cast<int>(m_levels.size()); }
    const std::vector<RefineLevel>& Levels() const { return m_levels; }
    int RefineFlag(int lpos) const;
    const RefineButtons& Buttons() const { return m_buttons; }

private:
    SearchOutcome kensaku(int clr);
    void shibori();
    void getBack(int k);
    bool mayRefine() const;
    void refineOn();
    void refineOff();
    void refineLevelShow();
    void clearHits();
    void addHit(const UnitPos& pos);
    void endWalk(const UnitPos& kept);
    template <class Test>
    void walk(bool fromFirstGroup, bool limitSteps, bool insideLevel, Test test);
    void kensakuPage(int& Gkk, const QString& PageNo);
    void kensakuRegex(const QString& query);
    void kensakuTanji(const QString& query, int mode);
    void markWords(HtmlMarker& marker, const QStringList& words, SearchOp op, bool missCounts);
    const SearchRegex& compiled(const QString& pattern);
    void changed();

    const SearchProfile& m_profile;
    const SearchCorpus& m_corpus;
    SearchHost& m_host;

    // The hits and the words of the last search.
    std::vector<UnitPos> m_hits;     // Sr, from hit 1
    std::vector<std::uint8_t> m_srf; // Srf by unit position
    int m_srnPos = 0;
    QStringList m_words; // Sw
    int m_srk = 0;
    int m_srGk = 0;
    SearchKind m_kind = SearchKind::None;
    bool m_label3Enabled = false;

    // The controls.
    QStringList m_history;
    int m_tagB = 0;
    bool m_limit = false;
    SearchOp m_srOp = SearchOp::And;

    QString m_lastQuery;
    int m_lastMode = 0;
    SearchOp m_lastOp = SearchOp::And;

    std::vector<RefineLevel> m_levels;
    std::vector<std::uint8_t> m_refineFlag;
    RefineButtons m_buttons;

    bool m_replaying = false; // Replaying: no notice, no fall-back, no redisplays
    bool m_busy = false;
    bool m_hitMiss = false;
    QHash<QString, SearchRegex> m_regexCache;
};

} // namespace tavelor

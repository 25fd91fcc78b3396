/*
 * Finds the units of a text viewer that match the search box, steps through the hits, narrows them
 * by refine levels and marks the found words in HTML. The public search and control methods return
 * at once while m_busy is set; the lower-case kensaku, shibori and getBack do the work and expect
 * their caller to hold that flag. A search picks its matcher (page, words or split), which clears
 * the old hits, feeds walk() with a test and lets endWalk() move the window to the first hit. The
 * hits live twice, in m_hits in walk order and in m_srf as flags by unit position. Refining copies
 * m_srf to m_refineFlag, which later walks use as a filter.
 */
#include "viewer/ViewerSearch.h"

#include "platform/NumberText.h"
#include "viewer/HtmlMarker.h"
#include "viewer/TextVariants.h"

#include <algorithm>
#include <cmath>

namespace tavelor {

namespace {

// The hit counter's colours (0x00BBGGRR).
constexpr std::uint32_t kWordColor = 0x00C0FFFF;       // light yellow: words or a page
constexpr std::uint32_t kSplitKanjiColor = 0x00FFFFC0; // light cyan
constexpr std::uint32_t kSplitAllColor = 0x00C0C0FF;   // light red

// The search button's captions by operator.
const QString kCaptionAnd = QStringLiteral("検索");
const QString kCaptionOr = QStringLiteral("OR\n検索");
const QString kCaptionNot = QStringLiteral("NOT\n検索");

// The Limit box.
const QString kLimitOff = QStringLiteral("◇");
const QString kLimitOn = QStringLiteral("×");
// Full red in the 0x00BBGGRR order.
constexpr std::uint32_t kLimitOnColor = 0x000000FF;

// The refine gauge.
constexpr int kGaugeMarks = 6;
const QChar kGaugeMark = QChar(0x25A0);  // ■
const QChar kGaugeEmpty = QChar(0xFF0D); // －

// The scope of a page search: no tab, nothing is marked.
constexpr int kPageScope = 11;

// Compiled word patterns kept for the highlighting, at most this many.
constexpr int kRegexCacheSize = 512;

// A box "empty after trimming": nothing but blanks, ASCII ones or, where the
// viewer says so, ideographic ones too.
bool isBlank(const QString& text, bool ideographicToo) {
    for (QChar c : text) {
        if (c != u' ' && !(ideographicToo && c == u'\u3000'))
            return false;
    }
    // An empty text ends here too and counts as blank, so a search with an empty box becomes a
    // clear or a redisplay in kensaku().
    return true;
}

} // namespace

std::uint32_t SearchKindColor(SearchKind kind) {
    switch (kind) {
    case SearchKind::None:
        return kButtonFace;
    case SearchKind::Word:
    case SearchKind::Page:
        return kWordColor;
    case SearchKind::SplitKanji:
        return kSplitKanjiColor;
    case SearchKind::SplitAll:
        return kSplitAllColor;
    }
    // Reached only by a value outside the enumerators; it then looks like no search.
    return kButtonFace;
}

QString ViewerRefineGauge(int depth) {
    // The clamp keeps both repeat counts from going negative: depth 2 gives two full and four
    // empty marks, depth 8 gives six full ones.
    const int marks = std::clamp(depth, 0, kGaugeMarks);
    return QString(marks, kGaugeMark) + QString(kGaugeMarks - marks, kGaugeEmpty);
}

QString Command1Caption(SearchOp op) {
    switch (op) {
    case SearchOp::And:
        return kCaptionAnd;
    case SearchOp::Or:
        return kCaptionOr;
    case SearchOp::Not:
        return kCaptionNot;
    }
    return kCaptionAnd;
}

LimitLook LimitBoxLook(bool checked) {
    return checked ? LimitLook{kLimitOn, kLimitOnColor, true} : LimitLook{kLimitOff, 0, false};
}

// The profile, the corpus and the host are kept by reference, so they must outlive this object.
ViewerSearch::ViewerSearch(const SearchProfile& profile, const SearchCorpus& corpus,
                           SearchHost& host)
    : m_profile(profile)
    , m_corpus(corpus)
    , m_host(host) {
    // Fills the gauge text for depth 0, which would otherwise stay empty until the first refine.
    refineLevelShow();
}

// --- Accessors ---------------------------------------------------------------

int ViewerSearch::getSr(int I, int J) const {
    if (I < 1 || I > Srn())
        return 0;
    // Hits are counted from 1 for callers but stored from 0.
    const UnitPos& p = m_hits[static_cast<size_t>(I - 1)];
    return J == 0 ? p.Mpos : J == 1 ? p.Lpos : 0;
}

int ViewerSearch::getSrf(int I) const {
    return I >= 0 && static_cast<size_t>(I) < m_srf.size() ? m_srf[static_cast<size_t>(I)] : 0;
}

QString ViewerSearch::getSw(int I) const {
    return I >= 0 && I < m_words.size() ? m_words[I] : QString();
}

int ViewerSearch::RefineFlag(int lpos) const {
    return lpos >= 0 && static_cast<size_t>(lpos) < m_refineFlag.size()
               ? m_refineFlag[static_cast<size_t>(lpos)]
               : 0;
}

void ViewerSearch::changed() {
    m_host.searchControlsChanged();
}

// --- The search ----------------------------------------------------------------

SearchOutcome ViewerSearch::Kensaku(int clr) {
    // The host is called back during a search; a call that comes in from there is turned away here
    // instead of changing the hits in the middle of a walk.
    if (m_busy)
        return SearchOutcome::Busy;
    m_busy = true;
    const SearchOutcome outcome = kensaku(clr);
    m_busy = false;
    changed();
    return outcome;
}

// The whole course of one search, for callers that already hold m_busy. It reads the box, the
// chosen scope m_tagB, SplitMode and m_srOp, and leaves the query, mode and operator used in the
// m_last fields, from which shibori() records a level.
SearchOutcome ViewerSearch::kensaku(int clr) {
    if (clr != 1 && clr != 2)
        clr = 0;
    QString box = m_host.boxText();
    // A blank box overrides whatever clr was passed: without levels the hits are cleared, with
    // levels they are kept. shibori() therefore has to add its level before it calls kensaku(2),
    // or a blank box would turn that call into a clear.
    if (isBlank(box, m_profile.ideographicBlankBoxIsEmpty))
        clr = m_levels.empty() ? 1 : 2;
    if (clr > 0) {
        m_host.setBoxText(QString());
        box.clear();
    }
    m_host.boxLostFocus();
    // The history: a new query goes on top; nothing is listed twice.
    if (!box.isEmpty() && !m_history.contains(box))
        m_history.prepend(box);
    m_kind = SearchKind::None;
    m_label3Enabled = false;
    // Leaves before any matcher runs, so m_hits, m_srf and m_words stay as the last search left
    // them. Only the kind is back to None.
    if (clr == 2) {
        SplitMode = 0;
        if (!m_replaying)
            m_host.Hyouji();
        return SearchOutcome::Redisplayed;
    }

    m_host.searching(true);
    // The tab's scope is only the starting value; a page search replaces it with kPageScope.
    m_srk = m_tagB;
    m_host.resultListPage(0);
    int mode = SplitMode;
    if (mode != kSplitAll && mode != kSplitKanji)
        mode = 0;

    bool pageJump = false;
    const qsizetype p = box.indexOf(QLatin1Char('P'));
    // At least one character must stand before the "P"; a query that starts with it is searched as
    // ordinary text.
    if (p > 0) {
        const QString head = box.left(p);
        int column = m_corpus.pageJumpColumn(head);
        if (column >= 0) {
            QString page = box;
            page.remove(head + QLatin1Char('P'));
            // A page query has no operator, so a leftover OR or NOT is put back to AND.
            m_srOp = SearchOp::And;
            kensakuPage(column, page);
            pageJump = true;
        }
    }
    // Also the way taken by a clear: the empty box goes to a matcher that empties the hits and
    // finds no words.
    if (!pageJump) {
        if (mode == 0) {
            kensakuRegex(box);
            // The fall-back is barred in a replay because a level records the mode that really
            // ran; falling back there could turn a word level into a split one.
            if (Srn() == 0 && m_corpus.autoDiv() && !m_replaying && clr == 0 &&
                m_srOp == SearchOp::And) {
                mode = m_profile.fallbackMode(m_srk);
                SplitMode = mode;
                kensakuTanji(box, mode);
            }
        } else {
            kensakuTanji(box, mode);
        }
    }

    // Taken after the fall-back, so the split mode is recorded when that is what produced the
    // hits.
    m_lastMode = mode;
    m_lastQuery = box;
    m_lastOp = m_srOp;
    // A split request holds for one search only.
    SplitMode = 0;

    if (!m_replaying) {
        m_host.Hyouji();
        m_host.resultListRebuild();
    }
    SearchOutcome outcome = SearchOutcome::Cleared;
    if (clr == 0) {
        m_label3Enabled = true;
        if (Srn() == 0) {
            if (!m_replaying)
                m_host.notFound();
            refineOff();
            outcome = SearchOutcome::NotFound;
        } else {
            refineOn();
            outcome = SearchOutcome::Found;
        }
    }
    m_host.searching(false);
    return outcome;
}

void ViewerSearch::clearHits() {
    // Resets just the flags of the old hits instead of the whole array. This works because
    // addHit() sets the flag along with the list entry, and it must come before the list is
    // emptied.
    for (const UnitPos& hit : m_hits) {
        if (hit.Lpos >= 0 && static_cast<size_t>(hit.Lpos) < m_srf.size())
            m_srf[static_cast<size_t>(hit.Lpos)] = 0;
    }
    m_hits.clear();
    // One more than the unit count because positions run from 1; new entries start at 0 if the
    // corpus has grown.
    m_srf.resize(static_cast<size_t>(std::max(0, m_corpus.unitCount()) + 1), 0);
    m_srnPos = 0;
}

void ViewerSearch::addHit(const UnitPos& pos) {
    m_hits.push_back(pos);
    if (pos.Lpos >= 0 && static_cast<size_t>(pos.Lpos) < m_srf.size())
        m_srf[static_cast<size_t>(pos.Lpos)] = 1;
}

// Closes a walk: with no hits the window goes back to the position it had before the search,
// otherwise to hit 1 with the result list at its first page.
void ViewerSearch::endWalk(const UnitPos& kept) {
    if (m_hits.empty()) {
        m_host.setPosition(kept);
        return;
    }
    m_srnPos = 1;
    m_host.setPosition(m_hits.front());
    m_host.resultListPage(1);
}

// Runs test on the units in display order, on a local copy of the position, so the host's own
// position is not moved by the steps. It starts at group 1, or at the current group under Limit,
// and tests nothing if that group is out of range or has no first unit.
template <class Test>
void ViewerSearch::walk(bool fromFirstGroup, bool limitSteps, bool insideLevel, Test test) {
    const int groups = m_corpus.groupCount();
    const int units = m_corpus.unitCount();
    if (groups <= 0)
        return;
    UnitPos pos = m_host.position();
    if (fromFirstGroup || !m_limit)
        pos.Mpos = 1;
    if (pos.Mpos < 1 || pos.Mpos > groups)
        return;
    pos.Lpos = m_corpus.firstUnit(pos.Mpos);
    if (pos.Lpos < 1 || pos.Lpos > units)
        return;
    // Without levels the flags are ignored. getBack() relies on this: it empties m_levels first,
    // so the first replayed search sees all units again.
    const bool filtered = insideLevel && !m_levels.empty();
    for (;;) {
        if (!filtered || RefineFlag(pos.Lpos) == 1)
            test(pos);
        // Down() leaves the position alone at the end of the walk, so an unchanged Lpos is the
        // only stop signal.
        const int before = pos.Lpos;
        m_corpus.Down(pos, limitSteps);
        if (pos.Lpos == before)
            break;
    }
}

void ViewerSearch::kensakuRegex(const QString& query) {
    const UnitPos kept = m_host.position();
    clearHits();
    m_words = QueryWords(query, m_corpus.itaiji());
    // A query without words leaves the hits cleared, the kind at None and the position untouched.
    if (m_words.isEmpty())
        return;
    const SearchRegex regex(JoinPattern(m_words, m_srOp));
    m_kind = SearchKind::Word;
    const int scope = m_srk;
    const bool second = m_corpus.hasSecondText(scope);
    walk(false, m_limit, true, [&](const UnitPos& pos) {
        if (!m_corpus.mayBeHit(pos.Lpos))
            return;
        if (regex.test(m_corpus.scopeText(pos.Lpos, scope)) ||
            (second && regex.test(m_corpus.secondText(pos.Lpos, scope))))
            addHit(pos);
    });
    endWalk(kept);
}

// Keeps the units that hold the highest number of tokens, in a single walk: the bar starts at the
// least number allowed and rises with each better unit.
void ViewerSearch::kensakuTanji(const QString& query, int mode) {
    const UnitPos kept = m_host.position();
    clearHits();
    const std::vector<SplitToken> tokens =
        SplitTokens(query, mode, m_profile.split, m_corpus.itaiji());
    m_words.clear();
    for (const SplitToken& t : tokens)
        m_words.append(t.pattern);
    if (tokens.empty())
        return;
    m_kind = mode == kSplitKanji ? SearchKind::SplitKanji : SearchKind::SplitAll;
    const int n = static_cast<int>(tokens.size());
    // The bar may be fractional, hence the double. With 2.5, a unit with 2 tokens fails and one
    // with 3 passes and lifts the bar to 3.
    double need = SplitNeed(n, m_profile.split.needRule);
    const int scope = m_srk;
    walk(false, m_limit, true, [&](const UnitPos& pos) {
        if (!m_corpus.mayBeHit(pos.Lpos))
            return;
        const QString& text = m_corpus.scopeText(pos.Lpos, scope);
        int count = 0;
        for (int i = 0; i < n; ++i) {
            if (tokens[static_cast<size_t>(i)].occursIn(text))
                ++count;
            // Counts the tokens still to be tried as if all were found. With 5 tokens and a need
            // of 3, three misses in a row leave at most 2, so the unit is dropped without trying
            // the rest.
            if (count + (n - 1 - i) < need)
                return; // the need can no longer be reached
        }
        if (count < need)
            return;
        // An equal count joins the list, a higher one replaces it. With a need of 3, units holding
        // 3, 3, 4, 3 and 4 tokens leave only the two with 4.
        if (count > need) {
            // More tokens than any unit before: the list starts again.
            need = count;
            clearHits();
        }
        addHit(pos);
    });
    endWalk(kept);
}

void ViewerSearch::KensakuPage(int& Gkk, const QString& PageNo) {
    if (m_busy)
        return;
    m_busy = true;
    // A page box's search empties the search box, keeps the counter's colour
    // and tells nothing when it finds nothing.
    const SearchKind kind = m_kind;
    // The box is emptied without going through kensaku(), so the hits are not cleared by a blank
    // query first.
    m_host.setBoxText(QString());
    kensakuPage(Gkk, PageNo);
    // kensakuPage() sets the kind to Page when it searches; the earlier kind is put back for the
    // counter.
    m_kind = kind;
    if (!m_profile.refineAfterPageSearch)
        m_buttons.Command14Enabled = false;
    m_host.Hyouji();
    m_busy = false;
    changed();
}

void ViewerSearch::kensakuPage(int& Gkk, const QString& PageNo) {
    // Keeps the column as the caller gave it, before Gkk is overwritten with the column really
    // searched.
    m_srGk = Gkk;
    const UnitPos kept = m_host.position();
    clearHits();
    Gkk = m_corpus.pageColumn(Gkk);
    const double p = Val(PageNo);
    m_words = QStringList{NumText(p)};
    // Zero, also from a text without a number, searches nothing: the old hits are already gone,
    // while the scope and the kind stay as they were.
    if (p == 0)
        return;
    const bool exact = m_profile.pageExactWhenTypedWithPoint
                           ? PageNo.contains(QLatin1Char('.'))
                           : m_words.front().contains(QLatin1Char('.'));
    m_kind = SearchKind::Page;
    m_srk = kPageScope;
    const int column = Gkk;
    const bool whole = m_profile.pageSearchWholeContents;
    walk(true, whole ? false : m_limit, m_profile.pageSearchInsideLevel, [&](const UnitPos& pos) {
        if (!m_corpus.pageUnitShown(pos.Lpos))
            return;
        const double v = m_corpus.pageValue(pos.Lpos, column);
        // Without the exact rule only the whole page counts: 12 finds 12, 12.05 and 12.3. With it,
        // 12.05 finds only 12.05.
        if (exact ? v == p : std::floor(v) == std::floor(p))
            addHit(pos);
    });
    endWalk(kept);
}

bool ViewerSearch::SrnBack() {
    if (m_busy || m_hits.empty())
        return false;
    // Stops at hit 1 instead of wrapping round; the page is redrawn even when the number does not
    // change.
    m_srnPos = std::max(1, m_srnPos - 1);
    m_host.setPosition(m_hits[static_cast<size_t>(m_srnPos - 1)]);
    m_host.Hyouji();
    changed();
    return true;
}

bool ViewerSearch::SrnNext() {
    if (m_busy || m_hits.empty())
        return false;
    // Stops at the last hit. From position 0 the first step goes to hit 1.
    m_srnPos = std::min(Srn(), m_srnPos + 1);
    m_host.setPosition(m_hits[static_cast<size_t>(m_srnPos - 1)]);
    m_host.Hyouji();
    changed();
    return true;
}

// --- The controls --------------------------------------------------------------

void ViewerSearch::Command1_MouseDown(bool leftButton, int shift) {
    if (m_busy || !leftButton)
        return;
    // Compared as a whole value, so Shift and Ctrl together (3) choose neither mode. The mode set
    // here waits for the click that follows and is reset by that search.
    if (shift == 1)
        SplitMode = kSplitAll;
    else if (shift == 2)
        SplitMode = kSplitKanji;
    // The split search counts characters and takes no operator, so the button goes back to AND.
    if (SplitMode > 0)
        m_srOp = SearchOp::And;
    changed();
}

void ViewerSearch::Command1_MouseUp(bool rightButton) {
    if (m_busy || !rightButton)
        return;
    // Cycles AND, OR, NOT and back to AND.
    m_srOp = m_srOp == SearchOp::And  ? SearchOp::Or
             : m_srOp == SearchOp::Or ? SearchOp::Not
                                      : SearchOp::And;
    changed();
}

SearchOutcome ViewerSearch::Command1_Click(const QString& selection) {
    if (m_busy)
        return SearchOutcome::Busy;
    // Text selected in the panes replaces the typed query; without a selection the box is searched
    // as it stands.
    if (!selection.isEmpty())
        m_host.setBoxText(selection);
    return Kensaku(0);
}

void ViewerSearch::TagB_Click(int scope) {
    if (m_busy || scope < 0 || scope >= m_profile.scopeCount)
        return;
    m_busy = true;
    m_tagB = scope;
    if (!m_host.boxText().isEmpty())
        kensaku(0);
    m_busy = false;
    changed();
}

void ViewerSearch::Limit_Click(bool checked) {
    if (m_busy)
        return;
    // Must be set before the replay, since walk() reads it for both the start and the steps.
    m_limit = checked;
    if (m_profile.limitReplays) {
        m_busy = true;
        // The levels come first: the search after them is filtered by the flags this replay
        // rebuilds.
        getBack(0);
        kensaku(0);
        m_busy = false;
    }
    changed();
}

void ViewerSearch::Label3_Click() {
    if (m_busy)
        return;
    m_busy = true;
    const UnitPos kept = m_host.position();
    if (m_levels.empty()) {
        refineOff();
        kensaku(1);
        m_host.resultListHide();
    } else {
        getBack(0);
        m_host.setBoxText(QString());
        // The replay moves the window to the first hit of the levels, so the reader's place is put
        // back before the redraw.
        m_host.setPosition(kept);
        m_host.Hyouji();
    }
    m_busy = false;
    changed();
}

bool ViewerSearch::mayRefine() const {
    return m_profile.refineAfterPageSearch || m_srk != kPageScope;
}

void ViewerSearch::Command14_Click() {
    // The kind is None once a level has been recorded, which keeps the same hits from being added
    // as a second level.
    if (m_busy || Srn() == 0 || m_kind == SearchKind::None || !mayRefine())
        return;
    // Shibori() takes m_busy itself, so it must not be held here.
    Shibori();
}

void ViewerSearch::Command15_Click() {
    if (m_busy || m_levels.empty())
        return;
    m_busy = true;
    getBack(-1);
    // Has to follow getBack(), because refineOff() hides the controls only when no level is left.
    if (m_levels.empty())
        refineOff();
    // With an empty box this clears the hits when the last level is gone, or keeps those of the
    // remaining levels and redraws.
    kensaku(0);
    m_busy = false;
    changed();
}

// --- Refine levels ---------------------------------------------------------------

void ViewerSearch::Shibori() {
    if (m_busy || !mayRefine())
        return;
    m_busy = true;
    shibori();
    m_busy = false;
    changed();
}

// Turns the hits on show into a level. The query, scope, mode and operator are stored so that
// getBack() can run the search again, the words so that HiLight() can go on marking them.
void ViewerSearch::shibori() {
    m_levels.push_back(RefineLevel{m_lastQuery, m_srk, m_lastMode, m_lastOp, m_words});
    // A copy, because the next search resets m_srf while this filter has to last. Hits found
    // inside a level are already limited to it, so each such level narrows the one before.
    m_refineFlag = m_srf;
    refineLevelShow();
    // Needs the level already added, since it enables Command15 by the number of levels.
    refineOn();
    // Empties the box for the next query and keeps the hits on show.
    kensaku(2);
    // Stays off until another search finds something and calls refineOn().
    m_buttons.Command14Enabled = false;
}

void ViewerSearch::GetBack(int k) {
    if (m_busy)
        return;
    m_busy = true;
    getBack(k);
    m_busy = false;
    changed();
}

// Rebuilds the levels by running their queries again, because the flags hold only for the units
// and the Limit they were made with. The box, tab and operator are borrowed for this and put back
// at the end; the window's position is not, so a caller that needs it must save it.
void ViewerSearch::getBack(int k) {
    const int scope = m_tagB;
    const QString box = m_host.boxText();
    const SearchOp op = m_srOp;
    const bool wasReplaying = m_replaying;
    // Silences the notice, the redraws and the list rebuilds of the inner searches and bars the
    // fall-back.
    m_replaying = true;

    const int depth = static_cast<int>(m_levels.size());
    // With three levels, k = 0 replays three and k = -1 two; the clamp keeps the result between
    // none and all of them.
    const int target = std::clamp(depth + k, 0, depth);
    std::vector<RefineLevel> recorded = std::move(m_levels);
    recorded.resize(static_cast<size_t>(target));
    m_levels.clear();
    m_refineFlag.assign(m_refineFlag.size(), 0);

    for (const RefineLevel& level : recorded) {
        m_host.setBoxText(level.query);
        // A page level carries kPageScope, which is no tab; its query leads kensaku() to the page
        // search again, which sets that scope itself.
        if (level.scope < m_profile.scopeCount)
            m_tagB = level.scope;
        SplitMode = level.mode;
        m_srOp = level.op;
        kensaku(0);
        const bool found = Srn() > 0;
        // Records the level again even when it found nothing: its flags are then all 0, so
        // filtered searches stay empty.
        shibori();
        if (!found)
            break; // later searches find nothing until the levels are undone
    }
    // The depth is the target also when the replay stopped early.
    for (size_t j = m_levels.size(); j < recorded.size(); ++j)
        m_levels.push_back(recorded[j]);

    refineLevelShow();
    m_tagB = scope;
    m_host.setBoxText(box);
    m_srOp = op;
    m_replaying = wasReplaying;
    refineLevelShow();
    // The inner searches left the result list alone, so it is rebuilt once here, unless an outer
    // replay is still running.
    if (!m_replaying)
        m_host.resultListRebuild();
}

void ViewerSearch::refineOn() {
    m_buttons.Command14Visible = true;
    // Depends on m_srk, so the search must have set its scope before this is called.
    m_buttons.Command14Enabled = mayRefine();
    m_buttons.Command15Visible = true;
    m_buttons.RefineLevelVisible = true;
    m_buttons.Text6Visible = false;
    m_buttons.Command15Enabled = !m_levels.empty();
}

void ViewerSearch::refineOff() {
    // While levels remain the controls stay visible, as Command15 is needed to undo them; only
    // adding a level is stopped.
    if (!m_levels.empty()) {
        m_buttons.Command14Enabled = false;
        return;
    }
    m_refineFlag.assign(m_refineFlag.size(), 0);
    m_buttons.Command14Visible = false;
    m_buttons.Label5Visible = false;
    m_buttons.RefineLevelVisible = false;
    m_buttons.Command15Visible = false;
    m_buttons.Text6Visible = true;
}

void ViewerSearch::refineLevelShow() {
    m_buttons.RefineLevel = ViewerRefineGauge(static_cast<int>(m_levels.size()));
}

// --- Highlighting --------------------------------------------------------------------

const SearchRegex& ViewerSearch::compiled(const QString& pattern) {
    auto it = m_regexCache.constFind(pattern);
    if (it != m_regexCache.constEnd())
        return *it;
    // The whole cache is dropped when full; patterns still in use are simply compiled again.
    if (m_regexCache.size() >= kRegexCacheSize)
        m_regexCache.clear();
    return *m_regexCache.insert(pattern, SearchRegex(pattern));
}

void ViewerSearch::markWords(HtmlMarker& marker, const QStringList& words, SearchOp op,
                             bool missCounts) {
    int found = 0;
    for (const QString& word : words) {
        if (marker.mark(compiled(word)))
            ++found;
    }
    if (!missCounts)
        return;
    // With AND every word must be found, with OR one is enough, and NOT has no miss. For three
    // words of which two are found, AND reports a miss and OR does not. The flag is only raised
    // here, so a miss from one level outlasts the next.
    if ((found == 0 && op != SearchOp::Not) || (found < words.size() && op == SearchOp::And))
        m_hitMiss = true;
}

// Marks the words of all levels and of the current search that belong to this scope, in a unit
// that is a hit. Other texts come back unchanged with HitMiss() false.
QString ViewerSearch::HiLight(const QString& html, int scope, int lpos) {
    m_hitMiss = false;
    if (getSrf(lpos) != 1)
        return html;
    auto applies = [scope](int wordsScope, const QStringList& words) {
        // A list whose first word is empty is skipped as a whole.
        return wordsScope == scope && !words.isEmpty() && !words.front().isEmpty();
    };
    const bool counted = !m_profile.highlightNeedsCounter || m_kind != SearchKind::None;
    const bool current = counted && applies(m_srk, m_words);
    const bool anyLevel = std::any_of(m_levels.begin(), m_levels.end(), [&](const RefineLevel& l) {
        return applies(l.scope, l.words);
    });
    if (!current && !anyLevel)
        return html;
    HtmlMarker marker(html);
    // A miss counts only for words: the split search asks for no word in
    // particular, and the page builder switches texts only for words.
    for (const RefineLevel& level : m_levels) {
        if (applies(level.scope, level.words))
            markWords(marker, level.words, level.op, level.mode == 0);
    }
    if (current)
        markWords(marker, m_words, m_lastOp, m_kind == SearchKind::Word);
    return marker.result();
}

} // namespace tavelor

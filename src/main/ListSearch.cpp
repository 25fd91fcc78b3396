/*
 * Searches a window's list for the words in its search box and turns the hits into refine levels
 * that narrow the list. Kensaku drives a search: Kensaku1 fills the hits, Hyouji2 shows the
 * counter and the current row, then RefineOn or RefineOff sets the controls. Command14_Click
 * builds a level by widening the filters, searching again, marking the hit rows and restoring the
 * filters; GetBack repeats this for each recorded level. Hits hold list positions, so they fit
 * only the list they were found in.
 */
#include "main/ListSearch.h"

#include "platform/NumberText.h"
#include "strings/Query.h"
#include "strings/SearchRegex.h"

#include <algorithm>

namespace tavelor {

namespace {

// The setting "Itaiji", read as a number.
bool ItaijiOn() {
    return OptionOn(Store().Itaiji);
}

// Set for the life of the object, also when its scope ends early.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag)
        : m_flag(flag) {
        m_flag = true;
    }
    // Writes false, not the former value, so two objects must not overlap on one flag; Kensaku
    // tests the flag before it makes one.
    ~ScopedFlag() { m_flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace

const ListSearchProfile& MainWindowSearchProfile() {
    static const ListSearchProfile profile{
        WindowKind::Form9,
        TableId::Mok,
        &CorpusStore::MokList,
        &CorpusStore::MokListCount,
        {QList<int>{10, 25}, QList<int>{13, 19}}, // title + reading, addressee + its other spelling
        1,                                        // the first unit of the writing
        3,
        41,
        Def(TableId::Mok).rows - 1, // the records window's scratch row too
        RefineWidening::Categories,
        true,
        true,
    };
    return profile;
}

const ListSearchProfile& DocumentsIndexSearchProfile() {
    static const ListSearchProfile profile{
        WindowKind::Form15,
        TableId::SMok,
        &CorpusStore::SMokList,
        &CorpusStore::SMokListCount,
        {QList<int>{4, 5}, QList<int>{9}}, // title + reading, author
        1,                                 // the document's first line
        3,
        12,
        0,
        RefineWidening::None,
        false,
        true,
    };
    return profile;
}

// With n 50, grid height 460, row height 20 and divisor 2.3, 460 / 20 / 2.3 is 10, so row 40 comes
// to the top. With n 5 the result would be -5 and is raised to 1.
int SelRowTopRow(int n, double gridHeight, double rowHeight, double divisor) {
    if (rowHeight <= 0 || divisor <= 0)
        return std::max(n, 1);
    return std::max(RoundHalfEven(n - gridHeight / rowHeight / divisor), 1);
}

// Counts the procedures that run, also when one ends early.
class ListSearch::Busy {
public:
    // A count rather than a flag, because the procedures nest: Label3_Click can run GetBack, which
    // runs Command14_Click, which runs Kensaku. The window counts as busy until the outermost one
    // ends.
    explicit Busy(ListSearch& s)
        : m_s(s) {
        ++m_s.m_busy;
    }
    ~Busy() { --m_s.m_busy; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    ListSearch& m_s;
};

// The profile, the host, mpos and lpos are held by reference and must outlive this object; moving
// to a hit changes the window's own variables directly.
ListSearch::ListSearch(const ListSearchProfile& profile, ListSearchHost& host, int& mpos, int& lpos)
    : m_profile(profile)
    , m_host(host)
    , m_mpos(mpos)
    , m_lpos(lpos)
    , m_levels(profile.table, profile.counterField, profile.clearRows) {}

int ListSearch::listCount() const {
    return Store().*m_profile.viewCount;
}

int ListSearch::rowAt(int pos) const {
    return (Store().*m_profile.view)(pos);
}

QString ListSearch::CurrentSysNo() const {
    if (m_mpos < 1 || m_mpos > listCount())
        return QString();
    return Store().table(m_profile.table)(m_profile.sysNoField, rowAt(m_mpos));
}

void ListSearch::setCounter(const CounterLook& look) {
    m_counter = look;
    m_host.counterChanged(m_counter);
}

void ListSearch::setRefine(const RefineLook& look) {
    m_refine = look;
    m_host.refineChanged(m_refine);
}

// --- Search -------------------------------------------------------------------

void ListSearch::Kensaku(int clr) {
    // The yield below runs pending events: a second search must not start
    // from one of them while this one runs.
    if (m_searching)
        return;
    const ScopedFlag searching(m_searching);
    Busy busy(*this);

    // A blank box overrides the caller's clr, so a search with 0 or -1 also becomes a clear.
    if (BlankQuery(m_host.boxText()))
        clr = 1;
    if (clr == 1)
        m_host.setBoxText(QString());

    CounterLook look = m_counter;
    look.searched = false;
    look.enabled = false;
    // Set before searchStarts, which draws the counter in its present state.
    setCounter(look);
    m_host.searchStarts();

    const QString text = m_host.boxText();
    if (clr >= 0 && !text.isEmpty() && !m_history.contains(text)) {
        m_history.prepend(text);
        m_host.historyChanged(m_history);
    }

    // A window with a single field list has no option buttons to ask, so its index stays 0.
    SelIdx = m_profile.fields[1].isEmpty() ? 0 : m_host.searchField();
    Kensaku1();
    LastText = text;
    SplitMode = 0;
    Hyouji2();

    // Hits found with clr -1, and a clear, match neither branch: the counter stays disabled and
    // the refine controls keep their look.
    if (clr <= 0 && Srn() == 0) {
        if (ReplayFlag != 1)
            m_host.notFound();
        RefineOff();
        // Taken afresh, since Kensaku1 and Hyouji2 have changed the colour state and the caption;
        // the earlier copy would undo both.
        look = m_counter;
        look.enabled = true;
        setCounter(look);
    } else if (clr == 0) {
        RefineOn();
        look = m_counter;
        look.enabled = true;
        setCounter(look);
    }
    m_host.searchEnds();
}

void ListSearch::Kensaku1() {
    m_hits.clear();
    m_srnPos = 0;
    const int oldM = m_mpos;
    const int oldL = m_lpos;

    m_words = QueryWords(m_host.boxText(), ItaijiOn());
    if (m_words.isEmpty())
        return;

    const SearchRegex regex(JoinPattern(m_words, SearchOp::And));
    CounterLook look = m_counter;
    look.searched = true;
    setCounter(look);

    const Table& table = Store().table(m_profile.table);
    const QList<int>& chosen = m_profile.fields[SelIdx == 1 ? 1 : 0];
    const QList<int>& fields = chosen.isEmpty() ? m_profile.fields[0] : chosen;
    const int count = listCount();
    QString tested;
    for (int p = 1; p <= count; ++p) {
        // The fields are joined without a separator, so a word may match across their border: "AB"
        // and "CD" are tested as "ABCD", which contains "BC".
        const int r = rowAt(p);
        tested.clear();
        for (int f : fields)
            tested += table(f, r);
        if (!regex.test(tested))
            continue;
        const int key = m_profile.keyField > 0 ? table.intAt(m_profile.keyField, r) : 0;
        m_hits.push_back({p, key});
    }

    if (!m_hits.empty()) {
        m_srnPos = 1;
        m_mpos = m_hits.front().pos;
        m_lpos = m_hits.front().key;
    } else {
        m_mpos = oldM;
        m_lpos = oldL;
    }
}

void ListSearch::Hyouji2() {
    CounterLook look = m_counter;
    look.caption = QString::number(m_srnPos) + QLatin1Char('/') + QString::number(Srn());
    setCounter(look);
    m_host.selectRow(m_mpos);
}

void ListSearch::step(int delta) {
    if (m_hits.empty())
        return;
    // At hit 3 of 3, a step forward gives clamp(4, 1, 3) = 3. The empty check above is needed
    // because clamp requires its lower bound not to exceed the upper.
    m_srnPos = std::clamp(m_srnPos + delta, 1, Srn());
    const ListHit& hit = m_hits[static_cast<size_t>(m_srnPos - 1)];
    m_mpos = hit.pos;
    m_lpos = hit.key;
    Hyouji2();
}

void ListSearch::SrnBack() {
    step(-1);
}

void ListSearch::SrnNext() {
    step(+1);
}

// --- Clear and refine ---------------------------------------------------------

void ListSearch::Label3_Click() {
    Busy busy(*this);
    m_host.focusGrid();
    // The last replayed level already ends in a clear, but GetBack then puts the old text back, so
    // the box is emptied here.
    if (m_profile.replay && m_levels.RefineDepth >= 1) {
        GetBack();
        m_host.setBoxText(QString());
        return;
    }
    if (m_levels.RefineDepth < 1)
        RefineOff();
    Kensaku(1);
}

// Each call needs a restoreWidened before the next one; otherwise the widened flags would be saved
// over the user's own.
void ListSearch::widen() {
    CorpusStore& s = Store();
    switch (m_profile.widening) {
    case RefineWidening::None:
        break;
    case RefineWidening::Categories:
        for (size_t i = 0; i < s.CSelSave.size(); ++i) {
            s.CSelSave[i] = s.CSel[i];
            s.CSel[i] = 1;
        }
        break;
    case RefineWidening::DisplayItems:
        for (size_t i = 0; i < s.NenSel.size(); ++i) {
            s.NenSelSave[i] = s.NenSel[i];
            s.NenSel[i] = 1;
        }
        // Must follow the loop, which has just set this item to 1.
        s.NenSel[7] = 0;
        break;
    }
}

void ListSearch::restoreWidened() {
    CorpusStore& s = Store();
    switch (m_profile.widening) {
    case RefineWidening::None:
        break;
    case RefineWidening::Categories:
        for (size_t i = 0; i < s.CSelSave.size(); ++i)
            s.CSel[i] = s.CSelSave[i];
        break;
    case RefineWidening::DisplayItems:
        s.NenSel = s.NenSelSave;
        break;
    }
}

void ListSearch::Command14_Click() {
    Busy busy(*this);
    m_host.focusGrid();
    // During a replay a level without hits is still built, so that the later levels keep their
    // depth.
    if (Srn() == 0 && ReplayFlag == 0)
        return;

    const int depth = m_levels.RefineDepth;
    // Recorded now because the Kensaku(1) below replaces LastText with an empty text.
    if (m_profile.replay)
        m_levels.record(depth, LastText, SelIdx);
    // The box may have been edited since the last search; the level must come from the text that
    // was searched.
    m_host.setBoxText(LastText);

    // Over every kind of record, so that the hits of hidden kinds stay at
    // this level too; the refresh runs the search again over that list.
    widen();
    m_host.keepCurrent();
    m_host.refreshWidened();
    if (!m_profile.refreshSearches)
        Kensaku(0);

    // The hits refer to the widened list, so their rows must be marked before refreshList rebuilds
    // it.
    m_levels.sinkAll();
    for (const ListHit& hit : m_hits)
        m_levels.raise(rowAt(hit.pos));
    m_levels.RefineDepth = depth + 1;
    RefineLevelShow();

    restoreWidened();
    // The search above set the undo button for the old depth; at the new depth it becomes enabled.
    if (!m_profile.refreshSearches)
        RefineOn();
    m_host.refreshList();
    // The refresh could search only while the box held text; now the box and the hits are emptied,
    // leaving nothing to refine until the next search.
    Kensaku(1);

    RefineLook look = m_refine;
    look.refineEnabled = false;
    setRefine(look);
}

void ListSearch::Command15_Click() {
    Busy busy(*this);
    m_host.focusGrid();
    if (m_levels.RefineDepth == 0)
        return;
    m_levels.liftAll();
    --m_levels.RefineDepth;
    RefineLevelShow();
    if (m_levels.RefineDepth == 0)
        RefineOff();
    m_host.keepCurrent();
    m_host.refreshList();
    if (!m_profile.refreshSearches)
        Kensaku(0);
}

void ListSearch::GetBack() {
    if (!m_profile.replay)
        return;
    Busy busy(*this);
    const int field = m_host.searchField();
    const QString text = m_host.boxText();
    ReplayFlag = 1;

    // Read before RefineClear sets the depth to 0. The recorded texts and fields are read after
    // it, so RefineClear must leave them in place. With n 2, slot 0 is replayed at depth 0 and
    // slot 1 at depth 1, so each is recorded in its own slot again.
    const int n = m_levels.RefineDepth;
    RefineClear();
    for (int i = 0; i < n; ++i) {
        const auto slot = static_cast<size_t>(i);
        m_host.setBoxText(m_levels.RefineText()[slot]);
        m_host.setSearchField(m_levels.RefineSel()[slot]);
        Kensaku(0);
        Command14_Click();
    }

    // The field goes back first, while the box is still empty from the last replayed level; with
    // text in the box, changing the field would start a search.
    m_host.setSearchField(field);
    m_host.setBoxText(text);
    ReplayFlag = 0;
}

void ListSearch::RefineClear() {
    m_levels.RefineClear();
    RefineLevelShow();
}

void ListSearch::RefineOn() {
    RefineLook look = m_refine;
    look.refineVisible = true;
    look.refineEnabled = true;
    look.undoVisible = true;
    look.gaugeVisible = true;
    look.countVisible = true;
    look.undoEnabled = m_levels.RefineDepth != 0;
    setRefine(look);
}

void ListSearch::RefineOff() {
    RefineLook look = m_refine;
    // While levels remain, the controls stay visible so that the levels can still be taken back;
    // only the refine step is disabled.
    if (m_levels.RefineDepth != 0) {
        look.refineEnabled = false;
    } else {
        look.refineVisible = false;
        look.gaugeVisible = false;
        look.undoVisible = false;
    }
    setRefine(look);
}

void ListSearch::RefineLevelShow() {
    RefineLook look = m_refine;
    look.gauge = RefineGauge(m_levels.RefineDepth);
    setRefine(look);
}

} // namespace tavelor

#pragma once
// The search of a list window (the main window's table of contents, the
// documents index, the chronology): the AND search of the search box over
// the fields the window names, the hit list and stepping through it, the
// search history, and the refine levels built from the hits.
//
// ListSearch holds the state and runs the procedures; the window it belongs
// to shows the result and does what only a window can (the search box, the
// option buttons, the grid, the cursor, the notice, the refresh of the
// list) through ListSearchHost. A profile per window kind says which list is
// searched and how its refine levels work:
//
//   ListSearch search(MainWindowSearchProfile(), host, window.Mpos, window.Lpos);
//   host.setBoxText("立正 論");
//   search.Kensaku(0);           // hits, history, counter "1/n", first hit current
//   search.SrnNext();            // the next hit, no wrap at the end
//   search.Command14_Click();    // "絞込": only the hits stay listed
//   search.Command15_Click();    // "解除": the last level is taken back
//
// Everything runs in the one user-interface thread. The procedures call
// each other and the host re-enters them (a refresh of the list runs the
// search again), but a search never starts while one is running.

#include "main/RefineLevels.h"
#include "store/Store.h"
#include "text/WindowProtocol.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace tavelor {

// How the filters of a list widen while a refine level is built, so that the
// hits of hidden kinds stay at the level too.
enum class RefineWidening {
    None,         // nothing to widen
    Categories,   // category flags CSel 0..9 on, kept in CSelSave
    DisplayItems, // display items NenSel 0..6 on and 7 off, kept in NenSelSave
};

// What a list window searches and how its refine levels work.
struct ListSearchProfile {
    WindowKind kind;
    TableId table;                  // the table listed
    View CorpusStore::*view;        // list positions to table rows
    qint32 CorpusStore::*viewCount; // positions in use
    // The fields tested for each search field (the option button set),
    // joined without a separator. An empty second list: one search field.
    std::array<QList<int>, 2> fields;
    int keyField;     // the field kept with each hit as Lpos; 0 for none
    int sysNoField;   // the system number kept in OldMsys
    int counterField; // the refine counter
    int clearRows;    // RefineClear resets rows 1..clearRows (0: the rows in use)
    RefineWidening widening;
    // The levels are recorded and replayed by GetBack; a clear at a depth of
    // one or more replays them instead of only clearing the search.
    bool replay;
    // Whether the window's refresh of its list runs the box's search again.
    // When it does not, a refine searches the widened list itself and an
    // undo searches the box text again after the refresh.
    bool refreshSearches = true;
};

// The main window: the table of contents, title and reading or addressee
// (both spellings), the first unit of each hit, counter Mok field 41.
const ListSearchProfile& MainWindowSearchProfile();

// The documents index: the documents' list, title and reading or author,
// the first line of each hit, counter SMok field 12. Its levels live in the
// counters only: a clear empties the search at any depth.
const ListSearchProfile& DocumentsIndexSearchProfile();

// The grid row shown at the top when row n becomes current: grid height /
// row height / divisor rows before n (2.3: a little above the middle of the
// rows that fit), at least 1. Heights in any one unit; without a row height,
// n.
int SelRowTopRow(int n, double gridHeight, double rowHeight, double divisor = 2.3);

// One hit: its list position and the key field of its record.
struct ListHit {
    int pos = 0;
    int key = 0;
};

// The hit counter button (`Label3`).
struct CounterLook {
    QString caption = QStringLiteral("0/0");
    bool searched = false; // the colour of a search with terms, else the button face
    bool enabled = true;
};

// The refine controls: "絞込" (`Command14`), "解除" (`Command15`), the gauge
// (`RefineLevel`) and the list count (`Label5`).
struct RefineLook {
    bool refineVisible = false;
    bool refineEnabled = true;
    bool undoVisible = false;
    bool undoEnabled = true;
    bool gaugeVisible = false;
    bool countVisible = false;
    QString gauge = RefineGauge(0);
};

// What the search asks of its window.
class ListSearchHost {
public:
    virtual ~ListSearchHost() = default;

    // The search box (`Combo1.Text`).
    virtual QString boxText() const = 0;
    virtual void setBoxText(const QString& text) = 0;
    // The search field: the index of the option button `Sel` that is set;
    // setting another one runs its click, which searches again when the box
    // holds text.
    virtual int searchField() const = 0;
    virtual void setSearchField(int field) = 0;
    // The window's list is rebuilt (the refresh after a change of the
    // selection) and the window brought back to its record; when the box
    // holds text its search runs again over the new list.
    virtual void refreshList() = 0;
    // The list rebuilt over the widened selection of a refine, which then
    // searches it; as refreshList unless the window shows its list in
    // another form than the one searched.
    virtual void refreshWidened() { refreshList(); }
    // The records the window shows are kept (`OldMsys`, `OldLsys`), so that
    // a refresh finds them again.
    virtual void keepCurrent() {}
    // The not-found notice over the window.
    virtual void notFound() = 0;

    // A search begins: the counter is drawn as it now is, pending events run
    // once (without user input), the wait cursor shows, and the search box
    // takes the look it has without the focus. searchEnds: the arrow again.
    virtual void searchStarts() {}
    virtual void searchEnds() {}
    // The focus goes to the grid.
    virtual void focusGrid() {}
    // Row pos of the list becomes current and is scrolled to (`SelRow`).
    virtual void selectRow(int) {}
    virtual void counterChanged(const CounterLook&) {}
    virtual void refineChanged(const RefineLook&) {}
    // The history list, newest first.
    virtual void historyChanged(const QStringList&) {}
};

class ListSearch {
public:
    // mpos and lpos are the window's current list position and the key of
    // its current record; the search moves them to its hits.
    ListSearch(const ListSearchProfile& profile, ListSearchHost& host, int& mpos, int& lpos);
    ListSearch(const ListSearch&) = delete;
    ListSearch& operator=(const ListSearch&) = delete;

    const ListSearchProfile& profile() const { return m_profile; }

    // --- State ------------------------------------------------------------
    const std::vector<ListHit>& Sr() const { return m_hits; }
    int Srn() const { return static_cast<int>(m_hits.size()); }
    int SrnPos() const { return m_srnPos; }
    // The terms of the last search as patterns, longest first.
    const QStringList& SrWords() const { return m_words; }
    int SrWordCount() const { return static_cast<int>(m_words.size()); }
    // The search field of the last search.
    int SelIdx = 0;
    // The search box text of the last search.
    QString LastText;
    // 1 while GetBack replays the levels: no notice for a search without hits.
    int ReplayFlag = 0;

    // Every distinct text searched, newest first.
    const QStringList& history() const { return m_history; }
    const CounterLook& counter() const { return m_counter; }
    const RefineLook& refineLook() const { return m_refine; }
    RefineLevels& levels() { return m_levels; }
    const RefineLevels& levels() const { return m_levels; }
    int RefineDepth() const { return m_levels.RefineDepth; }

    // Whether a procedure runs: the window then ignores the user's clicks
    // and keys that would start another.
    bool busy() const { return m_busy > 0; }

    // The number of positions in the list and the table row at one.
    int listCount() const;
    int rowAt(int pos) const;
    // The system number of the record at the current position ("" for none).
    QString CurrentSysNo() const;

    // --- Search -----------------------------------------------------------
    // clr 0 searches the box text, 1 clears; -1 searches without keeping the
    // text in the history and without offering the refine step. A box that is
    // blank once its blanks are unified is a clear.
    void Kensaku(int clr);
    // The matcher: fills the hit list and moves to the first hit.
    void Kensaku1();
    // The counter shows "current/all" and the current row is selected.
    void Hyouji2();
    // The previous and the next hit; they stop at both ends.
    void SrnBack();
    void SrnNext();

    // --- Clear and refine -------------------------------------------------
    // The counter button: clears the search; at a depth of one or more, a
    // window that replays its levels replays them instead and empties the box.
    void Label3_Click();
    // "絞込": a new level from the current hits.
    void Command14_Click();
    // "解除": the last level is taken back.
    void Command15_Click();
    // Rebuilds every recorded level over the current list (after the list
    // was rebuilt from scratch). Nothing for a window that does not replay.
    void GetBack();
    // Every counter "0", depth 0, the gauge redrawn.
    void RefineClear();
    void RefineOn();
    void RefineOff();
    void RefineLevelShow();

private:
    class Busy;
    void step(int delta);
    void setCounter(const CounterLook& look);
    void setRefine(const RefineLook& look);
    void widen();
    void restoreWidened();

    const ListSearchProfile& m_profile;
    ListSearchHost& m_host;
    int& m_mpos;
    int& m_lpos;
    std::vector<ListHit> m_hits;
    int m_srnPos = 0;
    QStringList m_words;
    QStringList m_history;
    CounterLook m_counter;
    RefineLook m_refine;
    RefineLevels m_levels;
    int m_busy = 0;
    bool m_searching = false;
};

} // namespace tavelor

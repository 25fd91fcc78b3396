#pragma once
// Paging a text viewer with the arrow keys and the paging buttons ▲ ▼
// (a button acts as its arrow key with the Shift state of its press), over
// any UnitWalker; the writings' use of it, the switch between the layouts,
// and the folding of redisplays asked for while one is running.

#include "viewer/UnitWalker.h"
#include "viewer/WritingsPage.h"

#include <functional>

namespace tavelor {

class CorpusStore;

// Key codes of the arrows and the Shift mask (1 Shift, 2 Ctrl, 4 Alt).
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyDown = 40;
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;

// What an arrow key moves in a text viewer.
struct ArrowState {
    UnitPos pos;
    bool vertical = false; // the vertical layout: Down steps a page
    int PageUnits = 1;     // units on the vertical page last built
    int PageBack = 0;      // 1: the next vertical page is built backwards
};

// An arrow key (or paging button) over any walker. okuri: the single step
// box is checked (the arrows then step single units, as with Shift).
//   Ctrl+Up    the start of the group; at its start the start of the
//              previous group (none before the first: no move);
//   Ctrl+Down  the start of the next group (false at the last one);
//   Up         one unit back (false when it cannot move); PageBack becomes
//              1 unless stepping single units, so that the next vertical
//              page is built backwards and ends with that unit;
//   Down       one unit on (horizontal layout or single steps: PageUnits
//              becomes 1), else PageUnits units on; a page step that ends
//              in the same group short of PageUnits units does not move.
// Returns whether the window redisplays; false for other keys.
bool ArrowKey(ArrowState& state, const UnitWalker& walker, int key, int shift, bool okuri);

// An arrow key (or paging button) in a writings viewer. okuri: the single
// step box is checked (the arrows then step single units, as with Shift).
//   Ctrl+Up    the start of the writing; at its start the start of the
//              previous writing;
//   Ctrl+Down  the start of the next writing (nothing at the last one);
//   Up         one unit back; unless stepping single units the vertical page
//              is then built backwards, so that it ends with that unit;
//   Down       one unit on (horizontal layout or single steps), else a page
//              on: PageUnits units, and not at all when the writing ends
//              before that.
// Returns whether the window redisplays (Hyouji). Nothing happens while the
// window shows no writing (Mpos 0), and for other keys.
bool WritingsArrowKey(WritingsViewState& state, const CorpusStore& store, int key, int shift,
                      bool okuri);

// TateYoko's change of state: the other layout, the next vertical page built
// forward from the position. (The window then arranges its panes for the
// layout, redisplays and fits itself into the screen.)
void SwitchLayout(WritingsViewState& state);

// Runs redisplays one at a time. A redisplay waits for its measure in a local
// event loop, where a timer or another window may ask for one more: that
// request is folded into a single run after the current one, which then
// starts from the state the current one left.
class RebuildGate {
public:
    // Runs build now; or, while a build runs, has one more run after it.
    void request(const std::function<void()>& build);
    bool busy() const { return m_busy; }

private:
    bool m_busy = false;
    bool m_again = false;
};

} // namespace tavelor

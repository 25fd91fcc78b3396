#pragma once
// What every page builder reads of its viewer: the search's part (whether
// steps stay in the group shown, the hit counter) and, for the viewers that
// page through groups of units, the position and the vertical page's state.
// Each viewer's own state (WritingsViewState, SutraViewState,
// DocumentsViewState) starts from one of these.

namespace tavelor {

struct PageSearchState {
    bool Limit = false; // steps stay in the group shown
    int Srn = 0;        // hits of the current search
    int SrnPos = 0;     // the current hit
};

struct PagedViewState : PageSearchState {
    int Mpos = 0;      // the group: position in its list
    int Lpos = 0;      // the unit: position in its order
    int Muki1 = 0;     // 1 vertical pages, else horizontal
    int PageBack = 0;  // 1: the next vertical page ends with Lpos
    int PageUnits = 0; // units on the vertical page last built
};

} // namespace tavelor

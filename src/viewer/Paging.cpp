/*
 * Turns arrow keys into moves of a unit position and keeps redisplays from nesting.
 * WritingsArrowKey copies the viewer's state into an ArrowState, lets ArrowKey move it through a
 * walker, and copies it back only when the key asks for a redisplay. RebuildGate works apart from
 * them and holds nothing but two flags.
 */
#include "viewer/Paging.h"

#include "store/Store.h"

namespace tavelor {

bool ArrowKey(ArrowState& state, const UnitWalker& walker, int key, int shift, bool okuri) {
    if (key != kKeyUp && key != kKeyDown)
        return false;
    UnitPos& pos = state.pos;
    if (shift == kCtrlMask) {
        if (key == kKeyUp) {
            const UnitPos start = walker.groupStart(pos);
            pos = pos == start ? walker.previousGroupStart(pos) : start;
            return true;
        }
        const UnitPos next = walker.nextGroupStart(pos);
        if (next == pos)
            return false;
        pos = next;
        return true;
    }
    // Ctrl has returned by now, so the checked box alters the unit and page steps but not the
    // group jumps.
    if (okuri)
        shift = kShiftMask;
    if (key == kKeyUp) {
        const UnitPos before = pos;
        walker.Up(pos);
        if (pos == before)
            return false;
        state.PageBack = shift == kShiftMask ? 0 : 1;
        return true;
    }
    if (!state.vertical || shift == kShiftMask)
        state.PageUnits = 1;
    const UnitPos start = pos;
    // With PageUnits 5 and Lpos 10, steps that end at 12 in the same group give 12 < 15, so the
    // position goes back to 10.
    for (int i = 0; i < state.PageUnits; ++i)
        walker.Down(pos);
    // A page step that the group's end cuts short does not move.
    if (walker.sameGroup(pos, start) && pos.Lpos < start.Lpos + state.PageUnits)
        pos = start;
    return true;
}

bool WritingsArrowKey(WritingsViewState& state, const CorpusStore& store, int key, int shift,
                      bool okuri) {
    if (state.Mpos == 0)
        return false;
    ArrowState arrow{{state.Mpos, state.Lpos}, state.Muki1 != 0, state.PageUnits, state.PageBack};
    if (!ArrowKey(arrow, WritingsWalker(store, state.Limit), key, shift, okuri))
        return false;
    state.Mpos = arrow.pos.Mpos;
    state.Lpos = arrow.pos.Lpos;
    state.PageUnits = arrow.PageUnits;
    state.PageBack = arrow.PageBack;
    return true;
}

void SwitchLayout(WritingsViewState& state) {
    state.Muki1 = state.Muki1 == 0 ? 1 : 0;
    state.PageBack = 0;
}

void RebuildGate::request(const std::function<void()>& build) {
    if (m_busy) {
        m_again = true;
        return;
    }
    // The destructor clears m_busy even when build throws; otherwise later requests would just set
    // m_again and never run.
    struct Running {
        bool& busy;
        explicit Running(bool& b) : busy(b) { busy = true; }
        ~Running() { busy = false; }
    } running(m_busy);
    do {
        // Cleared before build so that a request made during it survives to the loop test. The
        // outer build is what runs again; the nested request's own function is dropped.
        m_again = false;
        build();
    } while (m_again);
}

} // namespace tavelor

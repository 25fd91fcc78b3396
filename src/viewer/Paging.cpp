#include "viewer/Paging.h"

#include "store/Store.h"

namespace tavelor {

bool WritingsArrowKey(WritingsViewState& state, const CorpusStore& store, int key, int shift,
                      bool okuri) {
    if (state.Mpos == 0 || (key != kKeyUp && key != kKeyDown))
        return false;
    const WritingsWalker walker(store, state.Limit);
    if (shift == kCtrlMask) {
        if (key == kKeyUp) {
            if (state.Lpos == walker.firstUnit(state.Mpos) && state.Mpos > 1)
                --state.Mpos;
            state.Lpos = walker.firstUnit(state.Mpos);
            return true;
        }
        if (state.Mpos >= store.MokListCount)
            return false;
        ++state.Mpos;
        state.Lpos = walker.firstUnit(state.Mpos);
        return true;
    }
    if (okuri)
        shift = kShiftMask;
    UnitPos pos{state.Mpos, state.Lpos};
    if (key == kKeyUp) {
        const int before = pos.Lpos;
        walker.Up(pos);
        if (pos.Lpos == before)
            return false;
        state.Mpos = pos.Mpos;
        state.Lpos = pos.Lpos;
        state.PageBack = shift == kShiftMask ? 0 : 1;
        return true;
    }
    if (state.Muki1 == 0 || shift == kShiftMask)
        state.PageUnits = 1;
    const UnitPos start = pos;
    for (int i = 0; i < state.PageUnits; ++i)
        walker.Down(pos);
    // A page step that the writing's end cuts short does not move.
    if (pos.Mpos == start.Mpos && pos.Lpos < start.Lpos + state.PageUnits)
        pos.Lpos = start.Lpos;
    state.Mpos = pos.Mpos;
    state.Lpos = pos.Lpos;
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
    struct Running {
        bool& busy;
        explicit Running(bool& b) : busy(b) { busy = true; }
        ~Running() { busy = false; }
    } running(m_busy);
    do {
        m_again = false;
        build();
    } while (m_again);
}

} // namespace tavelor

#pragma once
// The kind of the next search, shared by every window of the process: 0 a
// word search, 1 a split search over every character, 2 a split search over
// kanji only. A press of a viewer's search button (Shift or Ctrl) or an
// opener sets it; the next search of a viewer consumes it and sets it back
// to 0, so that a set mode makes exactly one split search.
//
// Every reader and writer goes through these two functions, so that the value
// has one home.

namespace tavelor {

int CurrentSplitMode();
void SetCurrentSplitMode(int mode);

} // namespace tavelor

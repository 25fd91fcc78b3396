#pragma once
// The windows the program can open: each window kind's creator, registered
// with the window factory once at start (the openers and the start create
// windows only through the factory). A window kind that is not registered
// here cannot be opened, and the buttons and links that would open it do
// nothing.

namespace tavelor {

// Registers the creator of every window kind the program has.
void RegisterWindows();

} // namespace tavelor

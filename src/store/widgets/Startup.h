#pragma once
// The program's start: what main() runs once the application exists.

class QWidget;

namespace tavelor {

// Opens the program's first window and returns it (owned by the caller).
QWidget* OpenFirstWindow();

} // namespace tavelor

#pragma once
// What the program does before and right after it creates its application
// object: the platform it asks for, the web engine's needs, the fonts.

namespace tavelor {

// Before QApplication: asks for the X11 platform when none is set and a
// display is there (window positions do not work under Wayland); lets the
// web engine share its graphics context; turns the sandbox off when the
// program runs as root (Chromium refuses to start otherwise).
void PrepareApplication();

// After QApplication: the font substitutions and the application's names.
void SetUpApplication();

} // namespace tavelor

#pragma once
// The text viewers' windows for the window factory.

namespace tavelor {

// Registers the creators of the viewer windows with the window factory, so
// that the openers can make them (OpenGosyo a Form2). The program calls it
// once at start.
void RegisterViewerWindows();

} // namespace tavelor

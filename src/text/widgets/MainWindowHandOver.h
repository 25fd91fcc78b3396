#pragma once
// The hand-over from the loader to the main window (Form9, the table of
// contents of the writings).
//
// OpenMainWindow creates the main window through the window factory (the
// main window registers its creator for WindowKind::Form9), sets its Mpos and
// its tag, shows it, lets it paint and gives it the focus. Its load closes the
// start-up window (CloseStartupWindow). Without a creator there is no main
// window: nullptr, and the start ends (a program without its main window
// could not write the memos back at its end).

#include <QString>

namespace tavelor {

class AppWindow;

AppWindow* OpenMainWindow(int mpos, const QString& tag);

} // namespace tavelor

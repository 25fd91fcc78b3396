#pragma once
// State and arithmetic the windows share for their control hooks: the window
// activated last, the flags of the accelerated wheel and of the resize drag,
// which windows are hooked, and the wheel's acceleration.
//
// The windows install the hooks through their shared base (text/widgets/
// WindowHooks.h); this part holds what needs no display.

#include "text/WindowProtocol.h"

namespace tavelor {

// The program window activated last. Set on activation of a hooked window
// (never in Test Mode); cleared only when that window is destroyed.
extern AppWindow* ActForm;
// 1 while the wheel hook sends the extra line steps of one wheel turn: the
// grids repaint from their scroll handlers only when it is 0.
extern int WheelBusy;
// 1 while the height drives the aspect-locked resize of a drag; cleared when a
// move or resize ends.
extern int ResizeLatch;
// 1 when the height drives the aspect-locked resize, 0 when the width does.
extern int ResizeSide;

// Whether the program runs in Test Mode (the store's TestMode, set at start):
// no window installs hooks then.
bool IsTestMode();

// The windows that hook their controls and may be dragged to twice the screen
// size: the main, list and viewer windows, the result list and the outline.
bool InstallsHooks(WindowKind kind);

// The wait after the last move or resize event of a window before its drag
// counts as ended (the window system reports no end of a drag).
inline constexpr int kMoveEndDelayMs = 300;
// The wait the windows use: kMoveEndDelayMs, stretched by SetMoveEndScale
// (1 in the program; the window tests stretch it on a busy machine, where
// two steps of one drag may come further apart than a hand moves them).
int MoveEndDelayMs();
void SetMoveEndScale(double factor);

// The extra line steps of one wheel message, computed from the wheel delta
// (120 a notch): v = delta / 2 and n = sqrt(|v / 2|) - 4, each rounded half
// to even; the result is |n|. 120 gives 1, 240 gives 4, 8 gives 3, 1 gives 4.
int WheelExtraSteps(int delta);

// The line steps the wheel hook adds to a control's own wheel scrolling.
// One event of at least a notch gets those extra steps (never fewer
// than 0) plus the one step sent after them. Smaller deltas (touchpads and
// high-resolution wheels) are added up, and each full notch they make gets
// the steps of one notch, so that they are not multiplied into whole lines.
class WheelAccelerator {
public:
    // Signed: positive scrolls towards the start (the wheel turned away from
    // the user), negative towards the end. 0 adds nothing.
    int stepsFor(int delta);
    void reset() { m_rest = 0; }

private:
    int m_rest = 0;
};

} // namespace tavelor

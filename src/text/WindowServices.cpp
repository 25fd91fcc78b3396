/*
 * Keeps the window state shared across the program and turns wheel deltas into extra line steps.
 * WheelN holds the formula: WheelExtraSteps takes its magnitude, while WheelAccelerator floors it
 * at 0, adds one step and carries the remainder of small deltas between calls.
 */
#include "text/WindowServices.h"

#include "store/Store.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavelor {

AppWindow* ActForm = nullptr;
int WheelBusy = 0;
int ResizeLatch = 0;
int ResizeSide = 0;

namespace {
double g_moveEndScale = 1.0;
} // namespace

int MoveEndDelayMs() {
    return static_cast<int>(kMoveEndDelayMs * g_moveEndScale + 0.5);
}

void SetMoveEndScale(double factor) {
    // A factor below 1 counts as 1, so the wait is never shorter than kMoveEndDelayMs.
    g_moveEndScale = factor < 1 ? 1 : factor;
}

bool IsTestMode() {
    return Store().TestMode != 0;
}

bool InstallsHooks(WindowKind kind) {
    switch (kind) {
    case WindowKind::Form2:
    case WindowKind::Form4:
    case WindowKind::Form5:
    case WindowKind::Form6:
    case WindowKind::Form16:
    case WindowKind::Form8:
    case WindowKind::Form12:
    case WindowKind::Form15:
    case WindowKind::Form9:
    case WindowKind::Form7:
        return true;
    default:
        return false;
    }
}

namespace {

// The wheel arithmetic without the acceleration floor: n may be
// negative for small deltas.
int WheelN(int delta) {
    const double v = std::nearbyint(delta / 2.0); // halves to even
    return static_cast<int>(std::nearbyint(std::sqrt(std::abs(v / 2.0)) - 4.0));
}

constexpr int kNotch = 120;

} // namespace

int WheelExtraSteps(int delta) {
    return std::abs(WheelN(delta));
}

int WheelAccelerator::stepsFor(int delta) {
    if (delta == 0)
        return 0;
    const int sign = delta > 0 ? 1 : -1;
    if (std::abs(delta) >= kNotch) {
        m_rest = 0;
        return sign * (std::max(0, WheelN(delta)) + 1);
    }
    // A turn the other way starts afresh.
    if ((m_rest > 0 && delta < 0) || (m_rest < 0 && delta > 0))
        m_rest = 0;
    // The sum has the sign of delta here, so taking off sign * kNotch below moves it towards 0 and
    // the loop ends.
    m_rest += delta;
    int steps = 0;
    const int perNotch = std::max(0, WheelN(kNotch)) + 1;
    while (std::abs(m_rest) >= kNotch) {
        steps += perNotch;
        // Three deltas of 50 reach 150: that gives 2 steps, and 30 stays for the next call.
        m_rest -= sign * kNotch;
    }
    return sign * steps;
}

} // namespace tavelor

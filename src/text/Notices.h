#pragma once
// The small modal windows every part may show: the yes/no question (Form10),
// the blinking "not found" notice (Form11) and a plain message with an OK
// button. Callers use Confirm, NotFound and Inform; the program installs the
// windows at start (InstallNotices in text/widgets/NoticeWindows.h), tests
// install a fake so that nothing blocks.

#include "text/WindowProtocol.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace tavelor {

class Notices {
public:
    virtual ~Notices() = default;
    // Asks the question over the window; true only when the answer is "はい".
    virtual bool Confirm(AppWindow* over, const QString& message) = 0;
    // Shows the notice over the window, when that window is the active one,
    // and returns when it has closed.
    virtual void NotFound(AppWindow* pform) = 0;
    // A message with an OK button over the window; returns when it closed.
    virtual void Inform(AppWindow* over, const QString& message) = 0;
};

// Installs the implementation and returns the one it replaces. nullptr leaves
// none: Confirm then answers no and NotFound shows nothing. A settings file
// that cannot be written (platform/Settings.h) is told through Inform.
Notices* SetNotices(Notices* notices);

// The question; the message may hold a second line after CR LF.
bool Confirm(AppWindow* over, const QString& message);
void NotFound(AppWindow* pform);
void Inform(AppWindow* over, const QString& message);

// The top-left that centres a window of the given size over the caller's
// rectangle (any one unit).
QPointF CentreOver(const QRectF& caller, const QSizeF& size);

// The notice blinks every 140 ms and closes at the fourth tick.
inline constexpr int kNotFoundTickMs = 140;
inline constexpr int kNotFoundTicks = 4;

} // namespace tavelor

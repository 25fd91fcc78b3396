/*
 * Passes the calls of the free functions on to one installed implementation, which also receives
 * the messages about settings failures.
 */
#include "text/Notices.h"

#include "platform/Settings.h"

namespace tavelor {

namespace {
// Not owned: replacing it deletes nothing, so whoever installs an object keeps it alive until it
// is replaced.
Notices* g_notices = nullptr;
} // namespace

Notices* SetNotices(Notices* notices) {
    Notices* previous = g_notices;
    g_notices = notices;
    // A settings file that cannot be written is told as a plain message.
    if (notices)
        SetSettingsFailureNotice([](const QString& message) { Inform(nullptr, message); });
    else
        SetSettingsFailureNotice({});
    return previous;
}

bool Confirm(AppWindow* over, const QString& message) {
    return g_notices ? g_notices->Confirm(over, message) : false;
}

void NotFound(AppWindow* pform) {
    if (g_notices)
        g_notices->NotFound(pform);
}

void Inform(AppWindow* over, const QString& message) {
    if (g_notices)
        g_notices->Inform(over, message);
}

// A larger window overhangs evenly: width 300 over a caller 200 wide at x 100 gives x 50.
QPointF CentreOver(const QRectF& caller, const QSizeF& size) {
    return {caller.x() + (caller.width() - size.width()) / 2,
            caller.y() + (caller.height() - size.height()) / 2};
}

} // namespace tavelor

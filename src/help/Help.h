#pragma once
// Balloon help for the windows: giving a window its help and taking it away,
// for one window or for every open window.
//
// Every program window carries its help object in its member `tt` (nothing
// while it has no help). The windows call SetTips when they load (when the
// setting Helper is on) and when the mouse moves over their background or
// grid, and TipOff before a key is handled; the settings dialog calls
// RefreshHelpAfterSettings.

#include "help/cTooltip.h"
#include "text/WindowProtocol.h"

#include <QObject>
#include <memory>

namespace tavelor {

// What a window gives the balloon help. The program's windows have it from
// their shared base (WidgetWindow).
class HelpHost {
public:
    virtual ~HelpHost();

    // The window's balloon help; nothing while it has none.
    std::unique_ptr<cTooltip> tt;

    // The window, which owns the balloon windows.
    virtual QObject* helpWindow() = 0;
    // The window's own control with the objectName ("Command1", "Page_22"),
    // or nullptr; controls of other windows inside it do not count.
    virtual QObject* helpControl(const QString& objectName) = 0;
    // Makes the balloon windows of this window's help.
    virtual TipWindowMaker balloonMaker() const = 0;
};

// The help side of a window; nullptr for a window without one.
HelpHost* HelpHostOf(AppWindow* window);

// Whether the window has balloon help now.
bool HasTips(AppWindow* window);

// The widest a balloon of the windows' help grows, in pixels.
inline constexpr qint16 kHelpMaxTipWidth = 800;

// Whether the setting Helper asks for balloon help (it is compared as a
// number with 1).
bool HelperOn();

// Gives the window its balloon help: a new help object with the texts of its
// class attached to its controls. Does nothing while the window has help.
// A control that the texts name but the window lacks is skipped with a
// warning. Does not look at Helper: the callers do.
void SetTips(AppWindow* window);
// Takes the window's balloon help away.
void TipOff(AppWindow* window);
// SetTips and TipOff for every open window, in load order.
void TipAll();
void TipAllOff();

// After the settings dialog stored its settings: help on in every open
// window when Helper is on, off in every one otherwise; and when the balloon
// font size changed, the windows that have help get it anew, in the new
// size (windows without help stay without).
void RefreshHelpAfterSettings(bool fontChanged);

} // namespace tavelor

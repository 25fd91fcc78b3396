#pragma once
// How a sutra viewer and its outline window see each other.
//
// Every sutra viewer (Form7) makes its own outline window (Form8) through the
// window factory when it loads (the outline's ParentWnd is the viewer) and
// shows it from its 総科 and 科文 buttons: SKflag := 0 or 1, HKno := its
// Lpos, show, normal state, InitSub(). The outline moves the viewer through
// SutraViewerWindow (Lpos, Mpos, Hyouji).

#include "text/WindowProtocol.h"

namespace tavelor {

class OutlineWindow : public OwnedWindow {
public:
    OutlineWindow()
        : OwnedWindow(WindowKind::Form8) {}
    // The view shown: 0 the general outline 総科, 1 the section divisions 科文.
    int SKflag = 0;
    // The viewer's position (a Hok row), which InitSub finds in both tables.
    int HKno = 0;
    // Shows the view of SKflag and selects in both grids the entry holding
    // HKno.
    virtual void InitSub() = 0;
};

} // namespace tavelor

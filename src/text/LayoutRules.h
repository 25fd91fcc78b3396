#pragma once
// The arithmetic of the proportional layout.
//
// Once a window's controls stand at their designed places, the window takes
// a snapshot of each control's rectangle and font size (ClipControl). From
// then on every resize sets each control to its snapshot times one factor,
// always from the snapshot, so that rounding never adds up. Lengths here are
// logical pixels, as doubles.
//
// The window system cannot tell which edge the user drags, so the driving
// side is read from the size change: only the height changed -> the height
// drives, otherwise the width. While the user drags, the controls scale by
// the driving side's factor and the window keeps the size the user gives it;
// when the drag ends the window snaps to its aspect ratio. A resize made by
// the program snaps at once.

#include "text/LayoutTable.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace tavelor {

// The snapshot of one control.
struct Class1 {
    QPointer<QObject> csControl;
    double csLeft = 0;
    double csTop = 0;
    double csWidth = 0;
    double csHeight = 0;
    double csFontSize = 0; // points; 0 = the control's font is left alone
    // The list's grid ("Grid"): in the width-driven windows its height is set
    // by the window's grid rule, not scaled.
    bool grid = false;
};

// The layout state of one window.
struct LayoutState {
    QList<Class1> ClipColl;
    bool ClipReady = false; // the first snapshot was taken; never reset
    double BaseScaleW = 0;  // client size at the last snapshot
    double BaseScaleH = 0;
    double LoadScaleW = 0; // client size right after the snapshot of the load
    double LoadScaleH = 0;
    double AspectRatio = 0; // client width / client height at the last snapshot
    double Xwaku = 0;       // outer width - client width
    double Ywaku = 0;       // outer height - client height: title bar and borders
    double DpiRatio = 1;    // the window's DPI factor, set at load
};

// Takes the snapshot: the records, the client size and the frame. The size
// at load is set from the first snapshot when the load has not set it.
void TakeSnapshot(LayoutState& state, QList<Class1> records, QSizeF client, QSizeF frame);

// What a resize event tells.
struct ResizeInput {
    QSizeF oldClient; // empty or negative when unknown (the first display)
    QSizeF client;
    bool minimised = false;
    bool maximised = false;
    bool byUser = false; // the window system resized the window: a drag
    int forcedSide = -1; // the window's own snap: the side it snaps on
};

enum class ResizeAction {
    SkipFlagCleared, // the skip flag was set: it is cleared, nothing else happens
    LeaveMinimised,  // nothing happens
    RestoreNormal,   // the window goes back to the normal state, nothing else
    NotReady,        // no snapshot yet: the controls stay where they are
    Layout,          // the controls are placed
};

struct ResizePlan {
    ResizeAction action = ResizeAction::NotReady;
    // Width-driven windows: their grids do not redraw while the resize runs
    // (and always redraw again after it).
    bool gridsQuiet = false;
    int side = 0; // 1 = the height drives, 0 = the width
    // The program resized an aspect window: the client size that keeps the
    // aspect ratio, when the window does not have it yet.
    std::optional<QSizeF> snapTo;
    // The user drags an aspect window: it snaps when the drag ends.
    bool snapAtDragEnd = false;
};

// Decides what a resize does. skipFlag is the window's skip flag (nullptr for
// windows without one); resizeLatch and resizeSide are the process-wide
// ResizeLatch and ResizeSide, which the decision updates.
ResizePlan PlanResize(LayoutVariant variant, const LayoutState& state, const ResizeInput& in,
                      int* skipFlag, int& resizeLatch, int& resizeSide);

// Whether the height alone changed.
bool OnlyHeightChanged(QSizeF oldClient, QSizeF client);

// The client size that keeps the aspect ratio: side 1 keeps the height and
// sets the width, side 0 keeps the width and sets the height.
QSizeF AspectClientSize(const LayoutState& state, int side, QSizeF client);

// The scale factor of the controls: the aspect windows scale by the driving
// side, the width-driven ones by the width. 0 when there is nothing to scale
// from.
double ScaleFactor(LayoutVariant variant, const LayoutState& state, int side, QSizeF client);

// The client width the controls are laid out for, relative to the width at
// load (the zoom of the panes and the grid's extras follow it).
double LoadRelativeWidth(const LayoutState& state, double factor);

// A control's rectangle at factor f, rounded edge by edge so that controls
// that touch keep touching.
QRect ScaledRect(const Class1& record, double factor);

// A control's font size at factor f (0 = leave the font alone).
double ScaledFontSize(const Class1& record, double factor);

// The optical zoom of the panes, in whole percent (halves to even), for a
// width relative to the width at load and the screen's DPI.
int PaneZoomPercent(double loadRelativeWidth, int dpi);
// The zoom factor a pane takes for a percentage, within what the pane
// accepts (25 % to 500 %).
double PaneZoomFactor(int percent);

// A rectangle divided by the DPI factor at load (a combo box keeps its
// height).
QRectF DividedByDpiRatio(const QRectF& rect, double dpiRatio, bool keepHeight);

} // namespace tavelor

#pragma once
// The screen as the windows see it: its resolution, its work area, and the
// fitting of a window into that area.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace tavelor {

// The screen's logical pixels per inch along the horizontal.
int GetDpi();

// The work area of the window's screen (or of the primary screen).
QRect WorkArea(const QWidget* window = nullptr);

// The window's frame: its outer size minus its client size; (0, 0) before the
// window system has framed it, and for a window without a frame.
QSize WindowFrame(const QWidget* window);
// The window's outer rectangle: its position and its size with the frame.
QRect OuterRect(const QWidget* window);
// For tests: where WindowFrame takes the frame from (an empty function: the
// window system), so that a test can give a frame that comes late.
void SetWindowFrameSource(std::function<QSize(const QWidget*)> source);

// Half of the window's horizontal border (0 before the window manager has
// decorated it).
int HalfBorder(const QWidget* window);

// Where a window stands that is asked to stand with its outer top-left at
// topLeft, its frame (outer minus client size) being frame: there, or, where
// it would stick out of the work area of the screen that point lies on (else
// of the window's screen), moved back into it (see FitToWorkArea), its size
// kept. The window is not moved.
QPoint FittedTopLeft(const QWidget* window, const QPoint& topLeft, const QSize& frame);

// Moves the window back into the work area (see FitToWorkArea) and then calls
// resizeEnd, whether the window moved or not. scale is kept for the callers'
// sake: our geometry is in logical pixels already.
void FitScreen(QWidget* window, double scale, const std::function<void()>& resizeEnd);

// The variant used after a text viewer switched layout (see FitToWorkArea2).
void FitScreen2(QWidget* window, double scale, const std::function<void()>& resizeEnd);

} // namespace tavelor

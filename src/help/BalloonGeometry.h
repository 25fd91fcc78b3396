#pragma once
// Where a balloon stands: its rounded body centred under the control, with a
// stem from the body up to the middle of the control's lower edge; above the
// control when there is no room below; always inside the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tavelor {

// The balloon's shape, in pixels.
inline constexpr int kBalloonStemHeight = 14;
inline constexpr int kBalloonStemHalfWidth = 8;
inline constexpr int kBalloonRadius = 8;
// Space between the body's edge and the text.
inline constexpr int kBalloonPaddingX = 10;
inline constexpr int kBalloonPaddingY = 8;

struct BalloonPlacement {
    QRect window;       // the balloon window, in screen coordinates
    QRect body;         // the rounded body, in window coordinates
    QPoint tip;         // the point of the stem, in window coordinates
    bool above = false; // the balloon stands above the control, its stem pointing down
};

// The placement of a balloon whose body has the given size, for a control
// at toolRect on a screen whose available area is screen (all in screen
// coordinates). The stem stays at the control's centre as far as the body
// lets it.
BalloonPlacement PlaceBalloon(const QRect& toolRect, const QSize& body, const QRect& screen);

} // namespace tavelor

#pragma once
// Where windows keep their placement and how they read it back.
//
// A window stores its outer frame (position and size with the title bar and
// borders) in twips in the settings store, under its section: "x", "y", "w",
// and "h" where the window keeps its height; the dialogs keep only "w". The
// values are multiplied by the window's DPI factor when stored and divided by
// it when read, so that they mean the same size at any DPI.

#include "text/LayoutTable.h"

#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

namespace tavelor {

// The DPI factor of a window at load: (15 / the twips per pixel the screen
// reports) / (the screen's DPI / 96). 1 at the design resolution.
double DpiRatioFor(double twipsPerPixel, int dpi);

// The section a window reads its placement from, and the one it writes to
// (empty: the window stores nothing). The sutra and documents viewers read
// under any tag but store only under a tag that does not start with a digit
// from 1 to 9.
QString PlacementReadSection(const AppWindow& window);
QString PlacementWriteSection(const AppWindow& window);

// The keys and texts a window stores at the end of a move or resize, in
// order: "x", "y", "w", and "h" where the window keeps its height. frame is
// the outer frame in twips. Empty for the dialogs, which store only on close.
QList<QPair<QString, QString>> PlacementTexts(const WindowLayoutConfig& config, const QRectF& frame,
                                              double dpiRatio);
// What a dialog stores when it closes: "w" alone.
QList<QPair<QString, QString>> DialogCloseTexts(double frameWidth, double dpiRatio);

// A placement read back, in twips, divided by the DPI factor.
struct StoredPlacement {
    double w = 0;
    std::optional<double> x; // with y; not read by the dialogs
    std::optional<double> y;
    std::optional<double> h; // the windows that keep their height
};

// Reads the placement through read(key) (the empty text when the key is
// absent). Nothing when "w" is absent. A placement with a key that the window
// reads missing or not a number, or a width or height that is not above 0,
// is ignored as a whole.
std::optional<StoredPlacement> ReadPlacement(const WindowLayoutConfig& config, double dpiRatio,
                                             const std::function<QString(const QString&)>& read);

// How far a new window of a cascading kind moves from the last stored place:
// three borders to the right and three fifths of a title bar down. Without a
// frame (none known, or a window system that frames nothing) the step is
// that of a nominal frame, so that the new window still stands down and
// right of the last one.
QPointF CascadeStep(double xwaku, double ywaku);
// The nominal frame in pixels: borders of 4 and a title bar of 23.
constexpr double kNominalXwaku = 8;
constexpr double kNominalYwaku = 31;

// The client width a window fits to at load from its main control (left and
// width relative to the client area); 0 for the windows that keep their
// designed width or fit themselves.
double DesignClientWidth(WidthFit fit, const QRectF& mainControl);

// Whether a picture box of this name loses its border at load.
bool LosesBorder(BorderlessPictures pattern, const QString& name);

} // namespace tavelor

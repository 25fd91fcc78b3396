#pragma once
// Puts a layout's arrangement (viewer/PaneGeometry.h) onto a window's
// widgets: each named widget gets its box (twips to logical pixels, relative
// to its container widget), its visibility and caption, the widgets named to
// the front are raised in order, and the window's client area gets the
// arrangement's height.

#include "viewer/PaneGeometry.h"

#include <QSize>
#include <QString>
#include <map>

class QFontMetrics;
class QWidget;

namespace tavelor {

// A button's caption as it fits the button: a button taller than wide whose
// caption is too wide for it shows the caption one character a line.
QString FittedCaption(const QString& caption, const QFontMetrics& metrics, QSize size);

// controls: the window's widgets by box name ("Web_1", "Pic4"...). Boxes
// without a widget are placeholders and are only read by the arrangement.
void ApplyArrangement(const Arrangement& arrangement, const std::map<QString, QWidget*>& controls,
                      QWidget* window);

} // namespace tavelor

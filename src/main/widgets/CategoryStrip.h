#pragma once
// The category strip of the list windows (the main window, the chronology):
// the eleven category labels `Clev` ("0".."9", "S") on their strip
// `Picture3`, and the list caption `Label1` beside it, which ClevWrite paints
// from the selection (ClevWriteLook). A press on a label or the caption opens
// the selection dialog in the window that owns them (the window's event
// filter sees the presses).

#include <QRect>
#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

namespace tavelor {

struct CategoryStrip {
    QLineEdit* Label1 = nullptr;
    QFrame* Picture3 = nullptr;
    std::array<QLabel*, 11> Clev{};
};

// Creates the caption and the strip at their designed places (twips), the
// labels in a row on the strip; filter watches the labels.
CategoryStrip MakeCategoryStrip(QWidget* parent, const QRect& label1, const QRect& picture3,
                                QObject* filter);

// ClevWrite: the labels' colours from CSel and the caption from the edition
// and the order.
void PaintCategoryStrip(const CategoryStrip& strip);

// A control's background (a colour 0x00BBGGRR), whatever kind of control.
void SetBackground(QWidget* w, std::uint32_t ole);

} // namespace tavelor

#pragma once
// Colours of the designs (0x00BBGGRR or a system colour 0x800000nn) as QColor.

#include <QColor>
#include <QPalette>
#include <cstdint>

class QWidget;

namespace tavelor {

QColor OleColor(std::uint32_t value);
std::uint32_t ToOleColor(const QColor& color);

// One colour of a widget's palette, given as the designs give it.
void SetControlColor(QWidget* w, QPalette::ColorRole role, std::uint32_t ole);

} // namespace tavelor

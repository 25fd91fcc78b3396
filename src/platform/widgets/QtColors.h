#pragma once
// Colours of the designs (0x00BBGGRR or a system colour 0x800000nn) as QColor.

#include <QColor>
#include <cstdint>

namespace tavelor {

QColor OleColor(std::uint32_t value);
std::uint32_t ToOleColor(const QColor& color);

} // namespace tavelor

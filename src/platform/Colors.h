#pragma once
// Colours as the designs give them: 0x00BBGGRR, or 0x800000nn for a system
// colour (0x8000000F the button face). The window side turns them into
// QColor (widgets/QtColors.h); page building uses HtmlColor.

#include <QString>
#include <cstdint>

namespace tavelor {

// The system colours as 0x00RRGGBB, fixed at the values of a default Windows
// desktop so that every machine draws the windows alike.
std::uint32_t SystemColorRgb(int index);

// 0x00BBGGRR or a system colour to 0x00RRGGBB.
std::uint32_t OleToRgb(std::uint32_t value);

// "#rrggbb" for HTML.
QString HtmlColor(std::uint32_t value);

} // namespace tavelor

/*
 * Converts between the designs' colour numbers, red in the lowest byte, and QColor.
 */
#include "platform/widgets/QtColors.h"

#include "platform/Colors.h"

#include <QWidget>

namespace tavelor {

QColor OleColor(std::uint32_t value) {
    return QColor::fromRgb(static_cast<QRgb>(OleToRgb(value) | 0xFF000000u));
}

std::uint32_t ToOleColor(const QColor& color) {
    // Alpha is dropped: red 255, green 128, blue 0 gives 0x000080FF.
    return static_cast<std::uint32_t>(color.red()) |
           (static_cast<std::uint32_t>(color.green()) << 8) |
           (static_cast<std::uint32_t>(color.blue()) << 16);
}

void SetControlColor(QWidget* w, QPalette::ColorRole role, std::uint32_t ole) {
    QPalette p = w->palette();
    // Without a colour group, this sets the role for active, inactive and disabled alike.
    p.setColor(role, OleColor(ole));
    w->setPalette(p);
}

} // namespace tavelor

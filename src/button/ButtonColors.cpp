/*
 * Turns the button's colour properties into colours ready to draw. ComputeStyleColors first
 * resolves both back colours through TranslateColor, then derives the face colours with
 * ShiftColor, which works channel by channel. The functions share no state, so the result depends
 * on the arguments and the current system colours.
 */
#include "button/ButtonColors.h"

#include "platform/Colors.h"

#include <algorithm>

namespace tavelor::button {

namespace {

int Clamp255(int v) {
    return std::clamp(v, 0, 255);
}

} // namespace

Color TranslateColor(ColorCode code) {
    if (code & 0x80000000u) {
        const std::uint32_t rgb = SystemColorRgb(static_cast<int>(code & 0xFFu));
        // Swaps the lowest and third bytes, as the system value has red and blue the other way
        // round: 0x112233 becomes 0x332211.
        return static_cast<Color>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    }
    return static_cast<Color>(code);
}

Color ShiftColor(Color color, int offset, bool proportionalBlue) {
    const int r = color & 0xFF;
    const int g = (color >> 8) & 0xFF;
    const int b = (color >> 16) & 0xFF;
    const int red = Clamp255(r + offset);
    const int green = Clamp255(g + offset);
    // Multiplies before dividing to keep precision: offset 48 on blue 128 adds 32, while blue 0
    // stays 0.
    const int blue = Clamp255(proportionalBlue ? b + offset * b / 192 : b + offset);
    return red + 256 * green + 65536 * blue;
}

StyleColors ComputeStyleColors(int buttonStyle, ColorCode backColor, ColorCode hoverBackColor) {
    const Color b = TranslateColor(backColor);
    const Color h = TranslateColor(hoverBackColor);
    StyleColors s;
    switch (buttonStyle) {
    case 2:
        s.FaceColor = ShiftColor(b, 48, true);
        // Built from the face colour just set, not from the back colour, so this line must follow
        // it.
        s.ShadeColor = ShiftColor(s.FaceColor, -32, true);
        s.HoverFaceColor = ShiftColor(h, 48, true);
        s.CheckedColor = ShiftColor(0xFFFFFF, -32, true);
        break;
    case 3:
        s.FaceColor = b;
        s.ShadeColor = ShiftColor(0x808080, 12);
        s.HoverFaceColor = h;
        // Steps from the shade: 128 + 12 gives 140, and 140 + 31 gives 171 in each channel.
        s.CheckedColor = ShiftColor(s.ShadeColor, 31);
        break;
    case 7:
        s.FaceColor = ShiftColor(b, 31);
        s.ShadeColor = ShiftColor(0x808080, -16);
        s.HoverFaceColor = ShiftColor(h, 31);
        s.CheckedColor = ShiftColor(0x808080, 16, true);
        break;
    default: // 0, 1, 4, 5, 6
        s.FaceColor = b;
        s.ShadeColor = b;
        s.HoverFaceColor = h;
        s.CheckedColor = ShiftColor(0xFFFFFF, -32);
        break;
    }
    return s;
}

EdgeColors NoEdgeColors() {
    EdgeColors colors;
    colors.fill(kNoColor);
    return colors;
}

} // namespace tavelor::button

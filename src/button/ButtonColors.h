#pragma once
// The colour arithmetic of the owner-drawn button. Colours are 0x00BBGGRR
// (red in the low byte); a colour code with the high bit set, 0x800000nn,
// names system colour nn. Edge and caption colours use -1 for "no colour".

#include <array>
#include <cstdint>

namespace tavelor::button {

// A colour code as the properties hold it: 0x00BBGGRR or 0x800000nn.
using ColorCode = std::uint32_t;
// A colour ready for drawing: 0x00BBGGRR, or kNoColor.
using Color = std::int32_t;
inline constexpr Color kNoColor = -1;

inline constexpr ColorCode kButtonFace = 0x8000000F;
inline constexpr ColorCode kButtonText = 0x80000012;

// A code of 0 or more as it is; a system colour code as its 0x00BBGGRR value.
Color TranslateColor(ColorCode code);

// Moves red and green by offset and blue by offset, or with proportionalBlue
// by offset * blue / 192 (truncated); each channel is clamped to 0..255.
Color ShiftColor(Color color, int offset, bool proportionalBlue = false);

// The four face colours a style derives from the back colours.
struct StyleColors {
    Color FaceColor = 0;      // the face in its normal state
    Color ShadeColor = 0;     // the face while pressed
    Color HoverFaceColor = 0; // the face under the cursor
    Color CheckedColor = 0;   // the face of a check or option button that is on
};

StyleColors ComputeStyleColors(int buttonStyle, ColorCode backColor, ColorCode hoverBackColor);

// The twelve edge colours of one paint, indexed 1..12 (slot 0 unused): 1-4 the
// inner ring, 5-8 the middle ring, 9-12 the outer ring, each left, top,
// right, bottom. Slot 12 doubles as the outline colour of shaped buttons.
using EdgeColors = std::array<Color, 13>;
EdgeColors NoEdgeColors();

} // namespace tavelor::button

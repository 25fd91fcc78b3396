/*
 * Checks the buttons' colour arithmetic from the single step up to the whole table. ShiftColor
 * moves one colour, TranslateColor turns system colour codes into plain ones, and
 * ComputeStyleColors works out a style's colours from a back and a hover colour. The expected
 * values are literal numbers, so a change in rounding or byte order shows up.
 */
#include "button/ButtonColors.h"

#include <gtest/gtest.h>

using namespace tavelor::button;

// With the blue flag set, blue moves by its own value times the offset over 192, cut toward zero,
// while red and green move by the plain offset: 0x808080 by 16 gives 128 + 10 = 0x8A in blue and
// 0x90 in the others.
TEST(ButtonColors, ShiftColorMovesAndClampsEachChannel) {
    struct Case {
        Color color;
        int offset;
        bool blue;
        Color expected;
    } const cases[] = {
        {0xDFDFDF, 8, false, 0xE7E7E7},
        {0x808080, -26, false, 0x666666},
        // RGB(200, 200, 255): the blue byte moves by 48 * 255 / 192 and clamps.
        {200 + 256 * 200 + 65536 * 255, 48, true, 248 + 256 * 248 + 65536 * 255},
        // Blue moves by -42 (truncated from -42.5), red and green by -32.
        {0xFFFFFF, -32, true, 0xD5DFDF},
        {0x808080, 16, true, 0x8A9090},
        {0x808080, 12, false, 0x8C8C8C},
        {0x000000, -5, false, 0x000000},
        {0x10F005, 20, false, 0x24FF19},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShiftColor(c.color, c.offset, c.blue), c.expected)
            << std::hex << c.color << " " << std::dec << c.offset << " " << c.blue;
}

// Plain colours, black included, come back unchanged.
TEST(ButtonColors, TranslateColorResolvesSystemColours) {
    EXPECT_EQ(TranslateColor(0x00C8D0D4), 0x00C8D0D4);
    EXPECT_EQ(TranslateColor(0), 0);
    EXPECT_EQ(TranslateColor(kButtonFace), 0xF0F0F0);
    EXPECT_EQ(TranslateColor(kButtonText), 0x000000);
    // The highlight colour is not grey, so the byte order shows: 0x00BBGGRR.
    EXPECT_EQ(TranslateColor(0x8000000D), 0xD77800);
}

// Styles 0, 1, 4, 5 and 6 take both colours as they are. In style 7 the face gains 31 in each
// channel, so 0xC8D0D4 becomes 0xE7EFF3.
TEST(ButtonColors, StyleColourTable) {
    const ColorCode back = 0x00C8D0D4;
    const ColorCode hover = 0x00808080;
    struct Case {
        int style;
        StyleColors expected;
    } const cases[] = {
        {0, {0xC8D0D4, 0xC8D0D4, 0x808080, 0xDFDFDF}},
        {1, {0xC8D0D4, 0xC8D0D4, 0x808080, 0xDFDFDF}},
        {4, {0xC8D0D4, 0xC8D0D4, 0x808080, 0xDFDFDF}},
        {5, {0xC8D0D4, 0xC8D0D4, 0x808080, 0xDFDFDF}},
        {6, {0xC8D0D4, 0xC8D0D4, 0x808080, 0xDFDFDF}},
        // Face: red 212+48 and green 208+48 clamp, blue 200 + 48*200/192 = 250;
        // shade: 223, 223, 250 - 41; hover: 176, 176, 128 + 32.
        {2, {0xFAFFFF, 0xD1DFDF, 0xA0B0B0, 0xD5DFDF}},
        {3, {0xC8D0D4, 0x8C8C8C, 0x808080, 0xABABAB}},
        {7, {0xE7EFF3, 0x707070, 0x9F9F9F, 0x8A9090}},
    };
    for (const Case& c : cases) {
        const StyleColors s = ComputeStyleColors(c.style, back, hover);
        EXPECT_EQ(s.FaceColor, c.expected.FaceColor) << "style " << c.style;
        EXPECT_EQ(s.ShadeColor, c.expected.ShadeColor) << "style " << c.style;
        EXPECT_EQ(s.HoverFaceColor, c.expected.HoverFaceColor) << "style " << c.style;
        EXPECT_EQ(s.CheckedColor, c.expected.CheckedColor) << "style " << c.style;
    }
}

// A system colour, a light one and black: only the face follows them.
TEST(ButtonColors, StyleThreeShadesDoNotFollowTheFace) {
    for (const ColorCode back : {kButtonFace, ColorCode(0x00FFC0C0), ColorCode(0)}) {
        const StyleColors s = ComputeStyleColors(3, back, back);
        EXPECT_EQ(s.FaceColor, TranslateColor(back));
        EXPECT_EQ(s.ShadeColor, 0x8C8C8C);
        EXPECT_EQ(s.CheckedColor, 0xABABAB);
    }
}

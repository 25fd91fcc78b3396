/*
 * Checks what a button would paint without painting it: most tests put a ButtonModel into a state
 * by hover, press, value or property calls and compare the plans computed from it. PlanStyle comes
 * first in that chain, as its face, edge colours, clip code and focus fields are handed on to the
 * caption, focus mark, background and frame functions. The helpers build models in a known state
 * and spell out expected edge colours. Calls on one model add up, so the order of lines within a
 * test matters.
 */
#include "button/ButtonLook.h"

#include <gtest/gtest.h>

using namespace tavelor::button;

namespace {

// Lets a model run without a window. The caption measures 10 x 13 whatever its text, so no result
// depends on the installed fonts, and the notifications are dropped.
class QuietHost : public ButtonHost {
public:
    QSize MeasureCaption(const QString&, int, int) const override { return {10, 13}; }
    void PaintButton() override {}
    void PreparePicture(int, int) override {}
    void OnMouseDown(int, int, int, int) override {}
    void OnMouseUp(int, int, int, int) override {}
    void OnMouseMove(int, int, int, int) override {}
    void OnKeyDown(int, int) override {}
    void OnKeyPress(int) override {}
    void OnKeyUp(int, int) override {}
    void OnMouseOnButton(bool) override {}
    void OnClick() override {}
    void OnDoubleClick(int) override {}
};

// A button of the windows' kind: style 4, 21 x 21.
struct Button {
    // Declared before the model, because members are built in this order and the model's
    // constructor takes the host.
    QuietHost host;
    ButtonModel model;
    explicit Button(int mode)
        : model(host) {
        model.SetButtonStyle(4);
        model.SetMode(mode);
        model.SetBackColor(0x00C8D0D4);
        model.Resize(21, 21);
    }
};

// Style 4's middle and outer rings: left and top, right and bottom of each.
EdgeColors Rings(Color middleTopLeft, Color middleBottomRight, Color outerTopLeft,
                 Color outerBottomRight) {
    // Starts with no colour anywhere, so the inner ring, slots 1 to 4, stays undrawn. Within a
    // ring the slots run left, top, right, bottom.
    EdgeColors e = NoEdgeColors();
    e[5] = e[6] = middleTopLeft;
    e[7] = e[8] = middleBottomRight;
    e[9] = e[10] = outerTopLeft;
    e[11] = e[12] = outerBottomRight;
    return e;
}

// A button of any style, 100 x 30 unless told, on the test face colour.
struct Look {
    QuietHost host;
    ButtonModel model;
    explicit Look(int style, int mode = 0, int shape = 0, int width = 100, int height = 30)
        : model(host) {
        model.SetButtonStyle(style);
        model.SetMode(mode);
        model.SetBackColor(0x00C8D0D4);
        model.Resize(width, height);
        // Shapes 7 and 8 get their picture before the shape is set; the test that goes through
        // shapes 4 to 8 asserts that the model kept the shape asked for.
        if (shape >= 7)
            model.SetPicture({40, 30, false});
        model.SetButtonShape(shape);
    }
    // Plans afresh on each call, so it follows whatever a test did to the model in between. The
    // optional must hold a plan; EveryStyleHasARoutine covers styles 0 to 7.
    StylePlan plan() const { return *PlanStyle(model); }
    // The cursor comes over the button before it goes down, since a command button looks pressed
    // only while it is both held and under the cursor.
    void press() {
        model.HoverStart(false);
        model.ButtonDown(kLeftButton, 0, 5, 5);
    }
};

// Edge colours 1..12 in one list.
EdgeColors Slots(std::initializer_list<Color> colors) {
    EdgeColors e = NoEdgeColors();
    // Edge slots are numbered from 1. A list shorter than twelve leaves the remaining slots
    // without a colour.
    size_t i = 1;
    for (const Color c : colors)
        e[i++] = c;
    return e;
}

// Marks an edge that is not drawn, and keeps the lists of twelve short enough to read ring by
// ring.
constexpr Color N = kNoColor;

// Lit from the top left: white and 0xC0C0C0 on left and top, the darker greys on right and bottom.
EdgeColors Raised() {
    return Rings(0xFFFFFF, 0xA0A0A0, 0xC0C0C0, 0x696969);
}
// Not a plain swap of the raised colours: the middle ring runs from 0x696969 to 0xF0F0F0, the
// outer one from 0xA0A0A0 to 0xC0C0C0.
EdgeColors Sunken() {
    return Rings(0x696969, 0xF0F0F0, 0xA0A0A0, 0xC0C0C0);
}

} // namespace

TEST(ButtonLook, StyleFourPinUpAndDown) {
    Button pin(1);
    std::optional<StylePlan> plan = PlanStyle(pin.model);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->face, 0xC8D0D4);
    EXPECT_EQ(plan->drawState, 1);
    EXPECT_EQ(plan->edges, Raised());
    EXPECT_FALSE(plan->focusSolid);
    EXPECT_EQ(plan->focusColor, kNoColor);

    pin.model.SetValue(true);
    plan = PlanStyle(pin.model);
    // A pin that is on shows neither its back colour nor the 0xDFDFDF that the colour table lists
    // as CheckedColor, but a grey 4 higher in each channel.
    EXPECT_EQ(plan->face, 0xE3E3E3);
    EXPECT_EQ(plan->drawState, 2);
    EXPECT_EQ(plan->edges, Sunken());
    EXPECT_TRUE(plan->focusSolid);
    EXPECT_EQ(plan->focusColor, 0);
    EXPECT_TRUE(plan->pushed);
}

// A toggle sinks as soon as it is held, even without the cursor over it, while a command button
// needs both. The sunken edges do not bring the checked face with them: that waits for the value,
// so a held toggle that is still off keeps its back colour.
TEST(ButtonLook, HeldToggleAndPressedCommandLookSunken) {
    Button pin(1);
    pin.model.ButtonDown(kLeftButton, 0, 5, 5); // held, cursor not over it
    std::optional<StylePlan> plan = PlanStyle(pin.model);
    EXPECT_EQ(plan->edges, Sunken());
    EXPECT_EQ(plan->face, 0xC8D0D4);

    Button mark(0);
    mark.model.HoverStart(false);
    plan = PlanStyle(mark.model);
    EXPECT_EQ(plan->edges, Raised());
    mark.model.ButtonDown(kLeftButton, 0, 5, 5);
    plan = PlanStyle(mark.model);
    EXPECT_EQ(plan->edges, Sunken());
    EXPECT_EQ(plan->face, 0xC8D0D4) << "the normal face";
    EXPECT_EQ(CaptionPush(mark.model, plan->pushed), (ButtonPoint{1, 1}));
    // Held but dragged off: raised again.
    mark.model.HoverEnd();
    EXPECT_EQ(PlanStyle(mark.model)->edges, Raised());
    EXPECT_EQ(CaptionPush(mark.model, false), (ButtonPoint{0, 0}));
}

// The low byte holds red, so 0x0000FF is pure red. The plan names this colour even though the
// button has no default look here.
TEST(ButtonLook, SlantedShapesGetARedFocusFrame) {
    Button b(0);
    b.model.SetButtonShape(1);
    EXPECT_EQ(PlanStyle(b.model)->focusColor, 0x0000FF);
}

TEST(ButtonLook, EveryStyleHasARoutine) {
    Button b(0);
    for (int style = 0; style <= 7; ++style) {
        b.model.SetButtonStyle(style);
        EXPECT_TRUE(PlanStyle(b.model)) << style;
    }
    // Asking for style 8 leaves the button on 7, the last style that the loop has shown to have a
    // routine.
    b.model.SetButtonStyle(8);
    EXPECT_EQ(b.model.ButtonStyle(), 7);
}

// The hover face shows only while the cursor is over a button that is neither pressed nor on. The
// colour itself comes from the last argument: the toggle below has no hover colour set and still
// takes 0xFF0000.
TEST(ButtonLook, FaceFillUnderTheCursor) {
    Button command(0);
    command.model.SetHoverBackColor(0x00FF0000);
    const Color hover = command.model.Colors().HoverFaceColor;
    EXPECT_EQ(FaceFillColor(command.model, 0x123456, hover), 0x123456);
    command.model.HoverStart(false);
    EXPECT_EQ(FaceFillColor(command.model, 0x123456, hover), 0xFF0000);
    command.model.ButtonDown(kLeftButton, 0, 1, 1);
    EXPECT_EQ(FaceFillColor(command.model, 0x123456, hover), 0x123456);
    EXPECT_EQ(FaceFillColor(command.model, 0x123456, kNoColor), 0x123456);

    Button check(1);
    check.model.HoverStart(false);
    EXPECT_EQ(FaceFillColor(check.model, 0x123456, 0xFF0000), 0xFF0000);
    check.model.SetValue(true);
    EXPECT_EQ(FaceFillColor(check.model, 0x123456, 0xFF0000), 0x123456);
}

// A pass is a colour with an offset, and the text itself comes last in the list. Embossing moves
// the face colour by 40 both ways, 0xC0 - 0x28 = 0x98 and 0xC0 + 0x28 = 0xE8. The two copies lie
// one pixel diagonally from the text, which moves down to (0, 1) to make room for them.
TEST(ButtonLook, CaptionPasses) {
    using V = std::vector<CaptionPass>;
    Button b(0);
    b.model.SetForeColor(0x00112233);
    b.model.SetCaption(QStringLiteral("検"));
    EXPECT_EQ(CaptionPasses(b.model, 0xC0C0C0, kNoColor, false), (V{{0x112233, 0, 0}}));

    b.model.SetCaptionStyle(1); // embossed: dark above-left, light below-right
    EXPECT_EQ(CaptionPasses(b.model, 0xC0C0C0, kNoColor, false),
              (V{{0x989898, -1, 0}, {0xE8E8E8, 1, 2}, {0x112233, 0, 1}}));
    b.model.SetCaptionStyle(2);
    EXPECT_EQ(CaptionPasses(b.model, 0xC0C0C0, kNoColor, false),
              (V{{0xE8E8E8, -1, 0}, {0x989898, 1, 2}, {0x112233, 0, 1}}));
    b.model.SetCaptionStyle(0);

    b.model.SetHoverForeColor(0x000000FF);
    b.model.HoverStart(false);
    EXPECT_EQ(CaptionPasses(b.model, 0xC0C0C0, kNoColor, false), (V{{0x0000FF, 0, 0}}));
    // Pressing brings back the normal text colour although the cursor is still over the button.
    b.model.ButtonDown(kLeftButton, 0, 1, 1);
    EXPECT_EQ(CaptionPasses(b.model, 0xC0C0C0, kNoColor, false), (V{{0x112233, 0, 0}}));

    // Being disabled outranks the hover and the press still in force: grey text over a white copy
    // at (1, 1). With the single-pass flag the white copy goes and the text takes the colour
    // passed in.
    b.model.SetEnabled(false);
    EXPECT_EQ(CaptionPasses(b.model, 0xC0C0C0, kNoColor, false),
              (V{{0xFFFFFF, 1, 1}, {0x808080, 0, 0}}));
    EXPECT_EQ(CaptionPasses(b.model, 0xC0C0C0, 0x808080, true), (V{{0x808080, 0, 0}}));
}

TEST(ButtonLook, CaptionShowsOnShapesFiveToEightOnlyWhenOn) {
    Button b(1);
    b.model.SetCaption(QStringLiteral("上"));
    // The toggle is still off here, so on its first shape the caption does not depend on the
    // value.
    EXPECT_TRUE(CaptionShown(b.model));
    b.model.SetPicture({20, 20, false});
    for (const int shape : {5, 6, 7}) {
        b.model.SetButtonShape(shape);
        ASSERT_EQ(b.model.ButtonShape(), shape);
        b.model.SetValue(false);
        EXPECT_FALSE(CaptionShown(b.model)) << shape;
        b.model.SetValue(true);
        EXPECT_TRUE(CaptionShown(b.model)) << shape;
    }
    // The loop leaves the value on, so the empty text alone hides the caption.
    b.model.SetCaption(QString());
    EXPECT_FALSE(CaptionShown(b.model));
}

TEST(ButtonLook, PushIsOnePixelDownAndOnRectanglesRight) {
    Button b(1);
    b.model.SetValue(true);
    EXPECT_EQ(CaptionPush(b.model, true), (ButtonPoint{1, 1}));
    b.model.SetButtonShape(4);
    EXPECT_EQ(CaptionPush(b.model, true), (ButtonPoint{0, 1}));
    // Style 3 keeps its caption in place even when told that the button is pushed.
    b.model.SetButtonStyle(3);
    EXPECT_EQ(CaptionPush(b.model, true), (ButtonPoint{0, 0}));
}

TEST(ButtonLook, FocusMarkOfAPin) {
    Button pin(1);
    EXPECT_EQ(PlanFocusMark(pin.model, kNoColor, false, false).kind, FocusMark::None);
    pin.model.SetDisplayAsDefault(true);
    FocusMark m = PlanFocusMark(pin.model, kNoColor, false, false);
    EXPECT_EQ(m.kind, FocusMark::DottedRect);
    // Four pixels in from each side of 21 x 21, so right and bottom are 21 - 4 = 17.
    EXPECT_EQ(m.rect, (ButtonRect{4, 4, 17, 17}));
    m = PlanFocusMark(pin.model, 0, true, false);
    EXPECT_EQ(m.kind, FocusMark::Polyline);
    EXPECT_EQ(m.color, 0);
}

// Two modes, three shapes, on or off, held or not: 24 buttons. Only solid frames are checked,
// since a dotted mark is planned without a colour, as the pin above shows.
TEST(ButtonLook, ASolidFocusFrameAlwaysHasAColour) {
    for (const int mode : {0, 1}) {
        for (const int shape : {0, 1, 3}) {
            for (const bool value : {false, true}) {
                for (const bool held : {false, true}) {
                    Button b(mode);
                    b.model.SetButtonShape(shape);
                    b.model.SetValue(value);
                    b.model.SetDisplayAsDefault(true);
                    if (held)
                        b.model.ButtonDown(kLeftButton, 0, 5, 5);
                    const StylePlan plan = *PlanStyle(b.model);
                    const FocusMark mark = PlanFocusMark(b.model, plan.focusColor, plan.focusSolid,
                                                         plan.focusAroundCaption);
                    if (mark.kind == FocusMark::Polyline) {
                        EXPECT_NE(mark.color, kNoColor)
                            << mode << " " << shape << " " << value << " " << held;
                    }
                }
            }
        }
    }
}

// ---- the styles' plans ------------------------------------------------------

TEST(StylePlans, StyleZeroInItsFourStates) {
    constexpr Color light = 0xE9E9E9;
    constexpr Color grey = 0x808080;
    constexpr Color white = 0xFFFFFF;
    Look plain(0);
    EXPECT_EQ(plain.plan().drawState, 0);
    // At rest two rings are drawn, light and grey in the middle, white and black outside.
    EXPECT_EQ(plain.plan().edges,
              Slots({N, N, N, N, light, light, grey, grey, white, white, 0, 0}));
    // The default look turns the outer left and top black.
    plain.model.SetDisplayAsDefault(true);
    // The whole bevel moves one ring inward: light and grey go to the inner ring, white and black
    // to the middle one, and the outer ring is left black all round.
    EXPECT_EQ(plain.plan().edges, Slots({light, light, grey, grey, white, white, 0, 0, 0, 0, 0, 0}));

    Look pressed(0);
    pressed.press();
    EXPECT_EQ(pressed.plan().drawState, 2);
    EXPECT_EQ(pressed.plan().edges, Slots({N, N, N, N, N, N, grey, grey, white, white, 0, 0}));
    pressed.model.SetDisplayAsDefault(true);
    // Unlike at rest, the bevel stays where it is; the outer left and top merely turn from white
    // to black.
    EXPECT_EQ(pressed.plan().edges, Slots({N, N, N, N, N, N, grey, grey, 0, 0, 0, 0}));

    Look checked(0, 1);
    checked.model.SetValue(true);
    const StylePlan plan = checked.plan();
    EXPECT_EQ(plan.drawState, 3);
    EXPECT_EQ(plan.face, 0xDFDFDF) << "CheckedColor";
    // The outer ring is turned over, black on left and top and white on right and bottom, which
    // makes the button look sunk in.
    EXPECT_EQ(plan.edges, Slots({N, N, N, N, N, N, light, light, 0, 0, white, white}));
    EXPECT_EQ(plan.focusColor, 0);
    EXPECT_TRUE(plan.focusSolid);

    Look slanted(0, 0, 2);
    EXPECT_EQ(slanted.plan().focusColor, ShiftColor(0xC8D0D4, -48));
}

TEST(StylePlans, StyleOneHasABlackOuterRingInEveryState) {
    // One toggle goes through its states in turn and adds them up: the default look set for the
    // second check is not taken back for the later ones.
    Look b(1, 1);
    const auto check = [&](const char* state, Color topLeft, Color bottomRight) {
        const StylePlan plan = b.plan();
        EXPECT_EQ(plan.edges, Slots({topLeft, topLeft, bottomRight, bottomRight, topLeft, topLeft,
                                     bottomRight, bottomRight, 0, 0, 0, 0}))
            << state;
    };
    check("up", 0xFFFFFF, 0x808080);
    b.model.SetDisplayAsDefault(true);
    check("default", 0xFFFFFF, 0x808080);
    b.press();
    check("held", 0x808080, 0xFFFFFF);
    // Release and click are separate calls. The assertion makes sure that the toggle really went
    // on; otherwise the last check would look at a button that is merely up.
    b.model.ButtonUp(kLeftButton, 0, 5, 5);
    b.model.Click();
    ASSERT_TRUE(b.model.Value());
    check("on", 0x808080, 0xFFFFFF);
}

TEST(StylePlans, StyleTwoDisabledFocusAndCorners) {
    Look b(2);
    const Color base = b.model.Colors().FaceColor;
    EXPECT_FALSE(b.plan().drawFocus) << "style 2 never draws a focus mark";
    EXPECT_EQ(b.plan().edges[9], 0x733C00);
    // One dot to a corner, one pixel in from both sides of 100 x 30.
    EXPECT_EQ(b.plan().pixels, (std::vector<PixelDot>{{{1, 28}, 0x733C00},
                                                      {{1, 1}, 0x733C00},
                                                      {{98, 28}, 0x733C00},
                                                      {{98, 1}, 0x733C00}}));

    b.model.SetDisplayAsDefault(true);
    EXPECT_EQ(b.plan().drawState, 1);
    EXPECT_EQ(b.plan().edges[2], 0xF7D7BD) << "blue accents of the default look";
    // Without the focus rectangle the default look keeps state 0's colours.
    b.model.SetShowFocusRect(false);
    // Set once more after the focus rectangle is turned off, so the check does not rest on that
    // call having kept the default look.
    b.model.SetDisplayAsDefault(true);
    EXPECT_EQ(b.plan().drawState, 0);
    // The base 0xFAFFFF shifted by 10 clamps to white: blue would be 250 + 250 * 10 / 192 = 263.
    EXPECT_EQ(b.plan().edges[2], ShiftColor(base, 10, true));

    b.model.SetEnabled(false);
    const Color rim = ShiftColor(base, -84, true);
    EXPECT_EQ(b.plan().edges, Slots({N, N, N, N, N, N, N, N, rim, rim, rim, rim}));
    EXPECT_EQ(b.plan().face, ShiftColor(base, -24, true));
    // The caption is darkened from the disabled face, not from the base. Red and green go 255 - 24
    // = 231, then 231 - 104 = 127; blue goes 250 - 31 = 219, then 219 - 118 = 101. The result is
    // 0x657F7F.
    EXPECT_EQ(b.plan().captionColor, ShiftColor(b.plan().face, -104, true));
    EXPECT_EQ(b.plan().pixels.size(), 4u);

    // Corner pixels only where the face meets the control's edge.
    Look left(2, 0, 1);
    // At a height of 30 the slant takes up the left 30 pixels, so the face starts at 31 and both
    // left corner dots drop out. Shape 3 slants on both sides and has none.
    ASSERT_EQ(left.model.FaceLeft(), 31);
    EXPECT_EQ(left.plan().pixels,
              (std::vector<PixelDot>{{{98, 28}, 0x733C00}, {{98, 1}, 0x733C00}}));
    Look both(2, 0, 3);
    EXPECT_TRUE(both.plan().pixels.empty());

    // Under the cursor, orange.
    b.model.SetEnabled(true);
    b.model.HoverStart(false);
    EXPECT_EQ(b.plan().drawState, 3);
    // Red 0xE7, green 0x96 and no blue, read from the low byte up.
    EXPECT_EQ(b.plan().edges[8], 0x0096E7);
}

// Style 2 with the default look (state 1): blue accents on every inner slot,
// the dark blue rim outside.
TEST(StylePlans, StyleTwoDefaultLookEdgeColours) {
    Look b(2);
    b.model.SetDisplayAsDefault(true);
    const StylePlan plan = b.plan();
    EXPECT_EQ(plan.drawState, 1);
    constexpr Color rim = 0x733C00;
    // Left and right match within the inner and the middle ring, while the top is lighter and the
    // bottom darker, as if lit from above.
    EXPECT_EQ(plan.edges, Slots({0xF0D1B5, 0xF7D7BD, 0xF0D1B5, 0xE7AE8C, 0xE7AE8C, 0xFFDFBF,
                                 0xE7AE8C, 0xEF826B, rim, rim, rim, rim}));
}

TEST(StylePlans, StyleThreeKeepsItsCaptionAndEtchesItsFrame) {
    Look b(3);
    b.press();
    const StylePlan plan = b.plan();
    // The press shows in the face and the focus frame; nothing moves.
    EXPECT_FALSE(plan.pushed);
    EXPECT_EQ(CaptionPush(b.model, plan.pushed), (ButtonPoint{0, 0})) << "the caption stays";
    EXPECT_EQ(plan.face, 0x8C8C8C) << "ShadeColor";
    EXPECT_EQ(plan.focusColor, 0xCC9999);
    EXPECT_TRUE(plan.focusSolid);
    EXPECT_TRUE(plan.focusAroundCaption);

    Look disabled(3);
    disabled.model.SetEnabled(false);
    const Color face = disabled.model.Colors().FaceColor;
    constexpr Color dark = 0x666666;
    // The inner eight edges are drawn in the face colour and vanish against it. That is not the
    // same as kNoColor, which draws no line and would fail this comparison.
    EXPECT_EQ(disabled.plan().edges,
              Slots({face, face, face, face, face, face, face, face, dark, dark, dark, dark}))
        << "a uniform dark outer ring";
}

TEST(StylePlans, StyleFiveShowsItsBorderOnlyUnderTheCursor) {
    Look b(5);
    EXPECT_EQ(b.plan().edges, NoEdgeColors()) << "borderless";
    b.model.HoverStart(false);
    EXPECT_EQ(b.plan().edges, Slots({N, N, N, N, N, N, N, N, 0xFFFFFF, 0xFFFFFF, 0x808080, 0x808080}))
        << "raised";
    b.model.ButtonDown(kLeftButton, 0, 5, 5);
    EXPECT_EQ(b.plan().edges, Slots({N, N, N, N, N, N, N, N, 0x808080, 0x808080, 0xFFFFFF, 0xFFFFFF}))
        << "sunken while held";
    // A toggle that is on keeps its sunken border without the cursor; this one never gets a
    // HoverStart.
    Look on(5, 1);
    on.model.SetValue(true);
    EXPECT_EQ(on.plan().edges[9], 0x808080) << "sunken while on";

    Look slanted(5, 0, 1);
    slanted.model.SetContainerBackColor(0x404040);
    // The focus colour starts from the container's colour rather than from the face: each channel
    // goes from 0x40 to 0x20.
    EXPECT_EQ(slanted.plan().focusColor, 0x202020) << "the container's colour, darker";
}

TEST(StylePlans, StyleSixInvertsWhenPressedOrOn) {
    constexpr Color light = 0xE7E7E7;
    constexpr Color grey = 0x808080;
    // The middle and outer rings carry the same pair of greys, so inverting the button swaps the
    // two in both rings and leaves the inner ring undrawn.
    const EdgeColors raised = Slots({N, N, N, N, light, light, grey, grey, light, light, grey, grey});
    const EdgeColors inverted =
        Slots({N, N, N, N, grey, grey, light, light, grey, grey, light, light});
    Look b(6, 1);
    EXPECT_EQ(b.plan().edges, raised);
    b.press();
    EXPECT_EQ(b.plan().edges, inverted);
    b.model.ButtonUp(kLeftButton, 0, 5, 5);
    b.model.Click();
    EXPECT_EQ(b.plan().edges, inverted) << "on";
}

TEST(StylePlans, StyleSevenCaptionColours) {
    Look on(7, 1);
    on.model.SetValue(true);
    const StyleColors colors = on.model.Colors();
    StylePlan plan = on.plan();
    EXPECT_EQ(plan.face, colors.CheckedColor);
    // Text and face change roles: the caption takes the colour that the face has while the button
    // is off.
    EXPECT_EQ(plan.captionColor, colors.FaceColor);
    EXPECT_EQ(plan.focusColor, 0x606060);
    EXPECT_EQ(plan.drawState, 2);
    // Under the cursor the caption keeps that colour; the property stays.
    ASSERT_TRUE(plan.hoverForeColor);
    EXPECT_EQ(*plan.hoverForeColor, colors.FaceColor);
    on.model.SetCaption(QStringLiteral("上"));
    on.model.HoverStart(false);
    // The plan's own hover colour goes in as the last argument and outranks the model's
    // HoverForeColor, which would otherwise colour the caption under the cursor.
    EXPECT_EQ(CaptionPasses(on.model, plan.face, plan.captionColor, plan.singlePass,
                            plan.hoverForeColor),
              (std::vector<CaptionPass>{{colors.FaceColor, 0, 0}}));
    EXPECT_EQ(on.model.HoverForeColor(), kButtonText);

    on.model.SetEnabled(false);
    // Disabled while on, the caption is a darker shade of the checked face, not of the resting
    // one.
    EXPECT_EQ(on.plan().captionColor, ShiftColor(colors.CheckedColor, -32, true));

    Look pressed(7);
    pressed.press();
    EXPECT_EQ(pressed.plan().face, 0x707070) << "ShadeColor";
    EXPECT_EQ(pressed.plan().captionColor, pressed.model.Colors().FaceColor);
    // A held toggle that is still off keeps the normal bevel.
    Look held(7, 1);
    // A held toggle in style 4 sinks at once, but in style 7 it waits for the value; only the
    // command button above darkens while pressed.
    held.press();
    EXPECT_EQ(held.plan().drawState, 0);
    EXPECT_EQ(held.plan().edges[1], 0xFFFFFF);
}

// Style 7 at rest on the face colour 0xC8D0D4: the face is that colour
// lightened by 31 (0xE7EFF3); the bevel white, white, face, lightened
// (clamped white) and darkened by 64 with the blue in proportion (0x9AAFB3);
// the rim black.
TEST(StylePlans, StyleSevenBevelAtRest) {
    Look b(7);
    const StylePlan plan = b.plan();
    constexpr Color face = 0xE7EFF3;
    EXPECT_EQ(plan.face, face);
    // The dark side is worked out from the lightened face, not the back colour: red 243 - 64 = 179
    // = 0xB3, green 239 - 64 = 175 = 0xAF, blue 231 - 231 * 64 / 192 = 154 = 0x9A.
    EXPECT_EQ(plan.edges, Slots({0xFFFFFF, 0xFFFFFF, face, face, 0xFFFFFF, 0xFFFFFF, 0x9AAFB3,
                                 0x9AAFB3, 0, 0, 0, 0}));
}

TEST(StylePlans, ShapedButtonsDrawNoEdgesAndFrameOnlyPictureShapes) {
    for (int style = 0; style <= 7; ++style) {
        for (int shape = 4; shape <= 8; ++shape) {
            Look b(style, 0, shape);
            ASSERT_EQ(b.model.ButtonShape(), shape);
            StylePlan plan = b.plan();
            EXPECT_FALSE(plan.drawEdges) << style << " " << shape;
            if (style == 2)
                continue; // its own accents
            // (Style 5 away from the cursor shows the buffer only.)
            EXPECT_EQ(plan.clipCode > 1, shape >= 7 && style != 5) << style << " " << shape;
            b.model.HoverStart(false);
            plan = b.plan();
            EXPECT_EQ(plan.clipCode > 1, shape >= 6) << "hovered " << style << " " << shape;
            if (plan.clipCode > 1) {
                // Slot 12 carries the colour of the frame along the outline even though no edges
                // are drawn; it is what PlanRegionFrame is given as its last argument.
                EXPECT_EQ(plan.edges[12], 0);
            }
        }
    }
}

TEST(StylePlans, ASolidFocusFrameWithoutAColourIsBlack) {
    // A toggle that is on, on an ellipse: its focus colour follows the caption's.
    Look b(0, 1, 4);
    b.model.SetValue(true);
    b.model.SetDisplayAsDefault(true);
    const StylePlan plan = b.plan();
    // The plan may leave the colour open, and PlanFocusMark fills in black. Code that painted with
    // focusColor straight from the plan would be using kNoColor here.
    EXPECT_EQ(plan.focusColor, kNoColor);
    const FocusMark mark =
        PlanFocusMark(b.model, plan.focusColor, plan.focusSolid, plan.focusAroundCaption);
    EXPECT_EQ(mark.kind, FocusMark::Polyline);
    EXPECT_EQ(mark.color, 0);
}

// ---- the face -----------------------------------------------------------------

TEST(ButtonFace, GradientRamps) {
    const std::vector<Color> ramp = GradientRamp(100, 0x0000FF, 0xFF0000);
    ASSERT_EQ(ramp.size(), 100u);
    EXPECT_EQ(ramp.front(), 0x0000FF) << "pure red";
    EXPECT_EQ(ramp.back(), 0xFF0000) << "pure blue";
    // Between the ends red, in the low byte, may only fall and blue, in the third byte, may only
    // rise, so a channel that wraps or jumps back fails.
    for (size_t i = 1; i < ramp.size(); ++i) {
        EXPECT_LE(ramp[i] & 0xFF, ramp[i - 1] & 0xFF);
        EXPECT_GE(ramp[i] >> 16, ramp[i - 1] >> 16);
    }
    // Single precision, rounded down: 600 steps from 0 to 255 end at 254.
    EXPECT_EQ(GradientRamp(600, 0, 0xFF0000).back(), 0xFE0000);
    // One step is the start colour alone, none gives an empty ramp, and two are just both ends.
    EXPECT_EQ(GradientRamp(1, 0x123456, 0xABCDEF), (std::vector<Color>{0x123456}));
    EXPECT_TRUE(GradientRamp(0, 0x123456, 0xABCDEF).empty());
    EXPECT_EQ(GradientRamp(2, 0x123456, 0xABCDEF), (std::vector<Color>{0x123456, 0xABCDEF}));
}

TEST(ButtonFace, GradientBands) {
    const QSize screen(1920, 1080);
    std::vector<Band> bands = GradientBands(1, 100, 30, screen, 0x0000FF, 0xFF0000);
    // The screen is 1920 / 100 = 19.2 times as wide as the button, so the bands are one pixel
    // wide. At 600 the ratio is 3.2, below 4, and the bands double in width and halve in number.
    ASSERT_EQ(bands.size(), 100u);
    EXPECT_EQ(bands.front(), (Band{{0, 0, 1, 30}, 0x0000FF}));
    EXPECT_EQ(bands.back(), (Band{{99, 0, 100, 30}, 0xFF0000}));
    // More than a quarter of the screen: two-pixel bands.
    bands = GradientBands(1, 600, 30, screen, 0x0000FF, 0xFF0000);
    ASSERT_EQ(bands.size(), 300u);
    EXPECT_EQ(bands[1].rect, (ButtonRect{2, 0, 4, 30}));
    EXPECT_EQ(bands.back(), (Band{{598, 0, 600, 30}, 0xFF0000}));
    // Mode 2 right to left; 3 top to bottom, 4 bottom to top.
    EXPECT_EQ(GradientBands(2, 100, 30, screen, 0x0000FF, 0xFF0000).front().color, 0xFF0000);
    // The vertical modes count rows, so a height of 30 gives 30 bands across the full width, and
    // it is the screen's height that decides when they double.
    bands = GradientBands(3, 100, 30, screen, 0x0000FF, 0xFF0000);
    ASSERT_EQ(bands.size(), 30u);
    EXPECT_EQ(bands.front(), (Band{{0, 0, 100, 1}, 0x0000FF}));
    const std::vector<Band> up = GradientBands(4, 100, 30, screen, 0x0000FF, 0xFF0000);
    // Mode 4 has to be the exact mirror of mode 3 in its colours.
    for (size_t i = 0; i < bands.size(); ++i)
        EXPECT_EQ(up[i].color, bands[bands.size() - 1 - i].color);
    EXPECT_EQ(GradientBands(3, 100, 300, screen, 0, 0xFFFFFF).size(), 150u) << "1080 / 300 < 4";
    EXPECT_TRUE(GradientBands(1, 0, 30, screen, 0, 0xFFFFFF).empty());
}

TEST(ButtonFace, StyleTwoShadesItsFaceDownToTheRowBelow) {
    Look b(2);
    const Color fill = b.plan().face;
    const std::vector<Band> rows = PlanBackground(b.model, fill, fill, kNoColor, {1920, 1080});
    // A row's shift is -25 times the row over the height: row 29 gives -25 * 29 / 30 = -24.17,
    // rounded to -24. Row 30 lies just below the button and is the only one to reach the full -25,
    // which is why there are 31 rows for a height of 30.
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows[0], (Band{{0, 0, 100, 1}, fill}));
    EXPECT_EQ(rows[15].color, ShiftColor(fill, -12, true)) << "-12.5 rounds to even";
    EXPECT_EQ(rows[29], (Band{{0, 29, 100, 30}, ShiftColor(fill, -24, true)}));
    EXPECT_EQ(rows[30].color, ShiftColor(fill, -25, true));
    // A disabled command button is flat.
    b.model.SetEnabled(false);
    EXPECT_EQ(PlanBackground(b.model, fill, fill, kNoColor, {1920, 1080}).size(), 1u);
}

TEST(ButtonFace, GradientFaceAndItsHoverColour) {
    Look b(0);
    b.model.SetBackColor(0x000000FF);
    b.model.SetGradientColor(0x00FF0000);
    b.model.SetGradientMode(1);
    const QSize screen(1920, 1080);
    EXPECT_EQ(PlanBackground(b.model, 0x0000FF, 0xFF0000, 0x00FF00, screen).size(), 100u);
    b.model.HoverStart(false);
    // The hover colour follows the gradient's end: the gradient stays.
    EXPECT_EQ(PlanBackground(b.model, 0x0000FF, 0xFF0000, 0x00FF00, screen).size(), 100u);
    // The colours passed in stay the same as in the call before. Only the model's own hover colour
    // changes, so it is the model that decides whether the gradient gives way, while the argument
    // supplies the colour.
    b.model.SetHoverBackColor(0x0000FF00);
    EXPECT_EQ(PlanBackground(b.model, 0x0000FF, 0xFF0000, 0x00FF00, screen),
              (std::vector<Band>{{{0, 0, 100, 30}, 0x00FF00}}));
    // A toggle that is on shows no gradient.
    Look on(0, 1);
    on.model.SetGradientMode(3);
    on.model.SetValue(true);
    // A single band, where mode 3 on a height of 30 would otherwise give 30.
    EXPECT_EQ(PlanBackground(on.model, 0x123456, 0, kNoColor, screen).size(), 1u);
}

TEST(ButtonFace, ClipBeforeTheFace) {
    // The clip code goes with the region throughout the table: 1 for None, 3 for Inset1, 4 for
    // Inset2. On shape 4 pressing moves the clip one inset further in and adds a shade; shape 7
    // keeps both its frame and its clip.
    struct Case {
        const char* name;
        int style;
        int shape;
        bool hover, press, on;
        size_t shades;
        ClipPlan::Frame frame;
        ClipRegion clip;
        int clipCode;
    } const cases[] = {
        {"flat style 5", 5, 0, false, false, false, 0, ClipPlan::NoFrame, ClipRegion::None, 1},
        {"style 5 hovered", 5, 4, true, false, false, 1, ClipPlan::NoFrame, ClipRegion::Inset1, 3},
        {"style 5 pressed", 5, 4, true, true, false, 2, ClipPlan::NoFrame, ClipRegion::Inset2, 4},
        {"up", 0, 4, false, false, false, 0, ClipPlan::NoFrame, ClipRegion::Inset1, 3},
        {"pressed", 0, 4, true, true, false, 1, ClipPlan::NoFrame, ClipRegion::Inset2, 4},
        {"on", 0, 0, false, false, true, 1, ClipPlan::NoFrame, ClipRegion::Inset2, 4},
        {"shape 6", 0, 6, false, false, false, 0, ClipPlan::NoFrame, ClipRegion::None, 1},
        {"shape 6 hovered", 0, 6, true, false, false, 0, ClipPlan::BlackFrame, ClipRegion::Inset1, 3},
        {"shape 7", 0, 7, false, false, false, 0, ClipPlan::BackColorFrame, ClipRegion::Inset1, 3},
        {"shape 7 pressed", 0, 7, true, true, false, 0, ClipPlan::BackColorFrame,
         ClipRegion::Inset1, 3},
    };
    for (const Case& c : cases) {
        Look b(c.style, c.on ? 1 : 0, c.shape);
        if (c.hover)
            b.model.HoverStart(false);
        // The pressed rows also have hover set, because these are command buttons and would not
        // look pressed without the cursor.
        if (c.press)
            b.model.ButtonDown(kLeftButton, 0, 5, 5);
        if (c.on)
            b.model.SetValue(true);
        const ClipPlan plan = PlanClip(b.model);
        EXPECT_EQ(plan.shades.size(), c.shades) << c.name;
        EXPECT_EQ(plan.frame, c.frame) << c.name;
        EXPECT_EQ(plan.clip, c.clip) << c.name;
        EXPECT_EQ(plan.clipCode, c.clipCode) << c.name;
    }
}

TEST(ButtonFace, FrameAlongTheOutline) {
    // Shape 6 hovered in style 0: the outline in black.
    Look ellipse(0, 0, 6);
    ellipse.model.HoverStart(false);
    RegionFrame f = PlanRegionFrame(ellipse.model, ellipse.plan().clipCode, 0);
    EXPECT_EQ(f.region, RegionFrame::Outline);
    EXPECT_EQ(f.color, 0);
    // Style 2 frames the first inset in its accent while not pressed.
    Look accent(2, 0, 4);
    accent.model.HoverStart(false);
    // The accent reaches the frame through slot 12 of the plan's edges, so the expected colour
    // below is the one style 2 uses for its edges under the cursor.
    f = PlanRegionFrame(accent.model, accent.plan().clipCode, accent.plan().edges[12]);
    EXPECT_EQ(f.region, RegionFrame::Inset1);
    EXPECT_EQ(f.color, 0x0096E7);
    // A picture shape hovered takes its hover face colour; none when that
    // is its back colour.
    Look picture(0, 0, 7);
    picture.model.HoverStart(false);
    // The clip code is given by hand: 3 is what PlanClip returns for shape 7 in the table above.
    EXPECT_EQ(PlanRegionFrame(picture.model, 3, 0).region, RegionFrame::None);
    picture.model.SetHoverBackColor(0x0000FF00);
    f = PlanRegionFrame(picture.model, 3, 0);
    EXPECT_EQ(f.region, RegionFrame::Outline);
    // The hover face colour outranks the 0 passed in.
    EXPECT_EQ(f.color, 0x00FF00);
    // Away from the cursor only the default look frames an inset.
    Look shape8(0, 0, 8);
    EXPECT_EQ(PlanRegionFrame(shape8.model, 3, 0).region, RegionFrame::None);
    shape8.model.SetDisplayAsDefault(true);
    EXPECT_EQ(PlanRegionFrame(shape8.model, 3, 0).region, RegionFrame::Inset2);
    // The default look is still on, so the clip code alone takes the frame away.
    EXPECT_EQ(PlanRegionFrame(shape8.model, 1, 0).region, RegionFrame::None) << "clip code 1";
}

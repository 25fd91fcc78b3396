/*
 * Turns a button's state into drawing decisions and draws nothing itself. PlanStyle picks one
 * routine by ButtonStyle, and that routine fills a StylePlan whose push, caption and focus fields
 * supply the arguments of CaptionPush, CaptionPasses and PlanFocusMark. Within a routine the order
 * counts: AfterBackground sets the draw state and clip code, the style may then replace the draw
 * state and choose edge colours by it, and RegionTail, where it is called, settles the clip code
 * last. The functions only read the model and keep nothing between calls.
 */
#include "button/ButtonLook.h"

namespace tavelor::button {

// A press wins over the default look, so a default button pressed under the cursor gets 2, not 1.
// Styles 0 and 2 use the draw state as a column of their four-column colour tables, so a new value
// here must stay within 0 to 3.
int BackgroundDrawState(const ButtonModel& model) {
    if (model.PressedUnderCursor())
        return 2;
    return (model.StateFlags() & kDefaultLook) ? 1 : 0;
}

bool HeldToggle(const ButtonModel& model) {
    return model.Mode() > 0 && model.HeldDown();
}

namespace {

// Colours keep red in the low byte: 0xEF826B is RGB(107, 130, 239), since 0x6B is 107, 0x82 is 130
// and 0xEF is 239. A literal written in RRGGBB order would come out with red and blue exchanged.
constexpr Color kBlack = 0;
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kGrey = 0x808080;

// A toggle held down, or one that is on.
bool HeldOrOn(const ButtonModel& model) {
    return HeldToggle(model) || model.Value();
}

// Sets edge slots first..last (1..12) to one colour.
void SetSlots(StylePlan& plan, int first, int last, Color color) {
    for (int slot = first; slot <= last; ++slot)
        plan.edges[static_cast<size_t>(slot)] = color;
}

// What the face painting gives every style: the draw state and clip code.
void AfterBackground(const ButtonModel& model, StylePlan& plan) {
    // Both fields are overwritten, so this has to run before a style sets a draw state of its own;
    // called later it would undo, for instance, the 3 that style 0 gives a held toggle.
    plan.drawState = BackgroundDrawState(model);
    plan.clipCode = PlanClip(model).clipCode;
}

// The first steps of styles 0, 1, 4, 5 and 6: face, gradient end, face
// painting and caption.
StylePlan CommonStart(const ButtonModel& model) {
    StylePlan plan;
    plan.face = (model.Mode() != 0 && model.Value()) ? model.Colors().CheckedColor
                                                     : model.Colors().FaceColor;
    plan.gradientEnd = TranslateColor(model.GradientColor());
    AfterBackground(model, plan);
    // kNoColor makes CaptionPasses draw a disabled caption twice, white and then grey. A disabled
    // toggle gets plain grey and, with singlePass set below, a single pass, provided no gradient
    // is on.
    plan.captionColor = (!model.Enabled() && model.Mode() > 0) ? kGrey : kNoColor;
    plan.pushed = model.Value();
    plan.singlePass = model.Mode() > 0;
    plan.focusColor = plan.captionColor;
    plan.focusSolid = model.Value();
    return plan;
}

// Shapes 4 to 8 draw no edges: the outline of picture shapes, and of the
// ellipse with the black frame while hovered or pressed, may be framed in
// black; every other look keeps the outline unframed.
void RegionTail(const ButtonModel& model, StylePlan& plan) {
    const int shape = model.ButtonShape();
    // Shapes 7 and 8 keep the clip code from PlanClip at all times, shape 6 only while hovered or
    // pressed. Shapes below 4 also end in the else branch, so a rectangular or slanted button
    // leaves with clip code 1 whatever PlanClip said.
    if (shape > 6 || (shape == 6 && (model.Hovering() || model.PressedUnderCursor())))
        plan.edges[12] = kBlack;
    else
        plan.clipCode = 1;
}

// Style 0: the classic raised button, white and black outside, light and
// grey inside.
StylePlan PlanStyle0(const ButtonModel& model) {
    StylePlan plan = CommonStart(model);
    if (model.ButtonShape() < 4) {
        if (HeldOrOn(model)) {
            plan.drawState = 3;
            plan.focusColor = kBlack;
        } else if (model.ButtonShape() > 0) {
            plan.focusColor = ShiftColor(plan.face, -48);
        }
        constexpr Color light = 0xE9E9E9; // RGB(233, 233, 233)
        // Only column 2 needs this: the default look has a column of its own, but a press hides it
        // in the draw state, so the flag is asked for again to keep slots 9 and 10 black on a
        // pressed default button.
        const Color outerDefault = (model.StateFlags() & kDefaultLook) ? kBlack : kWhite;
        // One column per draw state 0..3.
        const Color table[6][4] = {
            {kNoColor, light, kNoColor, kNoColor},   // 1, 2
            {kNoColor, kGrey, kNoColor, kNoColor},   // 3, 4
            {light, kWhite, kNoColor, kNoColor},     // 5, 6
            {kGrey, kBlack, kGrey, light},           // 7, 8
            {kWhite, kBlack, outerDefault, kBlack},  // 9, 10
            {kBlack, kBlack, kBlack, kWhite},        // 11, 12
        };
        for (int pair = 0; pair < 6; ++pair)
            SetSlots(plan, 2 * pair + 1, 2 * pair + 2, table[pair][plan.drawState]);
        plan.drawEdges = true;
    }
    RegionTail(model, plan);
    return plan;
}

// Style 1: a two-pixel bevel in a black frame.
StylePlan PlanStyle1(const ButtonModel& model) {
    StylePlan plan = CommonStart(model);
    if (model.ButtonShape() < 4) {
        if (HeldOrOn(model)) {
            plan.focusColor = kBlack;
            plan.drawState = 2;
        } else {
            if (model.ButtonShape() > 0)
                plan.focusColor = ShiftColor(plan.face, -48);
            // The resting and the default look share state 1, so this style shows no difference
            // between them; only 2, from a press or a toggle held or on, sinks the bevel by
            // exchanging white and grey.
            if (plan.drawState < 2)
                plan.drawState = 1;
        }
        const bool sunken = plan.drawState == 2;
        for (const int slot : {1, 2, 5, 6})
            plan.edges[static_cast<size_t>(slot)] = sunken ? kGrey : kWhite;
        for (const int slot : {3, 4, 7, 8})
            plan.edges[static_cast<size_t>(slot)] = sunken ? kWhite : kGrey;
        SetSlots(plan, 9, 12, kBlack);
        plan.drawEdges = true;
    }
    RegionTail(model, plan);
    return plan;
}

// Style 2: a shaded face in a dark blue rim with rounded corners, blue
// accents for the default look and orange ones under the cursor; no focus
// mark.
StylePlan PlanStyle2(const ButtonModel& model) {
    StylePlan plan;
    plan.drawFocus = false;
    const StyleColors& colors = model.Colors();
    const bool pressed = model.PressedUnderCursor();
    Color base;
    Color fill;
    if (model.Mode() > 0) {
        base = model.Value() ? colors.CheckedColor : colors.FaceColor;
        // The face takes fill, which for a plain button can change on a press or while disabled.
        // Rim and edge shades are reckoned from base, so they do not shift along with it.
        fill = base;
    } else {
        base = colors.FaceColor;
        if (pressed && model.GradientMode() == 0)
            fill = colors.ShadeColor;
        else if (!model.Enabled())
            fill = ShiftColor(base, -24, true);
        else
            fill = base;
    }
    plan.face = fill;
    plan.captionColor = model.Enabled() ? kBlack : ShiftColor(fill, -104, true);
    if (model.ButtonShape() < 7)
        plan.gradientEnd = model.GradientMode() != 0
                               ? ShiftColor(TranslateColor(model.GradientColor()), 48, true)
                               : fill;
    else
        plan.gradientEnd = kBlack;
    AfterBackground(model, plan);
    plan.pushed = model.Value();
    plan.singlePass = true;

    if (model.ButtonShape() >= 4) {
        if ((model.StateFlags() & kDefaultLook) && !model.Hovering())
            plan.edges[12] = 0xEF826B; // RGB(107, 130, 239)
        else if (model.Hovering())
            plan.edges[12] = 0x0096E7; // RGB(231, 150, 0)
        else
            plan.clipCode = 1;
        return plan;
    }

    Color rim;
    if (!model.Enabled()) {
        rim = ShiftColor(base, -84, true);
    } else {
        // The order of these tests decides the column. A toggle that is on and lies under the
        // cursor unpressed first gets 2 (or 1 with the default look), then 3, so the hover colours
        // win.
        if (HeldOrOn(model))
            plan.drawState = (model.StateFlags() & kDefaultLook) ? 1 : 2;
        if ((model.StateFlags() & kOver) && !(model.StateFlags() & kPressed))
            plan.drawState = 3;
        else if (plan.drawState == 1 && !model.ShowFocusRect())
            plan.drawState = 0;
        rim = 0x733C00; // RGB(0, 60, 115)
        // Columns 0 and 2 follow the face colour, so their shades are worked out at each call;
        // columns 1 and 3 are fixed accents. A bare base in the table means no shift.
        auto s = [base](int offset) { return ShiftColor(base, offset, true); };
        // Slots 1..8, one column per draw state 0..3.
        const Color table[8][4] = {
            {s(-10), 0xF0D1B5, s(-22), 0x6BCBFF}, {s(10), 0xF7D7BD, s(-24), 0x8CDBFF},
            {s(-24), 0xF0D1B5, base, 0x6BCBFF},   {s(-32), 0xE7AE8C, s(10), 0x31B2FF},
            {s(-5), 0xE7AE8C, s(-32), 0x31B2FF},  {s(16), 0xFFDFBF, s(-32), 0xA6E9FF},
            {s(-36), 0xE7AE8C, s(5), 0x31B2FF},   {s(-48), 0xEF826B, s(16), 0x0096E7},
        };
        for (int slot = 1; slot <= 8; ++slot)
            plan.edges[static_cast<size_t>(slot)] = table[slot - 1][plan.drawState];
    }
    SetSlots(plan, 9, 12, rim);
    plan.drawEdges = true;
    // Corner pixels where the face meets the control's edge.
    const int W = model.Width();
    const int H = model.Height();
    // Left and right are tested apart, so a button may get four dots, two or none. In a control 80
    // by 24 the left dots are (1, 22) and (1, 1), the right ones (78, 22) and (78, 1).
    if (model.FaceLeft() == 0)
        plan.pixels.insert(plan.pixels.end(), {{{1, H - 2}, rim}, {{1, 1}, rim}});
    if (W == model.FaceRight())
        plan.pixels.insert(plan.pixels.end(), {{{W - 2, H - 2}, rim}, {{W - 2, 1}, rim}});
    return plan;
}

// Style 3: a flat face in an etched frame; the caption never moves and the
// focus mark is a solid frame around it.
StylePlan PlanStyle3(const ButtonModel& model) {
    StylePlan plan;
    const StyleColors& colors = model.Colors();
    if (model.Mode() == 0)
        plan.face = model.PressedUnderCursor() ? colors.ShadeColor : colors.FaceColor;
    else
        plan.face = model.Value() ? colors.CheckedColor : colors.FaceColor;
    plan.gradientEnd = TranslateColor(model.GradientColor());
    AfterBackground(model, plan);
    plan.captionColor = 0x707070; // Shift(&H808080, -16)
    plan.pushed = false;
    plan.singlePass = true;
    if (model.ButtonShape() < 4) {
        constexpr Color dark = 0x666666; // Shift(&H808080, -26)
        Color light = kWhite;
        // A disabled push button goes flat: slots 1 to 8 take the face colour, and with light set
        // to dark the outer slots 9 to 12 all become one grey line. Disabled toggles take the
        // other branch and keep the etched look.
        if (!model.Enabled() && model.Mode() == 0) {
            SetSlots(plan, 1, 8, plan.face);
            light = dark;
        } else {
            // Toggles drop the state the background set: 2 when on or held, 3 when off. States 1
            // and 3 give slots 5 and 6 the light colour; state 2 gives them the face colour, so
            // that line no longer stands out.
            if (model.Mode() > 0)
                plan.drawState = (model.Value() || model.HeldDown()) ? 2 : 3;
            if (plan.drawState < 2)
                plan.drawState = 1;
            SetSlots(plan, 5, 6, plan.drawState == 2 ? plan.face : light);
            SetSlots(plan, 7, 8, dark);
        }
        SetSlots(plan, 9, 10, dark);
        SetSlots(plan, 11, 12, light);
        plan.drawEdges = true;
    }
    RegionTail(model, plan);
    plan.focusColor = 0xCC9999; // RGB(153, 153, 204)
    plan.focusSolid = true;
    plan.focusAroundCaption = true;
    return plan;
}

// Style 4: a light grey bevel; a toggle that is on gets a fixed light face.
StylePlan PlanStyle4(const ButtonModel& model) {
    StylePlan plan = CommonStart(model);
    if (model.Mode() != 0 && model.Value())
        plan.face = 0xE3E3E3;
    if (model.ButtonShape() < 4) {
        plan.drawEdges = true;
        if (HeldOrOn(model)) {
            plan.focusColor = kBlack;
            plan.drawState = 2;
        } else {
            // With red in the low byte, 0x0000FF is pure red. Shape 0 keeps the focus colour of
            // CommonStart.
            if (model.ButtonShape() > 0)
                plan.focusColor = 0x0000FF;
            if (plan.drawState < 2)
                plan.drawState = 1;
        }
        const bool sunken = plan.drawState == 2;
        SetSlots(plan, 5, 6, sunken ? 0x696969 : 0xFFFFFF);
        SetSlots(plan, 7, 8, sunken ? 0xF0F0F0 : 0xA0A0A0);
        SetSlots(plan, 9, 10, sunken ? 0xA0A0A0 : 0xC0C0C0);
        SetSlots(plan, 11, 12, sunken ? 0xC0C0C0 : 0x696969);
    }
    RegionTail(model, plan);
    return plan;
}

// Style 5: a flat toolbar button; its border shows under the cursor, raised,
// and sunken while held or on.
StylePlan PlanStyle5(const ButtonModel& model) {
    StylePlan plan = CommonStart(model);
    plan.focusColor = (model.ButtonShape() > 0 && plan.face != model.Colors().CheckedColor)
                          ? ShiftColor(model.ContainerBackColor(), -32)
                          : kBlack;
    if (model.ButtonShape() < 4) {
        // Without the cursor over it and with Value off, no slot is given a colour. drawEdges
        // still turns on below, but the rings stay empty, and that is what makes the button flat.
        if ((model.StateFlags() & kOver) || model.Value()) {
            if (HeldOrOn(model))
                plan.drawState = 2;
            if (plan.drawState < 2)
                plan.drawState = 1;
            const bool raised = plan.drawState == 1;
            SetSlots(plan, 9, 10, raised ? kWhite : kGrey);
            SetSlots(plan, 11, 12, raised ? kGrey : kWhite);
        }
        plan.drawEdges = true;
    }
    RegionTail(model, plan);
    return plan;
}

// Style 6: a soft two-pixel bevel, the same colours inside and out.
StylePlan PlanStyle6(const ButtonModel& model) {
    StylePlan plan = CommonStart(model);
    if (model.ButtonShape() < 4) {
        constexpr Color light = 0xE7E7E7; // Shift(&HDFDFDF, +8)
        if (HeldOrOn(model)) {
            plan.focusColor = kBlack;
            plan.drawState = 1;
        } else {
            // Here 0 is raised and 1 sunken, unlike styles 1, 4 and 5, where 1 is raised and 2
            // sunken. The 1 of the default look must therefore be replaced, or a default button at
            // rest would look pressed.
            plan.drawState = model.PressedUnderCursor() ? 1 : 0;
            if (model.ButtonShape() > 0)
                plan.focusColor = ShiftColor(plan.face, -48);
        }
        const bool raised = plan.drawState == 0;
        for (const int slot : {5, 6, 9, 10})
            plan.edges[static_cast<size_t>(slot)] = raised ? light : kGrey;
        for (const int slot : {7, 8, 11, 12})
            plan.edges[static_cast<size_t>(slot)] = raised ? kGrey : light;
        plan.drawEdges = true;
    }
    RegionTail(model, plan);
    return plan;
}

// Style 7: a bevelled face in a black rim with rounded corners; pressed or
// on, the face turns dark and the caption light.
StylePlan PlanStyle7(const ButtonModel& model) {
    StylePlan plan;
    const StyleColors& colors = model.Colors();
    const bool pressed = model.PressedUnderCursor();
    Color base = colors.FaceColor;
    plan.focusColor = kBlack;
    if (model.Mode() == 0) {
        if (pressed)
            base = colors.ShadeColor;
        if (model.ButtonShape() > 0)
            plan.focusColor = ShiftColor(base, -64);
    } else if (model.Value()) {
        base = colors.CheckedColor;
        plan.focusColor = 0x606060; // Shift(&H808080, -32)
    }
    // With a gradient on and Value off, a press is not shown by the face colour: base goes back to
    // FaceColor. In the other case the gradient ends in base itself.
    if (!model.Value() && model.GradientMode() != 0) {
        plan.gradientEnd = ShiftColor(TranslateColor(model.GradientColor()), 31);
        if (pressed)
            base = colors.FaceColor;
    } else {
        plan.gradientEnd = base;
    }
    plan.face = base;
    AfterBackground(model, plan);

    if ((pressed && model.Mode() == 0) || model.Value()) {
        if (!model.Enabled() && model.Value())
            plan.captionColor = ShiftColor(base, -32, true);
        else
            plan.captionColor = colors.FaceColor;
    } else if (model.Enabled()) {
        plan.captionColor = TranslateColor(model.ForeColor());
    } else {
        plan.captionColor = (!model.Value() && model.Mode() > 0) ? kGrey : kNoColor;
    }
    // Under the cursor the caption keeps its colour.
    if (model.ForeColor() == model.HoverForeColor() || model.Value())
        plan.hoverForeColor = plan.captionColor;
    plan.pushed = model.Value();
    plan.singlePass = model.Mode() > 0;

    if (model.ButtonShape() < 4) {
        // A held toggle is drawn by its present Value: on gives 2, off gives 0, so holding one
        // that is off does not sink it. A plain button pressed under the cursor arrives here with
        // 2 already.
        if (HeldOrOn(model))
            plan.drawState = model.Value() ? 2 : 0;
        Color hi = kWhite;
        Color mid = ShiftColor(base, 31, true);
        Color lo = ShiftColor(base, -64, true);
        // plan.face is already set, so changing base now affects only the edge slots and corner
        // dots. Without a gradient base is 0x808080, which gives 0x606060 for hi, 0x404040 for mid
        // and 0x707070 for lo.
        if (plan.drawState == 2) {
            base = model.GradientMode() != 0 ? colors.FaceColor : kGrey;
            hi = ShiftColor(base, -32);
            mid = ShiftColor(base, -64);
            lo = ShiftColor(base, -16);
        }
        SetSlots(plan, 1, 2, hi);
        SetSlots(plan, 3, 4, base);
        SetSlots(plan, 5, 6, mid);
        SetSlots(plan, 7, 8, lo);
        SetSlots(plan, 9, 12, kBlack);
        plan.drawEdges = true;
        const int W = model.Width();
        const int H = model.Height();
        if (model.FaceLeft() == 0)
            plan.pixels.insert(plan.pixels.end(), {{{3, 3}, hi},
                                                   {{1, H - 3}, base},
                                                   {{2, 2}, mid},
                                                   {{1, H - 2}, kBlack},
                                                   {{1, 1}, kBlack}});
        if (W == model.FaceRight())
            plan.pixels.insert(plan.pixels.end(), {{{W - 4, H - 4}, base},
                                                   {{W - 3, 1}, base},
                                                   {{W - 3, H - 3}, lo},
                                                   {{W - 2, H - 2}, kBlack},
                                                   {{W - 2, 1}, kBlack}});
    }
    RegionTail(model, plan);
    plan.focusSolid = model.Value();
    plan.focusAroundCaption = true;
    return plan;
}

} // namespace

// SetButtonStyle lets only 0 to 7 in, so nullopt can come up only for a style carried in by the
// properties given to the constructor. A caller has to test for it before reading the plan.
std::optional<StylePlan> PlanStyle(const ButtonModel& model) {
    switch (model.ButtonStyle()) {
    case 0:
        return PlanStyle0(model);
    case 1:
        return PlanStyle1(model);
    case 2:
        return PlanStyle2(model);
    case 3:
        return PlanStyle3(model);
    case 4:
        return PlanStyle4(model);
    case 5:
        return PlanStyle5(model);
    case 6:
        return PlanStyle6(model);
    case 7:
        return PlanStyle7(model);
    default:
        return std::nullopt;
    }
}

ButtonPoint CaptionPush(const ButtonModel& model, bool pushed) {
    // The flag and the live press do not add up: a toggle that is on and also pressed still moves
    // by one pixel.
    if (!(pushed || model.PressedUnderCursor()) || model.ButtonStyle() == 3)
        return {0, 0};
    return {model.ButtonShape() <= 3 ? 1 : 0, 1};
}

bool CaptionShown(const ButtonModel& model) {
    if (model.Caption().isEmpty())
        return false;
    return model.ButtonShape() < 5 || model.ButtonShape() > 8 || model.Value();
}

std::vector<CaptionPass> CaptionPasses(const ButtonModel& model, Color face, Color captionColor,
                                       bool singlePass, std::optional<Color> hoverForeColor) {
    std::vector<CaptionPass> passes;
    if (model.Enabled()) {
        Color color;
        // The first match decides: hovering without a press beats the gradient, which beats the
        // caption colour of style 7. Other styles' captionColor therefore does not reach an
        // enabled caption.
        if (model.Hovering() && !model.PressedUnderCursor())
            color = hoverForeColor ? *hoverForeColor : TranslateColor(model.HoverForeColor());
        else if (model.GradientMode() != 0 && !model.Value())
            color = TranslateColor(model.ForeColor());
        else if (model.ButtonStyle() == 7)
            color = captionColor;
        else
            color = TranslateColor(model.ForeColor());
        int x = 0;
        int y = 0;
        // The offsets run (-1, 0), (1, 2) and finally (0, 1), so a caption in either style sits
        // one pixel lower than a plain one. The two shades go first because the caption colour has
        // to be painted over them.
        if (model.CaptionStyle() == 1 || model.CaptionStyle() == 2) {
            // Engraved: light above, dark below; embossed the other way round.
            const int s = model.CaptionStyle() == 2 ? 40 : -40;
            x -= 1;
            passes.push_back({ShiftColor(face, s), x, y});
            x += 2;
            y += 2;
            passes.push_back({ShiftColor(face, -s), x, y});
            x -= 1;
            y -= 1;
        }
        passes.push_back({color, x, y});
        return passes;
    }
    Color color = captionColor;
    int x = 0;
    int y = 0;
    // A gradient overrules both the given colour and singlePass: white goes to (1, 1), then grey
    // to (0, 0) over it. Otherwise the given colour is drawn at (0, 0), and where singlePass is
    // false grey follows at (-1, -1).
    if (captionColor <= kNoColor || model.GradientMode() != 0) {
        color = 0xFFFFFF;
        x += 1;
        y += 1;
        singlePass = false;
    }
    passes.push_back({color, x, y});
    if (!singlePass)
        passes.push_back({0x808080, x - 1, y - 1});
    return passes;
}

// Copies what the mark depends on into a plain struct, so ComputeFocusMark needs no ButtonModel.
// The caption and picture rectangles come from the model, so the layout has to be up to date
// before this is called.
FocusMark PlanFocusMark(const ButtonModel& model, Color color, bool solid, bool aroundCaption) {
    FocusInput in;
    in.stateFlags = model.StateFlags();
    in.buttonShape = model.ButtonShape();
    in.buttonStyle = model.ButtonStyle();
    in.width = model.Width();
    in.height = model.Height();
    in.faceLeft = model.FaceLeft();
    in.faceRight = model.FaceRight();
    in.color = color;
    in.solid = solid;
    in.aroundCaption = aroundCaption;
    in.captionRect = model.CaptionRect();
    in.pictureRect = model.PictureRect();
    in.captionEmpty = model.Caption().isEmpty();
    in.value = model.Value();
    in.pressedUnderCursor = model.PressedUnderCursor();
    return ComputeFocusMark(in);
}

} // namespace tavelor::button

#include "button/ButtonLook.h"

namespace tavelor::button {

int BackgroundDrawState(const ButtonModel& model) {
    if (model.PressedUnderCursor())
        return 2;
    return (model.StateFlags() & kDefaultLook) ? 1 : 0;
}

Color FaceFillColor(const ButtonModel& model, Color base, Color hover) {
    if (hover < 0)
        hover = base;
    if (!model.PressedUnderCursor() && model.Mode() == 0)
        return model.Hovering() ? hover : base;
    return (model.Hovering() && !model.Value() && model.Mode() > 0) ? hover : base;
}

bool HeldToggle(const ButtonModel& model) {
    return model.Mode() > 0 && model.HeldDown();
}

namespace {

// The steps every style but 2, 3 and 7 starts with.
StylePlan CommonStart(const ButtonModel& model) {
    StylePlan plan;
    plan.face = (model.Mode() != 0 && model.Value()) ? model.Colors().CheckedColor
                                                     : model.Colors().FaceColor;
    plan.gradientEnd = TranslateColor(model.GradientColor());
    plan.drawState = BackgroundDrawState(model);
    plan.captionColor = (!model.Enabled() && model.Mode() > 0) ? 0x808080 : kNoColor;
    plan.pushed = model.Value();
    plan.singlePass = model.Mode() > 0;
    plan.focusColor = plan.captionColor;
    plan.focusSolid = model.Value();
    return plan;
}

// Style 4: a light grey bevel; a toggle that is on gets a fixed light face.
StylePlan PlanStyle4(const ButtonModel& model) {
    StylePlan plan = CommonStart(model);
    if (model.Mode() != 0 && model.Value())
        plan.face = 0xE3E3E3;
    if (model.ButtonShape() < 4) {
        plan.drawEdges = true;
        if (HeldToggle(model) || model.Value()) {
            plan.focusColor = 0;
            plan.drawState = 2;
        } else {
            if (model.ButtonShape() > 0)
                plan.focusColor = 0x0000FF;
            if (plan.drawState < 2)
                plan.drawState = 1;
        }
        const bool sunken = plan.drawState == 2;
        Color* e = plan.edges.data();
        e[5] = e[6] = sunken ? 0x696969 : 0xFFFFFF;
        e[7] = e[8] = sunken ? 0xF0F0F0 : 0xA0A0A0;
        e[9] = e[10] = sunken ? 0xA0A0A0 : 0xC0C0C0;
        e[11] = e[12] = sunken ? 0xC0C0C0 : 0x696969;
    }
    return plan;
}

} // namespace

std::optional<StylePlan> PlanStyle(const ButtonModel& model) {
    switch (model.ButtonStyle()) {
    case 4:
        return PlanStyle4(model);
    default:
        return std::nullopt;
    }
}

ButtonPoint CaptionPush(const ButtonModel& model, bool pushed) {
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
                                       bool singlePass) {
    std::vector<CaptionPass> passes;
    if (model.Enabled()) {
        Color color;
        if (model.Hovering() && !model.PressedUnderCursor())
            color = TranslateColor(model.HoverForeColor());
        else if (model.GradientMode() != 0 && !model.Value())
            color = TranslateColor(model.ForeColor());
        else if (model.ButtonStyle() == 7)
            color = captionColor;
        else
            color = TranslateColor(model.ForeColor());
        int x = 0;
        int y = 0;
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

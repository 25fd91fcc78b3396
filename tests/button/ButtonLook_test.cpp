#include "button/ButtonLook.h"

#include <gtest/gtest.h>

using namespace tavelor::button;

namespace {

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
    EdgeColors e = NoEdgeColors();
    e[5] = e[6] = middleTopLeft;
    e[7] = e[8] = middleBottomRight;
    e[9] = e[10] = outerTopLeft;
    e[11] = e[12] = outerBottomRight;
    return e;
}

EdgeColors Raised() {
    return Rings(0xFFFFFF, 0xA0A0A0, 0xC0C0C0, 0x696969);
}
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
    EXPECT_EQ(plan->face, 0xE3E3E3);
    EXPECT_EQ(plan->drawState, 2);
    EXPECT_EQ(plan->edges, Sunken());
    EXPECT_TRUE(plan->focusSolid);
    EXPECT_EQ(plan->focusColor, 0);
    EXPECT_TRUE(plan->pushed);
}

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
    b.model.SetButtonStyle(8);
    EXPECT_EQ(b.model.ButtonStyle(), 7);
}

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
    b.model.ButtonDown(kLeftButton, 0, 1, 1);
    EXPECT_EQ(CaptionPasses(b.model, 0xC0C0C0, kNoColor, false), (V{{0x112233, 0, 0}}));

    b.model.SetEnabled(false);
    EXPECT_EQ(CaptionPasses(b.model, 0xC0C0C0, kNoColor, false),
              (V{{0xFFFFFF, 1, 1}, {0x808080, 0, 0}}));
    EXPECT_EQ(CaptionPasses(b.model, 0xC0C0C0, 0x808080, true), (V{{0x808080, 0, 0}}));
}

TEST(ButtonLook, CaptionShowsOnShapesFiveToEightOnlyWhenOn) {
    Button b(1);
    b.model.SetCaption(QStringLiteral("上"));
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
    b.model.SetCaption(QString());
    EXPECT_FALSE(CaptionShown(b.model));
}

TEST(ButtonLook, PushIsOnePixelDownAndOnRectanglesRight) {
    Button b(1);
    b.model.SetValue(true);
    EXPECT_EQ(CaptionPush(b.model, true), (ButtonPoint{1, 1}));
    b.model.SetButtonShape(4);
    EXPECT_EQ(CaptionPush(b.model, true), (ButtonPoint{0, 1}));
    b.model.SetButtonStyle(3);
    EXPECT_EQ(CaptionPush(b.model, true), (ButtonPoint{0, 0}));
}

TEST(ButtonLook, FocusMarkOfAPin) {
    Button pin(1);
    EXPECT_EQ(PlanFocusMark(pin.model, kNoColor, false, false).kind, FocusMark::None);
    pin.model.SetDisplayAsDefault(true);
    FocusMark m = PlanFocusMark(pin.model, kNoColor, false, false);
    EXPECT_EQ(m.kind, FocusMark::DottedRect);
    EXPECT_EQ(m.rect, (ButtonRect{4, 4, 17, 17}));
    m = PlanFocusMark(pin.model, 0, true, false);
    EXPECT_EQ(m.kind, FocusMark::Polyline);
    EXPECT_EQ(m.color, 0);
}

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

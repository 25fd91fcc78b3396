/*
 * Decides, without painting, what one paint of the button consists of. PlanClip gives the shading,
 * the clip and a clip code; PlanBackground gives the bands that fill the face; PlanRegionFrame
 * takes the clip code back in and decides on the closing outline. They read the model and return
 * plain values, so the same model state and arguments give the same plan.
 */
#include "button/ButtonFace.h"

#include <algorithm>
#include <cmath>

namespace tavelor::button {

namespace {

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kGrey = 0x808080;

int Channel(Color color, int index) {
    return (color >> (8 * index)) & 0xFF;
}

} // namespace

Color FaceFillColor(const ButtonModel& model, Color base, Color hover) {
    if (hover < 0)
        hover = base;
    // A plain button (mode 0) loses its hover colour while pressed under the cursor. The return
    // below handles toggles, where being on, not being pressed, suppresses it.
    if (!model.PressedUnderCursor() && model.Mode() == 0)
        return model.Hovering() ? hover : base;
    return (model.Hovering() && !model.Value() && model.Mode() > 0) ? hover : base;
}

std::vector<Color> GradientRamp(int n, Color c1, Color c2) {
    if (n <= 0)
        return {};
    std::vector<Color> ramp(static_cast<size_t>(n));
    ramp[0] = c1;
    // Single precision throughout, as the ramps were always computed: the
    // steps accumulate their rounding, and each entry is rounded down.
    float value[3];
    float step[3];
    for (int c = 0; c < 3; ++c) {
        value[c] = static_cast<float>(Channel(c1, c));
        // The test for n > 1 avoids a division by zero for a single entry. From 0 to 255 with n =
        // 5 the step is 63.75, and the entries are 0, 63, 127, 191 and 255.
        step[c] = n > 1 ? static_cast<float>(Channel(c2, c) - Channel(c1, c)) /
                              static_cast<float>(n - 1)
                        : 0.0f;
    }
    for (int k = 1; k < n; ++k) {
        Color entry = 0;
        for (int c = 0; c < 3; ++c) {
            // The unrounded value is carried on to the next entry; only the stored colour is
            // rounded down.
            value[c] = std::clamp(value[c] + step[c], 0.0f, 255.0f);
            entry |= static_cast<Color>(std::floor(value[c])) << (8 * c);
        }
        ramp[static_cast<size_t>(k)] = entry;
    }
    return ramp;
}

std::vector<Band> GradientBands(int gradientMode, int width, int height, QSize screen, Color c1,
                                Color c2) {
    std::vector<Band> bands;
    if (width <= 0 || height <= 0)
        return bands;
    const bool columns = gradientMode < 3;
    const int size = columns ? width : height;
    const int screenSize = columns ? screen.width() : screen.height();
    // The size checks above keep this division from dividing by zero. On a 1920 pixel screen, a
    // width of 600 gives 3, so the bands are two pixels thick and n is 300; a width of 480 gives 4
    // and single-pixel bands.
    const int t = screenSize / size < 4 ? 2 : 1;
    const int n = t == 2 ? size / 2 : size;
    const std::vector<Color> ramp = GradientRamp(n, c1, c2);
    const bool forward = gradientMode % 2 == 1;
    bands.reserve(ramp.size());
    for (int i = 0; i < n; ++i) {
        // Odd modes (1 and 3) read the ramp from its start, even modes from its end; the
        // rectangles advance the same way in both.
        const Color color = ramp[static_cast<size_t>(forward ? i : n - 1 - i)];
        const ButtonRect rect =
            columns ? ButtonRect{i * t, 0, i * t + t, height} : ButtonRect{0, i * t, width, i * t + t};
        bands.push_back({rect, color});
    }
    return bands;
}

// Works by successive overrides: later steps may replace the clip and code set earlier, but shades
// already pushed stay in the plan. The order of the tests therefore matters.
ClipPlan PlanClip(const ButtonModel& model) {
    ClipPlan plan;
    const int shape = model.ButtonShape();
    const int style = model.ButtonStyle();
    const bool pressed = model.PressedUnderCursor();
    const bool value = model.Value();
    // A flat toolbar button away from the cursor: no clip, no shading.
    if (style == 5 && !model.Hovering() && !pressed && !value)
        return plan;
    const bool sixOrSeven = shape == 6 || shape == 7;
    if (style == 5 && !(value && sixOrSeven)) {
        plan.shades.push_back({ClipRegion::None, kWhite, kGrey});
        plan.clip = ClipRegion::Inset2;
        plan.clipCode = 4;
    }
    // For style 5 this shade comes second, on top of the unclipped one. Being limited to Inset1,
    // it leaves the first visible outside that region.
    if ((pressed || value) && !sixOrSeven) {
        plan.shades.push_back({ClipRegion::Inset1, kGrey, kWhite});
        plan.clip = ClipRegion::Inset2;
        plan.clipCode = 4;
        return plan;
    }
    // A style 5 button that is hovered but neither pressed nor on also arrives here: it keeps its
    // shade, while its clip changes from Inset2 to Inset1.
    if (!sixOrSeven) {
        plan.clip = ClipRegion::Inset1;
        plan.clipCode = 3;
        return plan;
    }
    // Shape 7 gets its frame in any state that reaches this point, shape 6 only under the cursor.
    // Otherwise shape 6 keeps code 1 unless style 5 raised it, and PlanRegionFrame then draws
    // nothing.
    if (shape == 7 || model.Hovering()) {
        plan.frame = shape == 6 ? ClipPlan::BlackFrame : ClipPlan::BackColorFrame;
        plan.clip = ClipRegion::Inset1;
        plan.clipCode = 3;
    }
    return plan;
}

std::vector<Band> PlanBackground(const ButtonModel& model, Color base, Color gradientEnd,
                                 Color hover, QSize screen) {
    // Resolved here as well as in FaceFillColor, because the gradient branch uses hover directly.
    if (hover < 0)
        hover = base;
    const Color fill = FaceFillColor(model, base, hover);
    const int W = model.Width();
    const int H = model.Height();
    const ButtonRect whole{0, 0, W, H};
    if (model.GradientMode() != 0 && !model.Value() && model.ButtonShape() < 7) {
        // Hovering replaces the gradient with a flat colour, except when the gradient colour
        // equals the hover back colour or the button is pressed; then the gradient stays.
        if (model.Hovering() && !model.PressedUnderCursor() &&
            model.GradientColor() != model.HoverBackColor())
            return {{whole, hover}};
        if (gradientEnd < 0)
            gradientEnd = base;
        return GradientBands(model.GradientMode(), W, H, screen, base, gradientEnd);
    }
    if (model.ButtonStyle() != 2 || (!model.Enabled() && model.Mode() == 0))
        return {{whole, fill}};
    // Style 2: each row darker, down to -25 at the row just below the face.
    std::vector<Band> rows;
    if (H <= 0)
        return rows;
    for (int i = 0; i <= H; ++i) {
        // With H = 50, row 25 gets -12.5, which rounds to the even -12, and row 50 gets -25.
        const float offset = -25.0f * static_cast<float>(i) / static_cast<float>(H);
        rows.push_back(
            {{0, i, W, i + 1}, ShiftColor(fill, static_cast<int>(std::nearbyint(offset)), true)});
    }
    return rows;
}

RegionFrame PlanRegionFrame(const ButtonModel& model, int clipCode, Color frameColor) {
    const int shape = model.ButtonShape();
    const int style = model.ButtonStyle();
    if (clipCode < 2 || shape < 4 || shape > 8)
        return {};
    const bool pressed = model.PressedUnderCursor();
    if (shape <= 6) {
        // Among shapes 4 to 6, an unpressed style 2 button is framed on its inset; in other cases
        // only shape 6 is framed, on the outline itself.
        if (style == 2 && !pressed)
            return {RegionFrame::Inset1, frameColor};
        if (shape == 6)
            return {RegionFrame::Outline, frameColor};
        return {};
    }
    if (model.Hovering() && !pressed) {
        const Color color = style == 2 ? frameColor : model.Colors().HoverFaceColor;
        // Outside style 2, a hover colour equal to the resolved back colour counts as no hover
        // effect, so no frame is drawn.
        if (style != 2 && color == TranslateColor(model.BackColor()))
            return {};
        return {RegionFrame::Outline, color};
    }
    if (!(model.StateFlags() & kDefaultLook))
        return {};
    // A button that is on gets a frame 32 darker per channel than its pressed face: a channel of
    // 100 becomes 68.
    const Color color = model.Value() && style != 2
                            ? ShiftColor(model.Colors().ShadeColor, -32)
                            : frameColor;
    return {shape == 8 ? RegionFrame::Inset2 : RegionFrame::Inset1, color};
}

} // namespace tavelor::button

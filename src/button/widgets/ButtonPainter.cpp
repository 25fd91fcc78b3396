/*
 * Paints a button into its ButtonSurface, turning the plans computed from the ButtonModel into
 * pixels. BuildShape comes first: it sets the outline and the inset regions and draws the rim into
 * the buffer. PaintButtonSurface then lays down shading, background, picture, caption, edges, dots
 * and focus mark, in that order, clipped to the insets, and records the frame. Shown puts that
 * frame on a copy of the buffer. The surface's pen colour passes from step to step, so the order
 * of the steps affects colours as well as overlap.
 */
#include "button/widgets/ButtonPainter.h"

#include "button/ButtonLook.h"
#include "button/CaptionLayout.h"
#include "button/widgets/ButtonCanvas.h"
#include "button/widgets/ButtonRegions.h"
#include "button/widgets/ButtonText.h"

#include <QPainter>

namespace tavelor::button {

namespace {

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kGrey = 0x808080;

bool IsCustomShape(const ButtonModel& model) {
    return model.ButtonShape() == 7 || model.ButtonShape() == 8;
}

// Fills the bands in order; the buffer's pen is left in the last one's colour.
void FillBands(ButtonSurface& surface, const std::vector<Band>& bands, const QRegion* clip) {
    for (const Band& band : bands) {
        FillRect(surface.buffer, band.rect, band.color, clip);
        surface.pen = band.color;
    }
}

void DrawPictureInto(QImage& target, const ButtonRect& rect, ButtonSurface& surface,
                     const QRegion* clip) {
    const int w = rect.width();
    const int h = rect.height();
    if (surface.pictureIsIcon) {
        // An icon is blended by QPainter with its own transparency, while other pictures go
        // through the prepared copy and its key colour.
        QPainter painter(&target);
        if (clip)
            painter.setClipRegion(*clip);
        painter.drawImage(QRect(rect.left, rect.top, w, h), surface.picture);
        return;
    }
    DrawTransparent(target, rect, surface.pictureCopy, w, h, clip);
}

void DrawPicture(const ButtonModel& model, ButtonSurface& surface, ButtonRect rect,
                 const QRegion* clip) {
    if (!model.HasPicture() || surface.picture.isNull())
        return;
    // The copy is made on first use, at the size of the rectangle passed in. For the picture
    // shapes BuildShape has already stored one at the control's size, which is kept. For an icon
    // the copy stays null and this call does nothing.
    if (surface.pictureCopy.isNull())
        surface.PreparePicture(rect.width(), rect.height());
    if (IsCustomShape(model)) {
        // The picture is the whole button, a pixel smaller while pressed.
        rect = {0, 0, model.Width(), model.Height()};
        // Right and bottom are exclusive, so a pressed 100 x 30 button draws its picture 98 x 28
        // at (1, 1).
        if (model.PressedUnderCursor())
            rect = {1, 1, model.Width() - 1, model.Height() - 1};
    }
    const int w = rect.width();
    const int h = rect.height();
    if (w <= 0 || h <= 0)
        return;
    if (model.Enabled()) {
        DrawPictureInto(surface.buffer, rect, surface, clip);
        return;
    }
    // A disabled picture is first drawn on white, because CombineDisabled leaves the target alone
    // where the picture is white; its transparent parts therefore show the face. The scratch image
    // starts at (0, 0), so the clip, which is in button coordinates, is applied only when
    // combining.
    QImage onWhite(w, h, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    DrawPictureInto(onWhite, {0, 0, w, h}, surface, nullptr);
    CombineDisabled(surface.buffer, QPoint(rect.left, rect.top), onWhite, clip);
}

void DrawCaptionText(const ButtonModel& model, ButtonSurface& surface, const StylePlan& plan,
                     const QRegion* clip) {
    // Caption and picture move by the same offset and stay aligned when the button is pushed.
    const ButtonPoint push = CaptionPush(model, plan.pushed);
    const ButtonRect c = model.CaptionRect().moved(push.x, push.y);
    const ButtonRect p = model.PictureRect().moved(push.x, push.y);
    // A picture-shaped button that is on shows its face without the picture.
    if (!(model.Value() && IsCustomShape(model)))
        DrawPicture(model, surface, p, clip);
    if (!CaptionShown(model))
        return;
    const QString text = CaptionLines(model.Caption());
    // The caption can take several passes at small offsets, each painted over the one before, so
    // their order matters.
    for (const CaptionPass& pass :
         CaptionPasses(model, plan.face, plan.captionColor, plan.singlePass, plan.hoverForeColor))
        DrawCaption(surface.buffer, surface.captionFont, c.moved(pass.dx, pass.dy),
                    model.CaptionAlign(), text, pass.color, clip);
}

void DrawEdges(const ButtonModel& model, ButtonSurface& surface, const StylePlan& plan,
               const QRegion* clip) {
    const EdgePoints points = ComputeEdgePoints(model.ButtonShape(), model.Width(), model.Height(),
                                                model.FaceLeft(), model.FaceRight());
    // The ring starts from the pen the earlier steps left, usually that of the last background
    // band, and hands on the colour of its last line.
    const std::vector<EdgeLine> lines = EdgeRingLines(points, plan.edges, surface.pen);
    for (const EdgeLine& line : lines)
        DrawLine(surface.buffer, line.from, line.to, line.color, clip);
    surface.pen = lines.back().color;
}

void DrawFocus(const ButtonModel& model, ButtonSurface& surface, const StylePlan& plan,
               const QRegion* clip) {
    const FocusMark mark =
        PlanFocusMark(model, plan.focusColor, plan.focusSolid, plan.focusAroundCaption);
    if (mark.kind == FocusMark::None)
        return;
    // A mark without a colour of its own leaves the pen as the edges set it.
    if (mark.color != kNoColor)
        surface.pen = mark.color;
    if (mark.kind == FocusMark::DottedRect) {
        InvertDottedFrame(surface.buffer, mark.rect, clip);
        return;
    }
    // DrawLine leaves out the end pixel, so each corner is painted by the next line only. Writing
    // i + 1 < size() also copes with an empty list, where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < mark.points.size(); ++i)
        DrawLine(surface.buffer, mark.points[i], mark.points[i + 1], mark.color, clip);
}

// An inset the shape does not have gives an empty region, and Shown then adds no frame.
QRegion FrameOf(const ButtonSurface& surface, RegionFrame::Region region) {
    switch (region) {
    case RegionFrame::Outline:
        return FramePixels(surface.outline);
    case RegionFrame::Inset1:
        return surface.inset1 ? FramePixels(*surface.inset1) : QRegion();
    case RegionFrame::Inset2:
        return surface.inset2 ? FramePixels(*surface.inset2) : QRegion();
    case RegionFrame::None:
        break;
    }
    return {};
}

} // namespace

void ButtonSurface::PreparePicture(int width, int height) {
    // The old copy goes first, so a removed picture or a change to an icon leaves none behind.
    pictureCopy = QImage();
    // Icons are drawn from themselves, with their own mask.
    if (picture.isNull() || pictureIsIcon)
        return;
    pictureCopy = MakePictureCopy(picture, width, height);
}

// Null means unclipped, also when the requested inset does not exist. The pointer refers into this
// surface and must not be kept past the next BuildShape, which replaces or resets the insets.
const QRegion* ButtonSurface::Clip(ClipRegion region) const {
    switch (region) {
    case ClipRegion::Inset1:
        return inset1 ? &*inset1 : nullptr;
    case ClipRegion::Inset2:
        return inset2 ? &*inset2 : nullptr;
    case ClipRegion::None:
        break;
    }
    return nullptr;
}

QImage ButtonSurface::Shown() const {
    // The frame goes on a deep copy, so the buffer itself stays without it and a later paint can
    // choose another one.
    QImage shown = buffer.copy();
    if (!frame.isEmpty())
        FillRegion(shown, frame, frameColor);
    return shown;
}

// Returns false before touching the surface when a picture shape has no usable picture, so the
// previous shape survives. backColor has to be a plain colour already, as it is not translated
// here, unlike in PaintButtonSurface.
bool BuildShape(ButtonSurface& surface, const ShapeOutline& outline, Color backColor, int width,
                int height) {
    const QRect control(0, 0, width, height);
    if (outline.kind == ShapeOutline::Picture) {
        if (surface.picture.isNull() || surface.pictureIsIcon)
            return false;
        QImage copy = MakePictureCopy(surface.picture, width, height);
        if (copy.isNull())
            return false;
        // The regions are worked out before the copy is moved into the surface, as the moved-from
        // image can no longer be read.
        PictureRegions regions = PictureOutline(copy);
        surface.pictureCopy = std::move(copy);
        surface.outline = regions.outline;
        surface.inset1 = regions.inset1;
        surface.inset2 = regions.inset2;
    } else {
        surface.outline = OutlineRegion(outline) & control;
        // Insets of an earlier shape are dropped, or they would go on clipping the new one. Of the
        // shapes in this branch, only the ellipse gets its own.
        surface.inset1.reset();
        surface.inset2.reset();
        if (outline.kind == ShapeOutline::Ellipse) {
            surface.inset1 = EllipseRegion(outline.inset1Box);
            surface.inset2 = EllipseRegion(outline.inset2Box);
        }
    }
    switch (outline.rim) {
    case ShapeOutline::ShadedRim:
        // These bands cover the whole control without a clip, so the rim must be drawn before the
        // face, which then leaves only its edge visible.
        FillBands(surface, GradientBands(3, width, height, surface.screen, kWhite, kGrey), nullptr);
        break;
    case ShapeOutline::BlackFrameRim:
        FillRegion(surface.buffer, FramePixels(surface.outline), 0);
        break;
    case ShapeOutline::BackColorFrameRim:
        FillRegion(surface.buffer, FramePixels(surface.outline), backColor);
        break;
    case ShapeOutline::NoRim:
        break;
    }
    return true;
}

void PaintButtonSurface(const ButtonModel& model, ButtonSurface& surface) {
    // Cleared before the early returns, so a paint that stops there does not keep the frame of the
    // one before.
    surface.clipCode = 0;
    surface.frame = QRegion();
    if (surface.buffer.isNull())
        return;
    const std::optional<StylePlan> plan = PlanStyle(model);
    if (!plan)
        return;
    const int W = model.Width();
    const int H = model.Height();

    // Before the face: shading and the clip for the rest of the paint.
    const ClipPlan before = PlanClip(model);
    // Each shade has its own clip, and later shades paint over earlier ones. The clip for the
    // remaining steps is chosen separately below.
    for (const ClipPlan::Shade& shade : before.shades)
        FillBands(surface, GradientBands(3, W, H, surface.screen, shade.top, shade.bottom),
                  surface.Clip(shade.clip));
    if (before.frame != ClipPlan::NoFrame)
        FillRegion(surface.buffer, FramePixels(surface.outline),
                   before.frame == ClipPlan::BlackFrame ? 0 : TranslateColor(model.BackColor()));
    const QRegion* clip = surface.Clip(before.clip);

    FillBands(surface,
              PlanBackground(model, plan->face, plan->gradientEnd, model.Colors().HoverFaceColor,
                             surface.screen),
              clip);
    DrawCaptionText(model, surface, *plan, clip);
    if (plan->drawEdges)
        DrawEdges(model, surface, *plan, clip);
    // The dots come after the edges so that they can replace single pixels of the ring.
    for (const PixelDot& dot : plan->pixels)
        DrawPixel(surface.buffer, dot.at, dot.color, clip);
    if (plan->drawFocus)
        DrawFocus(model, surface, *plan, clip);

    surface.clipCode = plan->clipCode;
    // The frame is only recorded here, as a region and a colour, and does not enter the buffer.
    const RegionFrame frame = PlanRegionFrame(model, plan->clipCode, plan->edges[12]);
    surface.frame = FrameOf(surface, frame.region);
    surface.frameColor = frame.color;
}

} // namespace tavelor::button

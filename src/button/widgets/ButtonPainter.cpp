#include "button/widgets/ButtonPainter.h"

#include "button/ButtonLook.h"
#include "button/CaptionLayout.h"
#include "button/widgets/ButtonCanvas.h"
#include "button/widgets/ButtonText.h"

#include <QPainter>

namespace tavelor::button {

void ButtonSurface::PreparePicture(int width, int height) {
    pictureCopy = QImage();
    // Icons are drawn from themselves, with their own mask.
    if (picture.isNull() || pictureIsIcon)
        return;
    pictureCopy = MakePictureCopy(picture, width, height);
}

namespace {

void DrawPictureInto(QImage& target, const ButtonRect& rect, ButtonSurface& surface) {
    const int w = rect.width();
    const int h = rect.height();
    if (surface.pictureIsIcon) {
        QPainter painter(&target);
        painter.drawImage(QRect(rect.left, rect.top, w, h), surface.picture);
        return;
    }
    DrawTransparent(target, rect, surface.pictureCopy, w, h);
}

void DrawPicture(const ButtonModel& model, ButtonSurface& surface, const ButtonRect& rect) {
    if (!model.HasPicture() || surface.picture.isNull())
        return;
    if (surface.pictureCopy.isNull())
        surface.PreparePicture(rect.width(), rect.height());
    const int w = rect.width();
    const int h = rect.height();
    if (w <= 0 || h <= 0)
        return;
    if (model.Enabled()) {
        DrawPictureInto(surface.buffer, rect, surface);
        return;
    }
    QImage onWhite(w, h, QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    DrawPictureInto(onWhite, {0, 0, w, h}, surface);
    CombineDisabled(surface.buffer, QPoint(rect.left, rect.top), onWhite);
}

void DrawCaptionText(const ButtonModel& model, ButtonSurface& surface, Color face,
                     Color captionColor, bool pushed, bool singlePass) {
    const ButtonPoint push = CaptionPush(model, pushed);
    const ButtonRect c = model.CaptionRect().moved(push.x, push.y);
    const ButtonRect p = model.PictureRect().moved(push.x, push.y);
    const bool customShape = model.ButtonShape() == 7 || model.ButtonShape() == 8;
    if (!(model.Value() && customShape))
        DrawPicture(model, surface, p);
    if (!CaptionShown(model))
        return;
    const QString text = CaptionLines(model.Caption());
    for (const CaptionPass& pass : CaptionPasses(model, face, captionColor, singlePass))
        DrawCaption(surface.buffer, surface.captionFont, c.moved(pass.dx, pass.dy),
                    model.CaptionAlign(), text, pass.color);
}

void DrawFocus(const ButtonModel& model, ButtonSurface& surface, const StylePlan& plan) {
    const FocusMark mark =
        PlanFocusMark(model, plan.focusColor, plan.focusSolid, plan.focusAroundCaption);
    if (mark.kind == FocusMark::None)
        return;
    if (mark.color != kNoColor)
        surface.pen = mark.color;
    if (mark.kind == FocusMark::DottedRect) {
        InvertDottedFrame(surface.buffer, mark.rect);
        return;
    }
    for (size_t i = 0; i + 1 < mark.points.size(); ++i)
        DrawLine(surface.buffer, mark.points[i], mark.points[i + 1], mark.color);
}

} // namespace

void PaintButtonSurface(const ButtonModel& model, ButtonSurface& surface) {
    if (surface.buffer.isNull())
        return;
    const std::optional<StylePlan> plan = PlanStyle(model);
    if (!plan)
        return;
    const int W = model.Width();
    const int H = model.Height();

    // The face. Rectangular buttons need no clip region: their face covers
    // the whole buffer.
    const Color fill = FaceFillColor(model, plan->face, model.Colors().HoverFaceColor);
    FillRect(surface.buffer, {0, 0, W, H}, fill);
    surface.pen = fill;

    DrawCaptionText(model, surface, plan->face, plan->captionColor, plan->pushed, plan->singlePass);

    if (plan->drawEdges) {
        const EdgePoints points =
            ComputeEdgePoints(model.ButtonShape(), W, H, model.FaceLeft(), model.FaceRight());
        const std::vector<EdgeLine> lines = EdgeRingLines(points, plan->edges, surface.pen);
        for (const EdgeLine& line : lines)
            DrawLine(surface.buffer, line.from, line.to, line.color);
        surface.pen = lines.back().color;
    }

    DrawFocus(model, surface, *plan);
}

} // namespace tavelor::button

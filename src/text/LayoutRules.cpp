/*
 * Turns a window's new size into a plan and into scaled control rectangles, fonts and pane zooms.
 * TakeSnapshot has to fill the LayoutState first; PlanResize then picks the action and the driving
 * side, ScaleFactor makes a factor from that side, and ScaledRect and ScaledFontSize apply it to
 * the stored records. The latch and side passed by reference carry a drag's choice from one resize
 * event to the next. PlanResize sets the latch but never clears it, so the caller has to reset it
 * when a drag ends.
 */
#include "text/LayoutRules.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

namespace tavelor {

void TakeSnapshot(LayoutState& state, QList<Class1> records, QSizeF client, QSizeF frame) {
    state.ClipColl = std::move(records);
    state.BaseScaleW = client.width();
    state.BaseScaleH = client.height();
    state.ClipReady = true;
    state.Xwaku = frame.width();
    state.Ywaku = frame.height();
    // A client without height gives ratio 0, which AspectClientSize takes as no ratio to keep.
    state.AspectRatio = client.height() > 0 ? client.width() / client.height() : 0;
    // Later snapshots replace the base size but not the load size; LoadRelativeWidth needs both.
    if (state.LoadScaleW <= 0) {
        state.LoadScaleW = client.width();
        state.LoadScaleH = client.height();
    }
}

bool OnlyHeightChanged(QSizeF oldClient, QSizeF client) {
    // With an unknown old size the answer is no, so the width drives.
    if (oldClient.width() < 0 || oldClient.height() < 0)
        return false;
    return oldClient.width() == client.width() && oldClient.height() != client.height();
}

namespace {

bool IsAspect(LayoutVariant v) {
    return v == LayoutVariant::Aspect || v == LayoutVariant::AspectLatched;
}

// Within a pixel: the window keeps the aspect as well as whole pixels allow.
bool SameSize(QSizeF a, QSizeF b) {
    return std::abs(a.width() - b.width()) < 1.0 && std::abs(a.height() - b.height()) < 1.0;
}

} // namespace

ResizePlan PlanResize(LayoutVariant variant, const LayoutState& state, const ResizeInput& in,
                      int* skipFlag, int& resizeLatch, int& resizeSide) {
    ResizePlan plan;
    // Tested before the window state, so the flag is used up by the very next resize, even a
    // minimising one.
    if (skipFlag && *skipFlag == 1) {
        *skipFlag = 0;
        plan.action = ResizeAction::SkipFlagCleared;
        return plan;
    }
    if (in.minimised) {
        plan.action = ResizeAction::LeaveMinimised;
        return plan;
    }
    if (in.maximised) {
        plan.action = ResizeAction::RestoreNormal;
        return plan;
    }
    // Set before the snapshot test, so a NotReady plan carries it too.
    plan.gridsQuiet = variant == LayoutVariant::WidthDriven;
    if (!state.ClipReady) {
        plan.action = ResizeAction::NotReady;
        return plan;
    }
    plan.action = ResizeAction::Layout;
    if (!IsAspect(variant)) {
        plan.side = 0;
        return plan;
    }

    // The driving side.
    const bool heightOnly = OnlyHeightChanged(in.oldClient, in.client);
    // A forced side wins over the latch and is also stored in the shared side.
    if (in.forcedSide >= 0) {
        resizeSide = in.forcedSide;
    } else if (variant == LayoutVariant::AspectLatched && in.byUser) {
        // A drag that began on the height keeps it until the drag ends.
        if (resizeLatch == 0) {
            // Only a height start latches. From 800 x 600 to 800 x 610 sets latch and side to 1; a
            // following 805 x 610 then skips this block and the height still drives. A drag begun
            // on the width can still latch later.
            if (heightOnly) {
                resizeLatch = 1;
                resizeSide = 1;
            } else {
                resizeSide = 0;
            }
        }
    } else {
        resizeSide = heightOnly ? 1 : 0;
    }
    plan.side = resizeSide;

    // With ratio 4:3, side 0 and a client of 800 x 650, the target is 800 x 600 and a snap is due.
    const QSizeF target = AspectClientSize(state, plan.side, in.client);
    if (SameSize(target, in.client))
        return plan;
    // A program resize with a forced side is itself the snap, so it asks for no further one.
    if (in.byUser)
        plan.snapAtDragEnd = true;
    else if (in.forcedSide < 0)
        plan.snapTo = target;
    return plan;
}

QSizeF AspectClientSize(const LayoutState& state, int side, QSizeF client) {
    if (state.AspectRatio <= 0)
        return client;
    if (side == 1)
        return QSizeF(state.AspectRatio * client.height(), client.height());
    return QSizeF(client.width(), client.width() / state.AspectRatio);
}

double ScaleFactor(LayoutVariant variant, const LayoutState& state, int side, QSizeF client) {
    double f = 0;
    if (IsAspect(variant) && side == 1)
        f = state.BaseScaleH > 0 ? client.height() / state.BaseScaleH : 0;
    else
        f = state.BaseScaleW > 0 ? client.width() / state.BaseScaleW : 0;
    // 0 stands for no usable factor: a missing base size, an empty client or a result that is not
    // finite.
    return std::isfinite(f) && f > 0 ? f : 0;
}

double LoadRelativeWidth(const LayoutState& state, double factor) {
    if (state.LoadScaleW <= 0)
        return factor;
    // Loaded at 800, snapshot retaken at 1000, factor 1.2: the controls are laid out for 1200, so
    // the result is 1.5.
    return factor * state.BaseScaleW / state.LoadScaleW;
}

// At factor 1.1, a control from 13 to 26 gets the edges 14 and 29, and a neighbour starting at 26
// also starts at 29. Rounding the width by itself would give 14 and leave a gap.
QRect ScaledRect(const Class1& r, double f) {
    const int left = static_cast<int>(std::lround(r.csLeft * f));
    const int top = static_cast<int>(std::lround(r.csTop * f));
    const int right = static_cast<int>(std::lround((r.csLeft + r.csWidth) * f));
    const int bottom = static_cast<int>(std::lround((r.csTop + r.csHeight) * f));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

double ScaledFontSize(const Class1& r, double f) {
    return r.csFontSize > 0 ? r.csFontSize * f : 0;
}

int PaneZoomPercent(double loadRelativeWidth, int dpi) {
    // 1.25 at 120 DPI gives 156.25, so 156 percent.
    return RoundHalfEven(loadRelativeWidth * 100.0 * dpi / 96.0);
}

double PaneZoomFactor(int percent) {
    return std::clamp(percent / 100.0, 0.25, 5.0);
}

QRectF DividedByDpiRatio(const QRectF& rect, double r, bool keepHeight) {
    // A ratio of 1 needs no change, and one of 0 or less cannot be divided by.
    if (r <= 0 || r == 1)
        return rect;
    return QRectF(rect.x() / r, rect.y() / r, rect.width() / r,
                  keepHeight ? rect.height() : rect.height() / r);
}

} // namespace tavelor

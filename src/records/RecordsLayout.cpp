/*
 * Computes the pane geometry for the normal or the compact layout without touching a widget: it
 * copies the caller's rectangles, overwrites tops and heights from the chosen template, and leaves
 * it to the caller to apply the result.
 */
#include "records/RecordsLayout.h"

namespace tavelor {

namespace {

// Design twips between a heading's corner and its option button's.
constexpr double kOptionOffset = 20;

} // namespace

const RecordsTemplates& RecordsTemplatesOf(bool compact) {
    // Each pair is a top and a height. RecordsVerticalLayout reads the tops from pane 3 on only.
    static const RecordsTemplates normal{
        {{{0, 0}, {240, 7935}, {0, 1815}, {1800, 1815}, {3600, 1575}, {5160, 1215}, {6360, 1215},
          {7560, 615}}},
        {0, 8265},
    };
    static const RecordsTemplates small{
        {{{0, 0}, {240, 6030}, {0, 1380}, {1350, 1380}, {2700, 1200}, {3870, 930}, {4770, 930},
          {5670, 600}}},
        {0, 6360},
    };
    return compact ? small : normal;
}

RecordsPaneRects RecordsVerticalLayout(const RecordsPaneRects& current, bool compact,
                                       double scale) {
    const RecordsTemplates& t = RecordsTemplatesOf(compact);
    RecordsPaneRects r = current;
    for (int i = 1; i <= 7; ++i) {
        const PaneTemplate& p = t.pane[static_cast<size_t>(i)];
        QRectF& web = r.Web[static_cast<size_t>(i)];
        web.setHeight(p.height * scale);
        if (i >= 3) {
            web.moveTop(p.top * scale);
            r.Label1[static_cast<size_t>(i)].moveTop(p.top * scale);
        }
        if (i >= 2) {
            const QRectF& heading = r.Label1[static_cast<size_t>(i)];
            // The heading must have moved already, since the button takes its corner from it: at
            // scale 0.05 a heading at 1800 twips lies at 90 and its button at 91.
            r.Sel[static_cast<size_t>(i)].moveTopLeft(
                heading.topLeft() + QPointF(kOptionOffset, kOptionOffset) * scale);
        }
    }
    r.Picture4.setHeight(t.panel.height * scale);
    r.clientHeight = r.Picture4.bottom();
    return r;
}

} // namespace tavelor

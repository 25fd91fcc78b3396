/*
 * Computes pixel heights for the current row and its event overlay. GrowEnteredRow sets the height
 * on entry, ShownRowHeight may double it again, and OverlayRect centres the overlay.
 */
#include "chronology/RowGrowth.h"

#include <algorithm>

namespace tavelor {

int LabelWidth(int columnWidth) {
    return std::max(1, columnWidth - 1);
}

bool TallerThanRow(int textHeight, int rowHeight) {
    return textHeight > rowHeight;
}

RowGrowth GrowEnteredRow(int rowHeight, const std::array<MeasuredText, 3>& texts,
                         const TextMeasure& measure) {
    RowGrowth g;
    g.height = rowHeight;
    for (const MeasuredText& t : texts) {
        g.eventHeight = measure(t.text, t.width);
        g.eventWidth = t.width;
        // From height 22, texts of 30, 50 and 40 give 44, then 88, then no change. A single text
        // of 100 doubles 22 just once, to 44.
        if (TallerThanRow(g.eventHeight, g.height))
            g.height *= 2;
    }
    return g;
}

int ShownRowHeight(int rowHeight, int eventHeight) {
    return TallerThanRow(eventHeight, rowHeight) ? rowHeight * 2 : rowHeight;
}

QRect OverlayRect(const QRect& cell, int eventWidth, int eventHeight) {
    return QRect(cell.left(), cell.top() + (cell.height() - eventHeight) / 2, eventWidth,
                 eventHeight);
}

} // namespace tavelor

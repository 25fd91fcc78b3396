#include "chronology/RowGrowth.h"

namespace tavelor {

bool TallerThanRow(int textHeight, int rowHeight, int lineHeight) {
    return textHeight > rowHeight && textHeight > lineHeight;
}

RowGrowth GrowEnteredRow(int rowHeight, int lineHeight, const std::array<MeasuredText, 3>& texts,
                         const TextMeasure& measure) {
    RowGrowth g;
    g.height = rowHeight;
    for (const MeasuredText& t : texts) {
        g.eventHeight = measure(t.text, t.width);
        g.eventWidth = t.width;
        if (TallerThanRow(g.eventHeight, g.height, lineHeight))
            g.height *= 2;
    }
    return g;
}

int ShownRowHeight(int rowHeight, int lineHeight, int eventHeight) {
    return TallerThanRow(eventHeight, rowHeight, lineHeight) ? rowHeight * 2 : rowHeight;
}

QRect OverlayRect(const QRect& cell, int eventWidth, int eventHeight) {
    return QRect(cell.left(), cell.top() + (cell.height() - eventHeight) / 2, eventWidth,
                 eventHeight);
}

} // namespace tavelor

#pragma once
// How the chronology's current row grows so that its texts show whole, and
// where the overlay that shows the whole event lies. Lengths are pixels; the
// window measures texts (their height when wrapped at a width) and gives the
// measure here.
//
//   RowGrowth g = GrowEnteredRow(22, {{{date, LabelWidth(93)}, {relations, LabelWidth(107)},
//                                      {event, LabelWidth(467)}}}, measure);
//   g.height        // 22, 44, 88 or 176: doubled once for each text taller
//   ShownRowHeight(g.height, g.eventHeight)   // once more while the event is taller

#include <QRect>
#include <QString>
#include <array>
#include <functional>

namespace tavelor {

// The height of a text wrapped at a width.
using TextMeasure = std::function<int(const QString& text, int width)>;

struct MeasuredText {
    QString text;
    int width = 0; // the width the text wraps at
};

struct RowGrowth {
    int height = 0;      // the row's height after the entry
    int eventHeight = 0; // the height of the last text measured (the event)
    int eventWidth = 0;
};

// The width a column's text is measured at: one pixel narrower than the
// column.
int LabelWidth(int columnWidth);

// Whether a text of this height is taller than the row (a text of one line
// in a face taller than the row is).
bool TallerThanRow(int textHeight, int rowHeight);

// The date, the relations and the event, in this order, each measured at its
// width: a text taller than the height reached so far doubles the row once.
RowGrowth GrowEnteredRow(int rowHeight, const std::array<MeasuredText, 3>& texts,
                         const TextMeasure& measure);

// The overlay's showing: the row doubles once more while the event is taller.
int ShownRowHeight(int rowHeight, int eventHeight);

// The overlay over the event text, centred vertically in the event cell
// (cell in the window's coordinates).
QRect OverlayRect(const QRect& cell, int eventWidth, int eventHeight);

} // namespace tavelor

#pragma once
// How wide a block of vertical text is, in 24-pixel columns.
//
// The vertical page builder asks once per page for every candidate unit. The
// window's measure lays the blocks out in its hidden measuring pane (with the
// same skeleton, font and style as the panes that show them) in one batched
// script call; ComputedColumnMeasure works the width out without a browser,
// for tests and tools, from a fixed-pitch model of the pane's font.

#include <QString>
#include <vector>

namespace tavelor {

// One block: the height of its DIV in pixels and the HTML that follows the
// DIV's opening (the unit's text with its line breaks as "<BR>").
struct MeasureItem {
    int heightPx = 0;
    QString html;
};

class ColumnMeasure {
public:
    virtual ~ColumnMeasure() = default;
    // The width of each item's block divided by 24 (a whole number of columns
    // as a rule), in the order of the items. An item without content is 0.
    virtual std::vector<double> columns(const std::vector<MeasureItem>& items) = 0;
};

// The computed measure. Model: 16-pixel characters in columns of heightPx
// pixels; full-width characters take one cell, half-width ones half a cell
// (the pane's face is fixed-pitch); "<BR>" ends a line (a final "<BR>" adds
// none, an empty line is a column of its own); a line fills its columns
// greedily, breaking only where the Unicode line-breaking rules allow, and
// blanks (the ideographic one too) at the end of a column hang; a run
// that cannot be broken and is longer than a column takes one column (it
// overflows, as in the pane). Tags are ignored and entities read as their
// characters.
class ComputedColumnMeasure : public ColumnMeasure {
public:
    std::vector<double> columns(const std::vector<MeasureItem>& items) override;

    // The columns of one block.
    static int columnsOf(const QString& html, int heightPx);
    // The advance of a character in cells: 1 full width, 0.5 half width, 0
    // for a combining mark.
    static double cellsOf(char32_t c);
};

} // namespace tavelor

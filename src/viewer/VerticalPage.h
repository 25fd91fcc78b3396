#pragma once
// The vertical page of the text viewers: consecutive units of one group laid
// out in two panes of vertical text (pane A the text, pane B its companion),
// as many as fit in 28 columns of each pane, the first unit always taken.
//
// The build runs in three steps, each a plain function:
//   CollectPositions  the units the page may take: from the start position
//                     forward (or backward, so that the page ends there),
//                     never into another group, at most maxUnits;
//   MeasureUnits      the width in columns of each candidate's two texts,
//                     asked of the measure in one batch;
//   AssembleVerticalPage  the page: which units fit, their separators, the
//                     padding that keeps the two panes column-aligned.
// The split is exact: a unit's width never depends on the page around it.

#include "viewer/ColumnMeasure.h"
#include "viewer/UnitWalker.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace tavelor {

// The positions a page may take, in walking order: the start first, then the
// following units (forward) or the preceding ones (backward), while the group
// stays the same and the walk moves, at most maxUnits.
std::vector<UnitPos> CollectPositions(const UnitPos& start, const UnitWalker& walker,
                                      int maxUnits, bool backward);

// A candidate unit: its texts for the two panes (HTML, "／" still standing
// for line breaks) and whether it is shown grey.
struct VerticalUnit {
    UnitPos pos;
    QString t1;
    QString t2;
    bool grey = false;
};

// What follows a unit in a pane before the next one.
enum class Separator {
    Double,          // "<BR><BR>": an empty column between units
    SingleWhenEmpty, // "<BR>" after an empty text, else "<BR><BR>"
    Single,          // "<BR>"
};

struct VerticalRules {
    int heightA = 0;           // pixels of pane A's block
    int heightB = 0;           // pixels of pane B's block
    bool measureB = true;      // pane B's texts are measured (else 0 columns)
    Separator sepA = Separator::Double;
    Separator sepB = Separator::SingleWhenEmpty;
    bool countSeparator = true; // the separators' empty column is counted
    bool padA = true;           // pane A is padded when B's unit is wider
    bool padB = true;           // pane B is padded when A's unit is wider
    bool backward = false;      // the page ends with the start position
    double maxColumns = 28;
};

// The two columns of each unit in the order of the units: pane A's text and
// pane B's, each with its line breaks, in a block of its pane's height.
std::vector<std::pair<double, double>> MeasureUnits(const std::vector<VerticalUnit>& units,
                                                    const VerticalRules& rules,
                                                    ColumnMeasure& measure);

struct VerticalPage {
    QString PA;                 // pane A's text, "／" still standing
    QString PB;                 // pane B's text
    int PageUnits = 0;          // units on the page
    UnitPos first;              // the page's first unit
    std::vector<UnitPos> shown; // the units on the page, first to last
    double columnsA = 0;        // columns counted for pane A's units and separators
    double columnsB = 0;
};

// The page from the candidates (in walking order) and their widths.
VerticalPage AssembleVerticalPage(const std::vector<VerticalUnit>& units,
                                  const std::vector<std::pair<double, double>>& widths,
                                  const VerticalRules& rules);

// The three steps in one: the units from start that the walker gathers (at
// most maxUnits, backward as the rules say), each made a candidate by
// makeUnit, measured and assembled.
VerticalPage BuildVerticalPage(const UnitPos& start, const UnitWalker& walker, int maxUnits,
                               const VerticalRules& rules, ColumnMeasure& measure,
                               const std::function<VerticalUnit(const UnitPos&)>& makeUnit);

} // namespace tavelor

#pragma once
// The refine levels of a list window, kept in a counter field of the listed
// table itself: "0" = the record passes every level and may be listed, -m =
// it dropped out m levels ago. The list builders list only records whose
// counter is 0, so a level needs no other input.
//
// Besides the counters: the number of levels applied and, for the windows
// that replay their levels after a rebuild, the search text and search field
// each level was built from. There is no limit on the number of levels.

#include "store/Tables.h"

#include <QString>
#include <vector>

namespace tavelor {

// The gauge of the refine depth: one "■" a level, filled up with "－" to
// five characters; five squares from depth 5 on.
QString RefineGauge(int depth);

class RefineLevels {
public:
    // counterField of table; clearRows: the rows RefineClear resets (0: the
    // table's rows in use).
    RefineLevels(TableId table, int counterField, int clearRows);

    TableId table() const { return m_table; }
    int counterField() const { return m_field; }

    // Levels applied.
    int RefineDepth = 0;

    // What level i was built from. Level i's slot is written when the level
    // is built and kept when the level is taken back.
    const std::vector<QString>& RefineText() const { return m_text; }
    const std::vector<int>& RefineSel() const { return m_sel; }
    void record(int level, const QString& text, int field);

    // The counter of a row as a number (an empty cell reads 0).
    int counter(int row) const;

    // Every row in use one level lower.
    void sinkAll();
    // One row one level higher (a hit of the level being built).
    void raise(int row);
    // Every row below 0 one level higher: the last level is taken back.
    void liftAll();
    // Every counter "0" and the depth 0; the list is not rebuilt.
    void RefineClear();

private:
    void add(int row, int delta);

    TableId m_table;
    int m_field;
    int m_clearRows;
    std::vector<QString> m_text;
    std::vector<int> m_sel;
};

} // namespace tavelor

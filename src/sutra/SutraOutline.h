#pragma once
// The outline of the sutra: the general outline 総科 (table Sok, grid 0) and
// the section divisions 科文 (table Kam, grid 1), as the outline window
// (sutra/widgets/Form8.h) shows them, and the rules by which its selection
// moves.
//
// An entry's 法華No. (field 5) is the Hok row at which it begins; entries
// follow the text, so the number never decreases down a table. A run is a
// maximal group of consecutive entries with the same 法華No. text. Rows are
// the grid's: row 0 is the header, rows 1..count the entries.
//
//   const SutraOutline sok(Store(), OutlineView::Souka);
//   sok.cells(r);            // the nine cell texts of row r
//   sok.entryAt(hkno);       // the first row of the entry holding Hok row hkno
//   sok.step(lastRow, row);  // where an arrow move from lastRow to row lands
//
// The tables are only read: every scan ends at the entry count, so a table
// filled to its capacity works as well as any other.

#include <QString>
#include <array>
#include <vector>

namespace tavelor {

class CorpusStore;

enum class OutlineView { Souka = 0, Kamon = 1 };

inline constexpr int kOutlineColumns = 9;
// The header texts of the columns; column 0's header is the title cell.
inline constexpr const char16_t* kOutlineFormat = u"||法華No.||蔵経頁行||開結頁行||対訳頁行";
// Column widths in twips at load.
inline constexpr std::array<int, kOutlineColumns> kOutlineWidths{7800, 8,   700, 8,  800,
                                                                 8,    800, 8,   800};
// The highest 法華No. a scan past the last entry meets.
inline constexpr int kOutlineEndNumber = 9999;
// How many rows on either side of the current row the highlighted block
// reaches at most.
inline constexpr int kOutlineBlockReach = 14;

// The rows of the current entry: the run around a row, at most
// kOutlineBlockReach rows on either side of it.
struct OutlineBlock {
    int top = 0;
    int bottom = 0;
};

class SutraOutline {
public:
    SutraOutline(const CorpusStore& store, OutlineView view);

    OutlineView view() const { return m_view; }
    int count() const { return static_cast<int>(m_numbers.size()) - 1; }
    // Field 5 of a row as text; "" outside 1..count().
    QString numberText(int row) const;
    // Field 5 of a row as a number (its leading digits, 0 when none; 0
    // outside 1..count()).
    int number(int row) const;

    // The nine cell texts of row r: " " and the entry's title, a divider,
    // the 法華No., a divider, the 蔵経 page as stored, a divider, the 開結 and
    // the 対訳 pages as "#.00".
    std::array<QString, kOutlineColumns> cells(int row) const;
    // The title cell for row r: the sutra's name, " ", the volume label of
    // the Hok row the entry starts at, "  ", the chapter's name.
    QString title(int row) const;

    // The first and last row of the run holding row r.
    int runStart(int row) const;
    int runEnd(int row) const;
    OutlineBlock block(int row) const;

    // The first row of the entry holding Hok row k: the last entry whose
    // 法華No. is at most k, moved up to the first of the entries starting
    // there. 0 when k lies before the first entry (or the table is empty).
    int entryAt(int k) const;

    // Where a move of the current row from lastRow to row lands: one row
    // down lands on the last row of the run after lastRow's, one row up on
    // the first row of the run before it; the first and last runs stay. Any
    // other move keeps row.
    int step(int lastRow, int row) const;

    // The 法華No. after the run holding row r (kOutlineEndNumber after the
    // last run).
    int nextNumber(int row) const;

private:
    const CorpusStore& m_store;
    OutlineView m_view;
    std::vector<QString> m_numbers; // field 5 by row, [0] the header
};

// Whether a 科文 entry starting at Hok row k lies inside the 総科 entry of
// row sokRow: s <= k < e, s its 法華No., e the next run's.
bool OutlineSelectionsAgree(const SutraOutline& sok, int sokRow, int k);

} // namespace tavelor

#pragma once
// What the chronology window's grid shows, as texts and colours: one row
// per position of the chronology view (NenList), eleven columns (the five
// rulers, the era, the age, the date, the event, the relations and the
// category), the runs of equal cells that are drawn merged, and the count
// "shown/all". In fold mode the grid shows one row per era and year, and
// the view itself becomes the folded rows.
//
//   ChronologyLinks links(Store());                 // the link rule's indexes
//   ChronologyGridData grid = BuildChronologyGrid(Store(), false, links);
//   grid.rows[0].cells[5]                           // "貞応1年"
//   grid.label5                                     // "812/6950"
//
// A redisplay over the view shown last (the same rows, the same mode) only
// needs the relations column again: its link may have changed with the
// categories, the edition or the refine levels of the writings and the
// documents (UpdateLinkCells).

#include "store/Lookups.h"
#include "store/Store.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tavelor {

inline constexpr int kChronologyColumns = 11;

// The columns: header (a line feed between two characters), and the cell
// colours of the data rows (0x00BBGGRR). A column without colours of its own
// shows the grid's.
struct ChronologyColumn {
    const char16_t* header;
    bool ownColors;
    std::uint32_t back;
    std::uint32_t text; // columns 8 and 9 colour each row themselves
};

namespace chronology_color {
inline constexpr std::uint32_t GridBack = 0x00DCE5EC;   // the grid, and columns 7..10 folded
inline constexpr std::uint32_t GridText = 0x0076750A;   // the grid's text
inline constexpr std::uint32_t Header = 0x00CCCCCC;     // the header row
inline constexpr std::uint32_t Highlight = 0x0000FFFF;  // the current row's cells
inline constexpr std::uint32_t LiveLink = 0x00AA5555;   // relations that lead somewhere
inline constexpr std::uint32_t Grey = 0x00777777;       // dead links, no link, age, category
inline constexpr std::uint32_t FoldedText = 0x00000000; // columns 7..10 folded
} // namespace chronology_color

inline constexpr std::array<ChronologyColumn, kChronologyColumns> kChronologyColumnTable{{
    {u"天\n皇", false, 0, 0},
    {u"院\n政", false, 0, 0},
    {u"摂\n関", false, 0, 0},
    {u"将\n軍", false, 0, 0},
    {u"執\n権", false, 0, 0},
    {u"年　号", true, 0x00EAF6FE, 0x00000000},
    {u"聖寿", true, 0x00EAF6FE, 0x00777777},
    {u"月　日", true, 0x00EDE8E0, 0x00000000},
    {u"事　　項", true, 0x00EAF6FE, 0x00000000},
    {u"関連・備考", true, 0x00EDE8E0, 0x00777777},
    {u"C", true, 0x00EDE8E0, 0x00777777},
}};

// The Nen fields of the five ruler columns 0..4.
inline constexpr std::array<int, 5> kChronologyRulerFields = {9, 12, 16, 18, 21};
// The columns of the grid.
inline constexpr int kEraColumn = 5;
inline constexpr int kAgeColumn = 6;
inline constexpr int kDateColumn = 7;
inline constexpr int kEventColumn = 8;
inline constexpr int kRelationsColumn = 9;
inline constexpr int kCategoryColumn = 10;
// The first column that merges only in fold mode.
inline constexpr int kFoldOnlyMergeColumn = 7;

// What the relations cell of a dead link shows instead of the relations.
inline const QString kDeadLinkMark = QStringLiteral("  ------ ");

// The text colour of the event by its kind (Nen field 15); kinds outside
// 0..5 take the grid's text colour.
std::uint32_t EventColor(qint32 kind);

// The era cell: the first 10 characters of Nen field 3.
QString EraCell(QStringView era);

// The age of the saint in the row's year: 西暦 (field 13) − 1221, with no age
// 0 (0 and below count one less); rows after serial 1590 show "*" and the
// age − 60. Empty when field 13 is.
QString AgeCell(QStringView western, QStringView serial);

// Whether the fold shows a row with this era after a row whose era cell
// reads previous: the era differs from it and ends in a digit and "年".
bool FoldKeepsEra(QStringView era, QStringView previous);

// The relations cell of a row by the link rule.
enum class LinkKind { Live, Dead, None };
struct LinkCell {
    LinkKind kind = LinkKind::None;
    QString text;                                  // "／" made line feeds, or the dead mark
    std::uint32_t color = chronology_color::Grey;
    int flag = 0;                                  // LinkFlag: 1 for a live link
};

// The link rule of the chronology rows: a row that names a writing (0 <
// field 20 < 50000) links to its text unit (field 24, or, when the row also
// names a document, the first Dat row whose system number is field 20) and
// to its record (field 27); the link is live when the unit's category is
// shown, it has a page in the chosen edition (or none is chosen) and the
// record is not refined away. Else a row that names a document (field 23 >
// 0) links to its index row (field 24), live while that is not refined away.
// A link whose row is 0 or past its table is dead; a record row 0 is not
// refined away.
class ChronologyLinks {
public:
    explicit ChronologyLinks(const CorpusStore& s);
    LinkCell cell(qint32 nenRow) const;
    // Whether the indexes still fit the store (the writings table unchanged
    // in size and the same store).
    bool fits(const CorpusStore& s) const;

private:
    qint32 unitOf(qint32 nenRow) const;

    const CorpusStore& m_store;
    qint32 m_datCount;
    // Dat rows by system number, for the rows that name a document too;
    // built at the first such row.
    mutable std::unique_ptr<RowIndex> m_units;
};

// One grid row.
struct ChronologyRow {
    qint32 nenRow = 0;
    std::array<QString, kChronologyColumns> cells;
    std::uint32_t eventColor = chronology_color::GridText;
    std::uint32_t linkColor = chronology_color::Grey;
    int linkFlag = 0;
};

// Cells of one column drawn as one: rows first .. first + count - 1 (from 0).
struct CellRun {
    int column = 0;
    int first = 0;
    int count = 0;
    bool operator==(const CellRun&) const = default;
};

struct ChronologyGridData {
    bool folded = false;
    std::vector<qint32> view;        // the view the rows were built from
    std::vector<ChronologyRow> rows; // the grid's data rows
    std::vector<CellRun> runs;       // runs of two rows or more
    QString label5;                  // NenListCount "/" NenItemCount, after the fold
};

// The view positions 1..NenListCount as a list.
std::vector<qint32> ChronologyViewRows(const CorpusStore& s);

// The grid of the current view. Folded, the rows are those the fold keeps,
// their columns 7..10 hold one blank each and their links read 0.
ChronologyGridData BuildChronologyGrid(const CorpusStore& s, bool folded,
                                       const ChronologyLinks& links);

// The view becomes the grid's rows (what the fold left of it).
void RewriteChronologyView(CorpusStore& s, const ChronologyGridData& grid);

// Whether the grid was built from the store's current view in this mode, so
// that only its relations cells may differ. A folded grid also stands for
// its own rows (folding them again keeps them all).
bool ShowsChronologyView(const ChronologyGridData& grid, const CorpusStore& s, bool folded);

// The relations cells built again; the indexes (from 0) of the rows whose
// text, colour or flag changed.
std::vector<int> UpdateLinkCells(ChronologyGridData& grid, const ChronologyLinks& links);

// The runs of equal cells: columns 0..6, and 7..10 when folded.
std::vector<CellRun> MergedRuns(const std::vector<ChronologyRow>& rows, bool folded);

// The fold of one window: the mode and where the user stood when folding.
struct ChronologyFold {
    int FoldMode = 0; // 1 while folded
    int FoldNno = 0;  // the serial of the current row when the grid was folded
    QString FoldEra;  // its era cell then
    bool folded() const { return FoldMode == 1; }
    // The fold button's caption: "▲" unfolded, "▼" folded.
    QString caption() const;
    // Switches the mode from the current row's era and serial; returns the
    // serial to find again. Unfolding on the era folded from (its first 7
    // characters) goes back to the row folded from, else to the row given.
    int toggle(const QString& era, int nno);
};

} // namespace tavelor

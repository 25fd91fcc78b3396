#pragma once
// The chapters of the sutra table and the steps through its lines.
//
// Hok rows 1..HokItemCount are the lines of the sutra in reading order;
// consecutive rows with the same chapter name (field 9) form a chapter.
// Chapters are numbered from 1 in the order of the rows: a viewer's position
// is UnitPos{chapter, row}. The first chapter is the chapter of row 1, the
// last the chapter of row HokItemCount: the walks are bounded by position,
// whatever the names say, and never read outside 1..HokItemCount.

#include "viewer/UnitWalker.h"

#include <vector>

namespace tavelor {

class CorpusStore;

class SutraChapters {
public:
    explicit SutraChapters(const CorpusStore& store);

    int rowCount() const { return static_cast<int>(m_chapterOf.size()) - 1; }
    int count() const { return static_cast<int>(m_first.size()) - 1; }
    // The chapter of a row (1..count()); 0 outside 1..rowCount().
    int chapterOf(int row) const;
    // The first and last row of a chapter; 0 outside 1..count().
    int firstRow(int chapter) const;
    int lastRow(int chapter) const;
    // A row within 1..rowCount() (0 when there are no rows).
    int clampRow(int row) const;

private:
    std::vector<int> m_chapterOf; // by row, [0] unused
    std::vector<int> m_first;     // by chapter, [0] unused
};

// Up and Down over the lines; with limit (the window's Limit box) the steps
// never leave the chapter. The chapter of a position is read from its row.
class SutraWalker : public UnitWalker {
public:
    SutraWalker(const SutraChapters& chapters, bool limit) : m_chapters(chapters), m_limit(limit) {}

    void Up(UnitPos& pos) const override;
    void Down(UnitPos& pos) const override;
    UnitPos groupStart(const UnitPos& pos) const override;
    UnitPos previousGroupStart(const UnitPos& pos) const override;
    UnitPos nextGroupStart(const UnitPos& pos) const override;

    // The position of a row: its chapter and the row.
    UnitPos at(int row) const { return {m_chapters.chapterOf(row), row}; }

private:
    const SutraChapters& m_chapters;
    bool m_limit;
};

} // namespace tavelor

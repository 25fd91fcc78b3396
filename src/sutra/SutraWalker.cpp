/*
 * Divides the rows into chapters in one pass and then answers row and chapter questions from two
 * index vectors. SutraWalker steps over them by looking up the chapter from the row each time, so
 * the chapter number in a passed position is not relied on. A SutraChapters object must outlive
 * its walkers and be rebuilt when the table changes.
 */
#include "sutra/SutraWalker.h"

#include "store/Store.h"

#include <algorithm>

namespace tavelor {

namespace {
constexpr int kChapterField = 9; // 品名
}

SutraChapters::SutraChapters(const CorpusStore& store) {
    const int rows = std::max(0, static_cast<int>(store.HokItemCount));
    m_chapterOf.assign(static_cast<size_t>(rows) + 1, 0);
    m_first.assign(1, 0);
    const QString* previous = nullptr;
    for (int row = 1; row <= rows; ++row) {
        const QString& name = store.Hok(kChapterField, row);
        // Compares with the row just before, so a name that comes back later opens a new chapter:
        // names A, A, B, A give chapters 1, 1, 2, 3 starting at rows 1, 3 and 4. The null pointer
        // lets row 1 open a chapter even if its name is empty.
        if (!previous || name != *previous)
            m_first.push_back(row);
        previous = &name;
        m_chapterOf[static_cast<size_t>(row)] = count();
    }
}

int SutraChapters::chapterOf(int row) const {
    if (row < 1 || row > rowCount())
        return 0;
    return m_chapterOf[static_cast<size_t>(row)];
}

int SutraChapters::firstRow(int chapter) const {
    if (chapter < 1 || chapter > count())
        return 0;
    return m_first[static_cast<size_t>(chapter)];
}

int SutraChapters::lastRow(int chapter) const {
    if (chapter < 1 || chapter > count())
        return 0;
    return chapter == count() ? rowCount() : m_first[static_cast<size_t>(chapter) + 1] - 1;
}

int SutraChapters::clampRow(int row) const {
    // An empty table is handled first because std::clamp needs a lower bound no greater than the
    // upper one.
    return rowCount() == 0 ? 0 : std::clamp(row, 1, rowCount());
}

void SutraWalker::Up(UnitPos& pos) const {
    const int chapter = m_chapters.chapterOf(pos.Lpos);
    if (chapter == 0)
        return;
    if (pos.Lpos > m_chapters.firstRow(chapter)) {
        pos = at(pos.Lpos - 1);
        return;
    }
    // The row before a chapter's first is the last row of the chapter before; with the limit set,
    // the position stays as it is.
    if (chapter > 1 && !m_limit)
        pos = at(pos.Lpos - 1);
}

void SutraWalker::Down(UnitPos& pos) const {
    const int chapter = m_chapters.chapterOf(pos.Lpos);
    if (chapter == 0)
        return;
    if (pos.Lpos < m_chapters.lastRow(chapter)) {
        pos = at(pos.Lpos + 1);
        return;
    }
    if (chapter < m_chapters.count() && !m_limit)
        pos = at(pos.Lpos + 1);
}

UnitPos SutraWalker::groupStart(const UnitPos& pos) const {
    const int chapter = m_chapters.chapterOf(pos.Lpos);
    return chapter == 0 ? pos : at(m_chapters.firstRow(chapter));
}

UnitPos SutraWalker::previousGroupStart(const UnitPos& pos) const {
    const int chapter = m_chapters.chapterOf(pos.Lpos);
    // Covers the first chapter and a row outside the table (chapter 0) in one test. The jumps
    // between chapters do not look at the limit.
    return chapter <= 1 ? pos : at(m_chapters.firstRow(chapter - 1));
}

UnitPos SutraWalker::nextGroupStart(const UnitPos& pos) const {
    const int chapter = m_chapters.chapterOf(pos.Lpos);
    return chapter == 0 || chapter >= m_chapters.count() ? pos : at(m_chapters.firstRow(chapter + 1));
}

} // namespace tavelor

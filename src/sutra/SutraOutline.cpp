/*
 * Gives one view over either outline table, with a field map hiding that the two tables store the
 * same data in different columns. The constructor copies the number column once, and runs, blocks,
 * lookups and arrow steps work on that copy. Cell and title texts are still read from the store on
 * each call, so the store must outlive the object, and the object must be rebuilt to see changed
 * numbers.
 */
#include "sutra/SutraOutline.h"

#include "main/MainWindowModel.h"
#include "platform/NumberText.h"
#include "store/Store.h"

namespace tavelor {

namespace {

// The fields of an entry in each table.
struct OutlineFields {
    int sutra;   // 經名
    int chapter; // 品名
    int title;   // 科文
    int number;  // 法華No.
    int zokyo;   // 蔵経頁行
    int kaiketsu; // 開結頁行
    int taiyaku; // 対訳頁行
};
// The values are positional and follow the member order of OutlineFields. The three page fields
// sit one column later in Sok (8, 9, 10) than in Kam (7, 8, 9).
constexpr OutlineFields kSokFields{1, 2, 4, 5, 8, 9, 10};
constexpr OutlineFields kKamFields{1, 2, 4, 5, 7, 8, 9};

const OutlineFields& FieldsOf(OutlineView v) {
    return v == OutlineView::Kamon ? kKamFields : kSokFields;
}

const Table& TableOf(const CorpusStore& s, OutlineView v) {
    return v == OutlineView::Kamon ? s.Kam : s.Sok;
}

int CountOf(const CorpusStore& s, OutlineView v) {
    return std::max(0, v == OutlineView::Kamon ? s.KamItemCount : s.SokItemCount);
}

} // namespace

SutraOutline::SutraOutline(const CorpusStore& store, OutlineView view)
    : m_store(store)
    , m_view(view) {
    const int n = CountOf(store, view);
    const Table& t = TableOf(store, view);
    const int field = FieldsOf(view).number;
    // One slot more than there are entries, so that a grid row is its own index; an empty table
    // still has slot 0 and count() gives 0.
    m_numbers.resize(static_cast<size_t>(n) + 1);
    for (int r = 1; r <= n; ++r)
        m_numbers[static_cast<size_t>(r)] = t(field, r);
}

QString SutraOutline::numberText(int row) const {
    return row >= 1 && row <= count() ? m_numbers[static_cast<size_t>(row)] : QString();
}

int SutraOutline::number(int row) const {
    return row >= 1 && row <= count() ? ValInt(m_numbers[static_cast<size_t>(row)]) : 0;
}

std::array<QString, kOutlineColumns> SutraOutline::cells(int row) const {
    std::array<QString, kOutlineColumns> c;
    if (row < 1 || row > count())
        return c;
    const Table& t = TableOf(m_store, m_view);
    const OutlineFields& f = FieldsOf(m_view);
    c[0] = QLatin1Char(' ') + t(f.title, row);
    c[2] = t(f.number, row);
    c[4] = t(f.zokyo, row);
    c[6] = PageCell(t(f.kaiketsu, row));
    c[8] = PageCell(t(f.taiyaku, row));
    return c;
}

QString SutraOutline::title(int row) const {
    if (row < 1 || row > count())
        return QString();
    const Table& t = TableOf(m_store, m_view);
    const OutlineFields& f = FieldsOf(m_view);
    // Goes through two tables: the entry's number is used as the Hok row from which the volume
    // label is read.
    return t(f.sutra, row) + QLatin1Char(' ') + m_store.Hok(31, number(row)) +
           QStringLiteral("  ") + t(f.chapter, row);
}

int SutraOutline::runStart(int row) const {
    while (row > 1 && numberText(row - 1) == numberText(row))
        --row;
    return row;
}

int SutraOutline::runEnd(int row) const {
    while (row < count() && numberText(row + 1) == numberText(row))
        ++row;
    return row;
}

OutlineBlock SutraOutline::block(int row) const {
    OutlineBlock b{row, row};
    if (row < 1 || row > count())
        return b;
    const QString key = numberText(row);
    // Each pass adds at most one row per side, and a side that meets another key stays put. For a
    // run of rows 10 to 50 and row 20, the block is 10 to 34.
    for (int i = 0; i < kOutlineBlockReach; ++i) {
        if (b.top > 1 && numberText(b.top - 1) == key)
            --b.top;
        if (b.bottom < count() && numberText(b.bottom + 1) == key)
            ++b.bottom;
    }
    return b;
}

int SutraOutline::entryAt(int k) const {
    // Searches from the end, so the first match is the last entry starting at or before k. With
    // numbers 1, 5, 5, 9 and k = 7 it stops at row 3, and runStart moves it to row 2.
    for (int i = count(); i >= 1; --i) {
        if (number(i) <= k)
            return runStart(i);
    }
    return 0;
}

int SutraOutline::step(int lastRow, int row) const {
    const int n = count();
    if (n < 1 || row < 1 || row > n || lastRow < 1 || lastRow > n)
        return row;
    if (row - lastRow == 1) {
        // To the end of the run, and once more when that run was lastRow's.
        row = runEnd(row);
        if (numberText(row) == numberText(lastRow) && row < n)
            row = runEnd(row + 1);
    } else if (row - lastRow == -1) {
        // With runs 1-2 and 3-5, a move from 5 to 4 reaches 3, still lastRow's run, and so goes on
        // to row 1.
        row = runStart(row);
        if (numberText(row) == numberText(lastRow) && row > 1)
            row = runStart(row - 1);
    }
    return row;
}

int SutraOutline::nextNumber(int row) const {
    const int s = number(row);
    for (int i = row + 1; i <= count(); ++i) {
        if (number(i) != s)
            return number(i);
    }
    return kOutlineEndNumber;
}

bool OutlineSelectionsAgree(const SutraOutline& sok, int sokRow, int k) {
    // The end is exclusive: with number 5 and a next number of 9, k from 5 to 8 agrees and 9 does
    // not.
    return sok.number(sokRow) <= k && k < sok.nextNumber(sokRow);
}

} // namespace tavelor

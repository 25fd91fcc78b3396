/*
 * Answers lookups of positions and system numbers for two parallel sets of tables, choosing the
 * set by m_documents and reading the store afresh on each call. Positions count from 1 and 0 means
 * none; a view turns a position into a row number, and the fields are read by that row. Finding a
 * unit by its number also uses a row index kept in the store, which is rebuilt when the table has
 * changed.
 */
#include "text/ViewSide.h"

#include "store/Store.h"

#include <vector>

namespace tavelor {
namespace {

constexpr QChar kHeadingMark(0x25C6); // ◆

// The entry of a list whose start position is the heading at or before p.
qint32 containingEntry(const Table& text, const View& order, qint32 orderCount, const Table& index,
                       const View& list, qint32 listCount, qint32 p) {
    if (p < 0 || p > orderCount)
        return 0;
    // Walks back to the nearest heading. Position 0 ends the walk before it is read. With headings
    // at 4 and 9, a p of 7 stops at 4.
    while (p > 0 && !text(9, order(p)).startsWith(kHeadingMark))
        --p;
    if (p == 0)
        return 0;
    qint32 found = 0;
    // The loop does not stop at a hit, so a later entry with the same start replaces an earlier
    // one: if entries 2 and 3 both start at 4, the result is 3.
    for (qint32 i = 1; i <= listCount; ++i) {
        if (index.num(1, list(i)) == p)
            found = i;
    }
    return found;
}

} // namespace

qint32 GetGosNo(qint32 p) {
    const CorpusStore& s = Store();
    return containingEntry(s.Dat, s.DatOrder, s.DatOrderCount, s.Mok, s.MokList, s.MokListCount, p);
}

qint32 GetSirNo(qint32 p) {
    const CorpusStore& s = Store();
    return containingEntry(s.SDat, s.SDatOrder, s.SDatOrderCount, s.SMok, s.SMokList,
                           s.SMokListCount, p);
}

WindowKind ViewSide::viewerKind() const {
    return m_documents ? WindowKind::Form16 : WindowKind::Form2;
}

const QString& ViewSide::viewerTag() const {
    return m_documents ? tag::SiryoHonbun : tag::Honbun;
}

qint32 ViewSide::listCount() const {
    const CorpusStore& s = Store();
    return m_documents ? s.SMokListCount : s.MokListCount;
}

qint32 ViewSide::orderCount() const {
    const CorpusStore& s = Store();
    return m_documents ? s.SDatOrderCount : s.DatOrderCount;
}

qint32 ViewSide::firstUnit(qint32 m) const {
    const CorpusStore& s = Store();
    // Two checks are needed: m must be an entry, and the position its field gives must lie in the
    // order too.
    if (PositionIn(m, listCount()) == 0)
        return 0;
    const qint32 p = m_documents ? s.SMok.intAt(1, s.SMokList(m)) : s.Mok.intAt(1, s.MokList(m));
    return PositionIn(p, orderCount());
}

const QString& ViewSide::entrySysNo(qint32 m) const {
    const CorpusStore& s = Store();
    if (PositionIn(m, listCount()) == 0)
        return Table::empty();
    return m_documents ? s.SMok(3, s.SMokList(m)) : s.Mok(3, s.MokList(m));
}

const QString& ViewSide::unitSysNo(qint32 p) const {
    const CorpusStore& s = Store();
    if (PositionIn(p, orderCount()) == 0)
        return Table::empty();
    return m_documents ? s.SDat(2, s.SDatOrder(p)) : s.Dat(2, s.DatOrder(p));
}

// The result is the first position in display order, not the lowest row. If rows 2 and 5 share the
// number and the order runs 5, 9, 2, the result is 1.
qint32 ViewSide::unitPositionOf(const QString& sysNo) const {
    CorpusStore& s = Store();
    const Table& units = m_documents ? s.SDat : s.Dat;
    const View& order = m_documents ? s.SDatOrder : s.DatOrder;
    const qint32 count = orderCount();
    // An empty number is walked for: rows past the allocated ones, which no
    // index holds, read "" too.
    if (sysNo.isEmpty()) {
        for (qint32 p = 1; p <= count; ++p) {
            if (units(2, order(p)).isEmpty())
                return p;
        }
        return 0;
    }
    // The order's rows are scattered over the whole table: its numbers are
    // read once into an index, and the walk compares row numbers.
    CorpusStore::UnitRows& index = m_documents ? s.SDatUnitRows : s.DatUnitRows;
    // The index is used again only while the stamp of field 2 and the number of allocated rows are
    // those it was built with; a change in either rebuilds it whole.
    if (!index.built || index.stamp != units.stamp(2) ||
        index.rowsAllocated != units.rowsAllocated()) {
        index.rows.clear();
        for (qint32 r = 0; r < units.rowsAllocated(); ++r) {
            const QString& text = units(2, r);
            // Empty numbers stay out, since the walk above answers for them. The key is made from
            // the characters, so it is a copy that does not share the table's string data.
            if (!text.isEmpty())
                index.rows[QString(text.constData(), text.size())].push_back(r);
        }
        index.built = true;
        index.stamp = units.stamp(2);
        index.rowsAllocated = units.rowsAllocated();
    }
    const auto found = index.rows.constFind(sysNo);
    if (found == index.rows.constEnd())
        return 0;
    // One flag per allocated row lets the walk test a position without comparing texts.
    std::vector<bool> holds(static_cast<size_t>(units.rowsAllocated()), false);
    for (qint32 r : *found)
        holds[static_cast<size_t>(r)] = true;
    for (qint32 p = 1; p <= count; ++p) {
        const qint32 r = order(p);
        // The range test comes first, because the order may name rows past the allocated ones,
        // which would index outside holds.
        if (r >= 0 && r < units.rowsAllocated() && holds[static_cast<size_t>(r)])
            return p;
    }
    return 0;
}

qint32 ViewSide::containingEntry(qint32 p) const {
    return m_documents ? GetSirNo(p) : GetGosNo(p);
}

KeptNumbers ViewSide::keptNumbers(qint32 m, qint32 p) const {
    const CorpusStore& s = Store();
    KeptNumbers k{QStringLiteral("0"), QStringLiteral("0")};
    const qint32 entryRow = m_documents ? s.SMokList(m) : s.MokList(m);
    // Each number is replaced on its own, so the entry may stay "0" while the unit's number is
    // kept.
    if (PositionIn(m, listCount()) != 0 && entryRow > 0)
        k.OldMsys = entrySysNo(m);
    const qint32 unitRow = m_documents ? s.SDatOrder(p) : s.DatOrder(p);
    if (PositionIn(p, orderCount()) != 0 && unitRow > 0)
        k.OldLsys = unitSysNo(p);
    return k;
}

} // namespace tavelor

#include "text/ViewSide.h"

#include "store/Store.h"

namespace tavelor {
namespace {

constexpr QChar kHeadingMark(0x25C6); // ◆

// The entry of a list whose start position is the heading at or before p.
qint32 containingEntry(const Table& text, const View& order, qint32 orderCount, const Table& index,
                       const View& list, qint32 listCount, qint32 p) {
    if (p < 0 || p > orderCount)
        return 0;
    while (p > 0 && !text(9, order(p)).startsWith(kHeadingMark))
        --p;
    if (p == 0)
        return 0;
    qint32 found = 0;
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

qint32 ViewSide::containingEntry(qint32 p) const {
    return m_documents ? GetSirNo(p) : GetGosNo(p);
}

KeptNumbers ViewSide::keptNumbers(qint32 m, qint32 p) const {
    const CorpusStore& s = Store();
    KeptNumbers k{QStringLiteral("0"), QStringLiteral("0")};
    const qint32 entryRow = m_documents ? s.SMokList(m) : s.MokList(m);
    if (PositionIn(m, listCount()) != 0 && entryRow > 0)
        k.OldMsys = entrySysNo(m);
    const qint32 unitRow = m_documents ? s.SDatOrder(p) : s.DatOrder(p);
    if (PositionIn(p, orderCount()) != 0 && unitRow > 0)
        k.OldLsys = unitSysNo(p);
    return k;
}

} // namespace tavelor

#include "store/Lookups.h"

#include "platform/NumberText.h"

namespace tavelor {

qint32 FindRowByText(const Table& table, int field, qint32 lastRow, QStringView key) {
    for (qint32 row = 1; row <= lastRow; ++row) {
        if (table(field, row) == key)
            return row;
    }
    return (lastRow < 0 ? 0 : lastRow) + 1;
}

qint32 SysNo(QStringView key) {
    const CorpusStore& s = Store();
    return FindRowByText(s.Dat, 2, s.DatItemCount, key);
}

qint32 SysNo(double key) {
    return SysNo(NumText(key));
}

qint32 MSysNo(QStringView key) {
    const CorpusStore& s = Store();
    return FindRowByText(s.Mok, 3, s.MokItemCount, key);
}

qint32 MSysNo(double key) {
    return MSysNo(NumText(key));
}

qint32 SysNoS(QStringView key) {
    const CorpusStore& s = Store();
    return FindRowByText(s.SDat, 2, s.SDatItemCount, key);
}

qint32 SysNoS(double key) {
    return SysNoS(NumText(key));
}

RowIndex::RowIndex(const Table& table, int field, qint32 lastRow)
    : m_notFound((lastRow < 0 ? 0 : lastRow) + 1) {
    m_first.reserve(lastRow > 0 ? lastRow : 0);
    for (qint32 row = 1; row <= lastRow; ++row) {
        const QString& text = table(field, row);
        if (!m_first.contains(text))
            m_first.insert(text, row);
    }
}

qint32 RowIndex::find(QStringView key) const {
    const auto it = m_first.constFind(key.toString());
    return it == m_first.constEnd() ? m_notFound : it.value();
}

qint32 RowIndex::find(double key) const {
    return find(NumText(key));
}

} // namespace tavelor

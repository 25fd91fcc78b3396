#pragma once
// Look-ups by system number: the first row, scanning upward from row 1, whose
// system-number field equals the key's text exactly; ItemCount + 1 when no row
// does (1 for an empty table). A number key is compared in its shortest
// decimal text (NumText), so 1234 finds "1234" but not "01234" or "1234.0".
//
// The not-found result is the row after the last one in use: check it against
// the count before writing there (the table may be full).

#include "store/Store.h"

#include <QHash>
#include <QString>
#include <QStringView>

namespace tavelor {

// Dat field 2 (ｼｽﾃﾑNo.), rows 1..DatItemCount.
qint32 SysNo(QStringView key);
qint32 SysNo(double key);
// Mok field 3 (ｼｽﾃﾑNo.), rows 1..MokItemCount (the rows added to the table
// of contents included).
qint32 MSysNo(QStringView key);
qint32 MSysNo(double key);
// SDat field 2 (ｼｽﾃﾑNo.), rows 1..SDatItemCount.
qint32 SysNoS(QStringView key);
qint32 SysNoS(double key);

// The same rule for any table, field and last row.
qint32 FindRowByText(const Table& table, int field, qint32 lastRow, QStringView key);

// An index of one field for many look-ups in a row (the memo restore):
// built once, it answers like FindRowByText while the table is unchanged.
class RowIndex {
public:
    RowIndex(const Table& table, int field, qint32 lastRow);
    qint32 find(QStringView key) const;
    qint32 find(double key) const;

private:
    QHash<QString, qint32> m_first;
    qint32 m_notFound;
};

} // namespace tavelor

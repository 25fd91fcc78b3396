#pragma once
// The two sides that the paged viewers show, read alike by the openers and the
// refresh after a selection change: the writings (Mok, MokList, Dat,
// DatOrder; the writings viewer Form2) and the documents (SMok, SMokList, SDat,
// SDatOrder; the documents viewer Form16). Every read goes to the store at the
// time of the call and stays inside the views.

#include "text/WindowProtocol.h"

#include <QString>

namespace tavelor {

// The writing that contains a unit: p is a position in DatOrder; the result
// is the position in MokList of the entry whose start (Mok field 1) is the
// unit's heading, the nearest unit at or before p whose field 9 begins with
// "◆". When several entries start there, the last of them. 0 when there is
// none, when no heading comes at or before p, and for p outside
// 0..DatOrderCount.
qint32 GetGosNo(qint32 p);

// The same for the historical documents: p in SDatOrder, SDat field 9, the
// result in SMokList (SMok field 1). 0 for p outside 0..SDatOrderCount.
qint32 GetSirNo(qint32 p);

// The system numbers a paged viewer keeps at deactivation, so that the
// refresh after a selection change finds its place again: the entry's (field
// 3 of its Mok or SMok row) and the unit's (field 2 of its Dat or SDat row).
struct KeptNumbers {
    QString OldMsys;
    QString OldLsys;
};

class ViewSide {
public:
    static ViewSide Writings() { return ViewSide(false); }
    static ViewSide Documents() { return ViewSide(true); }

    WindowKind viewerKind() const;
    const QString& viewerTag() const;

    // Entries of the table of contents (MokListCount, SMokListCount).
    qint32 listCount() const;
    // Units in display order (DatOrderCount, SDatOrderCount).
    qint32 orderCount() const;

    // The order position of the first unit of entry m (Mok or SMok field 1);
    // 0 when m is no entry or the field names no position of the order.
    qint32 firstUnit(qint32 m) const;
    // The system number kept by the windows for entry m (field 3); "" when m
    // is no entry.
    const QString& entrySysNo(qint32 m) const;
    // The system number of the unit at order position p (field 2); "" outside.
    const QString& unitSysNo(qint32 p) const;
    // The first order position whose unit has the system number sysNo, as
    // a walk of the order comparing unitSysNo would find it; 0 when none.
    qint32 unitPositionOf(const QString& sysNo) const;
    // The entry that holds order position p (GetGosNo, GetSirNo).
    qint32 containingEntry(qint32 p) const;
    // What a viewer at entry m and order position p keeps: a kept number is
    // "0" where the position names no row (an empty view among them), so
    // that no stored row 0 is ever read.
    KeptNumbers keptNumbers(qint32 m, qint32 p) const;

private:
    explicit ViewSide(bool documents)
        : m_documents(documents) {}
    bool m_documents;
};

// n when it lies in 1..count, else 0 (a position outside the view is taken as
// not given).
inline qint32 PositionIn(qint32 n, qint32 count) {
    return n >= 1 && n <= count ? n : 0;
}

} // namespace tavelor

/*
 * Rebuilds the chronology view from the display items. SortChronologyView walks Nen in table
 * order, asks ChronologyRowShown about the rows and stores the accepted ones in NenList until it
 * is full. The other functions supply the profile of the list search and derive a state text and a
 * selectable flag from a set of display items.
 */
#include "chronology/ChronologyView.h"

#include "platform/NumberText.h"

namespace tavelor {

bool ChronologyRowShown(const CorpusStore& s, qint32 row) {
    const Table& n = s.Nen;
    const qint32 kind = n.intAt(15, row);
    if (kind < 0 || kind >= static_cast<qint32>(s.NenSel.size()))
        return false;
    if (s.NenSel[static_cast<size_t>(kind)] == 0)
        return false;
    // Item 6 is a further condition, not an alternative: a row of kind 2 with field 22 = 1 needs
    // both NenSel[2] and NenSel[6] on.
    if (n.num(22, row) == 1 && s.NenSel[6] == 0)
        return false;
    if (n.num(26, row) < 0)
        return false;
    if (s.NenSel[7] == 1) {
        const double serial = n.num(2, row);
        if (serial < kLifetimeFirstSerial || serial > kLifetimeLastSerial)
            return false;
    }
    return true;
}

void SortChronologyView(CorpusStore& s) {
    qint32 k = 0;
    for (qint32 row = 1; row <= s.NenItemCount; ++row) {
        if (!ChronologyRowShown(s, row))
            continue;
        // k advances only after a successful store, so NenListCount covers just the rows that were
        // stored.
        if (!s.NenList.set(k + 1, row))
            break; // the view is full
        ++k;
    }
    s.NenListCount = k;
}

const ListSearchProfile& ChronologyListSearchProfile() {
    static const ListSearchProfile profile{
        WindowKind::Form12,
        TableId::Nen,
        &CorpusStore::NenList,
        &CorpusStore::NenListCount,
        {QList<int>{14}, QList<int>{}},
        0,
        2,
        26,
        0,
        RefineWidening::DisplayItems,
        false,
        false,
    };
    return profile;
}

QString DisplayItemState(const std::array<int, 8>& items) {
    QString state;
    for (int item : items)
        state += QString::number(item);
    return state;
}

bool ReportedItemSelectable(const std::array<int, 8>& items) {
    int kinds = 0;
    for (size_t i = 0; i < 6; ++i)
        kinds += items[i];
    return kinds != 0;
}

} // namespace tavelor

/*
 * Turns the stored documents list into the texts of an index grid, its count and its order
 * caption. Lookups by position go through RowAt, so a position outside the list yields empty
 * texts.
 */
#include "documents/DocumentsIndex.h"

#include "store/Store.h"

namespace tavelor {

namespace {

// The table row at list position i; 0 outside the list.
int RowAt(int i) {
    // Positions run from 1, which leaves 0 free to mean no row. An empty list rejects every i,
    // since 1 is already greater than 0.
    const CorpusStore& s = Store();
    if (i < 1 || i > s.SMokListCount)
        return 0;
    return s.SMokList(i);
}

} // namespace

QStringList DocumentsIndexHeaders() {
    return documents_index_text::GridFormat.split(QLatin1Char('|'));
}

std::array<QString, kIndexTextColumns> DocumentsIndexRowCells(int i) {
    const int r = RowAt(i);
    if (r == 0)
        return {};
    const CorpusStore& s = Store();
    // The blank belongs to the cell alone; DocumentsIndexTitle returns the same field without it.
    return {s.SMok(3, r), s.SMok(2, r), QLatin1Char(' ') + s.SMok(4, r),
            s.SMok(6, r), s.SMok(9, r), s.SMok(10, r)};
}

QString DocumentsIndexCount() {
    const CorpusStore& s = Store();
    return QString::number(s.SMokListCount) + QLatin1Char('/') + QString::number(s.SMokItemCount);
}

OrderCaption DocumentsOrderCaption(int skn) {
    namespace text = documents_index_text;
    namespace color = documents_index_color;
    if (skn == 0)
        return {text::OrderPrefix + text::BySystem, color::BySystem};
    return {text::OrderPrefix + text::ByDate, color::ByDate};
}

QString DocumentsIndexTitle(int i) {
    const int r = RowAt(i);
    return r == 0 ? QString() : Store().SMok(4, r);
}

QString DocumentsIndexSysNo(int i) {
    const int r = RowAt(i);
    return r == 0 ? QString() : Store().SMok(3, r);
}

} // namespace tavelor

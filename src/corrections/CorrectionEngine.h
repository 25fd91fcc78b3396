#pragma once
// The operations of the correction lists on table cells, and the indexes by
// which the corrections find their rows.
//
// A list's rows apply strictly in order, each to the row its key finds at
// that moment: a later correction sees the text an earlier one produced.

#include "corrections/CorrectionList.h"
#include "store/Table.h"

#include <QString>
#include <span>
#include <utility>
#include <vector>

namespace tavelor {

// Every occurrence of oldText in text, found left to right without overlap,
// replaced by newText (the inserted text is not searched again). An empty
// oldText changes nothing.
QString ReplaceAll(QString text, const QString& oldText, const QString& newText);

// The text without its leading half-width spaces.
QString LeftTrimSpaces(const QString& text);

// What the operation makes of a cell's text: Set, Prefix, LeftTrim, Clear,
// Replace and SetIfEqual; any other operation leaves the text as it is.
QString ApplyTextOp(CorrectionOp op, const QString& cell, const QString& oldText,
                    const QString& newText);

// Applies a row's text operation to cell (row.field, tableRow); a pending
// row, one without a field and a row outside the table change nothing.
void ApplyCorrection(Table& table, int tableRow, const Correction& row);

// The rows 1..lastRow of a table by the number their key field begins with
// (Val), each key's rows in ascending order.
class NumberKeyIndex {
public:
    NumberKeyIndex(const Table& table, int field, int lastRow);
    std::span<const int> rows(double key) const;
    int first(double key) const; // 0 when no row carries the key
    int last(double key) const;  // 0 when no row carries the key

private:
    std::vector<double> m_keys; // sorted
    std::vector<int> m_rows;    // beside m_keys
};

// The runs of a list that share a sequence number, in list order: a look-up
// and the operations on the row it finds.
std::vector<std::span<const Correction>> GroupsBySeq(const CorrectionList& list);

} // namespace tavelor

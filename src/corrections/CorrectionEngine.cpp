/*
 * Works out what correction rows do to table cells and finds the table rows they concern.
 * ApplyCorrection reads a cell, lets ApplyTextOp compute the new text and writes it back only if
 * it differs. NumberKeyIndex copies the keys when it is built, so later changes to the key field
 * do not show in it. GroupsBySeq and NumberKeyIndex::rows return views, which hold only while the
 * list or index behind them lives unchanged.
 */
#include "corrections/CorrectionEngine.h"

#include <algorithm>

namespace tavelor {

QString ReplaceAll(QString text, const QString& oldText, const QString& newText) {
    if (oldText.isEmpty() || !text.contains(oldText))
        return text;
    return text.replace(oldText, newText);
}

QString LeftTrimSpaces(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return i == 0 ? text : text.mid(i);
}

QString ApplyTextOp(CorrectionOp op, const QString& cell, const QString& oldText,
                    const QString& newText) {
    switch (op) {
    case CorrectionOp::Set:
        return newText;
    case CorrectionOp::Prefix:
        return newText + cell;
    case CorrectionOp::LeftTrim:
        return LeftTrimSpaces(cell);
    case CorrectionOp::Clear:
        return QString();
    case CorrectionOp::Replace:
        return ReplaceAll(cell, oldText, newText);
    case CorrectionOp::SetIfEqual:
        return cell == oldText ? newText : cell;
    case CorrectionOp::None:
    // Renumber and Copy need more than one cell's text, so here they leave the cell as it is.
    case CorrectionOp::Renumber:
    case CorrectionOp::Copy:
        break;
    }
    return cell;
}

void ApplyCorrection(Table& table, int tableRow, const Correction& row) {
    // NumberKeyIndex::first and last return 0 for a missing key, so their result can be passed in
    // as tableRow without a check.
    if (row.pending || row.field <= 0 || tableRow <= 0)
        return;
    const QString& cell = table(row.field, tableRow);
    QString changed = ApplyTextOp(row.op, cell, row.oldText, row.newText);
    if (changed != cell)
        table.set(row.field, tableRow, std::move(changed));
}

NumberKeyIndex::NumberKeyIndex(const Table& table, int field, int lastRow) {
    const size_t n = static_cast<size_t>(std::max(lastRow, 0));
    std::vector<std::pair<double, int>> entries;
    entries.reserve(n);
    for (int r = 1; r <= lastRow; ++r)
        entries.emplace_back(table.num(field, r), r);
    // Pairs sort by key and then by row number, which keeps equal keys in ascending row order.
    // Keys 5, 3, 5 in rows 1 to 3 become m_keys 3, 5, 5 and m_rows 2, 1, 3, so first(5) is 1 and
    // last(5) is 3.
    std::sort(entries.begin(), entries.end());
    m_keys.reserve(n);
    m_rows.reserve(n);
    for (const auto& [key, row] : entries) {
        m_keys.push_back(key);
        m_rows.push_back(row);
    }
}

std::span<const int> NumberKeyIndex::rows(double key) const {
    const auto [from, to] = std::equal_range(m_keys.begin(), m_keys.end(), key);
    const size_t begin = static_cast<size_t>(from - m_keys.begin());
    return std::span<const int>(m_rows).subspan(begin, static_cast<size_t>(to - from));
}

int NumberKeyIndex::first(double key) const {
    const std::span<const int> found = rows(key);
    return found.empty() ? 0 : found.front();
}

int NumberKeyIndex::last(double key) const {
    const std::span<const int> found = rows(key);
    return found.empty() ? 0 : found.back();
}

std::vector<std::span<const Correction>> GroupsBySeq(const CorrectionList& list) {
    std::vector<std::span<const Correction>> groups;
    const std::span<const Correction> all(list.rows.constData(),
                                          static_cast<size_t>(list.rows.size()));
    size_t begin = 0;
    for (size_t i = 1; i <= all.size(); ++i) {
        // Reaching the end closes the last run, and testing it first keeps all[i] in bounds. Only
        // neighbours are joined: sequence numbers 1, 1, 2, 1 give three groups. An empty list
        // gives none.
        if (i == all.size() || all[i].seq != all[begin].seq) {
            groups.push_back(all.subspan(begin, i - begin));
            begin = i;
        }
    }
    return groups;
}

} // namespace tavelor

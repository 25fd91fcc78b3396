/*
 * Keeps the cells in one flat array, row after row, that grows as rows are written, and counts the
 * changes of each field. A set() checks the capacity, has ensureRows() provide storage, logs the
 * old text and only then writes and stamps. clear() and adopt() exchange the whole content and so
 * stamp all fields at once.
 */
#include "store/Table.h"

#include "platform/NumberText.h"

#include <algorithm>

namespace tavelor {

Table::Table(TableId id)
    : m_id(id)
    , m_fields(Def(id).fields)
    , m_rowCapacity(Def(id).rows)
    , m_stamps(static_cast<size_t>(m_fields), 0) {}

void Table::stampAll() {
    for (quint64& stamp : m_stamps)
        ++stamp;
}

const QString& Table::empty() {
    static const QString none;
    return none;
}

double Table::num(int field, int row) const {
    return Val((*this)(field, row));
}

qint32 Table::intAt(int field, int row) const {
    return ValInt((*this)(field, row));
}

bool Table::inCapacity(int field, int row) const {
    // The casts turn a negative index into a huge number, so one comparison rejects both ends.
    return static_cast<unsigned>(field) < static_cast<unsigned>(m_fields) &&
           static_cast<unsigned>(row) < static_cast<unsigned>(m_rowCapacity);
}

bool Table::ensureRows(int rows) {
    if (rows > m_rowCapacity)
        return false;
    if (rows <= m_rows)
        return true;
    // Grow by half again at least, so that filling row by row stays linear.
    const int grown = std::min(m_rowCapacity, std::max(rows, m_rows + m_rows / 2 + 16));
    // Cells lie row by row, so added rows leave the index of existing cells unchanged. Filling
    // from empty gives 16 rows, then 40 (16 + 8 + 16).
    m_cells.resize(static_cast<size_t>(grown) * static_cast<size_t>(m_fields));
    m_rows = grown;
    return true;
}

bool Table::set(int field, int row, const QString& value) {
    if (!inCapacity(field, row))
        return false;
    // The value may be a cell of this table, which the growth moves.
    QString kept = value;
    if (!ensureRows(row + 1))
        return false;
    // Must stand between growth and assignment: it skips rows without storage and copies the text
    // about to be replaced.
    logWrite(field, row);
    m_cells[index(field, row)] = std::move(kept);
    ++m_stamps[static_cast<size_t>(field)];
    return true;
}

bool Table::set(int field, int row, QString&& value) {
    if (!inCapacity(field, row) || !ensureRows(row + 1))
        return false;
    logWrite(field, row);
    m_cells[index(field, row)] = std::move(value);
    ++m_stamps[static_cast<size_t>(field)];
    return true;
}

void Table::clear() {
    // Without a log the condition fails at once and the loop costs nothing.
    for (int row = 0; m_log && row < m_rows; ++row) {
        for (int field = 0; field < m_fields; ++field)
            logWrite(field, row);
    }
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_rows = 0;
    stampAll();
}

void Table::adopt(LineFileText&& text, Cells&& cells, int rows) {
    m_texts.push_back(std::move(text));
    m_cells = std::move(cells);
    m_rows = rows;
    stampAll();
}

namespace {
// Equals the largest row capacity, that of Dic.
constexpr int kMaxRows = 40001;
} // namespace

QString RowText(int row) {
    static const std::vector<QString> texts = [] {
        std::vector<QString> t(kMaxRows);
        for (int r = 0; r < kMaxRows; ++r)
            t[static_cast<size_t>(r)] = QString::number(r);
        return t;
    }();
    if (row < 0 || row >= kMaxRows)
        return QString::number(row);
    return texts[static_cast<size_t>(row)];
}

} // namespace tavelor

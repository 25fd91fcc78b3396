#pragma once
// A corpus table: text cells addressed (field, row), both from 0, within the
// capacity of the table's definition; and a view: row numbers in display
// order.
//
// Reading a cell is an index into one array and never fails: a cell that was
// never written, and any (field, row) outside the capacity, reads as "".
// Writing checks the capacity and refuses what lies outside it.
//
// Rows are allocated as they fill, up to the capacity. Cells loaded from a
// cache file share the file's text (QString::fromRawData): the table keeps
// every text it loaded until it is destroyed, so that a cell, and any copy
// taken of it, stays valid for the life of the table, also after the cell is
// overwritten or the table is filled again. So do cells that share the text
// of an export the table was read from (keep()).

#include "platform/BigMemory.h"
#include "platform/LineFile.h"
#include "store/Tables.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <unordered_map>
#include <vector>

namespace tavelor {

class Table {
public:
    using Cells = std::vector<QString, BigAllocator<QString>>;

    explicit Table(TableId id);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    TableId id() const { return m_id; }
    const TableDef& def() const { return Def(m_id); }
    int fieldCapacity() const { return m_fields; }
    int rowCapacity() const { return m_rowCapacity; }
    // Rows 0..rowsAllocated()-1 have storage; the rest read as "".
    int rowsAllocated() const { return m_rows; }

    // The cell's text; "" outside the allocated rows or the capacity.
    const QString& operator()(int field, int row) const {
        if (static_cast<unsigned>(field) >= static_cast<unsigned>(m_fields) ||
            static_cast<unsigned>(row) >= static_cast<unsigned>(m_rows))
            return empty();
        return m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_fields) +
                       static_cast<size_t>(field)];
    }
    // The cell's leading number (Val): 0 for an empty or non-numeric cell.
    double num(int field, int row) const;
    // The cell's leading number rounded half to even to an integer.
    qint32 intAt(int field, int row) const;

    // Writes a cell (the value may be another cell of the table). Returns
    // false, and changes nothing, when (field, row) is outside the capacity.
    bool set(int field, int row, const QString& value);
    bool set(int field, int row, QString&& value);

    // Makes sure rows 0..rows-1 have storage (within the capacity). Returns
    // false when rows passes the capacity.
    bool ensureRows(int rows);

    // Empties every cell (the texts loaded so far stay kept, see above).
    void clear();

    // Keeps a text (or the bytes of one) that cells share, for the life of
    // the table.
    void keep(const QString& text) { m_keptTexts.push_back(text); }
    void keep(const QByteArray& bytes) { m_keptBytes.push_back(bytes); }

    // While a log is given (null: none), the first write to each cell, and
    // a clear, keep there what the cell held before, by
    // (row << 32 | field): what some step changed, without a copy of the
    // whole table.
    using WriteLog = std::unordered_map<quint64, QString>;
    void logWrites(WriteLog* log) { m_log = log; }
    static quint64 cellKey(int field, int row) {
        return (static_cast<quint64>(static_cast<quint32>(row)) << 32) |
               static_cast<quint32>(field);
    }

    // A count of the writes into a field that only grows while the table
    // lives (every write, clear and load counts), so that what was derived
    // from a field can tell whether the field changed since.
    quint64 stamp(int field) const {
        return static_cast<unsigned>(field) < static_cast<unsigned>(m_fields)
                   ? m_stamps[static_cast<size_t>(field)]
                   : 0;
    }

    // Set while a load of this table has begun and not completed; a table so
    // marked holds no trustworthy data and is never written to a cache.
    bool loadIncomplete = false;

    // For the cache reader: replaces the whole content by rows of cells that
    // point into text (which the table keeps). cells holds rows * fields
    // entries, row by row.
    void adopt(LineFileText&& text, Cells&& cells, int rows);

    static const QString& empty();

private:
    size_t index(int field, int row) const {
        return static_cast<size_t>(row) * static_cast<size_t>(m_fields) +
               static_cast<size_t>(field);
    }
    bool inCapacity(int field, int row) const;
    void logWrite(int field, int row) {
        if (m_log && row < m_rows)
            m_log->try_emplace(cellKey(field, row), m_cells[index(field, row)]);
    }
    void stampAll();

    TableId m_id;
    int m_fields;
    int m_rowCapacity;
    int m_rows = 0;
    Cells m_cells;
    std::vector<quint64> m_stamps;     // per field, see stamp()
    std::vector<LineFileText> m_texts; // loaded file texts that cells point into
    std::vector<QString> m_keptTexts;  // export texts that cells point into
    std::vector<QByteArray> m_keptBytes;
    WriteLog* m_log = nullptr;
};

// A view: row numbers (or positions) in display order, stored from element 1;
// element 0 stays 0. Elements 0..capacity exist; reading outside them gives 0
// and writing outside them is refused. The number of entries is kept apart,
// in the store's count of the view (DatOrderCount for DatOrder, ...).
//
// Storage grows as elements are written (an element never written reads 0),
// so that a fresh store costs next to nothing.
class View {
public:
    explicit View(int capacity)
        : m_capacity(capacity) {}

    qint32 operator()(int i) const {
        return static_cast<unsigned>(i) < m_items.size() ? m_items[static_cast<size_t>(i)] : 0;
    }
    bool set(int i, qint32 value) {
        if (static_cast<unsigned>(i) > static_cast<unsigned>(m_capacity))
            return false;
        if (static_cast<size_t>(i) >= m_items.size()) {
            if (value == 0)
                return true; // reads 0 already
            grow(i);
        }
        m_items[static_cast<size_t>(i)] = value;
        return true;
    }
    // The highest element index.
    int capacity() const { return m_capacity; }
    // Every element back to 0.
    void clear() { std::fill(m_items.begin(), m_items.end(), 0); }
    // Elements 0..capacity, for sorting in place.
    qint32* data() {
        grow(m_capacity);
        return m_items.data();
    }

private:
    // Storage for elements 0..i at least, growing by half again so that
    // filling element by element stays linear.
    void grow(int i) {
        const size_t wanted = static_cast<size_t>(i) + 1;
        const size_t grown = std::max(wanted, m_items.size() + m_items.size() / 2 + 64);
        m_items.resize(std::min(grown, static_cast<size_t>(m_capacity) + 1), 0);
    }

    std::vector<qint32> m_items;
    int m_capacity;
};

// The row number as text (one shared text per row number).
QString RowText(int row);

} // namespace tavelor

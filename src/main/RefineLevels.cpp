/*
 * Keeps the refine state in the counter column of the listed table, where a value below 0 hides a
 * row. To build a level, sinkAll lowers every row and raise then lifts the hits, so a listed hit
 * goes 0, -1, 0 and a miss stays at -1. The caller counts RefineDepth up and down; here only
 * RefineClear sets it.
 */
#include "main/RefineLevels.h"

#include "platform/NumberText.h"
#include "store/Store.h"

#include <algorithm>

namespace tavelor {

namespace {

const QString kGaugeLevel = QStringLiteral("■");
const QString kGaugeEmpty = QStringLiteral("－－－－－");
constexpr int kGaugeLength = 5;

} // namespace

QString RefineGauge(int depth) {
    // Depth 2 gives two squares and five dashes, cut to two squares and three dashes.
    QString gauge = kGaugeLevel.repeated(std::clamp(depth, 0, kGaugeLength)) + kGaugeEmpty;
    return gauge.left(kGaugeLength);
}

RefineLevels::RefineLevels(TableId table, int counterField, int clearRows)
    : m_table(table)
    , m_field(counterField)
    , m_clearRows(clearRows) {}

void RefineLevels::record(int level, const QString& text, int field) {
    if (level < 0)
        return;
    const auto n = static_cast<size_t>(level) + 1;
    // Both vectors grow together, and skipped levels get an empty text and field 0.
    if (m_text.size() < n) {
        m_text.resize(n);
        m_sel.resize(n, 0);
    }
    m_text[static_cast<size_t>(level)] = text;
    m_sel[static_cast<size_t>(level)] = field;
}

int RefineLevels::counter(int row) const {
    return Store().table(m_table).intAt(m_field, row);
}

void RefineLevels::add(int row, int delta) {
    Store().table(m_table).set(m_field, row, NumText(counter(row) + delta));
}

void RefineLevels::sinkAll() {
    const int rows = Store().itemCount(m_table);
    for (int r = 1; r <= rows; ++r)
        add(r, -1);
}

void RefineLevels::raise(int row) {
    if (row >= 1)
        add(row, +1);
}

void RefineLevels::liftAll() {
    const int rows = Store().itemCount(m_table);
    for (int r = 1; r <= rows; ++r) {
        // A row at 0 passed the last level and must stay; lifting it to 1 would drop it from the
        // list.
        if (counter(r) < 0)
            add(r, +1);
    }
}

void RefineLevels::RefineClear() {
    Table& t = Store().table(m_table);
    const int rows = m_clearRows > 0 ? m_clearRows : Store().itemCount(m_table);
    const QString zero = QStringLiteral("0");
    for (int r = 1; r <= rows; ++r) {
        if (t(m_field, r) != zero)
            t.set(m_field, r, zero);
    }
    RefineDepth = 0;
}

} // namespace tavelor

/*
 * Answers a search's questions by calling the functions of a SearchTable with the store, and reads
 * the two settings from the store itself. Both are held by reference and must outlive the corpus.
 */
#include "viewer/TableSearchCorpus.h"

#include "platform/NumberText.h"
#include "store/Store.h"
#include "store/Table.h"

namespace tavelor {

int TableSearchCorpus::groupCount() const {
    return m_table.groupCount(m_store);
}

int TableSearchCorpus::unitCount() const {
    return m_table.unitCount(m_store);
}

int TableSearchCorpus::firstUnit(int mpos) const {
    return m_table.firstUnit(m_store, mpos);
}

void TableSearchCorpus::Down(UnitPos& pos, bool limit) const {
    m_table.down(m_store, pos, limit);
}

const QString& TableSearchCorpus::field(int field, int lpos) const {
    return m_table.field(m_store, field, lpos);
}

const QString& TableSearchCorpus::scopeText(int lpos, int scope) const {
    const int f = m_table.scopeField(m_store, scope);
    // Field 0 means the scope has no field. The result is a reference, so a shared empty string is
    // returned instead of a temporary.
    return f == 0 ? Table::empty() : field(f, lpos);
}

double TableSearchCorpus::pageValue(int lpos, int column) const {
    return Val(field(column, lpos));
}

bool TableSearchCorpus::itaiji() const {
    return OptionOn(m_store.Itaiji);
}

bool TableSearchCorpus::autoDiv() const {
    return OptionOn(m_store.AutoDiv);
}

} // namespace tavelor

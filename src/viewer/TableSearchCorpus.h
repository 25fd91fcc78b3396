#pragma once
// The units of one store table as a viewer's search sees them
// (viewer/ViewerSearch.h). A table states only what differs: how its units
// are grouped and walked, how a unit's field is read and which field each
// scope tab searches; the settings (異体字, 自動分割) and the number search's
// values come from here for every table.
//
//   const SearchTable& SutraTable();      // in the table's own module
//   TableSearchCorpus corpus(Store(), SutraTable());
//
// A table whose search has more rules (a second text, units that may not be
// hits, page names) derives from TableSearchCorpus and overrides only those.

#include "viewer/ViewerSearch.h"

#include <QString>

namespace tavelor {

class CorpusStore;

struct SearchTable {
    // Groups 1..groupCount, units 1..unitCount.
    int (*groupCount)(const CorpusStore& store) = nullptr;
    int (*unitCount)(const CorpusStore& store) = nullptr;
    // The position of a group's first unit (0 when it has none).
    int (*firstUnit)(const CorpusStore& store, int mpos) = nullptr;
    // The next unit; at the end of the walk the position stays.
    void (*down)(const CorpusStore& store, UnitPos& pos, bool limit) = nullptr;
    // A field of the unit at position lpos.
    const QString& (*field)(const CorpusStore& store, int field, int lpos) = nullptr;
    // The field a scope tab searches; 0 for a scope without one.
    int (*scopeField)(const CorpusStore& store, int scope) = nullptr;
};

class TableSearchCorpus : public SearchCorpus {
public:
    TableSearchCorpus(const CorpusStore& store, const SearchTable& table)
        : m_store(store)
        , m_table(table) {}

    int groupCount() const override;
    int unitCount() const override;
    int firstUnit(int mpos) const override;
    void Down(UnitPos& pos, bool limit) const override;
    const QString& scopeText(int lpos, int scope) const override;
    double pageValue(int lpos, int column) const override;
    bool itaiji() const override;
    bool autoDiv() const override;

protected:
    const CorpusStore& store() const { return m_store; }
    const QString& field(int field, int lpos) const;

private:
    const CorpusStore& m_store;
    const SearchTable& m_table;
};

} // namespace tavelor

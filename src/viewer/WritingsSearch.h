#pragma once
// The writings viewer's search: its units and rules for ViewerSearch, and
// the page boxes that start a page search.
//
// Scopes are the eleven tabs: the Dat field searched is SrkCol of the tab;
// the system text (tab 0) is field 8, and a word search also takes the
// unit's second system text (field 9) when field 8 has no hit; the split
// search tests field 8 only. With "真蹟検索" on (CSel(10)) only a unit with
// an autograph reading (field 10) can be a hit. A page search names an
// edition by its short name (GkName, "ｼｽﾃﾑ" for the system number), compares
// the unit's page.line in it and counts only units whose category is shown.

#include "viewer/TableSearchCorpus.h"

#include <QString>

namespace tavelor {

class CorpusStore;

const SearchProfile& WritingsSearchProfile();

// Dat rows in DatOrder, grouped by the listed Mok entries.
const SearchTable& WritingsTable();

class WritingsSearchCorpus : public TableSearchCorpus {
public:
    explicit WritingsSearchCorpus(const CorpusStore& store)
        : TableSearchCorpus(store, WritingsTable()) {}

    bool hasSecondText(int scope) const override;
    const QString& secondText(int lpos, int scope) const override;
    bool mayBeHit(int lpos) const override;
    int pageJumpColumn(const QString& head) const override;
    int pageColumn(int column) const override;
    bool pageUnitShown(int lpos) const override;
};

// Enter in a page box: the query it searches, the edition's short name, "P"
// and the box's text; "" for a box that does not search (only the boxes 0,
// 22, 23, 25, 28 and 29 do).
QString PageBoxQuery(int box, const QString& text, const CorpusStore& store);

// Whether a key typed into a page box reaches it: digits, "-", Backspace,
// Ctrl+C and Ctrl+V (keyAscii as the key press gives it).
bool PageBoxKeepsKey(int keyAscii);

} // namespace tavelor

#pragma once
// The twelve corpus tables as data: their codes, file stems, column lists,
// capacities, the part of each table that its cache file holds, and the load
// group that reads it. Everything that differs between tables is in the one
// table TableDefs(); code that handles tables alike loops over it.
//
// Field j of a table holds the column at position j of its column list
// (positions from 0, so the name at position 0 never receives data). Column
// names are matched character for character against export headers, so they
// are kept exactly: half-width katakana ("ｼｽﾃﾑNo."), "經名" in Sok and Kam
// but "経名" in Hok, full-width parentheses in "真影（旧分）", ASCII ones in
// "開結真読(元)", and "尊基礎No" three times in Nen (FieldOf gives the first).

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>

namespace tavelor {

enum class TableId { Dat, Mok, Dic, Hok, Sok, Kam, Nen, Nek, Tyu, Hon, SDat, SMok };

constexpr int kTableCount = 12;

struct TableDef {
    TableId id;
    const char16_t* code;    // the store's name: "Dat"
    const char16_t* stem;    // file stem: "御書本文" ("御書本文.dax", "御書本文.dat")
    int fields;              // field capacity: fields 0..fields-1 (ColMax is fields-1)
    int rows;                // row capacity: rows 0..rows-1
    int firstCachedRow;      // 0 for Dat and SDat (row 0 holds stored counts), else 1
    int firstCachedField;    // 2 for Mok and SMok (field 1 is computed at run time), else 1
    int group;               // load group of the cache, -1 for none
    int lastRecordRow;       // highest row a load or build may fill (Mok keeps 1050 free)
    const char16_t* columns; // the column list, names joined by ","
};

// The twelve tables in the order Dat, Mok, Dic, Hok, Sok, Kam, Nen, Nek, Tyu,
// Hon, SDat, SMok (the order of TableId).
const std::array<TableDef, kTableCount>& TableDefs();
const TableDef& Def(TableId id);

// The table with this code ("Dat") or file stem ("御書本文"); nullptr if none.
const TableDef* FindTableByCode(QStringView code);
const TableDef* FindTableByStem(QStringView stem);

// The column names of a table, position 0 first.
QStringList ColumnNames(TableId id);

// The field of the first column named exactly name, or -1 when there is none.
// (Position 0 is found like any other; it receives no data.)
int FieldOf(TableId id, QStringView name);

// The highest field index of a table's column list (53 for Dat).
inline int ListColMax(TableId id) {
    return Def(id).fields - 1;
}

} // namespace tavelor

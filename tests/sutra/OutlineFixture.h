#pragma once
// Small outline tables for the tests: the store's Sok and Kam rows set up
// from their 法華No. texts, with page texts that show the number formats.

#include "platform/NumberText.h"
#include "store/Store.h"

#include <QString>
#include <vector>

namespace tavelor::test {

// Sok: runs 1 | 2-3 | 4-7 | 8 | 9 | 10.
inline std::vector<int> SokNumbers() {
    return {3, 10, 10, 20, 20, 20, 20, 35, 50, 60};
}

// Kam: 65 entries, runs of 1 to 4 rows and one of 40 (rows 8..47).
inline std::vector<int> KamNumbers() {
    std::vector<int> n{3, 5, 5, 10, 12, 12, 12};
    n.insert(n.end(), 40, 20);
    for (int v : {22, 30, 30, 30, 30, 35, 40, 40, 50, 55, 55, 55, 60, 62, 62, 62, 62, 64})
        n.push_back(v);
    return n;
}

// Fills Sok (kam false) or Kam (kam true) with one entry per number: 經名
// "妙法蓮華経", 品名 "品" and the number, the title "科" and the row, the
// 蔵経 page "9.1a" and the 開結 and 対訳 pages "12.5" and "3".
inline void FillOutlineTable(bool kam, const std::vector<int>& numbers) {
    CorpusStore& s = Store();
    Table& t = kam ? s.Kam : s.Sok;
    const int zokyo = kam ? 7 : 8;
    int row = 0;
    for (int n : numbers) {
        ++row;
        t.set(0, row, NumText(row));
        t.set(1, row, QStringLiteral("妙法蓮華経"));
        t.set(2, row, QStringLiteral("品") + NumText(n));
        t.set(4, row, (kam ? QStringLiteral("科文") : QStringLiteral("総科")) + NumText(row));
        t.set(5, row, NumText(n));
        t.set(zokyo, row, QStringLiteral("9.1a"));
        t.set(zokyo + 1, row, QStringLiteral("12.5"));
        t.set(zokyo + 2, row, QStringLiteral("3"));
    }
    (kam ? s.KamItemCount : s.SokItemCount) = row;
    (kam ? s.KamColMax : s.SokColMax) = kam ? 10 : 11;
}

inline void FillOutline() {
    FillOutlineTable(false, SokNumbers());
    FillOutlineTable(true, KamNumbers());
}

} // namespace tavelor::test

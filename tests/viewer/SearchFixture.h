#pragma once
// A corpus of three writings for the search tests, and a window stand-in
// that records what a search asks of its window.
//
// Positions (system order, DatOrder = row):
//   writing 1 立正抄 (category 0): 1 heading, 2..4
//   writing 2 開目抄 (category 1): 5 heading, 6..7
//   writing 3 記号抄 (category 2): 8 heading, 9..11
// Field 9 repeats field 8 (as the cache build leaves it) except at unit 3,
// whose second text differs. Pages: edition 22 pages 100..301, edition 29
// pages 10..21 for writings 1 and 2 and 101..102 for writing 3, so that page
// 101 names other units in each edition.

#include "viewer/ViewerSearch.h"
#include "viewer/WritingsFixture.h"

#include <functional>
#include <vector>

namespace tavelor::test {

inline std::vector<FixtureWriting> SearchWritings() {
    auto u = [](std::initializer_list<std::pair<const int, QString>> fields) {
        return FixtureUnit(fields);
    };
    FixtureWriting first{QStringLiteral("立正抄"), {}, QStringLiteral("001"), 0};
    first.units = {
        u({{22, QStringLiteral("100.1")}, {29, QStringLiteral("10.1")}}),
        u({{8, QStringLiteral("妙法蓮華経を唱うべし")},
           {15, QStringLiteral("法華経を唱えなさい")},
           {10, QStringLiteral("妙法蓮華経唱")},
           {22, QStringLiteral("101.01")},
           {29, QStringLiteral("11.01")}}),
        u({{8, QStringLiteral("仏の説法を聞く")},
           {9, QStringLiteral("佛の説法を聞きて妙法を知る")},
           {22, QStringLiteral("101.05")},
           {29, QStringLiteral("11.05")}}),
        u({{8, QStringLiteral("一念三千の法門〈00812〉")},
           {10, QStringLiteral("一念三千")},
           {22, QStringLiteral("102.01")},
           {29, QStringLiteral("12.01")}}),
    };
    FixtureWriting second{QStringLiteral("開目抄"), {}, QStringLiteral("002"), 1};
    second.units = {
        u({{22, QStringLiteral("200.01")}, {29, QStringLiteral("20.01")}}),
        u({{8, QStringLiteral("南無妙法蓮華経と唱え奉る")},
           {10, QStringLiteral("南無妙法")},
           {15, QStringLiteral("南無妙法蓮華経と唱える")},
           {22, QStringLiteral("200.05")},
           {29, QStringLiteral("20.05")}}),
        u({{8, QStringLiteral("仏仏仏の御心")},
           {22, QStringLiteral("201.02")},
           {29, QStringLiteral("21.02")}}),
    };
    FixtureWriting third{QStringLiteral("記号抄"), {}, QStringLiteral("003"), 2};
    third.units = {
        u({{22, QStringLiteral("300.01")}, {29, QStringLiteral("101.01")}}),
        u({{8, QStringLiteral("ハイフン-記号#あり")},
           {22, QStringLiteral("300.05")},
           {29, QStringLiteral("101.05")}}),
        u({{8, QStringLiteral("全角－ハイフン")},
           {22, QStringLiteral("301.01")},
           {29, QStringLiteral("102.01")}}),
        u({{8, QStringLiteral("蓮華の花は経の巻に］")},
           {22, QStringLiteral("301.05")},
           {29, QStringLiteral("102.05")}}),
    };
    return {first, second, third};
}

// Replaces the store by a corpus of writings whose empty second texts
// (field 9) repeat the first (field 8).
inline void BuildSearchCorpus(const std::vector<FixtureWriting>& writings = SearchWritings()) {
    BuildWritings(writings);
    CorpusStore& s = Store();
    for (int row = 1; row <= s.DatItemCount; ++row) {
        if (s.Dat(9, row).isEmpty())
            s.Dat.set(9, row, s.Dat(8, row));
    }
}

// The window of a search: the box, the position, and counts of what the
// search asked for.
class RecordingHost : public PlainSearchHost {
public:
    RecordingHost() { pos = {1, 1}; }
    int hyouji = 0;
    int notices = 0;
    int rebuilds = 0;
    int hides = 0;
    int lostFocus = 0;
    std::vector<int> listPages;
    std::vector<bool> searchingCalls;
    std::function<void()> onHyouji;

    void boxLostFocus() override { ++lostFocus; }
    void Hyouji() override {
        ++hyouji;
        if (onHyouji)
            onHyouji();
    }
    void resultListPage(int page) override { listPages.push_back(page); }
    void resultListRebuild() override { ++rebuilds; }
    void resultListHide() override { ++hides; }
    void notFound() override { ++notices; }
    void searching(bool running) override { searchingCalls.push_back(running); }
};

} // namespace tavelor::test

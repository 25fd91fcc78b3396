/*
 * Fills two panes of vertical text with as many consecutive units as the column limit allows.
 * BuildVerticalPage gathers positions from the walker, turns each into a candidate, has the texts
 * measured in one batch and joins those that fit. Positions, units and widths run parallel by
 * index, so each step must keep the order of the one before. When building backward that order is
 * nearest to the start first, and only the assembly turns it round into reading order.
 */
#include "viewer/VerticalPage.h"

#include "viewer/PageHtml.h"
#include "viewer/TextRules.h"

#include <cmath>

namespace tavelor {

std::vector<UnitPos> CollectPositions(const UnitPos& start, const UnitWalker& walker,
                                      int maxUnits, bool backward) {
    std::vector<UnitPos> positions;
    if (maxUnits <= 0)
        return positions;
    positions.push_back(start);
    UnitPos pos = start;
    while (static_cast<int>(positions.size()) < maxUnits) {
        const UnitPos before = pos;
        if (backward)
            walker.Up(pos);
        else
            walker.Down(pos);
        // An unchanged Lpos is the walker's sign that it cannot go on; without this test the loop
        // would add the same unit until maxUnits. A step into another group is dropped, not added.
        if (pos.Lpos == before.Lpos || !walker.sameGroup(pos, before))
            break;
        positions.push_back(pos);
    }
    return positions;
}

std::vector<std::pair<double, double>> MeasureUnits(const std::vector<VerticalUnit>& units,
                                                    const VerticalRules& rules,
                                                    ColumnMeasure& measure) {
    // Empty texts have no width and are not sent.
    std::vector<MeasureItem> items;
    // Each pair holds the places of a unit's two texts in items, -1 for a text not sent. With B
    // measured, texts ("x", "") and ("y", "z") give (0, -1) and (1, 2).
    std::vector<std::pair<int, int>> index(units.size(), {-1, -1});
    for (size_t i = 0; i < units.size(); ++i) {
        if (!units[i].t1.isEmpty()) {
            index[i].first = static_cast<int>(items.size());
            items.push_back({rules.heightA, SlashesToBreaks(units[i].t1)});
        }
        if (rules.measureB && !units[i].t2.isEmpty()) {
            index[i].second = static_cast<int>(items.size());
            items.push_back({rules.heightB, SlashesToBreaks(units[i].t2)});
        }
    }
    const std::vector<double> columns = items.empty() ? std::vector<double>() : measure.columns(items);
    // A text that was not sent, or for which the measure returned no value, counts as 0 columns.
    auto at = [&](int k) { return k >= 0 && k < static_cast<int>(columns.size()) ? columns[k] : 0.0; };
    std::vector<std::pair<double, double>> widths;
    widths.reserve(units.size());
    for (const auto& [a, b] : index)
        widths.emplace_back(at(a), at(b));
    return widths;
}

namespace {

QString separator(Separator kind, const QString& text) {
    switch (kind) {
    case Separator::Double: return html::Br + html::Br;
    case Separator::SingleWhenEmpty: return text.isEmpty() ? html::Br : html::Br + html::Br;
    case Separator::Single: return html::Br;
    }
    return html::Br;
}

QString breaks(int n) {
    return html::Br.repeated(n);
}

} // namespace

VerticalPage AssembleVerticalPage(const std::vector<VerticalUnit>& units,
                                  const std::vector<std::pair<double, double>>& widths,
                                  const VerticalRules& rules) {
    VerticalPage page;
    double cA = 0;
    double cB = 0;
    QString sA;
    QString sB;
    for (size_t k = 0; k < units.size() && k < widths.size(); ++k) {
        const VerticalUnit& u = units[k];
        const double w1 = widths[k].first;
        const double w2 = widths[k].second;
        cA += w1;
        cB += w2;
        // The limit is tested before this unit's own separator is added. With both widths 9, a
        // counted separator and a limit of 28, the sums reach 9, then 19, then 29, so the third
        // unit is refused. The PageUnits test lets a first unit wider than the limit through, so a
        // page from any candidates is never empty.
        if ((cA > rules.maxColumns || cB > rules.maxColumns) && page.PageUnits != 0)
            break;
        const QString& open = u.grey ? html::GreyOpen : QString();
        const QString& close = u.grey ? html::GreyClose : QString();
        // What separates this unit from the next (forward) or the previous
        // one shown after it (backward), and the columns it takes.
        QString nextA = separator(rules.sepA, u.t1);
        QString nextB = separator(rules.sepB, u.t2);
        double addA = 0;
        double addB = 0;
        if (rules.countSeparator) {
            addA += 1;
            addB += 1;
        }
        // The narrower text gets whole columns only: widths 5.5 and 3 add two breaks to pane B,
        // leaving the panes less than one column apart before the next unit.
        if (w1 > w2 && rules.padB) {
            const int pad = static_cast<int>(std::floor(w1 - w2));
            nextB += breaks(pad);
            addB += pad;
        } else if (w2 > w1 && rules.padA) {
            const int pad = static_cast<int>(std::floor(w2 - w1));
            nextA += breaks(pad);
            addA += pad;
        }
        if (!rules.backward) {
            page.PA += sA + open + u.t1 + close;
            page.PB += sB + open + u.t2 + close;
            // The separator and padding are held back until another unit follows, so the page does
            // not end in empty columns.
            sA = nextA;
            sB = nextB;
            page.shown.push_back(u.pos);
        } else {
            // The last unit of the page has nothing after it.
            if (k == 0) {
                nextA.clear();
                nextB.clear();
            }
            page.PA = open + u.t1 + close + nextA + page.PA;
            page.PB = open + u.t2 + close + nextB + page.PB;
            page.shown.insert(page.shown.begin(), u.pos);
        }
        ++page.PageUnits;
        cA += addA;
        cB += addB;
        // Copied only once a unit is accepted, because cA and cB already include the refused unit
        // when the loop breaks. The last unit's separator and padding are counted here although
        // their breaks are not written.
        page.columnsA = cA;
        page.columnsB = cB;
    }
    if (!page.shown.empty())
        page.first = page.shown.front();
    return page;
}

VerticalPage BuildVerticalPage(const UnitPos& start, const UnitWalker& walker, int maxUnits,
                               const VerticalRules& rules, ColumnMeasure& measure,
                               const std::function<VerticalUnit(const UnitPos&)>& makeUnit) {
    const std::vector<UnitPos> positions = CollectPositions(start, walker, maxUnits, rules.backward);
    std::vector<VerticalUnit> units;
    units.reserve(positions.size());
    for (const UnitPos& pos : positions)
        units.push_back(makeUnit(pos));
    return AssembleVerticalPage(units, MeasureUnits(units, rules, measure), rules);
}

} // namespace tavelor

#include "viewer/Paging.h"
#include "viewer/VerticalPage.h"
#include "viewer/WritingsFixture.h"
#include "viewer/WritingsPage.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <cmath>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// A fixed measure: tags dropped, each "<BR>"-separated line ceil(len / L)
// columns (an empty line one column, a final "<BR>" none), L = height / 16.
// It counts the batches it is asked for.
class FakeMeasure : public ColumnMeasure {
public:
    std::vector<double> columns(const std::vector<MeasureItem>& items) override {
        ++calls;
        std::vector<double> out;
        for (const MeasureItem& item : items) {
            QStringList lines = item.html.split(QStringLiteral("<BR>"));
            if (lines.size() > 1 && lines.back().isEmpty())
                lines.removeLast();
            double cols = 0;
            for (QString line : lines) {
                line.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
                cols += line.isEmpty() ? 1 : std::ceil(line.size() / (item.heightPx / 16.0));
            }
            out.push_back(cols);
        }
        return out;
    }
    int calls = 0;
};

WritingsViewState verticalAt(int mpos, int lpos) {
    WritingsViewState s;
    s.Mpos = mpos;
    s.Lpos = lpos;
    s.Muki1 = 1;
    return s;
}

WritingsDisplay build(WritingsViewState& s, FakeMeasure& m) {
    NoHighlight none;
    return BuildWritingsDisplay(s, Store(), m, none);
}

std::vector<int> lposOf(const std::vector<UnitPos>& units) {
    std::vector<int> out;
    for (const UnitPos& u : units)
        out.push_back(u.Lpos);
    return out;
}

} // namespace

TEST(VerticalPage, APageTakesUnitsWhileBothPanesFitIn28Columns) {
    // Units of 5 columns (80 kanji in 16-character columns) with a translation
    // of 2 columns (36 in 18): each takes 5 + 1 columns in both panes.
    FixtureWriting w{QStringLiteral("甲"), {}};
    for (int i = 0; i < 8; ++i)
        w.units.push_back(Unit(Cells(80), Cells(36, QChar(0x3042))));
    BuildWritings({w});
    FakeMeasure m;
    WritingsViewState s = verticalAt(1, 1);
    const WritingsDisplay d = build(s, m);
    EXPECT_EQ(m.calls, 1); // one batch a page
    EXPECT_EQ(s.PageUnits, 4); // 6 + 6 + 6 + 6 = 24; the fifth would reach 29
    EXPECT_EQ(lposOf(d.units), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(s.Lpos, 1);
    // Pads: after each unit pane 2 gets 5 - 2 = 3 more breaks than its
    // separator, so the panes stay column-aligned.
    const QString pad = QStringLiteral("<BR>").repeated(5);
    EXPECT_EQ(d.panes[2].html.count(pad), 3);
    EXPECT_TRUE(d.panes[1].html.startsWith(QStringLiteral("<DIV style='height:256px; writing-mode:tb-rl;'>")));
    EXPECT_TRUE(d.panes[2].html.startsWith(QStringLiteral("<DIV style='height:288px; writing-mode:tb-rl;'>")));
    EXPECT_EQ(d.panes[2].scroll, PaneScroll::Start);

    // The next page (Down PageUnits times) starts after the last unit shown.
    ASSERT_TRUE(WritingsArrowKey(s, Store(), kKeyDown, 0, false));
    EXPECT_EQ(s.Lpos, 5);
    build(s, m);
    EXPECT_EQ(s.PageUnits, 4);
}

// Pane 2 fills first when the translations are the wider texts: the page ends
// when either pane would pass 28 columns.
TEST(VerticalPage, APageEndsWhenPane2WouldPass28Columns) {
    // Units of 1 column with a translation of 5 (90 in 18): each takes 5 + 1
    // columns in both panes, pane 1 padded.
    FixtureWriting w{QStringLiteral("甲"), {}};
    for (int i = 0; i < 8; ++i)
        w.units.push_back(Unit(Cells(16), Cells(90, QChar(0x3042))));
    BuildWritings({w});
    FakeMeasure m;
    WritingsViewState s = verticalAt(1, 1);
    const WritingsDisplay d = build(s, m);
    // 6 + 6 + 6 + 6 = 24; the fifth would bring pane 2 to 29 (pane 1 to 25).
    EXPECT_EQ(s.PageUnits, 4);
    EXPECT_EQ(d.panes[1].html.count(QStringLiteral("<BR>").repeated(6)), 3);
}

TEST(VerticalPage, AUnitWiderThanAPageIsAPageOfItsOwn) {
    BuildWritings({{QStringLiteral("甲"),
                    {Unit(Cells(16)), Unit(Cells(16 * 40)), Unit(Cells(16)), Unit(Cells(16))}}});
    FakeMeasure m;
    WritingsViewState s = verticalAt(1, 2);
    WritingsDisplay d = build(s, m);
    EXPECT_EQ(lposOf(d.units), (std::vector<int>{2}));
    // Started before it, the page stops before it.
    s = verticalAt(1, 1);
    d = build(s, m);
    EXPECT_EQ(lposOf(d.units), (std::vector<int>{1}));
}

TEST(VerticalPage, APageNeverCrossesIntoAnotherWriting) {
    BuildWritings({{QStringLiteral("甲"), {Unit(Cells(16)), Unit(Cells(16)), Unit(Cells(16))}},
                   {QStringLiteral("乙"), {Unit(Cells(16)), Unit(Cells(16))}}});
    FakeMeasure m;
    WritingsViewState s = verticalAt(1, 3);
    WritingsDisplay d = build(s, m);
    EXPECT_EQ(lposOf(d.units), (std::vector<int>{3}));
    s = verticalAt(1, 1);
    d = build(s, m);
    EXPECT_EQ(lposOf(d.units), (std::vector<int>{1, 2, 3}));

    // Paging back from the second writing's first unit: Up lands on the
    // first writing's last unit and the page is built backwards to end there.
    s = verticalAt(2, 4);
    ASSERT_TRUE(WritingsArrowKey(s, Store(), kKeyUp, 0, false));
    EXPECT_EQ(s.PageBack, 1);
    EXPECT_EQ(s.Mpos, 1);
    d = build(s, m);
    EXPECT_EQ(lposOf(d.units), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.Lpos, 1); // the page's first unit
    EXPECT_EQ(s.PageBack, 0);
    EXPECT_EQ(s.PageUnits, 3);
}

TEST(VerticalPage, ABackwardPageEndsWithTheUnitItStartsFrom) {
    FixtureWriting w{QStringLiteral("甲"), {}};
    for (int i = 0; i < 10; ++i)
        w.units.push_back(Unit(Cells(16 * 5) + QString::number(i)));
    BuildWritings({w});
    FakeMeasure m;
    WritingsViewState s = verticalAt(1, 9);
    s.PageBack = 1;
    const WritingsDisplay d = build(s, m);
    // Units of 6 columns (5 + a half-filled one) and a separator: 7 each; the
    // last unit's separator is not shown but still counted: 4 units.
    EXPECT_EQ(lposOf(d.units), (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(s.Lpos, 6);
    // Shown first to last, with separators between units only.
    const QString& pa = d.panes[1].html;
    EXPECT_LT(pa.indexOf(QStringLiteral("5")), pa.indexOf(QStringLiteral("8")));
    EXPECT_FALSE(pa.endsWith(QStringLiteral("<BR>")));
}

TEST(VerticalPage, AtMost35UnitsAPage) {
    FixtureWriting w{QStringLiteral("甲"), {}};
    for (int i = 0; i < 40; ++i)
        w.units.push_back(Unit(QString()));
    BuildWritings({w});
    const WritingsWalker walker(Store(), false);
    EXPECT_EQ(CollectPositions({1, 1}, walker, 35, false).size(), 35u);
    EXPECT_EQ(CollectPositions({1, 40}, walker, 35, false).size(), 1u);
    EXPECT_EQ(CollectPositions({1, 40}, walker, 35, true).size(), 35u);
    // Folded, empty units take no columns: the cap ends the page.
    FakeMeasure m;
    WritingsViewState s = verticalAt(1, 2);
    s.TateFold = 1;
    build(s, m);
    EXPECT_EQ(s.PageUnits, 35);
}

TEST(VerticalPage, SeparatorsAndPads) {
    // w1 = 3, w2 = 1: two more breaks in pane 2; an empty translation: one.
    std::vector<VerticalUnit> units = {
        {{1, 1}, QStringLiteral("一"), QStringLiteral("訳")},
        {{1, 2}, QStringLiteral("二"), QString()},
        {{1, 3}, QStringLiteral("三"), QStringLiteral("訳")},
    };
    VerticalRules rules;
    const VerticalPage page = AssembleVerticalPage(units, {{3, 1}, {1, 0}, {1, 1}}, rules);
    EXPECT_EQ(page.PA, QStringLiteral("一<BR><BR>二<BR><BR>三"));
    EXPECT_EQ(page.PB, QStringLiteral("訳<BR><BR><BR><BR><BR><BR>訳"));
    EXPECT_EQ(page.columnsA, 3 + 1 + 1 + 1 + 1 + 1);
    EXPECT_EQ(page.columnsB, 1 + 1 + 2 + 0 + 1 + 1 + 1 + 1);
    // Pane 1 wider: pane 1 is padded; fractional widths pad whole columns.
    const VerticalPage other = AssembleVerticalPage(units, {{1, 3.5}, {1, 1}, {1, 1}}, rules);
    EXPECT_TRUE(other.PA.startsWith(QStringLiteral("一<BR><BR><BR><BR>二")));
    // Grey units are wrapped in both panes.
    units[0].grey = true;
    const VerticalPage grey = AssembleVerticalPage(units, {{1, 1}, {1, 1}, {1, 1}}, rules);
    EXPECT_TRUE(grey.PA.startsWith(html::GreyOpen + QStringLiteral("一") + html::GreyClose));
    EXPECT_TRUE(grey.PB.startsWith(html::GreyOpen + QStringLiteral("訳") + html::GreyClose));
}

TEST(VerticalPage, FoldedPane1CoversBothAndPane2IsLeftAlone) {
    const QChar a(0x3042);
    BuildWritings({{QStringLiteral("甲"), {Unit(Cells(20), Cells(20, a)), Unit(Cells(20), Cells(20, a))}}});
    FakeMeasure m;
    WritingsViewState s = verticalAt(1, 1);
    s.TateFold = 1;
    const WritingsDisplay d = build(s, m);
    EXPECT_TRUE(d.panes[1].html.startsWith(
        QStringLiteral("<DIV style='height:%1px; writing-mode:tb-rl;'>").arg(16 * (16 + 18 + 2))));
    EXPECT_FALSE(d.panes[2].write);
    // One break between units, no translation, no empty column.
    EXPECT_EQ(d.panes[1].html.count(QStringLiteral("<BR>")), 1);
    EXPECT_FALSE(d.panes[1].html.contains(a));

    // The compact display: both panes 26 characters high.
    Store().Gcm1 = QStringLiteral("1");
    s = verticalAt(1, 1);
    const WritingsDisplay c = build(s, m);
    EXPECT_TRUE(c.panes[1].html.startsWith(QStringLiteral("<DIV style='height:416px;")));
    EXPECT_TRUE(c.panes[2].html.startsWith(QStringLiteral("<DIV style='height:416px;")));
}

TEST(VerticalPage, RedisplaysAskedForDuringOneAreFoldedIntoOneMore) {
    BuildWritings({{QStringLiteral("甲"), {Unit(Cells(16 * 20)), Unit(Cells(16 * 20)), Unit(Cells(16))}}});
    WritingsViewState s = verticalAt(1, 1);
    RebuildGate gate;
    std::vector<int> startedAt;
    FakeMeasure m;
    bool askedAgain = false;
    std::function<void()> hyouji;
    hyouji = [&] {
        startedAt.push_back(s.Lpos);
        if (!askedAgain) {
            // While this one waits for its measure, two more are asked for:
            // they become one build after it.
            askedAgain = true;
            gate.request(hyouji);
            gate.request(hyouji);
            EXPECT_TRUE(gate.busy());
        }
        build(s, m);
        s.Lpos += s.PageUnits; // what the next one starts from
    };
    gate.request(hyouji);
    EXPECT_FALSE(gate.busy());
    EXPECT_EQ(startedAt, (std::vector<int>{1, 2}));
}

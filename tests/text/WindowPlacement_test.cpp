#include "platform/Units.h"
#include "store/Store.h"
#include "support/FakeWindows.h"
#include "text/ListGridExtras.h"
#include "text/WindowPlacement.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

using Texts = QList<QPair<QString, QString>>;

const WindowLayoutConfig& Config(WindowKind kind) {
    const WindowLayoutConfig* c = LayoutConfigOf(kind);
    EXPECT_NE(c, nullptr) << KindName(kind).toStdString();
    return *c;
}

// A settings section as a map.
std::function<QString(const QString&)> Section(const QMap<QString, QString>& values) {
    return [values](const QString& key) { return values.value(key); };
}

} // namespace

TEST(WindowPlacement, TableOfWindows) {
    struct Row {
        WindowKind kind;
        LayoutVariant variant;
        bool skip;
        int panes;
        bool h;
        bool dialog;
        bool cascades;
    } rows[] = {
        {WindowKind::Form9, LayoutVariant::WidthDriven, false, 0, true, false, false},
        {WindowKind::Form12, LayoutVariant::WidthDriven, false, 0, true, false, false},
        {WindowKind::Form15, LayoutVariant::WidthDriven, false, 0, true, false, false},
        {WindowKind::Form8, LayoutVariant::WidthDriven, false, 0, true, false, true},
        {WindowKind::Form6, LayoutVariant::WidthDriven, false, 1, true, false, true},
        {WindowKind::Form4, LayoutVariant::WidthDriven, false, 1, true, false, true},
        {WindowKind::Form5, LayoutVariant::AspectLatched, true, 7, false, false, true},
        {WindowKind::Form2, LayoutVariant::AspectLatched, true, 7, false, false, true},
        {WindowKind::Form7, LayoutVariant::AspectLatched, true, 4, false, false, true},
        {WindowKind::Form16, LayoutVariant::AspectLatched, true, 4, false, false, true},
        {WindowKind::Form3, LayoutVariant::Aspect, false, 0, false, true, false},
        {WindowKind::Form13, LayoutVariant::Aspect, false, 0, false, true, false},
        {WindowKind::Form14, LayoutVariant::Aspect, false, 0, false, true, false},
        {WindowKind::Form17, LayoutVariant::Aspect, false, 0, false, true, false},
    };
    for (const Row& r : rows) {
        const WindowLayoutConfig& c = Config(r.kind);
        const std::string name = KindName(r.kind).toStdString();
        EXPECT_EQ(c.variant, r.variant) << name;
        EXPECT_EQ(c.skipFlag, r.skip) << name;
        EXPECT_EQ(c.zoomedPanes, r.panes) << name;
        EXPECT_EQ(c.storesHeight, r.h) << name;
        EXPECT_EQ(c.dialog, r.dialog) << name;
        EXPECT_EQ(c.cascades, r.cascades) << name;
    }
    EXPECT_FALSE(Config(WindowKind::Form14).balloonHelp);
    EXPECT_TRUE(Config(WindowKind::Form17).balloonHelp);
    for (WindowKind k : {WindowKind::Form0, WindowKind::Form1, WindowKind::Form10,
                         WindowKind::Form11, WindowKind::Menu1})
        EXPECT_EQ(LayoutConfigOf(k), nullptr) << KindName(k).toStdString();
}

// The keys each kind writes at the end of a move or resize, in twips of the
// outer frame times the DPI factor.
TEST(WindowPlacement, KeysWrittenPerKind) {
    const QRectF frame(1500, 900.5, 9000, 6000);
    EXPECT_EQ(PlacementTexts(Config(WindowKind::Form9), frame, 1.0),
              (Texts{{"x", "1500"}, {"y", "900.5"}, {"w", "9000"}, {"h", "6000"}}));
    EXPECT_EQ(PlacementTexts(Config(WindowKind::Form5), frame, 1.0),
              (Texts{{"x", "1500"}, {"y", "900.5"}, {"w", "9000"}}));
    EXPECT_EQ(PlacementTexts(Config(WindowKind::Form4), frame, 2.0 / 3.0),
              (Texts{{"x", "1000"}, {"y", "600.333333333333"}, {"w", "6000"}, {"h", "4000"}}));
    // The dialogs store nothing at the end of a move; on close only "w".
    EXPECT_TRUE(PlacementTexts(Config(WindowKind::Form3), frame, 1.0).isEmpty());
    EXPECT_EQ(DialogCloseTexts(7200, 1.0), (Texts{{"w", "7200"}}));
}

TEST(WindowPlacement, SectionsReadAndWritten) {
    CallLog log;
    struct Case {
        WindowKind kind;
        QString tag;
        QString read, write;
    } cases[] = {
        {WindowKind::Form2, QStringLiteral("anything"), tag::Honbun, tag::Honbun},
        {WindowKind::Form5, tag::Siryou, tag::Siryou, tag::Siryou},
        {WindowKind::Form9, tag::Mokuji, tag::Mokuji, tag::Mokuji},
        {WindowKind::Form3, tag::Sentaku, tag::Sentaku, tag::Sentaku},
        {WindowKind::Form7, tag::Kyoubun, tag::Kyoubun, tag::Kyoubun},
        {WindowKind::Form7, tag::MokujiKyoubun, tag::MokujiKyoubun, tag::MokujiKyoubun},
        // A tag starting with a digit 1 to 9: read under it, never stored.
        {WindowKind::Form7, QStringLiteral("1@経文"), QStringLiteral("1@経文"), QString()},
        {WindowKind::Form16, QStringLiteral("9x"), QStringLiteral("9x"), QString()},
        {WindowKind::Form16, QStringLiteral("0x"), QStringLiteral("0x"), QStringLiteral("0x")},
    };
    for (const Case& c : cases) {
        Fake<AppWindow> w(&log, c.kind);
        w.Parent = c.tag;
        EXPECT_EQ(PlacementReadSection(w), c.read) << c.tag.toStdString();
        EXPECT_EQ(PlacementWriteSection(w), c.write) << c.tag.toStdString();
    }
    ClearRegistry();
}

TEST(WindowPlacement, ReadBack) {
    const auto& list = Config(WindowKind::Form9);
    const auto& viewer = Config(WindowKind::Form5);
    const auto& dialog = Config(WindowKind::Form13);
    using M = QMap<QString, QString>;

    auto p = ReadPlacement(list, 1.0,
                           Section(M{{"x", "150"}, {"y", "-30"}, {"w", "9000"}, {"h", "6000.5"}}));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->w, 9000);
    EXPECT_EQ(*p->x, 150);
    EXPECT_EQ(*p->y, -30);
    EXPECT_EQ(*p->h, 6000.5);

    // No "w": the design placement.
    EXPECT_FALSE(ReadPlacement(list, 1.0, Section(M{{"x", "1"}, {"y", "2"}, {"h", "3"}})));
    // A key the window reads missing or not a number, a size not above 0:
    // the whole placement is ignored.
    const M broken[] = {
        {{"x", "150"}, {"y", "30"}, {"w", "9000"}},                // no h
        {{"y", "30"}, {"w", "9000"}, {"h", "6000"}},               // no x
        {{"x", "abc"}, {"y", "30"}, {"w", "9000"}, {"h", "6000"}}, // not a number
        {{"x", "1"}, {"y", "30"}, {"w", "9000px"}, {"h", "6000"}},
        {{"x", "1"}, {"y", "30"}, {"w", "0"}, {"h", "6000"}},
        {{"x", "1"}, {"y", "30"}, {"w", "9000"}, {"h", "-5"}},
        {{"x", "inf"}, {"y", "30"}, {"w", "9000"}, {"h", "6000"}},
        {{"x", "1,5"}, {"y", "30"}, {"w", "9000"}, {"h", "6000"}},
    };
    for (const M& m : broken)
        EXPECT_FALSE(ReadPlacement(list, 1.0, Section(m))) << m.keys().join(',').toStdString();

    // The viewers read no "h"; the dialogs only "w".
    p = ReadPlacement(viewer, 1.0, Section(M{{"x", "1"}, {"y", "2"}, {"w", "9000"}}));
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->h);
    p = ReadPlacement(dialog, 1.0, Section(M{{"w", "7000"}, {"x", "junk"}}));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->w, 7000);
    EXPECT_FALSE(p->x);
    EXPECT_FALSE(ReadPlacement(dialog, 1.0, Section(M{{"w", "wide"}})));

    // Blanks around a number are allowed; the C locale's point.
    p = ReadPlacement(dialog, 1.0, Section(M{{"w", " 7000.25 "}}));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->w, 7000.25);
}

TEST(WindowPlacement, DpiFactor) {
    EXPECT_DOUBLE_EQ(DpiRatioFor(15, 96), 1.0);
    EXPECT_DOUBLE_EQ(DpiRatioFor(15, 144), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(DpiRatioFor(10, 144), 1.0);
    // A stored width of 9000 opens 13500 wide at a factor of 2/3.
    const auto p =
        ReadPlacement(Config(WindowKind::Form13), DpiRatioFor(15, 144), Section({{"w", "9000"}}));
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->w, 13500);
    // And stored again it means 9000 at the design resolution.
    EXPECT_EQ(DialogCloseTexts(p->w, DpiRatioFor(15, 144)), (Texts{{"w", "9000"}}));
}

// Three new windows in a row walk down and to the right from the stored
// place; the last one is the placement stored afterwards.
TEST(WindowPlacement, Cascade) {
    const double xwaku = 120, ywaku = 450; // twips
    QPointF stored(1500, 900);
    const QPointF expected[] = {{1860, 1170}, {2220, 1440}, {2580, 1710}};
    for (const QPointF& e : expected) {
        const auto p = ReadPlacement(Config(WindowKind::Form5), 1.0,
                                     Section({{"x", QString::number(stored.x())},
                                              {"y", QString::number(stored.y())},
                                              {"w", "9000"}}));
        ASSERT_TRUE(p);
        const QPointF moved = QPointF(*p->x, *p->y) + CascadeStep(xwaku, ywaku);
        EXPECT_EQ(moved, e);
        const Texts t =
            PlacementTexts(Config(WindowKind::Form5), QRectF(moved, QSizeF(p->w, 6000)), 1.0);
        stored = QPointF(t[0].second.toDouble(), t[1].second.toDouble());
    }
    EXPECT_EQ(stored, QPointF(1500 + 9 * xwaku, 900 + 9 * ywaku / 5));
    // Without a frame the step is that of a nominal one: still down-right.
    EXPECT_EQ(CascadeStep(0, 0), QPointF(24, 18.6));
}

TEST(WindowPlacement, DesignWidthFitAndBorders) {
    // The list windows: the grid with equal margins on both sides.
    const QRectF grid(120, 600, 13600, 5000);
    EXPECT_EQ(DesignClientWidth(WidthFit::Centred, grid), 13840);
    EXPECT_EQ(DesignClientWidth(WidthFit::Exact, grid), 13600);
    EXPECT_EQ(DesignClientWidth(WidthFit::None, grid), 0);
    EXPECT_EQ(Config(WindowKind::Form9).widthFit, WidthFit::Centred);
    EXPECT_EQ(Config(WindowKind::Form4).widthFit, WidthFit::Exact);
    EXPECT_EQ(Config(WindowKind::Form2).widthFit, WidthFit::Own);

    EXPECT_TRUE(LosesBorder(BorderlessPictures::Pict, QStringLiteral("Picture1")));
    EXPECT_FALSE(LosesBorder(BorderlessPictures::Pict, QStringLiteral("Pic4")));
    EXPECT_TRUE(LosesBorder(BorderlessPictures::Pic, QStringLiteral("Pic4")));
    EXPECT_TRUE(LosesBorder(BorderlessPictures::Pic, QStringLiteral("Picture2")));
    EXPECT_FALSE(LosesBorder(BorderlessPictures::Pic, QStringLiteral("picture")));
    EXPECT_FALSE(LosesBorder(BorderlessPictures::None, QStringLiteral("Picture1")));
}

// The list window's grid at twice the width at load.
TEST(ListGridExtras, MainWindowGridAtTwiceTheWidth) {
    const ListGridDesign* d = ListGridDesignOf(WindowKind::Form9);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(GridTwipsToPx(d->rowHeight, 2.0), 40); // 600 twips
    EXPECT_DOUBLE_EQ(d->fontSize * 2.0, 22);
    QList<int> widths, pixels;
    for (int w : d->widths) {
        widths.append(GridTwips(w, 2.0));
        pixels.append(GridTwipsToPx(w, 2.0));
    }
    EXPECT_EQ(widths, (QList<int>{1800, 1800, 2200, 8600, 1000, 800, 4800, 6200}));
    EXPECT_EQ(pixels, (QList<int>{120, 120, 147, 573, 67, 53, 320, 413}));
    EXPECT_EQ(GridAlignment(d->alignments[3]), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(GridAlignment(d->alignments[0]), Qt::Alignment(Qt::AlignCenter));

    const ListGridDesign* chronology = ListGridDesignOf(WindowKind::Form12);
    ASSERT_NE(chronology, nullptr);
    EXPECT_EQ(GridTwipsToPx(chronology->headerHeight, 1.5), 50); // 750 twips
    EXPECT_EQ(GridAlignment(chronology->alignments[7]), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(chronology->widths.size(), 11);
    const ListGridDesign* index = ListGridDesignOf(WindowKind::Form15);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->smallFontColumns, (QList<int>{3, 5}));
    EXPECT_EQ(ListGridDesignOf(WindowKind::Form8), nullptr);

    // Whole twips with halves to even before the pixels: 300 x 1.25 = 375
    // twips = 25 px; 520 x 0.75 = 390 = 26 px.
    EXPECT_EQ(GridTwipsToPx(300, 1.25), 25);
    EXPECT_EQ(GridTwipsToPx(520, 0.75), 26);
}

TEST(ListGridExtras, HeightsFillTheWindow) {
    // Side margins of 20 each: the bottom margin is 20 too.
    EXPECT_DOUBLE_EQ(ListGridHeight(500, 100, 840, 800), 380);
    // The dictionary: a fifth of the outer width beside the pane.
    EXPECT_DOUBLE_EQ(DictionaryPaneHeight(500, 100, 850, 800), 390);

    ResetStore();
    Store().MokListCount = 12;
    Store().SMokListCount = 3;
    EXPECT_EQ(ListCountOf(WindowKind::Form9), 12);
    EXPECT_EQ(ListCountOf(WindowKind::Form15), 3);
    EXPECT_EQ(ListCountOf(WindowKind::Form12), 0);
    ResetStore();
}

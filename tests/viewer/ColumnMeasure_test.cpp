#include "viewer/ColumnMeasure.h"

#include <gtest/gtest.h>

using namespace tavelor;

TEST(ComputedColumnMeasure, ColumnsOfBlocks) {
    const QString k16(16, QChar(0x6587)); // 16 kanji: one full column of 256 px
    struct Case {
        QString html;
        int heightPx;
        int columns;
    } cases[] = {
        {QString(), 256, 0},
        {QStringLiteral("<span></span>"), 256, 0},
        {QStringLiteral("<BR>"), 256, 1},
        {QStringLiteral("<BR><BR>"), 256, 2},
        {k16, 256, 1},
        {k16 + QChar(0x6587), 256, 2},
        {QString(40, QChar(0x3042)), 256, 3}, // 40 kana in 16-character columns
        {QString(40, QChar(0x3042)), 416, 2},
        {k16 + QStringLiteral("<BR>"), 256, 1},         // a final break adds no line
        {k16 + QStringLiteral("<BR><BR>"), 256, 2},     // but an empty line is a column
        {QStringLiteral("一<BR><br>二<BR>三"), 256, 4},
        {QStringLiteral("<span style='color:#BBBBBB'>") + k16 + QStringLiteral("</span>"), 256, 1},
        {QStringLiteral("<a href='10001'>10001</a>"), 256, 1},
        // Half-width characters take half a cell: 32 of them fill a column.
        {QString(32, QLatin1Char('1')), 256, 1},
        // An unbreakable run longer than a column takes one column.
        {QString(40, QLatin1Char('a')), 256, 1},
        {QStringLiteral("&lt;") + QString(31, QLatin1Char('1')), 256, 1},
        {QStringLiteral("&lt;") + QString(15, QChar(0x6587)) + QStringLiteral("&amp;"), 256, 1},
        // The ideographic blank is a character; only ASCII blanks collapse.
        {QStringLiteral("　"), 256, 1},
        {QStringLiteral("  "), 256, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputedColumnMeasure::columnsOf(c.html, c.heightPx), c.columns)
            << c.html.toStdString() << " " << c.heightPx;
}

TEST(ComputedColumnMeasure, ClosingPunctuationDoesNotStartAColumn) {
    // 16 kanji then "。": the full stop may not begin the second column, so
    // the last kanji goes with it.
    const QString k16(16, QChar(0x6587));
    EXPECT_EQ(ComputedColumnMeasure::columnsOf(k16 + QStringLiteral("。") + k16, 256), 3);
    ComputedColumnMeasure m;
    const std::vector<double> w = m.columns({{256, k16}, {256, QString()}, {128, k16}});
    EXPECT_EQ(w, (std::vector<double>{1, 0, 2}));
}

TEST(ComputedColumnMeasure, BlanksAtAColumnEndHang) {
    const QString k16(16, QChar(0x6587));
    const QString k15(15, QChar(0x6587));
    EXPECT_EQ(ComputedColumnMeasure::columnsOf(k16 + QStringLiteral("　") + k15, 256), 2);
    EXPECT_EQ(ComputedColumnMeasure::columnsOf(k15 + QStringLiteral("　　") + k15, 256), 2);
    EXPECT_EQ(ComputedColumnMeasure::columnsOf(QStringLiteral("　") + k16, 256), 2);
}

TEST(ComputedColumnMeasure, CellWidths) {
    EXPECT_EQ(ComputedColumnMeasure::cellsOf(U'a'), 0.5);
    EXPECT_EQ(ComputedColumnMeasure::cellsOf(U'ｱ'), 0.5);
    EXPECT_EQ(ComputedColumnMeasure::cellsOf(U'あ'), 1);
    EXPECT_EQ(ComputedColumnMeasure::cellsOf(U'◆'), 1);
    EXPECT_EQ(ComputedColumnMeasure::cellsOf(U'…'), 1);
    EXPECT_EQ(ComputedColumnMeasure::cellsOf(U'Ａ'), 1);
    EXPECT_EQ(ComputedColumnMeasure::cellsOf(U'\U00020B9F'), 1); // 𠮟
    EXPECT_EQ(ComputedColumnMeasure::cellsOf(U'\u0301'), 0);
    EXPECT_EQ(ComputedColumnMeasure::cellsOf(U'\uFE00'), 0);
}

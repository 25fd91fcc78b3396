/*
 * Pins the table definitions to literal values: where a named column stands, how many columns and
 * rows a table has, where its cached part begins and which group it belongs to. Both tests walk an
 * array of cases and put each one to the lookup functions, with the table's code in most failure
 * messages. The numbers are positions in the column lists, so inserting or moving a column shifts
 * the fields after it, and the cases have to change together with the list.
 */
#include "store/Tables.h"

#include <gtest/gtest.h>

using namespace tavelor;

// The fields other parts rely on, found through the column lists by name.
// Names with half-width katakana or look-alike characters are written as
// escapes, so that an editor cannot quietly change them.
TEST(Tables, FieldsFoundByName) {
    struct Case {
        TableId table;
        // Matched exactly: half-width ｼｽﾃﾑNo. is field 2 of Dat, while the same word in full-width
        // katakana is not found.
        const char16_t* name;
        // Zero-based position in the column list, or -1 when no column has this name.
        int field;
    };
    const Case cases[] = {
        {TableId::Dat, u"\uFF7C\uFF7D\uFF83\uFF91No.", 2}, // ｼｽﾃﾑNo.
        {TableId::Dat, u"番号", 4},
        {TableId::Dat, u"C", 7},
        {TableId::Dat, u"\uFF7C\uFF7D\uFF83\uFF91版御書2", 9},
        {TableId::Dat, u"定頁行", 22},
        {TableId::Dat, u"集頁行", 35},
        {TableId::Dat, u"作業2", 48},
        {TableId::Dat, u"作業3", 49},
        {TableId::Dat, u"印", 53},
        {TableId::Dat, u"通番", 0},
        {TableId::Mok, u"\uFF7C\uFF7D\uFF83\uFF91No.", 3},
        {TableId::Mok, u"対告", 13},
        {TableId::Mok, u"年月日", 26},
        {TableId::Mok, u"印", 41},
        {TableId::Mok, u"定本始位置", 42},
        {TableId::Mok, u"集成始位置", 51},
        {TableId::Dic, u"見出項目", 3},
        {TableId::Dic, u"事類", 12},
        {TableId::Hok, u"\u7D4C名", 8}, // 経名
        {TableId::Hok, u"開結真読(元)", 14},
        {TableId::Hok, u"開結訓読(元)", 16},
        {TableId::Hok, u"備考", 31},
        {TableId::Hok, u"文字列1", 36},
        {TableId::Sok, u"\u7D93名", 1}, // 經名
        {TableId::Sok, u"\u7D4C名", -1},
        {TableId::Kam, u"\u7D93名", 1},
        {TableId::Kam, u"科文", 4},
        {TableId::Nen, u"関連\uFF83\uFF9E\uFF70\uFF80", 19}, // 関連ﾃﾞｰﾀ
        {TableId::Nen, u"\uFF7C\uFF7D\uFF83\uFF91No.", 20},
        {TableId::Nen, u"尊基礎No", 24}, // the first of three
        {TableId::Nek, u"聖寿\u30FB聖滅", 36},
        {TableId::Nek, u"備考", 39},
        {TableId::Hon, u"真影\uFF08旧分\uFF09", 20}, // full-width parentheses
        {TableId::Hon, u"真影(旧分)", -1},
        {TableId::Hon, u"検索\uFF80\uFF9E\uFF90\uFF70", 24}, // 検索ﾀﾞﾐｰ
        {TableId::SDat, u"備考", 8},
        {TableId::SDat, u"読下本文", 9},
        {TableId::SMok, u"史料番号", 2},
        {TableId::SMok, u"印", 12},
        {TableId::Dat, u"\u30B7\u30B9\u30C6\u30E0No.", -1}, // full-width katakana
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(FieldOf(c.table, name), c.field)
            << QString::fromUtf16(Def(c.table).code).toStdString() << " " << name.toStdString();
    }
    const QStringList nen = ColumnNames(TableId::Nen);
    // Nen has this name at 24, 26 and 27. FieldOf stops at 24, so the later two can be reached
    // only by their number.
    EXPECT_EQ(nen[26], QStringLiteral("尊基礎No"));
    EXPECT_EQ(nen[27], QStringLiteral("尊基礎No"));
}

TEST(Tables, CapacitiesAndCacheLayout) {
    struct Case {
        TableId table;
        const char16_t* code;
        const char16_t* stem;
        // The highest field number, not a count: 53 for Dat means 54 column names.
        int colMax;
        // The highest row number, one less than the definition's rows: 35000 for Dat means 35001
        // rows.
        int lastRow;
        int firstCachedRow;
        int firstCachedField;
        // Tables that share a number belong together, as Hok, Sok and Kam do in 2; Nek has -1 and
        // shares it with no other.
        int group;
    };
    const Case cases[] = {
        {TableId::Dat, u"Dat", u"御書本文", 53, 35000, 0, 1, 0},
        {TableId::Mok, u"Mok", u"御書資料", 52, 1050, 1, 2, 0},
        {TableId::Dic, u"Dic", u"辞書事典", 12, 40000, 1, 1, 1},
        {TableId::Hok, u"Hok", u"法華経", 36, 3000, 1, 1, 2},
        {TableId::Sok, u"Sok", u"法華経総科", 10, 80, 1, 1, 2},
        {TableId::Kam, u"Kam", u"法華経科文", 9, 1360, 1, 1, 2},
        {TableId::Nen, u"Nen", u"年表", 27, 7200, 1, 1, 3},
        {TableId::Nek, u"Nek", u"年表関連", 39, 700, 1, 1, -1},
        {TableId::Tyu, u"Tyu", u"注経本文", 33, 3100, 1, 1, 4},
        {TableId::Hon, u"Hon", u"本尊資料", 31, 200, 1, 1, 5},
        {TableId::SDat, u"SDat", u"史料本文", 14, 38000, 0, 1, 6},
        {TableId::SMok, u"SMok", u"史料目次", 12, 950, 1, 2, 6},
    };
    int names = 0;
    for (const Case& c : cases) {
        const TableDef& def = Def(c.table);
        const std::string code = QString::fromUtf16(c.code).toStdString();
        EXPECT_EQ(def.id, c.table) << code;
        // Wrapped in views so that the characters are compared; two bare char16_t pointers would
        // be compared as addresses.
        EXPECT_EQ(QStringView(def.code), QStringView(c.code)) << code;
        EXPECT_EQ(QStringView(def.stem), QStringView(c.stem)) << code;
        EXPECT_EQ(ListColMax(c.table), c.colMax) << code;
        EXPECT_EQ(ColumnNames(c.table).size(), c.colMax + 1) << code;
        EXPECT_EQ(def.rows - 1, c.lastRow) << code;
        EXPECT_EQ(def.firstCachedRow, c.firstCachedRow) << code;
        EXPECT_EQ(def.firstCachedField, c.firstCachedField) << code;
        EXPECT_EQ(def.group, c.group) << code;
        // The lookups must return the very object Def refers to, so addresses are compared here,
        // not contents.
        EXPECT_EQ(FindTableByCode(c.code), &def);
        EXPECT_EQ(FindTableByStem(c.stem), &def);
        names += static_cast<int>(ColumnNames(c.table).size());
    }
    // The sum of colMax + 1 over the twelve cases, 54 for Dat down to 13 for SMok.
    EXPECT_EQ(names, 340);
    // The records keep their last row free as the records window's scratch row.
    EXPECT_EQ(Def(TableId::Mok).lastRecordRow, 1049);
    // Codes are case-sensitive: "Dat" names a table, "dat" gives a null pointer.
    EXPECT_EQ(FindTableByCode(u"dat"), nullptr);
}

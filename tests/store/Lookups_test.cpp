#include "store/Lookups.h"

#include <gtest/gtest.h>

using namespace tavelor;

namespace {

void setKeys(Table& table, int field, const QStringList& keys) {
    for (int i = 0; i < keys.size(); ++i)
        table.set(field, i + 1, keys[i]);
}

} // namespace

TEST(Lookups, FirstRowWhoseTextEqualsTheKeysText) {
    ResetStore();
    CorpusStore& s = Store();
    const QStringList keys{QStringLiteral("01234"), QStringLiteral("1234.0"),
                           QStringLiteral("1234"),  QStringLiteral("77"),
                           QStringLiteral("524.1"), QStringLiteral("77")};
    setKeys(s.Dat, 2, keys);
    s.DatItemCount = 6;
    struct Case {
        QString textKey; // used when numberKey is negative
        double numberKey;
        qint32 row;
    };
    const Case cases[] = {
        {{}, 1234, 3},                    // a number matches its shortest text only
        {QStringLiteral("01234"), -1, 1}, // a text matches exactly
        {QStringLiteral("1234.0"), -1, 2},
        {{}, 77, 4}, // duplicates: the lower row
        {{}, 524.1, 5},
        {{}, 524.10, 5},
        {QStringLiteral("524.10"), -1, 7}, // a text key is not rewritten
        {{}, 99, 7},                       // a miss: count + 1
        {QStringLiteral(""), -1, 7},
    };
    const RowIndex index(s.Dat, 2, s.DatItemCount);
    for (const Case& c : cases) {
        const bool number = c.numberKey >= 0;
        const qint32 found = number ? SysNo(c.numberKey) : SysNo(c.textKey);
        EXPECT_EQ(found, c.row) << c.textKey.toStdString() << " " << c.numberKey;
        EXPECT_EQ(number ? index.find(c.numberKey) : index.find(c.textKey), c.row);
    }
    // Rows past the count are not searched.
    s.DatItemCount = 2;
    EXPECT_EQ(SysNo(1234), 3);
}

TEST(Lookups, RecordsDocumentsAndEmptyTables) {
    ResetStore();
    CorpusStore& s = Store();
    EXPECT_EQ(SysNo(1), 1);
    EXPECT_EQ(MSysNo(1), 1);
    EXPECT_EQ(SysNoS(1), 1);

    for (int r = 1; r <= 500; ++r)
        s.SDat.set(2, r, QString::number(10000 + r));
    s.SDatItemCount = 500;
    EXPECT_EQ(SysNoS(10001), 1);
    EXPECT_EQ(SysNoS(10500), 500);
    EXPECT_EQ(SysNoS(1), 501);

    // The records are searched up to MokItemCount, rows added after the
    // loaded ones included; field 3 is the key there.
    setKeys(s.Mok, 3, {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")});
    s.Mok.set(2, 1, QStringLiteral("7"));
    s.MokItemCount0 = 2;
    s.MokItemCount = 3;
    EXPECT_EQ(MSysNo(7), 3);
    EXPECT_EQ(MSysNo(QStringLiteral("6")), 2);
    EXPECT_EQ(MSysNo(8), 4);
}

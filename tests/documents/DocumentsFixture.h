#pragma once
// Small corpora of historical documents for the documents viewer's tests:
// the store's SDat and SMok tables with their views set up directly. The
// lines are stored in the reverse of their line order (SDatOrder is not the
// identity), and the index may be sorted by date as the index window sorts
// it.

#include "platform/NumberText.h"
#include "store/Orders.h"
#include "store/Store.h"

#include <QString>
#include <map>
#include <vector>

namespace tavelor::test {

// A line: its SDat fields by number (10 原型活用, 11 漢文成形, 9 読下本文,
// 8 備考). Fields 2 (system number 50000 + line), 4 and 6 (the document's
// number and title) are filled in; the first line's field 9 gets the "◆".
using FixtureLine = std::map<int, QString>;

struct FixtureDocument {
    QString title;
    QString date; // SMok field 8, "1264.08.10"
    std::vector<FixtureLine> lines;
    std::map<int, QString> index; // further SMok fields (6, 9, 10, 11)
};

// Replaces the store by one holding these documents, in this line order;
// byDate: the index sorted by date (SKn 1), else in system order.
inline void BuildDocuments(const std::vector<FixtureDocument>& documents, bool byDate) {
    ResetStore();
    CorpusStore& s = Store();
    int total = 0;
    for (const FixtureDocument& d : documents)
        total += static_cast<int>(d.lines.size());
    int line = 0;
    int mok = 0;
    for (const FixtureDocument& d : documents) {
        ++mok;
        const int first = line + 1;
        for (size_t i = 0; i < d.lines.size(); ++i) {
            ++line;
            const int row = total + 1 - line;
            FixtureLine fields = d.lines[i];
            auto fill = [&](int field, const QString& value) {
                if (!fields.count(field))
                    fields[field] = value;
            };
            fill(2, NumText(50000 + line));
            fill(4, NumText(mok * 1000 + line));
            fill(6, d.title);
            if (i == 0)
                fields[9] = QStringLiteral("◆") + fields[9];
            s.SDat.set(0, row, NumText(row));
            for (const auto& [field, value] : fields)
                s.SDat.set(field, row, value);
            s.SDatOrder.set(line, row);
        }
        s.SMok.set(0, mok, NumText(mok));
        s.SMok.set(1, mok, NumText(first));
        s.SMok.set(3, mok, NumText(60000 + mok));
        s.SMok.set(4, mok, d.title);
        s.SMok.set(8, mok, d.date);
        for (const auto& [field, value] : d.index)
            s.SMok.set(field, mok, value);
        s.SMokList.set(mok, mok);
    }
    s.SDatItemCount = line;
    s.SDatOrderCount = line;
    s.SDatColMax = 13;
    s.SMokItemCount = mok;
    s.SMokListCount = mok;
    s.SMokColMax = 12;
    FlagSDatHeadings();
    s.SKn = byDate ? 1 : 0;
    if (byDate)
        SortMokKeinenS();
}

inline FixtureLine Line(const QString& original, const QString& reading = QString(),
                        const QString& kanbun = QString()) {
    return {{10, original}, {9, reading}, {11, kanbun}};
}

// Four documents whose dates do not follow their line order:
//   line order  A (1270, lines 1-3), B (1260, 4-5), C (1280, 6), D (1265, 7-8)
//   by date     B, D, A, C  (SMokList 2, 4, 1, 3)
inline std::vector<FixtureDocument> FourDocuments() {
    auto lines = [](const QString& stem, int n) {
        std::vector<FixtureLine> v;
        for (int i = 1; i <= n; ++i)
            v.push_back(Line(stem + NumText(i), stem + QStringLiteral("読") + NumText(i),
                             stem + QStringLiteral("漢") + NumText(i)));
        return v;
    };
    return {
        {QStringLiteral("甲状"), QStringLiteral("1270.01.01"), lines(QStringLiteral("甲"), 3), {}},
        {QStringLiteral("乙状"), QStringLiteral("1260.05"), lines(QStringLiteral("乙"), 2), {}},
        {QStringLiteral("丙状"), QStringLiteral("1280.03.15"), lines(QStringLiteral("丙"), 1), {}},
        {QStringLiteral("丁状"), QStringLiteral("1265.02"), lines(QStringLiteral("丁"), 2), {}},
    };
}

} // namespace tavelor::test

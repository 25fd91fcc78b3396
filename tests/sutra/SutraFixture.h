#pragma once
// Small sutra tables for the tests: the store's Hok rows set up directly,
// chapter after chapter. Field 1 (the line number), 8 (the sutra's name) and
// 9 (the chapter) are filled in when a line does not give them.

#include "platform/NumberText.h"
#include "store/Store.h"

#include <QString>
#include <algorithm>
#include <map>
#include <vector>

namespace tavelor::test {

using SutraLine = std::map<int, QString>;

struct SutraChapter {
    QString name;
    std::vector<SutraLine> lines;
};

inline const QString kFixtureSutra = QStringLiteral("妙典");

// Puts these chapters into the store's sutra table in place of its lines.
inline void FillSutra(const std::vector<SutraChapter>& chapters) {
    CorpusStore& s = Store();
    int row = 0;
    for (const SutraChapter& c : chapters) {
        for (const SutraLine& line : c.lines) {
            ++row;
            s.Hok.set(1, row, NumText(row));
            s.Hok.set(8, row, kFixtureSutra);
            s.Hok.set(9, row, c.name);
            for (const auto& [field, value] : line)
                s.Hok.set(field, row, value);
        }
    }
    s.HokItemCount = row;
    s.HokColMax = std::max<qint32>(s.HokColMax, 36);
}

// Replaces the store by one holding these chapters.
inline void BuildSutra(const std::vector<SutraChapter>& chapters) {
    ResetStore();
    FillSutra(chapters);
}

// n lines, each with the text of its 開結訓読 (field 15).
inline std::vector<SutraLine> Lines(int n, const QString& kundoku = QStringLiteral("如是")) {
    return std::vector<SutraLine>(static_cast<size_t>(n), SutraLine{{15, kundoku}});
}

// Three chapters with other names than the sutra's own: rows 1-3 "序章",
// 4-5 "中章", 6-9 "終章".
inline void ThreeChapters() {
    BuildSutra({{QStringLiteral("序章"), Lines(3)},
                {QStringLiteral("中章"), Lines(2)},
                {QStringLiteral("終章"), Lines(4)}});
}

// n copies of a character: a text of n full-width cells.
inline QString SutraCells(int n, QChar c = QChar(0x6CD5)) { // 法
    return QString(n, c);
}

} // namespace tavelor::test

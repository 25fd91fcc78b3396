#pragma once
// Small dictionaries for the search tests, built as the cache build leaves
// them: row 1 an unlisted placeholder (its headword holds "続き"), the
// entries from row 2 with their head patterns made by the build's rule
// (unless an entry brings its own), and the views computed by ConvDic.

#include "platform/NumberText.h"
#include "store/CacheBuild.h"
#include "store/DictionaryViews.h"
#include "store/Store.h"
#include "strings/Query.h"

#include <QString>
#include <vector>

namespace tavelor::test {

struct DicEntry {
    QString headword;
    QString reading;
    QString explanation = QStringLiteral("解説");
    // The stored head pattern; null for the one the build makes.
    QString headPattern = QString();
};

// Replaces the store by a dictionary of these entries (number i + 1 for
// entry i, in row i + 2).
inline void FillDictionary(const std::vector<DicEntry>& entries) {
    ResetStore();
    CorpusStore& s = Store();
    Table& d = s.Dic;
    const PatternFunction pattern = [](const QString& word) { return ItaiExpand(word, true); };
    auto put = [&](int row, int number, const QString& head, const QString& reading,
                   const QString& explanation, const QString& headPattern) {
        d.set(0, row, NumText(row));
        d.set(1, row, NumText(number));
        d.set(2, row, NumText(number));
        d.set(3, row, head);
        d.set(6, row, reading);
        d.set(7, row, explanation);
        d.set(8, row,
              headPattern.isNull() ? HeadwordPattern(head, QString(), pattern) : headPattern);
    };
    put(1, 0, QStringLiteral("凡例続き"), QString(), QStringLiteral("凡例"), QString());
    int row = 1;
    for (const DicEntry& e : entries) {
        ++row;
        put(row, row - 1, e.headword, e.reading, e.explanation, e.headPattern);
    }
    s.DicColMax = ListColMax(TableId::Dic);
    s.DicItemCount = row;
    ConvDic();
}

// The DicList position of the first entry with this headword; 0 for none.
inline int PositionOf(const QString& headword) {
    const CorpusStore& s = Store();
    for (int p = 1; p <= s.DicListCount; ++p) {
        if (s.Dic(3, s.DicList(p)) == headword)
            return p;
    }
    return 0;
}

inline QString HeadwordAt(int pos) {
    const CorpusStore& s = Store();
    return s.Dic(3, s.DicList(pos));
}

} // namespace tavelor::test

/*
 * Builds two views of the dictionary table in the shared store: DicList, the rows that stand as
 * entries, and DicYomi, positions in DicList ordered by reading. ConvDic derives both, sorting
 * through SortDic, and saves them in cells of the same table. ConvDic2 refills them from those
 * cells without sorting again.
 */
#include "store/DictionaryViews.h"

#include "platform/NumberText.h"
#include "store/Store.h"
#include "strings/TextHelpers.h"

#include <algorithm>

namespace tavelor {

namespace {

constexpr int kReadingKeyWidth = 70;

// Put between an explanation and the explanation of its continuation.
const QString& continuationSeparator() {
    static const QString t = QStringLiteral("<BR>－－－－－－－－－－－－－－－－－－－－<BR>");
    return t;
}

const QString& tsuzukiKanji() {
    static const QString t = QStringLiteral("続き");
    return t;
}

} // namespace

// True for "(つづき" or "(づづき" with a ")" anywhere after it, so "(つづき2)" counts and an unclosed
// "(つづき" does not.
bool IsContinuationHeadword(QStringView headword) {
    const qsizetype n = headword.size();
    for (qsizetype i = 0; i + 3 < n; ++i) {
        if (headword[i] != u'(' || (headword[i + 1] != u'つ' && headword[i + 1] != u'づ') ||
            headword[i + 2] != u'づ' || headword[i + 3] != u'き')
            continue;
        if (headword.indexOf(u')', i + 4) >= 0)
            return true;
    }
    return false;
}

// Bounds are inclusive and cut to the array: with 4 elements, hi = 9 becomes 3, and an empty array
// returns at once.
void クイックソート2(SortArray& arr, qint32 lo, qint32 hi) {
    lo = std::max<qint32>(lo, 0);
    hi = std::min<qint32>(hi, static_cast<qint32>(arr.size()) - 1);
    if (lo >= hi)
        return;
    // The same moves as the quicksort over the folded keys: sort the folded
    // keys with the positions they came from, then put the positions in that
    // order.
    SortArray folded(static_cast<size_t>(hi) + 1);
    for (qint32 i = lo; i <= hi; ++i)
        folded[static_cast<size_t>(i)] = {i, ReadingOrderKey(arr[static_cast<size_t>(i)].key)};
    クイックソート(folded, lo, hi);
    SortArray sorted;
    sorted.reserve(static_cast<size_t>(hi - lo + 1));
    // Each payload is an old index here, so the elements move whole, with their unfolded keys and
    // own payloads.
    for (qint32 i = lo; i <= hi; ++i)
        sorted.push_back(
            std::move(arr[static_cast<size_t>(folded[static_cast<size_t>(i)].payload)]));
    std::move(sorted.begin(), sorted.end(), arr.begin() + lo);
}

void SortDic() {
    CorpusStore& s = Store();
    const qint32 n = s.DicListCount;
    SortArray arr(static_cast<size_t>(n) + 1);
    for (qint32 k = 1; k <= n; ++k) {
        const qint32 e = s.DicList(k);
        // The reading is padded as the comparison sees it: a half-width kana
        // with its voiced mark is one character there.
        QString key = ReadingOrderKey(s.Dic(6, e));
        // Padding keeps the text of column 2 out of the reading's comparison: a 5-character
        // reading gets 65 spaces, so column 2 starts at position 70. Longer readings are not cut.
        if (key.size() < kReadingKeyWidth)
            key += QString(kReadingKeyWidth - key.size(), u' ');
        arr[static_cast<size_t>(k)] = {k, key + s.Dic(2, e)};
    }
    クイックソート2(arr, 1, n);
    // The payload is a position in DicList, not a table row.
    for (qint32 k = 1; k <= n; ++k)
        s.DicYomi.set(k, arr[static_cast<size_t>(k)].payload);
}

void ConvDic() {
    CorpusStore& s = Store();
    Table& dic = s.Dic;
    const qint32 old = s.DicListCount;
    qint32 n = 0;
    for (qint32 i = 1; i <= s.DicItemCount; ++i) {
        const QString& headword = dic(3, i);
        if (IsContinuationHeadword(headword)) {
            // With an entry in row 5 and continuations in rows 6 and 7, both add their text to row
            // 5.
            const qint32 target = IsContinuationHeadword(dic(3, i - 1)) ? i - 2 : i - 1;
            dic.set(7, target, dic(7, target) + continuationSeparator() + dic(7, i));
        } else if (!headword.contains(tsuzukiKanji())) {
            // The count grows only when the row was stored, so the list has no gaps.
            if (s.DicList.set(n + 1, i))
                ++n;
        }
    }
    // Clears what a longer earlier list left behind. The new count must be set before SortDic,
    // which reads it.
    for (qint32 k = n + 1; k <= old; ++k) {
        s.DicList.set(k, 0);
        s.DicYomi.set(k, 0);
    }
    s.DicListCount = n;

    SortDic();

    // Cell (3, 1) is read as a headword in the loop above, so the count is written only
    // afterwards.
    dic.set(3, 1, NumText(n));
    for (qint32 k = 1; k <= n; ++k) {
        dic.set(4, k, NumText(s.DicList(k)));
        dic.set(5, k, NumText(s.DicYomi(k)));
    }
}

void ConvDic2() {
    CorpusStore& s = Store();
    const qint32 old = s.DicListCount;
    // A saved count of 500 with 300 items gives at most 300.
    const qint32 n = std::clamp<qint32>(s.Dic.intAt(3, 1), 0,
                                        std::min<qint32>(s.DicItemCount, s.DicList.capacity()));
    for (qint32 k = 1; k <= n; ++k) {
        s.DicList.set(k, s.Dic.intAt(4, k));
        s.DicYomi.set(k, s.Dic.intAt(5, k));
    }
    for (qint32 k = n + 1; k <= old; ++k) {
        s.DicList.set(k, 0);
        s.DicYomi.set(k, 0);
    }
    s.DicListCount = n;
}

} // namespace tavelor

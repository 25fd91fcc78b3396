#pragma once
// The dictionary's two views: DicList, the visible entries (Dic rows) in
// file order, and DicYomi, positions in DicList ordered by reading; their
// count is DicListCount. The cache build computes them once (ConvDic) and
// keeps them inside the Dic table, so that its cache carries them:
//   field 4 of row k = DicList(k), field 5 of row k = DicYomi(k),
//   cell (3, 1) = DicListCount
// (so row 1's headword cell holds the count once the views are stored).
// Every later start reads them back (ConvDic2, called by ReadData(1)).

#include "store/Orders.h"

#include <QStringView>

namespace tavelor {

// Whether a headword marks the continuation of the entry before it: it holds
// "(" followed by "つづき" or "づづき", and a ")" somewhere after that (ASCII
// parentheses; the wildcard pattern "*([つづ]づき*)*").
bool IsContinuationHeadword(QStringView headword);

// Cache build: merges every continuation's explanation (field 7) into the
// entry it continues, behind a separator line, and leaves it out of the list;
// leaves out headwords holding "続き"; lists the rest; sorts by reading
// (SortDic) and stores both views and the count in the Dic table.
void ConvDic();

// DicYomi from DicList: by reading (field 6) padded with blanks to 70
// characters, then the entry number (field 2) as text; compared in the
// reading order (ReadingOrderKey: kana kind, width and case ignored), in
// which the reading is also measured for its padding, so that readings that
// compare equal are ordered by entry number.
void SortDic();

// The quicksort of クイックソート with keys compared in the reading order
// instead of by code unit; entries whose keys compare equal there are moved
// exactly as that quicksort moves them.
void クイックソート2(SortArray& arr, qint32 lo, qint32 hi);

// Restores DicList, DicYomi and DicListCount from the Dic table after its
// cache is loaded.
void ConvDic2();

} // namespace tavelor

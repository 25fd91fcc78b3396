#pragma once
// A small hand-made corpus in the store, for the orders, the tables of
// contents and the look-ups from a unit to its writing.
//
// Writings (Dat rows; number in field 4; category; page.line in the editions
// 22, 29 and 35; edition 31 holds none of them):
//   rows  1- 3  立正安国論       "101"       cat 0
//   rows  4- 6  開目抄上/下      "102"       cat 1   row 6 is 開目抄下, no mark;
//                                                    in edition 35 it lies after
//                                                    every other writing
//   rows  7-10  聖愚問答抄上/下  "103"       cat 2   row 9 "◆聖愚問答抄下" has
//                                                    no record of its own
//   rows 11-12  報恩抄           "104"       cat 3
//   rows 13-15  観心本尊抄       "105"       cat 1   row 15 is the unit 14611
//                                                    (送状), unmarked as stored
//   rows 16-17  撰時抄           "106"       cat 3   not in edition 22
//   rows 18-19  三大秘法稟承事   "付録 X107" cat 6   pages "続1.01", "続1.08"
//                                                    in 22 (not numbers)
//   rows 20-21  断簡             "108"       cat 4   no record (heading
//                                                    "◆ 断簡 "); in 22 only row 20
//                                                    ("続2.01"), the last unit
//   row  22     an empty unit (field 8 "")           in no order
// Records (Mok rows 1-9): 1 立正安国論 1001, 2 開目抄 2001 (no dating), 3
// 聖愚問答抄 3001, 4 報恩抄 4001, 5 観心本尊抄 5001, 6 観心本尊抄送状 14611,
// 7 and 8 撰時抄 6001 (the same system number twice), 9 三大秘法稟承事 7001
// (the last loaded row; number "107").
// Documents: 7 lines (row 3 has an empty field 11), 4 index rows (row 3
// refined away, row 4 without lines).
// Dictionary: 2 entries; sutra, outline, divisions: 1 row each.
//
// The stored orders are computed as the cache build computes them (ConvDat
// per edition, ConvSDat, ConvDic).

#include "store/Orders.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace tavelor::test {

using Categories = std::array<int, 11>;
// Every category on but the last, "真蹟検索".
inline constexpr Categories kAllCategories = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};

// Replaces the store by the small corpus, with every count set and the
// stored orders written, as a cache build leaves it (views empty).
void FillSmallCorpus();

// The views of the start: system order, every category but the last, the
// writings' and the documents' views built.
void StartViews();

// A selection applied as loading a bookmark applies it: Gk, Kn and CSel set,
// GkChanged 1, the unit order read back and the contents rebuilt.
ContentsBuildReport Select(int gk, int kn, const Categories& categories = kAllCategories);

// The Mok rows of MokList, entries 1..MokListCount.
std::vector<int> ContentsRows();

// Dat field 9 of every row 1..DatItemCount.
QStringList HeadingTexts();

} // namespace tavelor::test

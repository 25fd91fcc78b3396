#pragma once
// The layouts of the sutra and documents viewers on the arrangement engine
// (viewer/PaneArrangement.h): their designed boxes and their rows. The
// writings viewer's are in viewer/PaneGeometry.h.
//
// The sutra viewer: horizontal, and vertical in four arrangements chosen by
// the compact display and 真訓 (ViewerLayoutState::pair):
//   N0  normal, 開結訓読 (pane 1, lines1 cells) above 現代語訳 (pane 2, lines2);
//   N1  normal with 真訓, 開結真読 (pane 3) above 開結訓読 (pane 1);
//   C0  compact, 開結訓読 or 現代語訳 on top of each other (front: 切替);
//   C1  compact with 真訓, 開結真読 or 開結訓読 (front: 切替).
// The documents viewer: horizontal, and vertical in five arrangements chosen
// by the compact display, 漢文 (pair) and ▽ (fold):
//   V1  漢文, 原型活用 (pane 1) above 漢文成形 (pane 2);
//   V2  読下本文 (pane 3, lines2 cells) above 原型活用 (pane 1, lines1);
//   V3  ▽ folded: 読下本文 alone over the whole height;
//   C1  compact 漢文, 原型活用 or 漢文成形 (front: 切替);
//   C2  compact, 読下本文 or 原型活用 (front: 切替).
// Folding with ▽, 漢文 and 切替 never change the window's height.

#include "viewer/PaneArrangement.h"

namespace tavelor {

const ArrangementTable& SutraArrangements();
const ArrangementTable& DocumentsArrangements();

} // namespace tavelor

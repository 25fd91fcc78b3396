#pragma once
// The sutra viewer's page, without a display: what Hyouji shows for a Hok
// row, horizontally (four panes, one line each) or vertically (two panes of
// as many consecutive lines of one chapter as fit).
//
// Horizontal: pane 1 開結訓読 (field 15) and pane 3 開結真読 (field 13) keep
// their "／"; pane 2 現代語訳 (field 17) and pane 4 the memo (field 36) show
// each "／" as a line break. Vertical: pane 1 takes 開結訓読, the second pane
// (pane 2 現代語訳, or with 真訓 pane 3 開結真読) the companion text; columns
// of HmL1 and HmL2 characters (swapped by 真訓), 26 in the compact display.
// Table text and memos are escaped before the hits are marked, so no text
// can put markup into a pane.

#include "viewer/ColumnMeasure.h"
#include "viewer/Highlighter.h"
#include "viewer/PageViewState.h"
#include "viewer/PaneWrites.h"
#include "viewer/UnitWalker.h"

#include <QString>
#include <map>
#include <vector>

namespace tavelor {

class CorpusStore;

// The scopes of the sutra viewer's tabs and the Hok field each shows.
enum SutraScope { kSutraKundoku = 0, kSutraGendaigo = 1, kSutraShindoku = 2, kSutraMemo = 3 };
inline constexpr int kSutraTagField[4] = {15, 17, 13, 36}; // TagField

// The page boxes' indices: 法華No., 蔵経, 開結, 対訳.
inline constexpr int kSutraPageBoxes[4] = {1, 10, 11, 12};

struct SutraViewState : PageSearchState {
    int Lpos = 0;     // the Hok row
    int Muki1 = 0;    // 1 vertical pages
    int ShinKun = 0;  // 真訓: the vertical page pairs 開結真読 with 開結訓読
    int TateBack = 0; // 1: the next vertical page ends with Lpos
    int TateStep = 1; // lines on the vertical page last built
};

struct SutraDisplay {
    bool valid = false; // false: no line to show (an empty table)
    QString Mpos;       // the chapter name of the line
    QString Caption;    // "経文「経名 品名」"
    QString Text4;      // 経名 and 備考
    QString Text5;      // 品名
    std::map<int, QString> Page; // page box index -> text
    QString Label3;              // the hit counter
    PaneWrites panes;
    std::vector<UnitPos> units; // the lines shown, first to last
};

// Hyouji: what the window shows; the state's row moves to the vertical
// page's first line (TateStep set, TateBack cleared). A row outside the
// table is brought into it.
SutraDisplay BuildSutraDisplay(SutraViewState& state, const CorpusStore& store,
                               ColumnMeasure& measure, Highlighter& marker);

// The window caption for a sutra and chapter name.
QString SutraCaption(const QString& sutra, const QString& chapter);

// The vertical column heights in pixels: pane 1's and the second pane's.
struct SutraColumnHeights {
    int first;
    int second;
};
SutraColumnHeights SutraHeights(int HmL1, int HmL2, bool compact, int ShinKun);

} // namespace tavelor

#pragma once
// The redisplay of a writings viewer (`Hyouji`) as a value: from the window's
// state and the store, everything the window shows for its position: the
// header boxes, the page boxes of the editions, the hit counter, the look of
// the variant switch and of the "()" button, and what goes into each of the
// seven panes. The vertical page may move the position to the page's first
// unit; the state says so afterwards.
//
// The window's Hyouji is then:
//   WritingsDisplay d = BuildWritingsDisplay(state, Store(), measure, marker);
//   ... put d's texts into the boxes, d.panes into the panes ...
// with `measure` the window's measuring pane and `marker` its search.

#include "viewer/ColumnMeasure.h"
#include "viewer/Highlighter.h"
#include "viewer/PageViewState.h"
#include "viewer/PaneWrites.h"
#include "viewer/TextVariants.h"
#include "viewer/UnitWalker.h"

#include <QString>
#include <functional>
#include <map>
#include <vector>

namespace tavelor {

class CorpusStore;

// What a writings viewer holds that the redisplay reads or changes.
// The group is the writing (its position in MokList), the unit its
// position in DatOrder; Limit keeps the steps in the writing.
struct WritingsViewState : PagedViewState {
    int Nok = 0;        // never set: the system text is field 8 + Nok
    int TateFold = 0;   // vertical: pane 1 also covers pane 2
    int SinSyaFlag = 0; // text variant (see TextVariants.h)
    int TyoKatFlag = 0;
    bool KakkoDown = false; // the bracket button "(" is down
};

struct WritingsDisplay {
    bool valid = false; // false: the position names no unit (nothing shown)
    // Header.
    QString Bangou;  // the writing's number, narrow
    QString Caption; // the window caption "本文「title」"
    QString Text4;   // the title up to its first "("
    QString Text6;   // the rest of the title from that "("
    QString Text5;   // the category
    QString Text1;   // the dating
    std::map<int, QString> Page; // page box index -> text (0, 22..29, 32, 36)
    QString Label3;              // the hit counter "SrnPos/Srn"
    ButtonLook SinSyaButton;
    bool KakkoVisible = false;
    // Panes.
    PaneWrites panes;
    // The units the page shows, first to last (one on a horizontal page).
    std::vector<UnitPos> units;
};

// Hyouji: builds what the window shows and updates the state (the position
// moves to the vertical page's first unit, PageUnits is set, PageBack is
// cleared).
WritingsDisplay BuildWritingsDisplay(WritingsViewState& state, const CorpusStore& store,
                                     ColumnMeasure& measure, Highlighter& marker);

// The text of the page box of an edition for the stored page.line value;
// box 0 shows the system number as stored. An empty value gives an empty
// box; a value the format cannot show (not a number, negative, too many
// digits) is shown as stored, and so is a value of box 32 or 36 that holds
// "ﾅｼ" (the edition lacks the writing).
QString EditionPageText(int box, const QString& value);

// The hit counter's caption.
QString HitCounterCaption(int SrnPos, int Srn);

// Hyouji2: the number of the hit that stands at pos (the last one when two
// do), or SrnPos when none does. hit(i) gives hit i, 1 <= i <= Srn.
int CurrentHitNumber(int Srn, int SrnPos, const std::function<UnitPos(int)>& hit,
                     const UnitPos& pos);

// The column heights of a vertical page in pixels: pane 1 (A) and pane 2 (B).
struct VerticalHeights {
    int a;
    int b;
};
// A line of a vertical pane takes one cell of this many pixels; on a compact
// screen each pane is that many cells tall, whatever the settings say.
inline constexpr int kVerticalCellPx = 16;
inline constexpr int kCompactPaneCells = 26;
VerticalHeights WritingsColumnHeights(int GmL1, int GmL2, bool compact, int TateFold);

} // namespace tavelor

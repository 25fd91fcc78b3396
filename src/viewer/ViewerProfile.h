#pragma once
// What makes one text viewer different from another as far as the frame
// goes: how many panes it has, how many units a vertical page takes at most,
// which skeleton each pane gets in each layout, its scope tabs, its key
// table, the characters its page boxes take, its layouts, and two small
// differences of its buttons. The writings viewer has seven panes, pages of
// up to 35 units and eleven scope tabs; the sutra viewer four panes, pages
// of up to 20 lines and four tabs; the documents viewer four panes, up to 35
// lines and four tabs. The records window shows its seven panes in the one
// horizontal layout of this kind.

#include "viewer/PageHtml.h"
#include "viewer/ViewerKeys.h"

#include <QString>
#include <array>
#include <cstdint>
#include <span>

namespace tavelor {

// The panes of a viewer are numbered from 1 (as the designs number them);
// the measuring pane stands apart.
inline constexpr int kMaxPanes = 7;

// One pane's skeleton in one layout: its designed body tag and background.
// A pane without a body tag is not written by that layout.
struct PaneSkeletonSpec {
    const QString* body = nullptr;
    std::uint32_t background = kBgWhite;
};

// One scope tab (`TagT`, with its scope button `TagB`): its text (an
// ideographic blank first), the pane it stands beside, its colour and its
// scope button's colour (0x00BBGGRR; the button face 0x8000000F: the
// button's default look). The tab's index is its scope.
struct ScopeTab {
    const char16_t* text;
    int pane;
    std::uint32_t tabColor;
    std::uint32_t buttonColor;
};

struct ArrangementTable;

struct ViewerProfile {
    int paneCount;    // 7 or 4
    int maxPageUnits; // units a vertical page takes at most
    double wheelStep; // CSS pixels a wheel notch scrolls a vertical pane
    std::array<PaneSkeletonSpec, kMaxPanes + 1> horizontal; // [1..paneCount]
    std::array<PaneSkeletonSpec, kMaxPanes + 1> vertical;   // [1..paneCount]
    std::span<const ScopeTab> tabs;
    std::span<const KeyBinding> keys;
    // What a page box takes besides Backspace, Ctrl+C and Ctrl+V.
    const char16_t* pageBoxKeeps = u"";
    // 縦横 takes no second click within 50 ms (the writings); else every
    // click switches.
    bool guardsLayoutSwitch = false;
    // Tab reaches 検索, Enter on it searches and Ctrl+V there does nothing
    // (the sutra and documents viewers); else it never takes the focus.
    bool searchButtonTakesFocus = false;
    // The panes' selection a command takes (GetSelection) is trimmed of
    // blanks (the writings); else it is taken as selected.
    bool trimSelection = true;
    // The characters Ctrl+A selects at most in the memo editor; 0: the box's
    // own Ctrl+A selects the whole memo.
    int memoSelectAllLimit = 0;
    // The pane whose taking the focus brings the paging box back (the
    // memo pane under it); 0: none.
    int pagingPane = 0;
    // The layouts (viewer/PaneArrangement.h).
    const ArrangementTable* arrangements = nullptr;
};

const ViewerProfile& WritingsProfile();
// The records window: seven panes of one horizontal layout, no pages.
const ViewerProfile& RecordsProfile();
// The dictionary window: one pane with the body of the records' large pane.
const ViewerProfile& DictionaryProfile();
const ViewerProfile& SutraProfile();
const ViewerProfile& DocumentsProfile();

// The documents a layout writes: one per pane (empty: the pane is not
// written) and the measuring pane's (empty: not written).
struct SkeletonSet {
    std::array<QString, kMaxPanes + 1> panes;
    QString measuring;
};

// The horizontal layout's skeletons.
SkeletonSet HorizontalSkeletons(const ViewerProfile& profile);

// The vertical layout's skeletons; pane1Covers: pane 1 also covers pane 2's
// place (its scroll bars are then off). The measuring pane gets the vertical
// body without background, wheel step or zoom.
SkeletonSet VerticalSkeletons(const ViewerProfile& profile, bool pane1Covers);

// The document every pane holds before its first layout.
QString EmptyPaneDocument();

} // namespace tavelor

#pragma once
// What makes one text viewer different from another as far as the frame's
// panes and pages go: how many panes it has, how many units a vertical page
// takes at most, and which skeleton each pane gets in each layout. The
// writings viewer has seven panes and pages of up to 35 units; the sutra
// viewer four panes and pages of up to 20 lines; the documents viewer four
// panes and up to 35 lines. The records window shows its seven panes in the
// one horizontal layout of this kind.

#include "viewer/PageHtml.h"

#include <QString>
#include <array>
#include <cstdint>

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

struct ViewerProfile {
    int paneCount;       // 7 or 4
    int maxPageUnits;    // units a vertical page takes at most
    double wheelStep;    // CSS pixels a wheel notch scrolls a vertical pane
    std::array<PaneSkeletonSpec, kMaxPanes + 1> horizontal; // [1..paneCount]
    std::array<PaneSkeletonSpec, kMaxPanes + 1> vertical;   // [1..paneCount]
};

const ViewerProfile& WritingsProfile();
// The records window: seven panes of one horizontal layout, no pages.
const ViewerProfile& RecordsProfile();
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

#pragma once
// What a redisplay writes into a viewer's panes: for each pane whether its
// body is written, the body's inner HTML, a new background and how the pane
// is scrolled afterwards. The window hands it to its panes, which write each
// pane's body in one go.

#include "viewer/PageHtml.h"
#include "viewer/ViewerProfile.h"

#include <QString>
#include <array>

namespace tavelor {

struct PaneWrite {
    bool write = false;   // the body is written (else the pane keeps its page)
    QString html;         // the body's inner HTML
    QString background;   // "#RRGGBB" to set, or empty to keep
    PaneScroll scroll = PaneScroll::None;
};

// Panes 1..kMaxPanes; element 0 is unused.
using PaneWrites = std::array<PaneWrite, kMaxPanes + 1>;

} // namespace tavelor

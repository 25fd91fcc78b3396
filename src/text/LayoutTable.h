#pragma once
// How each window kind takes part in the proportional layout and in the load
// steps every window shares: one row per window kind, as data.

#include "text/WindowProtocol.h"

namespace tavelor {

// How a window keeps its proportions when it is resized.
enum class LayoutVariant {
    // The dialogs: the client area keeps its aspect ratio; the side the user
    // drags decides which dimension drives.
    Aspect,
    // The text and record viewers: as Aspect, but a drag that began on the
    // height keeps the height driving until it ends; the panes zoom along.
    AspectLatched,
    // The list windows, the dictionary, the result list and the outline: the
    // width drives, the height is free.
    WidthDriven,
};

// The width a window gives its client area at load, from its main control.
enum class WidthFit {
    None,    // the designed width stays
    Centred, // the main control's width plus its left margin on both sides
    Exact,   // the main control's width
    Own,     // the window computes it itself
};

// Which picture boxes lose their border at load, by the start of their name.
enum class BorderlessPictures {
    None,
    Pict, // names starting with "Pict"
    Pic,  // names starting with "Pic"
};

// What a window does beyond scaling its controls on a resize.
enum class ResizeExtras {
    None,
    ListGrid,       // the list windows: row heights, font, alignments and widths of the grid
    OwnGrids,       // the outline: its two grids, by its own rules
    DictionaryPane, // the pane's height leaves a bottom margin of a fifth of the side space
    StretchedPane,  // the pane fills the client width and the height below its top
};

struct WindowLayoutConfig {
    WindowKind kind;
    LayoutVariant variant;
    bool skipFlag;   // a re-layout of the window skips the next resize
    int zoomedPanes; // the first n registered panes zoom with the window
    ResizeExtras extras;
    bool storesHeight; // the placement keeps "h" besides "x", "y", "w"
    bool dialog;       // stores only "w", when it closes; reads no position
    bool balloonHelp;  // the load starts the balloon help (when the setting is on)
    WidthFit widthFit;
    BorderlessPictures borders;
    bool bordersAfterSnapshot; // the borders go after the snapshot, not before
    bool cascades;             // a new window opens shifted from the last stored place
};

// The row of a window kind, or nullptr for the kinds without a proportional
// layout (start-up and loader windows, the yes/no question, the not-found
// notice, the context menu).
const WindowLayoutConfig* LayoutConfigOf(WindowKind kind);

// The placement keys of the settings store.
namespace placement_key {
inline const QString X = QStringLiteral("x");
inline const QString Y = QStringLiteral("y");
inline const QString W = QStringLiteral("w");
inline const QString H = QStringLiteral("h");
} // namespace placement_key

} // namespace tavelor

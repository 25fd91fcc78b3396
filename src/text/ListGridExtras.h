#pragma once
// What the list windows do to their grid after the controls are scaled: row
// heights, font, alignments and column widths follow the client width
// relative to the width at load (g), and the grid's height fills the window
// down to a bottom margin as wide as the side margin. The dictionary and the
// result list size their pane instead.

#include "text/WindowProtocol.h"

#include <QList>
#include <Qt>

namespace tavelor {

// A grid cell alignment as the designs give it: 1 left, 4 centre, 7 right,
// each vertically centred.
Qt::Alignment GridAlignment(int code);

struct ListGridDesign {
    WindowKind kind;
    int rowHeight;    // twips, every row (the header too)
    int headerHeight; // twips, the header row; 0 = as every row
    double fontSize;  // points
    // The header and the cells of column 0 are first set left, before the
    // header is centred (so that the cells of column 0 start left aligned).
    bool leftFirst;
    int centredHeaders;          // the header cells of columns 0..n-1 are centred
    QList<int> alignments;       // per column, the data cells
    QList<int> widths;           // per column, twips
    QList<int> smallFontColumns; // columns whose data cells take smallFontSize
    double smallFontSize;        // points
};

// The design of the list window's grid, or nullptr for other kinds.
const ListGridDesign* ListGridDesignOf(WindowKind kind);

// A designed length in twips at the width ratio g, in whole twips (halves
// to even); and that as pixels.
int GridTwips(int twips, double g);
int GridTwipsToPx(int twips, double g);

// The grid's height: the client height below the grid's top, less a bottom
// margin equal to the margin beside the horizontally centred grid.
double ListGridHeight(double clientHeight, double gridTop, double clientWidth, double gridWidth);

// The dictionary's pane height: the client height below the pane's top, less
// a fifth of the outer width beside the pane.
double DictionaryPaneHeight(double clientHeight, double paneTop, double outerWidth,
                            double paneWidth);

// The number of entries the list window shows (0: its list is empty and the
// blank data row is hidden).
int ListCountOf(WindowKind kind);

} // namespace tavelor

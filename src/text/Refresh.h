#pragma once
// The refresh of the open windows after the selection changes: the views are
// rebuilt, and every open window that shows something of them is brought back
// to the item it showed, found again by the system numbers it keeps (OldMsys,
// OldLsys; the chronology by its serial Nno), now at its new position. A
// records window that shows the scratch record (position 1050) keeps it.
//
// ConvGos serves the writings side (after a change of the edition Gk, the
// order Kn, the categories CSel or a refine step of the main window); ConvSir
// the documents side (after the documents index changed its order or
// refined). They belong to the loader window; the dialogs and list windows
// call them. Windows are refreshed one after the other in load order; a
// search started on the way may show its not-found notice (a nested modal
// loop), and a window closed meanwhile is skipped.

#include "store/Orders.h"

namespace tavelor {

// Rebuilds the writings' views (with GkChanged: the unit order, the table of
// contents and the main window's refine history; else the table of contents
// alone) and refreshes the chronology, the main window, the records windows,
// the writings viewers and the dictionary windows. Returns what the build of
// the table of contents left out (ContentsBuildMessage tells the user).
ContentsBuildReport ConvGos();

// Rebuilds the documents index and refreshes the chronology, the documents
// index, the documents viewers and the dictionary windows.
void ConvSir();

// The chronology's position after its list was rebuilt: the row with the
// serial nno, else the row before the first one with a larger serial (the
// first row when that is the first), else the last row; 0 for an empty list.
qint32 ChronologyPositionOf(double nno);

} // namespace tavelor

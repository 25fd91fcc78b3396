#pragma once
// The redisplay of a documents viewer (`Hyouji`) as a value: from the
// window's state and the store, what the window shows for its position: the
// caption, the title, the page boxes, the document's header texts, the hit
// counter and what goes into each of the four panes. The position is first
// made consistent (ReconcileDocumentsPosition); a vertical page may then move
// it to the page's first line.
//
// The panes: 1 原型活用 (SDat field 10), 2 漢文成形 (11), 3 読下本文 (9),
// 4 備考 (8, the memo). A horizontal page shows every "／" of the four as a
// line break. A vertical page sets the lines of one document in two columns:
// 原型活用 in pane 1 and, as 漢文 says, 漢文成形 in pane 2 or 読下本文 in
// pane 3; with ▽ folded the first column stays empty and the second is as
// tall as both.

#include "viewer/ColumnMeasure.h"
#include "viewer/Highlighter.h"
#include "viewer/PageViewState.h"
#include "viewer/PaneWrites.h"
#include "viewer/UnitWalker.h"

#include <QString>
#include <functional>
#include <vector>

namespace tavelor {

class CorpusStore;

// What a documents viewer holds that the redisplay reads or changes.
// The group is the document (its position in SMokList), the unit the line
// (its position in SDatOrder).
struct DocumentsViewState : PagedViewState {
    int Kanbun = 0;  // 1: the second column is 漢文成形 (else 読下本文)
    int Sankaku = 0; // 1: ▽ folded, the first column empty
    bool SankakuShown = true; // the ▽ button shows (else the fold counts as off)
};

struct DocumentsDisplay {
    bool valid = false; // false: nothing to show (empty panes and boxes)
    QString Caption;    // "史料 - " and the title
    QString Text4;      // the title (SDat field 6)
    QString Page1;      // the line's system number (SDat field 2)
    QString Page10;     // the page's first line's document number (SDat field 4)
    QString Text1;      // 蔵所 (SMok field 10)
    QString Text6;      // 著者 (SMok field 9)
    QString Text3;      // 系年 (SMok field 6)
    QString Text2;      // 刊行本 (SMok field 11) on one line
    QString Label3;     // the hit counter
    PaneWrites panes;
    std::vector<UnitPos> units; // the lines the page shows, first to last
};

// The caption of the window before it shows a document.
inline const QString kDocumentsCaption = QStringLiteral("史料");

// Hyouji: builds what the window shows and updates the state (the position
// made consistent, then moved to the vertical page's first line; PageUnits
// set, PageBack cleared).
DocumentsDisplay BuildDocumentsDisplay(DocumentsViewState& state, const CorpusStore& store,
                                       ColumnMeasure& measure, Highlighter& marker);

// The column heights of a vertical page in pixels: 16 a character, 26
// characters in the compact display; with 漢文 SmL1 and SmL2; folded with ▽
// both SmL1 + SmL2 + 2.
struct DocumentsColumnHeights {
    int a;
    int b;
};
DocumentsColumnHeights DocumentsHeights(int SmL1, int SmL2, bool compact, int Kanbun,
                                        int Sankaku);

// 刊行本 on one line: every "／" as "　".
QString PublishedOnOneLine(const QString& text);

// --- The header row ---------------------------------------------------------------

// Where the boxes the header row is fitted against stand (twips; the
// containers all have Left 0, so every Left is a window coordinate).
struct HeaderGeometry {
    double text4Left = 0, text4Width = 0; // the title
    double text1Left = 0;                 // 蔵所
    double command3Left = 0;              // 縦横
    double limitLeft = 0, limitWidth = 0; // Limit
    double comboLeft = 0, comboWidth = 0; // the search history box
};

struct HeaderBox {
    double left = 0;
    double width = 0;
    QString text;
};

struct HeaderFit {
    HeaderBox Text1; // 蔵所
    HeaderBox Text6; // 著者
    HeaderBox Text3; // 系年
};

// The header row fitted to its texts: width(text) is the width of a text
// in the header's font, in twips. 蔵所 is at least as wide as the title's
// centre lies from the left edge; 著者 follows it after the gap between Limit
// and 縦横; 系年 ends at Limit's right edge and is at least as wide as from
// the search box's centre to there, unless a long 著者 pushes it to the right
// (it then still ends at Limit's right edge).
HeaderFit FitDocumentsHeader(const HeaderGeometry& g, const QString& kurasho,
                             const QString& chosha, const QString& keinen,
                             const std::function<double(const QString&)>& width);

} // namespace tavelor

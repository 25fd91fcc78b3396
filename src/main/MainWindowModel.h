#pragma once
// What the main window (the table of contents of the writings) shows, as
// texts and numbers: the cells of its grid, the list caption and the colours
// of the category labels, the term its chronology and dictionary buttons
// hand over, and its Esc rule. The window (main/widgets/Form9.h) puts these
// on screen.
//
//   TocRowCells(3, false)   // the eight cells of grid row 3 (list position 3)
//   ClevWriteLook()         // "並替:定本頁行順" on light yellow, the label colours
//   PartButtonTerm(2)       // "開目抄" for the title "開目抄 上"

#include "store/Store.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>

namespace tavelor {

// The main window's texts.
namespace main_window_text {
inline const QString Caption = QStringLiteral("目次");
inline const QString Title = QStringLiteral("御　書　目　次");
inline const QString TestMode = QStringLiteral("Test Mode");
inline const QString Switch = QStringLiteral("切替");
// The grid's header, one cell per column between the bars.
inline const QString GridFormat =
    QStringLiteral("ｼｽﾃﾑNo|御書番号|御書頁|御　書　名|語訳|C|系　年|対　告　者");
// The captions of the two search fields laid over the header.
inline const QString SelT0 = QStringLiteral("御　書　名");
inline const QString SelT1 = QStringLiteral("対　告　者");
// The buttons.
inline const QString Honbun = QStringLiteral("本文"); // Command4
inline const QString Siryou = QStringLiteral("資料"); // Command5
inline const QString Hoke = QStringLiteral("法華");   // Command6
inline const QString Nenpyo = QStringLiteral("年表"); // Command7
inline const QString Jisho = QStringLiteral("辞書");  // Command8
inline const QString Shiryo = QStringLiteral("史料"); // Command9
inline const QString Chukyo = QStringLiteral("注経"); // Command3
inline const QString Honzon = QStringLiteral("本尊"); // Command10
inline const QString Settei = QStringLiteral("設定"); // Command11
inline const QString Shuryo = QStringLiteral("終了"); // Command2
// The list caption: "並替:" + the edition's short name + the order word.
inline const QString OrderPrefix = QStringLiteral("並替:");
inline const QString ByDate = QStringLiteral("系年順");
inline const QString ByPage = QStringLiteral("頁行順");
inline const QString ByNumber = QStringLiteral("No.順");
} // namespace main_window_text

// The main window's colours (0x00BBGGRR; 0x800000nn system colours).
namespace main_window_color {
inline constexpr std::uint32_t CategoryOn = 0x0000FFFF;  // Clev(i) with CSel(i) = 1
inline constexpr std::uint32_t CategoryOff = 0x00808080; // Clev(i) otherwise
inline constexpr std::uint32_t ByDate = 0x00DDD7FF;      // Label1 in chronological order
inline constexpr std::uint32_t ByPage = 0x00FFFFC0;      // Label1 otherwise
inline constexpr std::uint32_t SwitchOff = 0x8000000F;   // Check1 clear: button face
inline constexpr std::uint32_t SwitchOn = 0x00FFC0C0;    // Check1 ticked
inline constexpr std::uint32_t GridHeader = 0x00CCCCCC;  // the header row
inline constexpr std::uint32_t TitleText = 0x00000000;   // the title column's text
} // namespace main_window_color

// The grid's columns.
inline constexpr int kTocColumns = 8;
// The header cells of the grid's format string.
QStringList TocHeaders();

// Column 2: a record's start position in the chosen edition as the pattern
// "#.00" shows it ("12.5" -> "12.50", "0.5" -> ".50"); a text that is not a
// number ("ﾅｼ", "") stays as it is.
QString PageCell(QStringView startPosition);
// Column 7: the addressee up to its first "/" ("A/女人女性" -> "A").
QString AddresseeCell(QStringView addressee);

// The eight cells of the grid row of list position pos (1..MokListCount);
// merrow: "切替" is ticked, the addressee comes from field 19 instead of 13.
// Empty cells for a position outside the list.
std::array<QString, kTocColumns> TocRowCells(int pos, bool merrow);

// The category labels and the list caption (ClevWrite).
struct ClevLook {
    std::array<std::uint32_t, 11> clev{}; // the background of Clev(0..10)
    QString caption;                      // Label1
    std::uint32_t captionColor = 0;       // Label1's background
};
// From Gk, Kn and CSel of the store.
ClevLook ClevWriteLook();

// The term the chronology and dictionary buttons hand over: the title of the
// writing at list position pos up to its first half-width blank; "" when the
// list is empty or pos is no entry.
QString PartButtonTerm(int pos);

// Esc minimises the main window when more than one window is on screen
// (visible ones less the minimised ones) and its pin is up.
bool EscMinimises(int visibleWindows, int minimisedWindows, bool pinned);

} // namespace tavelor

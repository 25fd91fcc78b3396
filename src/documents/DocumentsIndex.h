#pragma once
// What the documents index shows, without a window: the grid's header and
// rows from the documents' list (SMokList), the order caption, and the term
// its dictionary button hands on.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace tavelor {

namespace documents_index_text {
inline const QString Caption = QStringLiteral("史料目次");
inline const QString Title = QStringLiteral("史　料　目　次");
// The grid's header, one cell per column; the two "×" columns are never seen.
inline const QString GridFormat = QStringLiteral("ｼｽﾃﾑNo|史料番号|書　名|系　年|著　者|蔵　所|×|×");
// The captions of the two search fields laid over the header.
inline const QString SelT0 = QStringLiteral("書　名");
inline const QString SelT1 = QStringLiteral("著　者");
inline const QString OrderPrefix = QStringLiteral("並替:");
inline const QString BySystem = QStringLiteral("ｼｽﾃﾑ順");
inline const QString ByDate = QStringLiteral("系年順");
inline const QString Chukyo = QStringLiteral("注経"); // Command3
inline const QString Honzon = QStringLiteral("本尊"); // Command10
inline const QString Close = QStringLiteral("CXL");
inline const QString TestMode = QStringLiteral("Test Mode");
} // namespace documents_index_text

// Colours of the index (0x00BBGGRR).
namespace documents_index_color {
inline constexpr std::uint32_t GridBack = 0x00DCE5EC;
inline constexpr std::uint32_t GridText = 0x0076750A;
inline constexpr std::uint32_t Header = 0x00CCCCCC;
inline constexpr std::uint32_t HeaderText = 0x00993366;
inline constexpr std::uint32_t TitleText = 0x00000000; // the title column's cells
inline constexpr std::uint32_t BySystem = 0x00FFFFC0;  // the order caption, system order
inline constexpr std::uint32_t ByDate = 0x00DDD7FF;    // the order caption, by date
inline constexpr std::uint32_t Jisho = 0x00FFD0D0;     // 辞書
inline constexpr std::uint32_t Gosyo = 0x00C0FFFF;     // 御書
} // namespace documents_index_color

// The grid's columns, the two unseen ones included, and those that get text.
inline constexpr int kIndexColumns = 8;
inline constexpr int kIndexTextColumns = 6;
// The title column, in black.
inline constexpr int kIndexTitleColumn = 2;

// The header cells of the format string.
QStringList DocumentsIndexHeaders();

// The texts of list position i (1..SMokListCount): system number, document
// number, the title after one blank, date, author, holder; empty outside.
std::array<QString, kIndexTextColumns> DocumentsIndexRowCells(int i);

// "listed/total" of the list count box.
QString DocumentsIndexCount();

// The order caption (`Label1`) for the order SKn: its text and background.
struct OrderCaption {
    QString text;
    std::uint32_t color;
};
OrderCaption DocumentsOrderCaption(int skn);

// The dictionary's term for list position i: the whole title, blanks kept;
// "" when the list is empty or i is outside it.
QString DocumentsIndexTitle(int i);

// The system number of the document at list position i ("" outside), kept to
// find it again after a re-sort or a refine.
QString DocumentsIndexSysNo(int i);

} // namespace tavelor

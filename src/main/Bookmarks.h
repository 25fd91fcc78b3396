#pragma once
// The bookmarks of the three text viewers in "vovaz.ini", as the bookmark
// dialog (Form17) reads and writes them: three per viewer kind, in the
// sections "BMark01".."BMark03" (writings), "HMark01".. (sutra) and
// "SMark01".. (documents).
//
//   ReadBookmarkPreviews(WindowKind::Form2)   // the three titles and excerpts
//   SaveBookmark(viewer, 2, &error)           // "BMark02": the viewer's place
//   LoadBookmark(viewer, 2)                   // the viewer goes there
//
// Positions are positions in the lists as they were when the bookmark was
// saved. Loading checks what it reads: a writings bookmark restores its
// edition, order and categories only when all three are sound (an edition
// code, 0 or 1, eleven digits 0 or 1), and every position is brought into
// its list.

#include "platform/Ini.h"
#include "store/Orders.h"
#include "text/WindowProtocol.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace tavelor {

struct SelectionChoice;

// The dialog's texts.
namespace bookmark_text {
inline const QString Caption = QStringLiteral("しおり");
inline const QString Save = QStringLiteral("保存");     // Command3
inline const QString Load = QStringLiteral("読込み");   // Command1
inline const QString Cancel = QStringLiteral("ｷｬﾝｾﾙ"); // Command2
// The captions of Bm(0..2): " 1", " 2", " 3".
QString NumberCaption(int index);
// The questions for bookmark n (1..3), with its circled digit.
QString SaveQuestion(int n);
QString LoadQuestion(int n);
} // namespace bookmark_text

// The preview colours (0x00BBGGRR): the chosen bookmark's title and excerpt,
// and the others'.
namespace bookmark_color {
inline constexpr std::uint32_t ChosenTitle = 0x0099CCFF;
inline constexpr std::uint32_t ChosenExcerpt = 0x00DAF3F3;
inline constexpr std::uint32_t OtherTitle = 0x00D0D0D0;
inline constexpr std::uint32_t OtherExcerpt = 0x00E0E0E0;
} // namespace bookmark_color

// The bookmarks each viewer kind has in the dialog.
inline constexpr int kBookmarksShown = 3;

// The section stem of a viewer kind: "BMark" (Form2), "HMark" (Form7),
// "SMark" (Form16); "" for any other kind.
QString BookmarkStemOf(WindowKind kind);

// The bookmark file: IniPath, or "vovaz.ini" in the data folder before the
// start has set it.
QString BookmarkFilePath();

// What the dialog shows of a bookmark: its title "T1" and excerpt "T2" as
// read back from the file (cut to 254 bytes of code page 932 on a character
// boundary).
struct BookmarkPreview {
    QString title;
    QString excerpt;
};
// The previews of bookmarks 1..3 of the kind (empty texts for another kind).
std::array<BookmarkPreview, kBookmarksShown> ReadBookmarkPreviews(WindowKind kind);

// The keys saving bookmark n of the viewer writes, in order, with their
// values (nothing for a viewer of another kind):
//   writings: "Gk", "Kn", "CSel", "Mpos", "Lpos", "T1", "T2";
//   sutra and documents: "Mpos", "Lpos", "T1", "T2".
// T1 and T2 are written whole; a character without a code in code page 932
// is kept as "?".
QList<IniValue> BookmarkValues(const TextViewerWindow& viewer, int n);

// Saves the viewer's place into bookmark n (1..3) in one replacement of the
// file. False, with a message naming the file, when it cannot be written
// (the file is then as it was).
bool SaveBookmark(const TextViewerWindow& viewer, int n, QString* error);

// The selection a writings bookmark holds, when its edition is one of the
// eleven codes, its order 0 or 1 and its categories eleven digits 0 or 1;
// nullopt otherwise.
std::optional<SelectionChoice> BookmarkSelection(const QString& gk, const QString& kn,
                                                 const QString& csel);

// Moves the viewer to bookmark n (1..3). A writings bookmark first restores
// its selection (GkChanged 1 and ConvGos, so that the positions refer to the
// rebuilt lists; a selection that is not sound leaves the current one); then
// the viewer's Mpos and Lpos are set, each brought into its list, and the
// viewer shows them (Hyouji, for a viewer of any kind). The returned report
// tells what the rebuild of the table of contents left out.
ContentsBuildReport LoadBookmark(TextViewerWindow* viewer, int n);

} // namespace tavelor

#pragma once
// Rules of the text-viewer windows that need no display: the guard of the
// layout button against double clicks, the texts the jump buttons hand over,
// and what a viewer keeps of its position when it is deactivated. What a
// close request does is text/CloseDecision.h.

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <cstdint>
#include <functional>

namespace tavelor {

class CorpusStore;

// The layout button takes a click only when more than 50 ms passed since
// its previous click, taken or not. The clock gives milliseconds that only
// grow (a monotonic clock by default), so a click right after midnight counts
// like any other.
class ClickGuard {
public:
    using Clock = std::function<qint64()>;
    static constexpr qint64 kMinGapMs = 50;
    explicit ClickGuard(Clock clock = {});
    // Whether this click is taken.
    bool take();

private:
    Clock m_clock;
    qint64 m_last = 0;
    bool m_any = false;
};

// Whether a key typed into a page box reaches it: a character of kept,
// Backspace (8), Ctrl+C (3) or Ctrl+V (22); keyAscii as the key press gives
// it.
bool PageBoxKeepsKey(int keyAscii, QStringView kept);

// "年表" and "辞書": a writing's title up to its first blank (" ").
QString TitleUpToBlank(const QString& title);

// The title of the writing at MokList position mpos (Mok field 10); "" when
// the position names no entry.
QString WritingTitle(const CorpusStore& store, int mpos);

// The caption of each of the viewer's buttons and boxes but the search bar's
// (text/SearchBarText.h).
namespace viewer_text {
inline const QString Caption = QStringLiteral("本文");   // the writings viewer at design
inline const QString Ichiran = QStringLiteral("一覧");   // Command2
inline const QString TateYoko = QStringLiteral("縦横");  // Command3
inline const QString Shinseki = QStringLiteral("真 蹟"); // Command11
inline const QString Fav = QStringLiteral("★");
inline const QString FavMessage = QStringLiteral("ok");
inline const QString Close = QStringLiteral("close");         // CXL
inline const QString PageUp = QStringLiteral("▲");            // BTup
inline const QString PageDown = QStringLiteral("▼");          // BTdown
inline const QString Counter = QStringLiteral("99999/99999"); // Label3 at design
} // namespace viewer_text

// The colours of the star box (0x00BBGGRR; 0x800000nn system colours):
// while its message shows, and after it.
inline constexpr std::uint32_t kFavBackBusy = 0x80000010; // button shadow
inline constexpr std::uint32_t kFavTextBusy = 0x0000FFFF; // yellow
inline constexpr std::uint32_t kFavBack = 0x8000000F;     // button face
inline constexpr std::uint32_t kFavText = 0x00C0C0C0;     // silver

} // namespace tavelor

#pragma once
// The writings viewer's text variants, scope tabs and edition labels.
//
// A unit carries four variant texts (the autograph's reading and its source
// forms, the disciples' copies and their source forms) and two notes. Two
// switches of the window choose one variant for pane 3 and the matching note
// for pane 4: SinSyaFlag (0 autograph "真蹟", 1 copies "写本") and TyoKatFlag
// (0 plain reading "直", 1 source forms "活"). The scope tabs beside the
// panes follow the choice; the scope of a tab is its index.

#include "viewer/ViewerProfile.h"

#include <QString>
#include <array>
#include <cstdint>

namespace tavelor {

// Colours of the designs (0x00BBGGRR, 0x8000000F the button face).
inline constexpr std::uint32_t kButtonFace = 0x8000000F;
inline constexpr std::uint32_t kOfferCopies = 0x0099FFFF;    // light yellow "写"
inline constexpr std::uint32_t kOfferAutograph = 0x00FF80FF; // pink "真"
inline constexpr std::uint32_t kKakkoColor = 0x00FFC0C0;
inline constexpr std::uint32_t kClevOn = 0x0000FFFF;             // yellow
inline constexpr std::uint32_t kClevOff = 0x00808080;            // grey
inline constexpr std::uint32_t kEditionSystemOrder = 0x00FFFFC0; // light cyan
inline constexpr std::uint32_t kEditionByDate = 0x00DDD7FF;      // light pink

// The writings viewer's eleven scope tabs.
inline constexpr int kScopeTabCount = 11;
const std::array<ScopeTab, kScopeTabCount>& ScopeTabs();

// One row of the variant table.
struct TextVariant {
    int textScope;            // pane 3: the scope (and tab) of the variant text
    int noteScope;            // pane 4: the scope of the note
    std::uint32_t background; // pane 3's background number
};
const TextVariant& VariantOf(int SinSyaFlag, int TyoKatFlag);

// What TagSet arranges: which of the variant tabs 2..7 (tab and its scope
// button) show, the switches' captions, and pane 3's background.
struct TabArrangement {
    std::array<bool, kScopeTabCount> shown{}; // only 2..7 are decided here
    QString SinSyaCaption;
    QString TyoKatCaption;
    std::uint32_t pane3Background = 0;
};
TabArrangement TagSet(int SinSyaFlag, int TyoKatFlag);

// A switch click: only in the horizontal layout (Muki1 0) the flag turns
// over; returns whether it did (then TagSet and a redisplay follow).
bool SwitchVariant(int& flag, int Muki1);

// The look of a button: its colour and caption.
struct ButtonLook {
    std::uint32_t color = kButtonFace;
    QString caption;
    friend bool operator==(const ButtonLook&, const ButtonLook&) = default;
};

// SinSyaButton offers the other variant only when the unit has text there.
ButtonLook SinSyaButtonLook(int SinSyaFlag, const QString& field10, const QString& field12);

// The edition titles beside the page boxes: Gk value, caption and the index
// of the page box beside it (32 beside "対", 36 beside "集").
struct EditionTitle {
    int gk;
    const char16_t* caption;
    int box;
};
inline constexpr int kEditionTitleCount = 11;
const std::array<EditionTitle, kEditionTitleCount>& EditionTitles();

// What ClevWrite paints: the category indicators Clev(0..10) and the edition
// titles PageTitle(i) (index = Gk; titles that do not exist stay unused).
struct ClevColors {
    std::array<std::uint32_t, 11> Clev{};
    std::array<std::uint32_t, 36> PageTitle{};
};
ClevColors ClevWrite(const std::array<int, 11>& CSel, int Gk, int Kn);

} // namespace tavelor

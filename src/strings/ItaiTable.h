#pragma once
// The variant-character table: groups of characters that a search treats as
// one character. Slots 1-36 (marks, brackets, signs and digits of both widths)
// are always in use; slots 38-46 (historical kana spellings), 51-1320 (variant
// and confusable kanji) and 1321-1346 (Latin letters of both cases and widths)
// only while the setting "Itaiji" is on. Slots 0, 37 and 47-50 are empty.

#include <QChar>
#include <QStringView>

namespace tavelor {

inline constexpr int kItaiSlotCount = 1347;    // slots 0..1346
inline constexpr int kItaiAlwaysLastSlot = 36; // last slot in use whatever the setting
inline constexpr int kItaiLastSlot = 1346;     // last slot in use with "Itaiji" on

// The groups as stored, one per slot (an empty text for an empty slot): the
// first kItaiSlotsInFirstPart slots, and the rest from that slot on.
inline constexpr int kItaiSlotsInFirstPart = 700;
const char16_t* const* ItaiSlotsFirstPart();
const char16_t* const* ItaiSlotsRestPart();

// Builds the character look-up over the table. Called once at start-up; later
// calls change nothing, and every look-up below builds it on first use anyway.
void ItaiInit();

// The group of one slot as stored; empty for an empty slot or a slot outside
// 0..1346.
QStringView ItaiTable(int slot);

// The last slot in use for the given state of the setting "Itaiji".
constexpr int ItaiLastSlotInUse(bool itaiji) {
    return itaiji ? kItaiLastSlot : kItaiAlwaysLastSlot;
}

// The lowest slot from 1 to lastSlot whose group holds c, or 0 when none does.
int ItaiSlotOf(QChar c, int lastSlot);

} // namespace tavelor

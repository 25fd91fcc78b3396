#include "strings/ItaiTable.h"

#include <array>
#include <cstdint>
#include <memory>

namespace tavelor {
namespace {

// For every UTF-16 code unit, the lowest slot whose group holds it (0 = none).
// A character may stand in two groups; the lower slot is the one a search uses.
using SlotIndex = std::array<std::uint16_t, 65536>;

const char16_t* slotText(int slot) {
    return slot < kItaiSlotsInFirstPart ? ItaiSlotsFirstPart()[slot]
                                        : ItaiSlotsRestPart()[slot - kItaiSlotsInFirstPart];
}

std::unique_ptr<SlotIndex> buildIndex() {
    auto index = std::make_unique<SlotIndex>();
    index->fill(0);
    for (int slot = kItaiSlotCount - 1; slot >= 1; --slot) {
        for (const char16_t* p = slotText(slot); *p; ++p)
            (*index)[*p] = static_cast<std::uint16_t>(slot);
    }
    return index;
}

const SlotIndex& slotIndex() {
    static const std::unique_ptr<SlotIndex> index = buildIndex();
    return *index;
}

} // namespace

void ItaiInit() {
    (void)slotIndex();
}

QStringView ItaiTable(int slot) {
    if (slot < 0 || slot >= kItaiSlotCount)
        return {};
    return QStringView(slotText(slot));
}

int ItaiSlotOf(QChar c, int lastSlot) {
    const int slot = slotIndex()[c.unicode()];
    return slot != 0 && slot <= lastSlot ? slot : 0;
}

} // namespace tavelor

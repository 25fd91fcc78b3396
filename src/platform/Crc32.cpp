/*
 * Works out a CRC-32 byte by byte from a constant table built at compile time, so Crc32 needs no
 * set-up call and shares no changing state.
 */
#include "platform/Crc32.h"

#include <array>

namespace tavelor {

namespace {

constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = makeTable();

} // namespace

std::uint32_t Crc32(QByteArrayView bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    // Empty input skips the loop and gives 0xFFFFFFFF ^ 0xFFFFFFFF = 0.
    for (const char b : bytes)
        c = kTable[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

} // namespace tavelor

#include "platform/FastHash.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace tavelor {

namespace {

// Odd constants with their bits well spread.
constexpr quint64 kK0 = 0xa0761d6478bd642full;
constexpr quint64 kK1 = 0xe7037ed1a0b428dbull;
constexpr quint64 kK2 = 0x8ebc6af09c88c6e3ull;
constexpr quint64 kK3 = 0x589965cc75374cc3ull;
constexpr quint64 kK4 = 0x1d8e4e27c47d124full;

// The 128-bit product of two words folded to 64 bits: every bit of either
// word reaches every bit of the result.
inline quint64 mix(quint64 a, quint64 b) {
    const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
    return static_cast<quint64>(r) ^ static_cast<quint64>(r >> 64);
}

// Eight bytes as a little-endian word, on any machine.
inline quint64 word(const unsigned char* p) {
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap64(w);
    return w;
}

} // namespace

quint64 FastHash64(const void* data, std::size_t bytes, quint64 seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t left = bytes;
    quint64 s = mix(seed ^ kK0, kK1) ^ seed;
    if (left >= 64) {
        // Four independent lanes, so that the multiplications overlap.
        quint64 a = s, b = s ^ kK1, c = s ^ kK2, d = s ^ kK3;
        do {
            a = mix(word(p) ^ kK1, word(p + 8) ^ a);
            b = mix(word(p + 16) ^ kK2, word(p + 24) ^ b);
            c = mix(word(p + 32) ^ kK3, word(p + 40) ^ c);
            d = mix(word(p + 48) ^ kK4, word(p + 56) ^ d);
            p += 64;
            left -= 64;
        } while (left >= 64);
        s = mix(a ^ kK1, b ^ kK2) ^ mix(c ^ kK3, d ^ kK4);
    }
    while (left >= 16) {
        s = mix(word(p) ^ kK1, word(p + 8) ^ s ^ kK2);
        p += 16;
        left -= 16;
    }
    if (left > 0) {
        unsigned char tail[16] = {};
        std::memcpy(tail, p, left);
        s = mix(word(tail) ^ kK3, word(tail + 8) ^ s ^ kK4);
    }
    return mix(s ^ kK1, static_cast<quint64>(bytes) ^ kK0);
}

} // namespace tavelor

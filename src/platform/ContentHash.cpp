#include "platform/ContentHash.h"

// The hash compiled here, from the library's header alone: no link step
// needs the library, and the sanitizer builds instrument it like our code.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <new>

namespace tavelor {

quint64 ContentHash64(const void* data, std::size_t bytes, quint64 seed) {
    return XXH3_64bits_withSeed(data, bytes, seed);
}

ContentHasher::ContentHasher(quint64 seed)
    : m_state(XXH3_createState()) {
    if (!m_state)
        throw std::bad_alloc();
    XXH3_64bits_reset_withSeed(static_cast<XXH3_state_t*>(m_state), seed);
}

ContentHasher::~ContentHasher() {
    XXH3_freeState(static_cast<XXH3_state_t*>(m_state));
}

void ContentHasher::add(const void* data, std::size_t bytes) {
    XXH3_64bits_update(static_cast<XXH3_state_t*>(m_state), data, bytes);
}

quint64 ContentHasher::value() const {
    return XXH3_64bits_digest(static_cast<const XXH3_state_t*>(m_state));
}

} // namespace tavelor

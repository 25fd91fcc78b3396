#pragma once
// A 64-bit hash of bytes for telling whether they are still those that were
// written (the fingerprints of the memo caches): XXH3 of the system's xxHash
// library. Not for secrets: it guards against damage, not against someone
// who wants a collision.
//
// The value depends only on the bytes and the seed (the same on every
// machine and build), so fingerprints written on one machine hold on
// another.
//
//   quint64 h = ContentHash64(bytes.constData(), bytes.size(), seed);

#include <QtGlobal>
#include <cstddef>

namespace tavelor {

quint64 ContentHash64(const void* data, std::size_t bytes, quint64 seed = 0);

// The same hash of bytes given piece by piece (a large file read a piece at
// a time, not whole).
class ContentHasher {
public:
    explicit ContentHasher(quint64 seed = 0);
    ~ContentHasher();
    ContentHasher(const ContentHasher&) = delete;
    ContentHasher& operator=(const ContentHasher&) = delete;
    void add(const void* data, std::size_t bytes);
    quint64 value() const;

private:
    void* m_state;
};

} // namespace tavelor

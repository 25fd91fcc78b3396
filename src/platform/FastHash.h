#pragma once
// A 64-bit hash made for speed, for telling whether bytes are still those
// that were written (the fingerprints of the memo caches). Not for secrets:
// it guards against damage, not against someone who wants a collision.
//
// The value depends only on the bytes and the seed (the same on every
// machine and build), so fingerprints written on one machine hold on
// another.
//
//   quint64 h = FastHash64(bytes.constData(), bytes.size());

#include <QtGlobal>
#include <cstddef>

namespace tavelor {

quint64 FastHash64(const void* data, std::size_t bytes, quint64 seed = 0);

} // namespace tavelor

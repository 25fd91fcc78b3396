#pragma once
// Work done on a thread of its own while the calling thread waits for it and
// looks up now and then: the start-up window repaints and shows its progress
// while a memo cache is proven (CacheFiles.cpp).

#include <chrono>
#include <functional>

namespace tavelor {

// Runs work on a thread of its own and returns once it is done, calling
// meanwhile() on the calling thread every `every` until then. What work
// throws is thrown here. Where no thread can be started, work runs on the
// calling thread, without meanwhile().
void RunWhileWaiting(const std::function<void()>& work, const std::function<void()>& meanwhile,
                     std::chrono::milliseconds every);

} // namespace tavelor

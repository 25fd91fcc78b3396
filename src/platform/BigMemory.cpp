/*
 * Chooses between two allocators by size alone, so FreeBig must be given the same byte count as
 * AllocateBig: it repeats the threshold test to find the matching release.
 */
#include "platform/BigMemory.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tavelor {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kBigThreshold = std::size_t(4) << 20;

// Rounds up to whole 2 MB pages (5 MB becomes 6 MB, 6 MB stays), since aligned_alloc wants a
// multiple of the alignment.
std::size_t roundedUp(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

void* AllocateBig(std::size_t bytes) {
    if (bytes < kBigThreshold)
        return ::operator new(bytes);
    const std::size_t size = roundedUp(bytes);
    void* block = std::aligned_alloc(kHugePage, size);
    if (!block)
        throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(block, size, MADV_HUGEPAGE); // a hint: without huge pages all still works
#endif
    return block;
}

void FreeBig(void* block, std::size_t bytes) {
    if (!block)
        return;
    if (bytes < kBigThreshold)
        ::operator delete(block);
    else
        std::free(block);
}

} // namespace tavelor

#pragma once
// Large blocks of memory (the corpus tables and the texts of their cache
// files, tens of megabytes each). Blocks of 4 MB and more are aligned to
// 2 MB and offered to the system for huge pages, which makes touching fresh
// memory several times cheaper; smaller ones come from the usual heap.

#include <cstddef>
#include <new>

namespace tavelor {

void* AllocateBig(std::size_t bytes);
void FreeBig(void* block, std::size_t bytes);

// An allocator for standard containers of large size.
template <class T> struct BigAllocator {
    using value_type = T;
    BigAllocator() = default;
    template <class U> BigAllocator(const BigAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateBig(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { FreeBig(p, n * sizeof(T)); }
    template <class U> bool operator==(const BigAllocator<U>&) const { return true; }
};

} // namespace tavelor

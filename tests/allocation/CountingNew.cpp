/*
 * Replaces the global allocation and deallocation operators, so every operator new adds its
 * requested size to one atomic total that AllocatedBytes reads. Memory comes from malloc, or from
 * aligned_alloc for over-aligned requests, and every delete form gives it back with free.
 */
#include "CountingNew.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace tk3dtest {
namespace {

std::atomic<int64_t> gAllocated{0};

void* Allocate(std::size_t size, std::size_t align = 0) {
    // The requested size is counted before the zero-size adjustment, so a zero-byte new adds
    // nothing; frees are never subtracted, so the total only grows.
    gAllocated.fetch_add(int64_t(size), std::memory_order_relaxed);
    if (size == 0) size = 1;
    // aligned_alloc needs a size that is a multiple of the alignment: 10 bytes at alignment 64
    // round up to 64.
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                                 : std::malloc(size);
    return p;
}

}  // namespace

int64_t AllocatedBytes() { return gAllocated.load(std::memory_order_relaxed); }

}  // namespace tk3dtest

void* operator new(std::size_t size) {
    if (void* p = tk3dtest::Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return tk3dtest::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return tk3dtest::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = tk3dtest::Allocate(size, std::size_t(align))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

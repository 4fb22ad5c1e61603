#include "platform/AllocatorTuning.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>  // defines __GLIBC__ on glibc systems
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tk3d {

void TuneAllocatorForDocuments() {
#ifdef __GLIBC__
    // A document is hundreds of thousands of small objects. glibc keeps
    // freed small blocks unmerged in its fast bins and merges them all at
    // the next large request, so a layout opened after another one paid for
    // merging the whole old document. Merged as they are freed, closing a
    // 50,000-piece layout and opening it again took 115 ms instead of 170.
    mallopt(M_MXFAST, 0);
#endif
}

void ReturnFreedMemory() {
#ifdef __GLIBC__
    // Freed blocks below glibc's (adaptive) mmap threshold stay in its heap
    // and count as the process's memory until trimmed.
    malloc_trim(0);
#endif
}

#ifdef __linux__
namespace {

// Advises the whole pages of the range only: the pages it shares with its
// neighbours belong to them too.
void AdviseWholePages(const void* begin, const void* end, int advice) {
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (uintptr_t(begin) + page - 1) & ~(page - 1);
    const uintptr_t to = uintptr_t(end) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, advice);
}

}  // namespace
#endif

void PopulatePages(const void* begin, const void* end) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Shared pages are left to fault: their owners may not want them.
    AdviseWholePages(begin, end, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)end;
#endif
}

void DiscardPages(const void* begin, const void* end) {
#ifdef __linux__
    AdviseWholePages(begin, end, MADV_DONTNEED);
#else
    (void)begin;
    (void)end;
#endif
}

}  // namespace tk3d

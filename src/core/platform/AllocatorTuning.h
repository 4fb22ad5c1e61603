// Memory allocator settings for a program that opens large layouts.
#pragma once
#include <cstddef>

namespace tk3d {

// Call once at start, before documents are loaded.
void TuneAllocatorForDocuments();

// Gives memory that was freed back to the system where the allocator keeps
// it for reuse: after large arrays were handed over (uploaded to the GPU),
// so that the process does not hold them twice.
void ReturnFreedMemory();

// Supplies the memory pages of [begin, end) that are not there yet, in one
// call instead of a page fault for each 4 kB page when they are first
// written. The range must lie within memory the caller owns; contents are
// not changed. Systems without the call leave the pages to their faults.
void PopulatePages(const void* begin, const void* end);

// Gives the whole pages of [begin, end) back to the system while they stay
// the caller's: for an array copied elsewhere in parts (uploaded) that is
// freed only once all of it is. The range must lie within memory the
// caller owns; those pages read as zero afterwards.
void DiscardPages(const void* begin, const void* end);

}  // namespace tk3d

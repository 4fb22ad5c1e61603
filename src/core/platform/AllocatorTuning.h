// Memory allocator settings for a program that opens large layouts.
#pragma once

namespace tk3d {

// Call once at start, before documents are loaded.
void TuneAllocatorForDocuments();

// Gives memory that was freed back to the system where the allocator keeps
// it for reuse: after large arrays were handed over (uploaded to the GPU),
// so that the process does not hold them twice.
void ReturnFreedMemory();

}  // namespace tk3d

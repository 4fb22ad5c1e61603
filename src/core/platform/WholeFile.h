// Reading a whole file into memory at once.
#pragma once
#include <cstdint>

namespace tk3d {

class TWorkProgress;

// Reads `size` bytes of the open file from its start into buffer, a large
// file in as many parts as ParallelParts allows: copying the bytes out of
// the system's file cache, and supplying the fresh buffer's pages, is work
// a second processor halves. Returns how many bytes from the start were
// read without a gap, less than size when the file was shorter (another
// process may shorten it meanwhile). A progress is asked between chunks of
// 16 MB and a cancel raises TWorkCancelled.
int64_t ReadWholeFile(int fd, uint8_t* buffer, int64_t size, const TWorkProgress* progress = nullptr);

}  // namespace tk3d

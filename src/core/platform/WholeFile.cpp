#include "platform/WholeFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "objects/WorkProgress.h"
#include "platform/Parallel.h"

namespace tk3d {

namespace {

// Below this a part is not worth a thread.
constexpr int64_t kMinPartBytes = int64_t(4) << 20;

// Reads [begin, end) and answers where the bytes stopped.
int64_t ReadRange(int fd, uint8_t* buffer, int64_t begin, int64_t end, const TWorkProgress* progress) {
    // Chunks small enough for a cancel to be felt on a slow disk.
    const int64_t chunk = progress ? int64_t(16) << 20 : int64_t(1) << 30;
    int64_t at = begin;
    while (at < end) {
        if (progress) progress->CheckCancelled();
        const ssize_t n = ::pread(fd, buffer + at, size_t(std::min(end - at, chunk)), off_t(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        at += n;
    }
    return at;
}

}  // namespace

int64_t ReadWholeFile(int fd, uint8_t* buffer, int64_t size, const TWorkProgress* progress) {
    if (size <= 0) return 0;
    const unsigned parts = unsigned(std::clamp<int64_t>(size / kMinPartBytes, 1, ParallelParts()));
    const auto partEnd = [&](unsigned p) { return p + 1 == parts ? size : size / parts * (p + 1); };
    std::vector<int64_t> stops(parts);
    RunParts(parts, [&](unsigned p) {
        stops[p] = ReadRange(fd, buffer, p == 0 ? 0 : partEnd(p - 1), partEnd(p), progress);
    });
    // The first part that came short ends what was read.
    for (unsigned p = 0; p < parts; ++p)
        if (stops[p] < partEnd(p)) return stops[p];
    return size;
}

}  // namespace tk3d

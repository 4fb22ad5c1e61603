// Where a measured run's memory goes, phase by phase: the resident size at
// each phase's end, its highest point during the phase, and what the
// allocator holds in use and free.
#pragma once
#include <cstdint>
#include <ostream>

namespace tk3d::bench {

class TMemoryPhases {
public:
    explicit TMemoryPhases(std::ostream& out);
    // Prints one line for the phase that just ended and starts the next.
    void End(const char* phase);
    // The highest resident size of the phases ended so far, in bytes. (Each
    // phase restarts the system's high-water mark, which getrusage's peak
    // follows: that alone would tell the last phase's.)
    int64_t PeakBytes() const { return fPeakBytes; }

private:
    std::ostream& fOut;
    int64_t fPeakBytes = 0;
};

}  // namespace tk3d::bench

// Where a measured run's memory goes, phase by phase: the resident size at
// each phase's end, its highest point during the phase, and what the
// allocator holds in use and free.
#pragma once
#include <ostream>

namespace tk3d::bench {

class TMemoryPhases {
public:
    explicit TMemoryPhases(std::ostream& out);
    // Prints one line for the phase that just ended and starts the next.
    void End(const char* phase);

private:
    std::ostream& fOut;
};

}  // namespace tk3d::bench

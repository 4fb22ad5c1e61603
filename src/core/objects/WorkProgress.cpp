/*
 * Begin resets count, total and phase under the lock that State reads under, then reports and
 * checks cancellation as Advance does.
 */
#include "objects/WorkProgress.h"

#include <algorithm>

namespace tk3d {

void TWorkProgress::Begin(TWorkPhase phase, int64_t total) {
    {
        std::lock_guard lock(fMutex);
        fDone.store(0, std::memory_order_relaxed);
        // A negative total counts as 0, which keeps Permille at 0.
        fTotal = std::max<int64_t>(total, 0);
        fPhase = phase;
    }
    if (OnAdvance) OnAdvance();
    CheckCancelled();
}

TWorkProgress::TState TWorkProgress::State() const {
    std::lock_guard lock(fMutex);
    TState s;
    s.Phase = fPhase;
    const int64_t done = fDone.load(std::memory_order_relaxed);
    // In doubles: a byte count times 1000 could pass 2^63.
    if (fTotal > 0) s.Permille = int(std::clamp(double(done) / double(fTotal) * 1000.0, 0.0, 1000.0));
    return s;
}

}  // namespace tk3d

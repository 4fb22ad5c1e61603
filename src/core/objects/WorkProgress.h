// The progress of a long piece of work running on another thread (reading a
// layout, compiling its scene) and the user's wish to stop it. The workers
// count and check; the thread that shows the progress reads and may cancel.
// Counting and checking take no lock.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace tk3d {

// Raised inside the work once it was cancelled. Stopping on request is no
// failure: it is not a std::exception, so that no error handler shows it.
struct TWorkCancelled {};

enum class TWorkPhase : int { Reading, Compiling };

class TWorkProgress {
public:
    // Starts a phase of `total` steps (bytes read, objects drawn).
    void Begin(TWorkPhase phase, int64_t total);
    // Counts done steps (from any thread) and stops the work once cancelled.
    void Advance(int64_t steps) {
        fDone.fetch_add(steps, std::memory_order_relaxed);
        if (OnAdvance) OnAdvance();
        CheckCancelled();
    }
    // Called on the counting thread after each count and each new phase:
    // a host without a second thread (the browser's worker) reports from
    // here. Set before the work starts.
    std::function<void()> OnAdvance;
    void CheckCancelled() const {
        if (fCancelled.load(std::memory_order_relaxed)) throw TWorkCancelled();
    }
    void Cancel() { fCancelled.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return fCancelled.load(std::memory_order_relaxed); }

    struct TState {
        TWorkPhase Phase = TWorkPhase::Reading;
        // The done part of the phase in thousandths, 0 to 1000.
        int Permille = 0;
    };
    // Phase and part taken together: a new phase never shows the count of
    // the one before.
    TState State() const;
    TWorkPhase Phase() const { return State().Phase; }
    int Permille() const { return State().Permille; }

private:
    std::atomic<bool> fCancelled{false};
    std::atomic<int64_t> fDone{0};
    mutable std::mutex fMutex;  // phase changes against readers
    TWorkPhase fPhase = TWorkPhase::Reading;
    int64_t fTotal = 0;
};

}  // namespace tk3d

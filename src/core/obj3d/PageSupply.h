// Memory the compiling thread is about to write, supplied by the recording
// thread while that would wait for the compiler anyway: the page faults of
// a large scene's new memory took a third of compiling it.
#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

namespace tk3d {

class TPageSupply {
public:
    // Asks for the pages of [begin, end) to be supplied; the asking thread
    // owns that memory and will write it.
    void Request(const void* begin, const void* end);
    // Supplies the oldest range asked for; false when none is waiting.
    bool SupplyOne();
    // Forgets what is waiting (its memory may be gone).
    void Clear();

private:
    std::mutex fMutex;
    std::deque<std::pair<uintptr_t, uintptr_t>> fRanges;
};

// The supply the calling thread's requests go to; none (the default) when
// the thread supplies its pages itself.
TPageSupply* ThreadPageSupply();
void SetThreadPageSupply(TPageSupply* supply);

}  // namespace tk3d

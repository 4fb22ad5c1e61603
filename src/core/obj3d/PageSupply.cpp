#include "obj3d/PageSupply.h"

#include "platform/AllocatorTuning.h"

namespace tk3d {

namespace {

thread_local TPageSupply* gThreadSupply = nullptr;

}  // namespace

void TPageSupply::Request(const void* begin, const void* end) {
    if (end <= begin) return;
    std::lock_guard lock(fMutex);
    fRanges.emplace_back(uintptr_t(begin), uintptr_t(end));
}

bool TPageSupply::SupplyOne() {
    std::pair<uintptr_t, uintptr_t> range;
    {
        std::lock_guard lock(fMutex);
        if (fRanges.empty()) return false;
        range = fRanges.front();
        fRanges.pop_front();
    }
    // Supplying never changes what the memory holds: a range whose array
    // has moved on since costs only the pages, never its contents.
    PopulatePages(reinterpret_cast<const void*>(range.first), reinterpret_cast<const void*>(range.second));
    return true;
}

void TPageSupply::Clear() {
    std::lock_guard lock(fMutex);
    fRanges.clear();
}

TPageSupply* ThreadPageSupply() { return gThreadSupply; }

void SetThreadPageSupply(TPageSupply* supply) { gThreadSupply = supply; }

}  // namespace tk3d

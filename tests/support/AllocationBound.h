// What loading a layout may allocate, in bytes counted over the whole load
// (every allocation, whether freed later or not): a fixed multiple of the
// file's size plus a constant. Honest layouts stay several times below it;
// a file that makes the reader re-read its bytes or build far more than it
// stores goes beyond. Measured: generated layouts of thousands of pieces
// allocate about 2.2 bytes per byte on their own and about 11 when they
// stand on baseboards whose terrain is triangulated while loading; the
// small fixtures stay below 300 KB in all. The allocation tests and the fuzz target enforce it.
#pragma once
#include <cstdint>

namespace tk3dw {

inline constexpr int64_t kLoadAllocPerInputByte = 64;
inline constexpr int64_t kLoadAllocConstant = int64_t(4) << 20;

inline int64_t LoadAllocationBound(int64_t fileBytes) {
    return kLoadAllocConstant + kLoadAllocPerInputByte * fileBytes;
}

}  // namespace tk3dw

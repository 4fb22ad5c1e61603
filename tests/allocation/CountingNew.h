// Counts the bytes that operator new hands out in this program (every
// thread), so that a test can tell how much a load allocated in all.
#pragma once
#include <cstdint>

namespace tk3dtest {

int64_t AllocatedBytes();

}  // namespace tk3dtest

/*
 * Margins convert both ways; inch values round to whole hundredths of an inch, so 254 tenths
 * become 1000 and return as 254.
 */
#include "printing/MarginUnits.h"

#include <algorithm>

#include "objects/Geometry.h"

namespace tk3d {

int32_t MarginToDialogUnits(int32_t tenthsMm, bool inch) {
    if (inch) return RoundToInt(tenthsMm / 2.54) * 10;
    return int32_t(std::clamp<int64_t>(int64_t(tenthsMm) * 10, INT32_MIN, INT32_MAX));
}

int32_t MarginFromDialogUnits(int32_t value, bool inch) {
    return inch ? RoundToInt(value * 2.54 / 10) : RoundToInt(value / 10.0);
}

}  // namespace tk3d

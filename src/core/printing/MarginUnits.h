// Page margins between the stored tenths of a millimetre and the page setup's
// units: hundredths of a millimetre, or thousandths of an inch when the
// layout counts in inches (whole hundredths of an inch, as the dialog shows
// them).
#pragma once
#include <cstdint>

namespace tk3d {

int32_t MarginToDialogUnits(int32_t tenthsMm, bool inch);
int32_t MarginFromDialogUnits(int32_t value, bool inch);

}  // namespace tk3d

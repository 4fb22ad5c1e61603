// Small files that take the reader through every flex class: the current
// layouts with every optional part, the old layouts of each class (the
// Bezier flex's old form, the three forms of the transition curve) and the
// 16-bit forms. The hostile-input sweeps cut and overwrite them; they seed
// the fuzzer.
#pragma once
#include <vector>

#include "RepresentativeLayouts.h"
#include "WriteFlex.h"

namespace tk3dw {

// One object of each flex class in the current layout.
WDocument FlexCurrentDocument();

std::vector<WNamedLayout> FlexSeedLayouts();

}  // namespace tk3dw

// Measuring a block of text as the plan shows it: lines broken at CR, LF
// or CR LF, as wide as the widest line and as high as all line cells.
#pragma once
#include <string_view>

#include "platform/FontMetrics.h"

namespace tk3d {

TTextExtent MeasureTextBlock(const TLogFontW& font, std::string_view utf8);

}  // namespace tk3d

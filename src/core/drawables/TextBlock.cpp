/*
 * Measures a multi-line text block from the extents of its lines.
 */
#include "drawables/TextBlock.h"

#include <algorithm>
#include <cstdint>

namespace tk3d {

// "ab\r\ncd\n" gives the lines "ab", "cd" and a trailing empty line; CR LF counts as one break.
// Height is summed in 64 bits and clamped to INT32_MAX.
TTextExtent MeasureTextBlock(const TLogFontW& font, std::string_view utf8) {
    TTextExtent block;
    int64_t height = 0;
    size_t start = 0;
    while (true) {
        const size_t end = utf8.find_first_of("\r\n", start);
        const TTextExtent line =
            MeasureText(font, utf8.substr(start, end == std::string_view::npos ? end : end - start));
        block.cx = std::max(block.cx, line.cx);
        height += line.cy;
        if (end == std::string_view::npos) break;
        start = end + 1;
        if (utf8[end] == '\r' && start < utf8.size() && utf8[start] == '\n') ++start;
    }
    block.cy = int32_t(std::min<int64_t>(height, INT32_MAX));
    return block;
}

}  // namespace tk3d

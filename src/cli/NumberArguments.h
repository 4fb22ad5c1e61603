// Numbers in command arguments: whole strings only ("10x" is no number),
// angles finite, zoom within the range the view accepts.
#pragma once
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace tk3d::cli {

inline constexpr int32_t kMaxZoom = 10000;

template <class T>
bool ParseNumber(std::string_view s, T& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Comma-separated numbers, exactly as many as out holds.
template <class T, size_t N>
bool ParseList(std::string_view s, T (&out)[N]) {
    for (size_t i = 0; i < N; ++i) {
        const size_t comma = i + 1 < N ? s.find(',') : s.size();
        if (comma == std::string_view::npos || !ParseNumber(s.substr(0, comma), out[i])) return false;
        s = i + 1 < N ? s.substr(comma + 1) : std::string_view();
    }
    return true;
}

// X,Y,Z in degrees.
inline bool ParseAngles(std::string_view s, double (&out)[3]) {
    return ParseList(s, out) && std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

// WxH, each side 1 to maxSide, at most maxPixels in all.
inline bool ParseImageSize(std::string_view s, int32_t& width, int32_t& height, int32_t maxSide, int64_t maxPixels) {
    const size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    int32_t w = 0, h = 0;
    if (!ParseNumber(s.substr(0, x), w) || !ParseNumber(s.substr(x + 1), h) || w < 1 || h < 1 || w > maxSide ||
        h > maxSide || int64_t(w) * h > maxPixels)
        return false;
    width = w;
    height = h;
    return true;
}

// N of the scale 1:N.
inline bool ParseZoom(std::string_view s, int32_t& out) {
    return ParseNumber(s, out) && out >= 1 && out <= kMaxZoom;
}

}  // namespace tk3d::cli

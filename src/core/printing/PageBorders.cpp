#include "printing/PageBorders.h"

#include <algorithm>
#include <cmath>

namespace tk3d {

namespace {

constexpr double kMaxIndex = double(INT32_MAX);

// Pages along one direction: the first always, then one more for every
// step that still starts before the box's far edge.
int64_t PagesAlong(double from, double to, double step) {
    const double n = std::ceil((to - from) / step);
    return n >= 1 ? int64_t(std::min(n, kMaxIndex)) : 1;
}

// The first and last page index in [0, count) whose span [from + i * step,
// from + i * step + size] meets [lo, hi]; first > last when none does.
void VisibleRange(double from, double size, double step, int64_t count, double lo, double hi, int64_t& first,
                  int64_t& last) {
    const double a = std::floor((lo - size - from) / step), b = std::floor((hi - from) / step);
    first = int64_t(std::clamp(a, 0.0, kMaxIndex));
    last = int64_t(std::clamp(b, -1.0, double(count - 1)));
    // The floors may be one off at the edges: check the ends exactly.
    while (first <= last && from + double(first) * step + size <= lo) ++first;
    while (last >= first && from + double(last) * step >= hi) --last;
}

}  // namespace

std::vector<TPageBorder> VisiblePageBorders(const TWindowRect& box, double pageW, double pageH, double stepW,
                                            double stepH, const TWindowRect& window, int64_t maxPages) {
    std::vector<TPageBorder> out;
    if (!(stepW > 0) || !(stepH > 0) || !(pageW > 0) || !(pageH > 0)) return out;
    if (!std::isfinite(box.Left) || !std::isfinite(box.Top) || !std::isfinite(box.Right) ||
        !std::isfinite(box.Bottom))
        return out;
    const int64_t columns = PagesAlong(box.Left, box.Right, stepW);
    const int64_t rows = PagesAlong(box.Top, box.Bottom, stepH);
    int64_t c0, c1, r0, r1;
    VisibleRange(box.Left, pageW, stepW, columns, window.Left, window.Right, c0, c1);
    VisibleRange(box.Top, pageH, stepH, rows, window.Top, window.Bottom, r0, r1);
    if (c0 > c1 || r0 > r1) return out;
    if ((c1 - c0 + 1) > maxPages / (r1 - r0 + 1)) return out;
    out.reserve(size_t((c1 - c0 + 1) * (r1 - r0 + 1)));
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) {
            const double left = box.Left + double(c) * stepW, top = box.Top + double(r) * stepH;
            out.push_back({r * columns + c + 1, {left, top, left + pageW, top + pageH}});
        }
    return out;
}

}  // namespace tk3d

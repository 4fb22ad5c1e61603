// The page borders the main view lays over the layout: the tiling of a
// printout in window pixels, numbered as the printed pages are. Only the
// pages that reach into the window are listed, so tiny pages on a large
// layout never step through millions of rectangles.
#pragma once
#include <cstdint>
#include <vector>

#include "printing/PageGrid.h"

namespace tk3d {

// Window pixels, Y down (Top <= Bottom).
struct TWindowRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

struct TPageBorder {
    int64_t Number = 0;  // 1, 2, 3 ... row by row, left to right
    TWindowRect Rect;
};

// Pages of pageW x pageH pixels start at the box's top-left corner and step
// by the page less the overlap (stepW, stepH > 0) while they start inside
// the box. Lists those meeting the window, or none at all when more than
// maxPages would show (the borders would only blacken the view).
std::vector<TPageBorder> VisiblePageBorders(const TWindowRect& box, double pageW, double pageH, double stepW,
                                            double stepH, const TWindowRect& window,
                                            int64_t maxPages = 20000);

}  // namespace tk3d

/*
 * Software rasterizer over a row-major RGB pixel buffer with a work budget. Each operation charges
 * Spend for its edges, sort work, steps or pixels, and once the budget is spent further drawing
 * returns early, so any sequence of calls ends in bounded time. Polygons are scan-converted at
 * pixel centres with the even-odd or nonzero winding rule; thin lines are stepped pixel by pixel,
 * wide lines become unions of rectangles and circles, and masks and images are sampled at each
 * covered pixel's centre. TakeImage hands out the pixels bottom row first and releases the buffer.
 */
#include "platform/Raster.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tk3d {

namespace {

// Coordinates far outside the canvas are pulled in before any arithmetic:
// what lies there is clipped anyway, and the values stay well-behaved.
constexpr double kFar = 1e7;

double Clamp(double v) { return std::clamp(v, -kFar, kFar); }

bool Finite(const TPointF& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// Horizontal edges are never stored, so Bottom - Top is never zero.
struct TEdge {
    double Top, Bottom;  // y range, Top < Bottom
    double X, Slope;     // x at Top, dx/dy
    int Dir;             // +1 downward, -1 upward
};

// What sorting n items costs, in the budget's units.
int64_t SortCost(size_t n) { return int64_t(n) * std::bit_width(n); }

// An 8-pixel tile: 0 horizontal lines, 1 vertical, 2 and 3 the two diagonals, 4 a cross, 5 a
// diagonal cross; any other value sets every pixel.
bool HatchSet(int hatch, int32_t x, int32_t y) {
    const int32_t hx = x & 7, hy = y & 7;
    switch (hatch) {
        case 0:
            return hy == 0;
        case 1:
            return hx == 0;
        case 2:
            return ((hx - hy) & 7) == 0;
        case 3:
            return ((hx + hy) & 7) == 0;
        case 4:
            return hx == 0 || hy == 0;
        case 5:
            return ((hx - hy) & 7) == 0 || ((hx + hy) & 7) == 0;
        default:
            return true;
    }
}

}  // namespace

TRaster::TRaster(int32_t width, int32_t height, TRgb8 background, int64_t budget)
    : fWidth(std::max(width, 0)), fHeight(std::max(height, 0)), fBudget(budget) {
    fPixels.assign(size_t(fWidth) * size_t(fHeight), background);
}

TRgb8 TRaster::Pixel(int32_t x, int32_t y) const { return fPixels[size_t(y) * size_t(fWidth) + size_t(x)]; }

// Every call costs at least 1, even for zero or negative costs, and reports whether the budget is
// still positive.
bool TRaster::Spend(int64_t cost) {
    fBudget -= std::max<int64_t>(cost, 1);
    return fBudget > 0;
}

// No bounds check: callers clip to the canvas first.
void TRaster::Put(int32_t x, int32_t y, const TPaint& paint) {
    if (paint.Hatch >= 0 && !HatchSet(paint.Hatch, x, y)) return;
    fPixels[size_t(y) * size_t(fWidth) + size_t(x)] = paint.Color;
}

void TRaster::FillPolygons(const std::vector<TContour>& contours, bool winding, const TPaint& paint) {
    if (Exhausted()) return;
    std::vector<TEdge> edges;
    for (const TContour& c : contours) {
        for (size_t i = 0; i < c.size(); ++i) {
            const TPointF& a = c[i];
            const TPointF& b = c[(i + 1) % c.size()];
            // Any infinite or NaN point cancels the whole fill, not only its contour.
            if (!Finite(a) || !Finite(b)) return;
            const double ay = Clamp(a.Y), by = Clamp(b.Y), ax = Clamp(a.X), bx = Clamp(b.X);
            if (ay == by) continue;
            const bool down = ay < by;
            TEdge e;
            e.Top = down ? ay : by;
            e.Bottom = down ? by : ay;
            e.X = down ? ax : bx;
            e.Slope = (down ? bx - ax : ax - bx) / (e.Bottom - e.Top);
            e.Dir = down ? 1 : -1;
            edges.push_back(e);
        }
    }
    if (!Spend(SortCost(edges.size())) || edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.Top < b.Top; });
    double top = edges.front().Top, bottom = top;
    for (const TEdge& e : edges) bottom = std::max(bottom, e.Bottom);
    // Rows whose centres lie inside the edges' range.
    const int32_t first = int32_t(std::max(0.0, std::ceil(top - 0.5)));
    const int32_t last = int32_t(std::min(double(fHeight), std::ceil(bottom - 0.5)));
    std::vector<const TEdge*> active;
    std::vector<std::pair<double, int>> crossings;
    size_t next = 0;
    for (int32_t y = first; y < last; ++y) {
        const double cy = y + 0.5;
        while (next < edges.size() && edges[next].Top <= cy) active.push_back(&edges[next++]);
        // Edges cover Top <= cy < Bottom, so a vertex shared by two edges is crossed once.
        std::erase_if(active, [cy](const TEdge* e) { return e->Bottom <= cy; });
        crossings.clear();
        for (const TEdge* e : active)
            if (e->Top <= cy) crossings.emplace_back(e->X + (cy - e->Top) * e->Slope, e->Dir);
        // Every row costs its active edges and their sorting.
        if (!Spend(int64_t(active.size()) + SortCost(crossings.size()))) return;
        std::sort(crossings.begin(), crossings.end());
        int count = 0;
        // Spans lie between consecutive sorted crossings; the winding rule sums the edge
        // directions, even-odd only counts. Crossings at 1.2 and 4.7 fill from ceil(0.7) = 1 to
        // ceil(4.2) = 5, pixels 1 to 4, whose centres 1.5 to 4.5 lie inside.
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            count += winding ? crossings[i].second : 1;
            const bool inside = winding ? count != 0 : (count % 2) == 1;
            if (!inside) continue;
            const double from = std::max(0.0, std::ceil(crossings[i].first - 0.5));
            const double to = std::min(double(fWidth), std::ceil(crossings[i + 1].first - 0.5));
            if (from >= to) continue;
            if (!Spend(int64_t(to - from))) return;
            for (int32_t x = int32_t(from); x < int32_t(to); ++x) Put(x, y, paint);
        }
    }
}

void TRaster::ThinLine(TPointF a, TPointF b, TRgb8 color) {
    // Clip to the canvas (with a pixel to spare) so that the step count
    // stays within its size.
    double t0 = 0, t1 = 1;
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double p[4] = {-dx, dx, -dy, dy};
    // Liang-Barsky clipping against the window from -1 to size + 1 keeps t0..t1 within the canvas.
    const double q[4] = {a.X + 1, fWidth + 1 - a.X, a.Y + 1, fHeight + 1 - a.Y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return;
    }
    const TPointF s{a.X + t0 * dx, a.Y + t0 * dy}, e{a.X + t1 * dx, a.Y + t1 * dy};
    // One step per pixel along the longer axis; a zero-length line still plots one pixel.
    const double steps = std::ceil(std::max(std::abs(e.X - s.X), std::abs(e.Y - s.Y)));
    if (!Spend(int64_t(steps) + 1)) return;
    const TPaint paint{color};
    for (int64_t i = 0; i <= int64_t(steps); ++i) {
        const double t = steps > 0 ? double(i) / steps : 0;
        const int32_t x = int32_t(std::floor(s.X + t * (e.X - s.X)));
        const int32_t y = int32_t(std::floor(s.Y + t * (e.Y - s.Y)));
        if (x >= 0 && y >= 0 && x < fWidth && y < fHeight) Put(x, y, paint);
    }
}

void TRaster::StrokePolyline(const TContour& points, bool closed, double width, TRgb8 color) {
    if (Exhausted() || points.empty() || !std::isfinite(width)) return;
    for (const TPointF& p : points)
        if (!Finite(p)) return;
    TContour pts;
    pts.reserve(points.size() + 1);
    for (const TPointF& p : points) pts.push_back({Clamp(p.X), Clamp(p.Y)});
    if (closed && pts.size() > 2) pts.push_back(pts.front());
    // Widths up to 1.5 are drawn one pixel wide; a lone point plots one pixel.
    if (width <= 1.5) {
        if (pts.size() == 1) ThinLine(pts[0], pts[0], color);
        for (size_t i = 1; i < pts.size(); ++i) ThinLine(pts[i - 1], pts[i], color);
        return;
    }
    // Wide pens: each segment a rectangle, each corner a round join. The
    // pen is opaque, so pieces may be filled in batches (keeping the memory
    // of a long polyline small); each piece is wound the same way so that
    // the winding rule unites the pieces of a batch.
    const double r = std::min(width, 2 * kFar) / 2;
    // r is capped so that offsets stay finite; circles get 8 to 32 corners from the diameter.
    const int corners = std::clamp(int(r * 2), 8, 32);
    constexpr size_t kBatch = 1024;
    std::vector<TContour> shapes;
    auto add = [&](TContour shape) {
        // Shoelace sum: a negative area is reversed so every piece has the same orientation.
        double area = 0;
        for (size_t i = 0; i < shape.size(); ++i) {
            const TPointF& a = shape[i];
            const TPointF& b = shape[(i + 1) % shape.size()];
            area += a.X * b.Y - b.X * a.Y;
        }
        if (area < 0) std::reverse(shape.begin(), shape.end());
        shapes.push_back(std::move(shape));
        if (shapes.size() < kBatch) return;
        FillPolygons(shapes, true, TPaint{color});
        shapes.clear();
    };
    TContour circle;
    for (int k = 0; k < corners; ++k) {
        const double angle = 2 * M_PI * k / corners;
        circle.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    for (size_t i = 0; i < pts.size() && !Exhausted(); ++i) {
        const TPointF b = pts[i];
        TContour round = circle;
        for (TPointF& p : round) p = {b.X + p.X, b.Y + p.Y};
        add(std::move(round));
        if (i == 0) continue;
        const TPointF a = pts[i - 1];
        const double len = std::hypot(b.X - a.X, b.Y - a.Y);
        if (len == 0) continue;
        // The unit normal scaled to r, giving a rectangle 2r wide along the segment.
        const double nx = -(b.Y - a.Y) / len * r, ny = (b.X - a.X) / len * r;
        add({{a.X + nx, a.Y + ny}, {b.X + nx, b.Y + ny}, {b.X - nx, b.Y - ny}, {a.X - nx, a.Y - ny}});
    }
    if (!shapes.empty()) FillPolygons(shapes, true, TPaint{color});
}

// Visits the canvas bounding box of the rotated mask and charges its area. ux and uy are
// orthonormal, so projecting a pixel centre's offset onto them undoes the rotation and finds the
// mask pixel; pixels outside the mask are skipped and zero mask bytes leave the canvas unchanged.
void TRaster::DrawMask(const std::vector<uint8_t>& mask, int32_t width, int32_t height, TPointF origin,
                       double angle, TRgb8 color) {
    if (Exhausted() || width <= 0 || height <= 0 || mask.size() < size_t(width) * size_t(height) ||
        !Finite(origin) || !std::isfinite(angle))
        return;
    // Canvas axes of the mask's x (along the text) and y (down the text).
    const double c = std::cos(angle), s = std::sin(angle);
    const TPointF ux{c, -s}, uy{s, c};
    const TPointF corners[4] = {
        origin,
        {origin.X + ux.X * width, origin.Y + ux.Y * width},
        {origin.X + uy.X * height, origin.Y + uy.Y * height},
        {origin.X + ux.X * width + uy.X * height, origin.Y + ux.Y * width + uy.Y * height}};
    double x0 = corners[0].X, x1 = x0, y0 = corners[0].Y, y1 = y0;
    for (const TPointF& p : corners) {
        x0 = std::min(x0, p.X);
        x1 = std::max(x1, p.X);
        y0 = std::min(y0, p.Y);
        y1 = std::max(y1, p.Y);
    }
    // Clamped on both sides before the conversion: a mask far off the
    // canvas has corners beyond the integer range.
    const int32_t px0 = int32_t(std::clamp(std::floor(x0), 0.0, double(fWidth))),
                  px1 = int32_t(std::clamp(std::ceil(x1), 0.0, double(fWidth)));
    const int32_t py0 = int32_t(std::clamp(std::floor(y0), 0.0, double(fHeight))),
                  py1 = int32_t(std::clamp(std::ceil(y1), 0.0, double(fHeight)));
    if (px0 >= px1 || py0 >= py1 || !Spend(int64_t(px1 - px0) * (py1 - py0))) return;
    const TPaint paint{color};
    for (int32_t y = py0; y < py1; ++y)
        for (int32_t x = px0; x < px1; ++x) {
            // The mask pixel under this pixel's centre.
            const double dx = x + 0.5 - origin.X, dy = y + 0.5 - origin.Y;
            const double mx = std::floor(dx * ux.X + dy * ux.Y), my = std::floor(dx * uy.X + dy * uy.Y);
            if (mx < 0 || my < 0 || mx >= width || my >= height) continue;
            if (mask[size_t(my) * size_t(width) + size_t(mx)]) Put(x, y, paint);
        }
}

// Covers pixels whose centres lie between the corners; x0 > x1 or y0 > y1 mirrors the image
// because fx and fy are measured from x0 and y0. The image's rows are stored bottom row first, as
// TakeImage writes them.
void TRaster::DrawImage(const TRgbImage& image, double x0, double y0, double x1, double y1) {
    if (Exhausted() || image.Width <= 0 || image.Height <= 0 ||
        image.Rgb.size() != size_t(image.Width) * size_t(image.Height) * 3)
        return;
    for (double v : {x0, y0, x1, y1})
        if (!std::isfinite(v)) return;
    x0 = Clamp(x0), x1 = Clamp(x1), y0 = Clamp(y0), y1 = Clamp(y1);
    const double left = std::min(x0, x1), right = std::max(x0, x1);
    const double top = std::min(y0, y1), bottom = std::max(y0, y1);
    const int32_t px0 = int32_t(std::max(0.0, std::ceil(left - 0.5)));
    const int32_t px1 = int32_t(std::min(double(fWidth), std::ceil(right - 0.5)));
    const int32_t py0 = int32_t(std::max(0.0, std::ceil(top - 0.5)));
    const int32_t py1 = int32_t(std::min(double(fHeight), std::ceil(bottom - 0.5)));
    if (px0 >= px1 || py0 >= py1 || !Spend(int64_t(px1 - px0) * (py1 - py0))) return;
    for (int32_t y = py0; y < py1; ++y) {
        // Image row from the top, then from the bottom as stored.
        const double fy = (y + 0.5 - y0) / (y1 - y0);
        const int32_t iy = std::clamp(int32_t(std::floor(fy * image.Height)), 0, image.Height - 1);
        const uint8_t* row = &image.Rgb[size_t(image.Height - 1 - iy) * size_t(image.Width) * 3];
        for (int32_t x = px0; x < px1; ++x) {
            const double fx = (x + 0.5 - x0) / (x1 - x0);
            const int32_t ix = std::clamp(int32_t(std::floor(fx * image.Width)), 0, image.Width - 1);
            const uint8_t* p = row + size_t(ix) * 3;
            Put(x, y, TPaint{{p[0], p[1], p[2]}});
        }
    }
}

// Rows are written bottom row first; the pixel buffer is cleared afterwards, so this is the last
// call on the raster.
TRgbImage TRaster::TakeImage() {
    TRgbImage out;
    out.Width = fWidth;
    out.Height = fHeight;
    out.Rgb.resize(size_t(fWidth) * size_t(fHeight) * 3);
    for (int32_t y = 0; y < fHeight; ++y) {
        uint8_t* row = &out.Rgb[size_t(fHeight - 1 - y) * size_t(fWidth) * 3];
        for (int32_t x = 0; x < fWidth; ++x) {
            const TRgb8 c = Pixel(x, y);
            row[3 * x] = c.R;
            row[3 * x + 1] = c.G;
            row[3 * x + 2] = c.B;
        }
    }
    fPixels.clear();
    return out;
}

}  // namespace tk3d

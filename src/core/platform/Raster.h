// A small software rasteriser onto an RGB canvas in device pixels (x to
// the right, y down), for the metafile player: filled polygons by the
// even-odd or winding rule, pen strokes, masks (text) and images. Work is
// bounded: once a drawing's budget is spent, further drawing is skipped.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/RgbImage.h"

namespace tk3d {

struct TPointF {
    double X = 0;
    double Y = 0;
};
using TContour = std::vector<TPointF>;

struct TRgb8 {
    uint8_t R = 0, G = 0, B = 0;
    bool operator==(const TRgb8&) const = default;
};

// A fill: a plain colour, or one of the six hatch patterns drawn in the
// colour over what lies below.
struct TPaint {
    TRgb8 Color;
    int Hatch = -1;  // -1 solid; 0 horizontal, 1 vertical, 2 down, 3 up, 4 cross, 5 diagonal cross
};

class TRaster {
public:
    // budget: pixels and edges the drawing may touch in all.
    TRaster(int32_t width, int32_t height, TRgb8 background, int64_t budget);

    int32_t Width() const { return fWidth; }
    int32_t Height() const { return fHeight; }
    TRgb8 Pixel(int32_t x, int32_t y) const;
    bool Exhausted() const { return fBudget <= 0; }
    // Takes work done for the canvas elsewhere (rendering text) from the
    // budget; false once it is spent.
    bool Spend(int64_t cost);

    // Pixels whose centres lie inside the contours.
    void FillPolygons(const std::vector<TContour>& contours, bool winding, const TPaint& paint);
    // A pen of the given width in pixels along the points (closed: back to
    // the first); widths up to 1.5 draw one-pixel lines.
    void StrokePolyline(const TContour& points, bool closed, double width, TRgb8 color);
    // A top-down mask (non-zero = set) whose top-left corner lies at
    // origin, turned by `angle` radians counter-clockwise on the canvas.
    void DrawMask(const std::vector<uint8_t>& mask, int32_t width, int32_t height, TPointF origin,
                  double angle, TRgb8 color);
    // An image (rows bottom-up) stretched onto the rectangle from (x0, y0)
    // to (x1, y1); x1 < x0 or y1 < y0 mirror it.
    void DrawImage(const TRgbImage& image, double x0, double y0, double x1, double y1);

    // The canvas as an image with rows from the bottom up.
    TRgbImage TakeImage();

private:
    void Put(int32_t x, int32_t y, const TPaint& paint);
    void ThinLine(TPointF a, TPointF b, TRgb8 color);

    int32_t fWidth;
    int32_t fHeight;
    std::vector<TRgb8> fPixels;  // rows top-down
    int64_t fBudget;
};

}  // namespace tk3d

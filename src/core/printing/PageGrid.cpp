#include "printing/PageGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "objects/Geometry.h"

namespace tk3d {

const char* const kMarginsTooLarge = "Seitenränder zu groß!";
const char* const kOverlapTooLarge = "Überlappung zu groß!";

namespace {

constexpr double kMmPerInch = 25.4;

int32_t MarginMm(int32_t stored, int32_t unprintable) {
    return std::max<int32_t>(int32_t((int64_t(stored) - unprintable) / 10), 0);
}

int32_t PixelsToMm(int32_t pixels, int32_t dpi) {
    return dpi > 0 ? RoundToInt(double(pixels) * kMmPerInch / dpi) : 0;
}

int32_t MmToPixels(int32_t mm, int32_t dpi) {
    return dpi > 0 ? RoundToInt(double(mm) * dpi / kMmPerInch) : 0;
}

// Pages along one direction: at least one, and never more than an int32
// holds, so that the product of two stays within 64 bits.
int64_t PagesAlong(double extent, double step) {
    const double n = std::ceil(extent / step);
    if (!(n >= 1)) return 1;
    return int64_t(std::min(n, double(INT32_MAX)));
}

TMatrix4 ViewRotation(double rotX, double rotY, double rotZ) {
    return TMatrix4::Rotation(rotX, 1, 0, 0) * TMatrix4::Rotation(rotY, 0, 1, 0) *
           TMatrix4::Rotation(rotZ, 0, 0, 1);
}

// The scene matrix of a printed view: turned about the frame's centre, the
// same centre the window turns the layout about.
TMatrix4 CentredScene(const TMatrix4& view, const TRect& frame) {
    return view * TMatrix4::Translation(-(double(frame.Left) + frame.Right) / 2.0,
                                        -(double(frame.Top) + frame.Bottom) / 2.0, 0);
}

// Near and far planes that hold the turned box whatever the angles.
double BoxDepth(const TRect& frame, const TSceneExtent& extent) {
    const double w = double(int64_t(frame.Right) - frame.Left);
    const double h = double(int64_t(frame.Top) - frame.Bottom);
    const double dz = std::max(std::abs(extent.Top), std::abs(extent.Bottom));
    const double d = std::sqrt(w * w + h * h + 4 * dz * dz);
    return d >= 1 ? d : 1;
}

}  // namespace

TMarginsMm PrintMargins(const TPageMargins& stored, const TPrinterMetrics& printer) {
    return {MarginMm(stored.Left, PrintMarginLeft(printer)), MarginMm(stored.Top, PrintMarginTop(printer)),
            MarginMm(stored.Right, PrintMarginRight(printer)),
            MarginMm(stored.Bottom, PrintMarginBottom(printer))};
}

int32_t PrintableWidthMm(const TPrinterMetrics& printer) {
    return PixelsToMm(printer.HorzRes, printer.LogPixelsX);
}

int32_t PrintableHeightMm(const TPrinterMetrics& printer) {
    return PixelsToMm(printer.VertRes, printer.LogPixelsY);
}

int32_t ClampOverlap(int32_t overlap) { return std::clamp(overlap, 0, 100); }

TPrintableArea PrintableArea(const TPrinterMetrics& printer, const TPageMargins& margins, int32_t overlapX,
                             int32_t overlapY) {
    const TMarginsMm m = PrintMargins(margins, printer);
    TPrintableArea a;
    a.PageW = int32_t(std::max<int64_t>(int64_t(PrintableWidthMm(printer)) - m.Left - m.Right, INT32_MIN));
    a.PageH = int32_t(std::max<int64_t>(int64_t(PrintableHeightMm(printer)) - m.Top - m.Bottom, INT32_MIN));
    a.W = a.PageW;
    a.H = a.PageH;
    if (a.W <= 0 || a.H <= 0) {
        a.Problem = kMarginsTooLarge;
        return a;
    }
    a.W -= ClampOverlap(overlapX);
    a.H -= ClampOverlap(overlapY);
    if (a.W <= 0 || a.H <= 0) a.Problem = kOverlapTooLarge;
    return a;
}

TPlaneRect ProjectedExtent(const TSceneExtent& extent, double rotX, double rotY, double rotZ) {
    const TRect frame = FrameRect(extent);
    const TMatrix4 m = CentredScene(ViewRotation(rotX, rotY, rotZ), frame);
    TPlaneRect r{INFINITY, -INFINITY, -INFINITY, INFINITY};
    for (int32_t x : {frame.Left, frame.Right})
        for (int32_t y : {frame.Top, frame.Bottom})
            for (double z : {extent.Top, extent.Bottom}) {
                const TDPoint p = m.TransformPoint({double(x), double(y), z});
                r.Left = std::min(r.Left, p.X);
                r.Right = std::max(r.Right, p.X);
                r.Bottom = std::min(r.Bottom, p.Y);
                r.Top = std::max(r.Top, p.Y);
            }
    return r;
}

int64_t TPageGrid::Count() const { return Columns * Rows; }

TPageGrid PageGrid(const TPlaneRect& projected, int32_t scale, const TPrintableArea& area) {
    if (!area.Printable()) return {};
    const double n = std::max(scale, 1);
    return {PagesAlong(projected.Width() / n, area.W), PagesAlong(projected.Height() / n, area.H)};
}

TPixelRect PageDestRect(const TPrinterMetrics& printer, const TPageMargins& margins) {
    const TMarginsMm m = PrintMargins(margins, printer);
    return {MmToPixels(m.Left, printer.LogPixelsX), MmToPixels(m.Top, printer.LogPixelsY),
            SatAdd(printer.HorzRes, -int64_t(MmToPixels(m.Right, printer.LogPixelsX))),
            SatAdd(printer.VertRes, -int64_t(MmToPixels(m.Bottom, printer.LogPixelsY)))};
}

TPrintPage PrintPageFor(const TPrinterMetrics& printer, const TPixelRect& dest) {
    TPrintPage p;
    p.WidthPx = std::max(dest.Width(), 1);
    p.HeightPx = std::max(dest.Height(), 1);
    p.PxPerMmX = printer.LogPixelsX > 0 ? printer.LogPixelsX / kMmPerInch : 1;
    p.PxPerMmY = printer.LogPixelsY > 0 ? printer.LogPixelsY / kMmPerInch : 1;
    return p;
}

TPrintPage LimitResolution(const TPrintPage& page, double maxDpi) {
    const double dpi = std::max(page.PxPerMmX, page.PxPerMmY) * kMmPerInch;
    if (!(dpi > maxDpi) || !(maxDpi > 0)) return page;
    const double f = maxDpi / dpi;
    TPrintPage p;
    p.WidthPx = std::max(RoundToInt(page.WidthPx * f), 1);
    p.HeightPx = std::max(RoundToInt(page.HeightPx * f), 1);
    // The page keeps its size in millimetres.
    p.PxPerMmX = p.WidthPx / (page.WidthPx / page.PxPerMmX);
    p.PxPerMmY = p.HeightPx / (page.HeightPx / page.PxPerMmY);
    return p;
}

TViewMatrices FittedPrintView(const TSceneExtent& extent, const TPrintPage& page, double rotX, double rotY,
                              double rotZ) {
    const TRect frame = FrameRect(extent);
    // Both sides as magnitudes: the picture keeps the window's orientation
    // whichever side decides the fit.
    const int64_t w = std::abs(int64_t(frame.Right) - frame.Left);
    const int64_t h = std::abs(int64_t(frame.Top) - frame.Bottom);
    double x0 = double(-(w / 2)) - 10, x1 = double(w - w / 2) + 10;
    double y0 = double(-(h / 2)) - 10, y1 = double(h - h / 2) + 10;
    const double bw = std::max(page.WidthPx, 1), bh = std::max(page.HeightPx, 1);
    const double kx = (x1 - x0) / bw, ky = (y1 - y0) / bh;
    if (kx > ky) {
        const double e = (kx * bh - (y1 - y0)) / 2;
        y0 -= e;
        y1 += e;
    } else {
        const double e = (ky * bw - (x1 - x0)) / 2;
        x0 -= e;
        x1 += e;
    }
    const double depth = BoxDepth(frame, extent);
    TViewMatrices v;
    v.Projection = {x0, x1, y0, y1, -depth, depth};
    v.View = ViewRotation(rotX, rotY, rotZ);
    v.Scene = CentredScene(v.View, frame);
    v.ViewScale = bw / (x1 - x0);
    return v;
}

TPlaneRect TTiledPrint::PageWindow(int64_t page) const {
    const TPageGrid grid = Grid();
    const int64_t columns = std::max<int64_t>(grid.Columns, 1);
    const int64_t index = std::max<int64_t>(page, 1) - 1;
    const double c = double(index % columns), r = double(index / columns);
    const double n = std::max(Scale, 1);
    const TPlaneRect e = Projected();
    // The layout's corner keeps two printer pixels off the page's edge.
    const double insetX = 2 / Page.PxPerMmX * n, insetY = 2 / Page.PxPerMmY * n;
    TPlaneRect w;
    w.Left = e.Left - insetX + c * Area.W * n;
    w.Right = w.Left + Page.WidthPx / Page.PxPerMmX * n;
    w.Top = e.Top + insetY - r * Area.H * n;
    w.Bottom = w.Top - Page.HeightPx / Page.PxPerMmY * n;
    return w;
}

TViewMatrices TTiledPrint::PageView(int64_t page) const {
    const TRect frame = FrameRect(Extent);
    const TPlaneRect w = PageWindow(page);
    const double depth = BoxDepth(frame, Extent);
    TViewMatrices v;
    v.Projection = {w.Left, w.Right, w.Bottom, w.Top, -depth, depth};
    v.View = ViewRotation(RotX, RotY, RotZ);
    v.Scene = CentredScene(v.View, frame);
    v.ViewScale = Page.PxPerMmX / std::max(Scale, 1);
    return v;
}

}  // namespace tk3d

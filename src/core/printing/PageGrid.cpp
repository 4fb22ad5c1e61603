/*
 * Turns printer metrics and stored margins into the printable page and the step between tiled
 * pages, and divides the layout's projected extent into a grid of such steps. TTiledPrint combines
 * grid, step and printer page to place each page's window over the turned layout, while
 * FittedPrintView fits the whole layout onto one page. Both views take their near and far planes
 * from BoxDepth.
 */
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

// The unprintable margin is taken off before dividing by 10, which truncates: 250 less 43 gives
// 207, so 20. The 64-bit difference cannot overflow, and a negative result becomes 0.
int32_t MarginMm(int32_t stored, int32_t unprintable) {
    return std::max<int32_t>(int32_t((int64_t(stored) - unprintable) / 10), 0);
}

// 4960 pixels at 600 dpi give 4960 * 25.4 / 600 = 209.97, rounded to 210; a dpi of 0 or less gives
// 0 instead of dividing by zero.
int32_t PixelsToMm(int32_t pixels, int32_t dpi) {
    return dpi > 0 ? RoundToInt(double(pixels) * kMmPerInch / dpi) : 0;
}

int32_t MmToPixels(int32_t mm, int32_t dpi) {
    return dpi > 0 ? RoundToInt(double(mm) * dpi / kMmPerInch) : 0;
}

// Pages along one direction: at least one, and never more than an int32
// holds, so that the product of two stays within 64 bits.
int64_t PagesAlong(double extent, double step) {
    // The negated test sends NaN, zero and negative counts to one page; 1000 over a step of 160
    // gives ceil(6.25) = 7.
    const double n = std::ceil(extent / step);
    if (!(n >= 1)) return 1;
    return int64_t(std::min(n, double(INT32_MAX)));
}

// Near and far planes that hold the turned box whatever the angles, about
// whichever centre: the frame and the layout's own rectangle both count.
double BoxDepth(const TSceneExtent& extent) {
    // The result is the diagonal of a box w by h by 2*dz, so planes at plus and minus d hold it
    // whatever the rotation about a centre inside it. It is at least 1, so the two planes never
    // coincide.
    TRect r = FrameRect(extent);
    UnionRect(r, LayoutRect(extent));
    const double w = double(int64_t(r.Right) - r.Left);
    const double h = double(int64_t(r.Top) - r.Bottom);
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
    // Clamped at INT32_MIN before narrowing so the cast cannot wrap. E.g. 210 wide less 20 and 20
    // gives PageW 170; overlap 10 then gives step W 160, while overlap 100 on a 90 page gives -10
    // and the overlap warning.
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
    return ProjectBox(CentredScene(ViewRotation(rotX, rotY, rotZ), extent), FrameRect(extent), extent.Top,
                      extent.Bottom);
}

int64_t TPageGrid::Count() const { return Columns * Rows; }

TPageGrid PageGrid(const TPlaneRect& projected, int32_t scale, const TPrintableArea& area) {
    if (!area.Printable()) return {};
    const double n = std::max(scale, 1);
    // At 1:10 a 16000 wide projection is 1600 of paper, which a 160 step splits into 10 columns;
    // scales below 1 count as 1.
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
    // Never below 1 x 1 pixel or 1 pixel per millimetre, so later divisions by size and resolution
    // stay defined.
    p.WidthPx = std::max(dest.Width(), 1);
    p.HeightPx = std::max(dest.Height(), 1);
    p.PxPerMmX = printer.LogPixelsX > 0 ? printer.LogPixelsX / kMmPerInch : 1;
    p.PxPerMmY = printer.LogPixelsY > 0 ? printer.LogPixelsY / kMmPerInch : 1;
    return p;
}

TPrintPage LimitResolution(const TPrintPage& page, double maxDpi) {
    const double dpi = std::max(page.PxPerMmX, page.PxPerMmY) * kMmPerInch;
    // Both axes shrink by one factor taken from the finer axis: 4960 pixels at 600 dpi with maxDpi
    // 300 give f = 0.5 and 2480. A maxDpi of 0, below 0 or NaN leaves the page as it is.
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
    const double bw = std::max(page.WidthPx, 1), bh = std::max(page.HeightPx, 1);
    TViewMatrices v;
    v.View = ViewRotation(rotX, rotY, rotZ);
    v.Scene = CentredScene(v.View, extent);
    const TPlaneRect w =
        FitWindow(ProjectBox(v.Scene, LayoutRect(extent), extent.Bottom, extent.Top), 10, bw, bh);
    const double depth = BoxDepth(extent);
    v.Projection = {w.Left, w.Right, w.Bottom, w.Top, -depth, depth};
    v.ViewScale = bw / w.Width();
    return v;
}

TPlaneRect TTiledPrint::PageWindow(int64_t page) const {
    const TPageGrid grid = Grid();
    const int64_t columns = std::max<int64_t>(grid.Columns, 1);
    // Page numbers below 1 count as 1. Page 7 of 5 columns is column 1, row 1; at a 160 step both
    // ways and 1:10 its window starts 1600 right of the inset corner and, since Y is up, 1600
    // below it.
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
    const TPlaneRect w = PageWindow(page);
    const double depth = BoxDepth(Extent);
    TViewMatrices v;
    v.Projection = {w.Left, w.Right, w.Bottom, w.Top, -depth, depth};
    v.View = ViewRotation(RotX, RotY, RotZ);
    v.Scene = CentredScene(v.View, Extent);
    // Printer pixels per layout millimetre at 1:Scale, taken from the X resolution only.
    v.ViewScale = Page.PxPerMmX / std::max(Scale, 1);
    return v;
}

}  // namespace tk3d

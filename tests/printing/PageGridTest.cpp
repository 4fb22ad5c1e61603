// Page arithmetic of printing: margins, the printable step with its two
// warnings, 64-bit page counts, which part of the layout each page shows,
// and the framing of the one-page print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "printing/PageGrid.h"

namespace tk3d {
namespace {

// A printer of the given paper size (mm), resolution and unprintable
// margins (pixels on each side).
TPrinterMetrics Printer(double widthMm, double heightMm, int dpi, int offset = 0) {
    TPrinterMetrics p;
    p.LogPixelsX = p.LogPixelsY = dpi;
    p.PhysicalWidth = int32_t(widthMm * dpi / 25.4);
    p.PhysicalHeight = int32_t(heightMm * dpi / 25.4);
    p.PhysicalOffsetX = p.PhysicalOffsetY = offset;
    p.HorzRes = p.PhysicalWidth - 2 * offset;
    p.VertRes = p.PhysicalHeight - 2 * offset;
    return p;
}

const TPrinterMetrics kA4At600 = Printer(210, 297, 600);

TSceneExtent Layout(int left, int top, int right, int bottom, double low = 0, double high = 0) {
    TSceneExtent e;
    e.Exact = {left, top, right, bottom};
    e.FromOrigin = {0, 0, std::max(right, 0), std::min(bottom, 0)};
    e.Top = high;
    e.Bottom = low;
    return e;
}

TEST(PageGrid, TwoMetreLayoutAtOneToTenNeedsTwoA4Pages) {
    const TPrintableArea a = PrintableArea(kA4At600, TPageMargins{}, 10, 10);
    EXPECT_EQ(a.PageW, 160);
    EXPECT_EQ(a.PageH, 247);
    EXPECT_EQ(a.W, 150);
    EXPECT_EQ(a.H, 237);
    EXPECT_TRUE(a.Printable());
    const TPageGrid g = PageGrid(ProjectedExtent(Layout(0, 0, 2000, -1000), 0, 0, 0), 10, a);
    EXPECT_EQ(g.Columns, 2);
    EXPECT_EQ(g.Rows, 1);
    EXPECT_EQ(g.Count(), 2);
}

TEST(PageGrid, WarningsOfThePrintableArea) {
    struct Case {
        const char* name;
        TPageMargins margins;
        int32_t overlapX, overlapY;
        const char* problem;
        int32_t w;
    };
    const Case cases[] = {
        {"fits", {}, 10, 10, nullptr, 150},
        {"110 mm left and right", {1100, 250, 1100, 250}, 10, 10, kMarginsTooLarge, -10},
        {"margins leave exactly nothing", {1050, 250, 1050, 250}, 0, 0, kMarginsTooLarge, 0},
        {"overlap equal to the page", {600, 250, 500, 250}, 100, 10, kOverlapTooLarge, 0},
        {"overlap just below the page", {600, 250, 500, 250}, 99, 10, nullptr, 1},
        {"overlap beyond 100 mm counts as 100", {550, 250, 500, 250}, 5000, 10, nullptr, 5},
        {"negative overlap counts as 0", {}, INT32_MIN, INT32_MIN, nullptr, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPrintableArea a = PrintableArea(kA4At600, c.margins, c.overlapX, c.overlapY);
        EXPECT_EQ(a.Problem, c.problem);
        EXPECT_EQ(a.W, c.w);
        if (c.problem) EXPECT_EQ(PageGrid(TPlaneRect{0, 0, 1000, -1000}, 1, a).Count(), 0);
    }
    EXPECT_STREQ(kMarginsTooLarge, "Seitenränder zu groß!");
    EXPECT_STREQ(kOverlapTooLarge, "Überlappung zu groß!");
}

TEST(PageGrid, MarginsCountFromThePrintableArea) {
    // 150 pixels at 600 dpi: 6.35 mm unprintable on every side.
    const TPrinterMetrics p = Printer(210, 297, 600, 150);
    const TMarginsMm m = PrintMargins({250, 250, 50, 64}, p);
    EXPECT_EQ(m.Left, 18);   // (250 - 64) div 10
    EXPECT_EQ(m.Right, 0);   // inside the unprintable strip
    EXPECT_EQ(m.Bottom, 0);  // exactly on it
    EXPECT_EQ(PrintableWidthMm(p), 197);
    // The destination rectangle lies inside the margins, in printer pixels
    // from the printable area's corner.
    const TPixelRect d = PageDestRect(p, {250, 250, 50, 64});
    EXPECT_EQ(d.Left, 425);  // 18 mm
    EXPECT_EQ(d.Right, p.HorzRes);
    EXPECT_EQ(d.Bottom, p.VertRes);
}

TEST(PageGrid, TinyPagesOnALargeLayoutCountIn64Bits) {
    // A 1 mm step at 1:1 over a layout of 2^31 mm each way.
    TPrintableArea a;
    a.W = a.H = 1;
    const TPageGrid g = PageGrid(TPlaneRect{0, 0, 2147483647.0, -2147483647.0}, 1, a);
    EXPECT_EQ(g.Columns, INT32_MAX);
    EXPECT_EQ(g.Count(), int64_t(INT32_MAX) * INT32_MAX);
    // An empty layout still prints one page.
    EXPECT_EQ(PageGrid(TPlaneRect{}, 10, a).Count(), 1);
}

TTiledPrint A4Print(const TSceneExtent& e, int scale, int overlap) {
    TTiledPrint t;
    t.Extent = e;
    t.Scale = scale;
    t.Area = PrintableArea(kA4At600, {}, overlap, overlap);
    t.Page = PrintPageFor(kA4At600, PageDestRect(kA4At600, {}));
    return t;
}

TEST(PageGrid, NeighbouringPagesShareTheOverlapRowByRow) {
    // 4 x 3 m at 1:10: 400 x 300 mm on paper, 3 columns of 150, 2 rows of 237.
    const TTiledPrint t = A4Print(Layout(0, 0, 4000, -3000), 10, 10);
    const TPageGrid g = t.Grid();
    ASSERT_EQ(g.Columns, 3);
    ASSERT_EQ(g.Rows, 2);
    const TPlaneRect p1 = t.PageWindow(1), p2 = t.PageWindow(2), p4 = t.PageWindow(4);
    // Each page shows 160 x 247 mm of paper, i.e. ten times that of layout.
    EXPECT_NEAR(p1.Width(), 1600, 1);
    EXPECT_NEAR(p1.Height(), 2470, 1);
    // 10 mm at 1:10, less what the page loses to whole printer pixels.
    EXPECT_NEAR(p1.Right - p2.Left, 100, 1);
    EXPECT_NEAR(p2.Left - p1.Left, 1500, 1e-9);
    EXPECT_DOUBLE_EQ(p2.Top, p1.Top);
    EXPECT_NEAR(p4.Top - p1.Top, -2370, 1e-9);  // page 4 starts the second row
    EXPECT_DOUBLE_EQ(p4.Left, p1.Left);
    // The layout's top-left corner is on page 1 just inside its corner, and
    // the last page holds its bottom-right corner.
    const TPlaneRect e = t.Projected();
    EXPECT_GT(e.Left, p1.Left);
    EXPECT_LT(e.Left - p1.Left, 1);
    EXPECT_LT(e.Top, p1.Top);
    const TPlaneRect last = t.PageWindow(g.Count());
    EXPECT_LT(e.Right, last.Right);
    EXPECT_GT(e.Bottom, last.Bottom);
    // The scale of the page: printer pixels per layout millimetre.
    EXPECT_NEAR(t.PageView(1).ViewScale, 600 / 25.4 / 10, 1e-12);
}

TEST(PageGrid, TurnedLayoutCountsItsProjectedBox) {
    // Turned by 90 degrees about Z, a long thin layout stands upright.
    TTiledPrint t = A4Print(Layout(0, 0, 4000, -500), 10, 10);
    EXPECT_EQ(t.Grid().Columns, 3);
    EXPECT_EQ(t.Grid().Rows, 1);
    t.RotZ = 90;
    EXPECT_EQ(t.Grid().Columns, 1);
    EXPECT_EQ(t.Grid().Rows, 2);
}

// Where a layout point lands in the fitted page, in [-1, 1] both ways.
TDPoint OnPage(const TViewMatrices& v, double x, double y, double z = 0) {
    return (v.Projection.Matrix() * v.Scene).TransformPoint({x, y, z});
}

TEST(PageGrid, FittedPrintFramesTheWholeLayoutUpright) {
    struct Case {
        const char* name;
        TSceneExtent extent;
        TPrintPage page;
    };
    const TPrintPage portrait{1000, 1500, 10, 10}, landscape{1500, 1000, 10, 10};
    const Case cases[] = {
        {"wide layout on a portrait page", Layout(0, 0, 3000, -1000, -20, 300), portrait},
        {"tall layout on a landscape page", Layout(0, 0, 1000, -3000), landscape},
        {"layout far left of the origin", Layout(-90000, 0, -88000, -1000), portrait},
        {"layout above the origin", Layout(0, 60000, 2000, 58000, 0, 500), landscape},
    };
    struct Angles {
        double x, y, z;
    };
    const Angles angles[] = {{0, 0, 0}, {0, 0, 60}, {300, 0, 20}, {320, 20, 200}};
    for (const Case& c : cases)
        for (const Angles& a : angles) {
            SCOPED_TRACE(testing::Message() << c.name << " turned " << a.x << "," << a.y << "," << a.z);
            const TViewMatrices v = FittedPrintView(c.extent, c.page, a.x, a.y, a.z);
            const TRect r = c.extent.Exact;
            double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
            for (int x : {r.Left, r.Right})
                for (int y : {r.Top, r.Bottom})
                    for (double z : {c.extent.Top, c.extent.Bottom}) {
                        const TDPoint p = OnPage(v, x, y, z);
                        left = std::min(left, p.X);
                        right = std::max(right, p.X);
                        bottom = std::min(bottom, p.Y);
                        top = std::max(top, p.Y);
                        EXPECT_GE(p.Z, -1);
                        EXPECT_LE(p.Z, 1);
                    }
            // Whole and centred on the page.
            EXPECT_GE(left, -1);
            EXPECT_LE(right, 1);
            EXPECT_GE(bottom, -1);
            EXPECT_LE(top, 1);
            EXPECT_NEAR(left, -right, 1e-9);
            EXPECT_NEAR(bottom, -top, 1e-9);
            if (a.x == 0 && a.y == 0 && a.z == 0) {
                // Left stays left and up stays up, whichever side fits.
                EXPECT_LT(OnPage(v, r.Left, r.Top).X, OnPage(v, r.Right, r.Bottom).X);
                EXPECT_GT(OnPage(v, r.Left, r.Top).Y, OnPage(v, r.Right, r.Bottom).Y);
            }
            // No distortion: a millimetre is as long across as down the page.
            const double sx = (v.Projection.Right - v.Projection.Left) / c.page.WidthPx;
            const double sy = (v.Projection.Top - v.Projection.Bottom) / c.page.HeightPx;
            EXPECT_NEAR(sx, sy, 1e-9);
            EXPECT_NEAR(v.ViewScale, 1 / sx, 1e-9);
        }
}

}  // namespace
}  // namespace tk3d

namespace tk3d {
namespace {

TEST(PageGrid, FinePrintersRenderAtMostTheLimitOverTheSamePage) {
    struct Case {
        int dpi;
        int widthPx;  // after the limit
    };
    for (const Case& c : {Case{300, 1890}, Case{600, 3780}, Case{1200, 3780}, Case{2400, 3780}}) {
        const TPrinterMetrics p = Printer(210, 297, c.dpi);
        const TPrintPage full = PrintPageFor(p, PageDestRect(p, {}));
        const TPrintPage page = LimitResolution(full, 600);
        EXPECT_NEAR(page.WidthPx, c.widthPx, 2) << c.dpi;
        EXPECT_NEAR(page.WidthPx / page.PxPerMmX, full.WidthPx / full.PxPerMmX, 1e-9) << c.dpi;
        EXPECT_NEAR(page.HeightPx / page.PxPerMmY, full.HeightPx / full.PxPerMmY, 1e-9) << c.dpi;
    }
}

}  // namespace
}  // namespace tk3d

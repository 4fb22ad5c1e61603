// The page arithmetic of printing: margins, the step between tiled pages,
// page counts, the framing of the one-page print and the part of the layout
// each tiled page shows. Lengths are millimetres unless named otherwise;
// layout coordinates have Y up.
#pragma once
#include <cstdint>

#include "obj3d/PrintMargins.h"
#include "obj3d/ViewSetup.h"

namespace tk3d {

// The two warnings of the page arithmetic.
extern const char* const kMarginsTooLarge;  // "Seitenränder zu groß!"
extern const char* const kOverlapTooLarge;  // "Überlappung zu groß!"

// Page margins as the page setup keeps them: tenths of a millimetre from the
// paper edge.
struct TPageMargins {
    int32_t Left = 250;
    int32_t Top = 250;
    int32_t Right = 250;
    int32_t Bottom = 250;
    bool operator==(const TPageMargins&) const = default;
};

// Margins in whole millimetres, measured from the edge of the printable area.
struct TMarginsMm {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

// Each side: the stored margin less the printer's unprintable margin, in
// whole millimetres (truncated). A stored margin inside the unprintable
// strip counts as 0: nothing can be printed there.
TMarginsMm PrintMargins(const TPageMargins& stored, const TPrinterMetrics& printer);

// The printable size of the device in whole millimetres (its HORZSIZE and
// VERTSIZE); 0 for a device without resolution.
int32_t PrintableWidthMm(const TPrinterMetrics& printer);
int32_t PrintableHeightMm(const TPrinterMetrics& printer);

// Overlaps come from the file: only 0 to 100 mm are used.
int32_t ClampOverlap(int32_t overlap);

// The step between neighbouring pages: the page inside the margins less the
// overlap. Problem names the warning to show (null when the step is
// positive both ways); the values are returned in every case.
struct TPrintableArea {
    int32_t PageW = 0;  // the page inside the margins
    int32_t PageH = 0;
    int32_t W = 0;  // the step: page less overlap
    int32_t H = 0;
    const char* Problem = nullptr;
    bool Printable() const { return Problem == nullptr; }
};
TPrintableArea PrintableArea(const TPrinterMetrics& printer, const TPageMargins& margins, int32_t overlapX,
                             int32_t overlapY);

// The box over the frame rectangle and the height range turned by the view
// angles, as the printed view shows it: its extent in the plane, in layout
// millimetres.
TPlaneRect ProjectedExtent(const TSceneExtent& extent, double rotX, double rotY, double rotZ);

// Columns and rows of a tiled print. Counts are 64-bit: tiny pages on a
// large layout give more pages than an int holds.
struct TPageGrid {
    int64_t Columns = 0;
    int64_t Rows = 0;
    // Saturates at the largest int64 value.
    int64_t Count() const;
};

// Zero pages unless the area is printable; otherwise at least one column and
// one row, so that every page number maps to a tile.
TPageGrid PageGrid(const TPlaneRect& projected, int32_t scale, const TPrintableArea& area);

// The destination of one printed page: its size in printer pixels and the
// printer's resolution.
struct TPrintPage {
    int32_t WidthPx = 1;
    int32_t HeightPx = 1;
    double PxPerMmX = 1;
    double PxPerMmY = 1;
};

// The rectangle inside the margins, in printer pixels from the top-left of
// the printable area.
struct TPixelRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
};
TPixelRect PageDestRect(const TPrinterMetrics& printer, const TPageMargins& margins);
TPrintPage PrintPageFor(const TPrinterMetrics& printer, const TPixelRect& dest);
// The same page rendered at no more than maxDpi: fewer pixels covering the
// same millimetres (a page at 1200 dpi would take half a gigabyte).
TPrintPage LimitResolution(const TPrintPage& page, double maxDpi);

// The one-page print: the layout's box turned by the view angles, fitted
// into the page with 10 mm to spare and centred, as the overview shows it.
TViewMatrices FittedPrintView(const TSceneExtent& extent, const TPrintPage& page, double rotX, double rotY,
                              double rotZ);

// A tiled print at 1:Scale. Page P (1-based) shows the part of the layout
// that lies (P - 1) mod Columns steps to the right and (P - 1) div Columns
// steps down from the layout's projected top-left corner; neighbouring pages
// share the overlap.
struct TTiledPrint {
    TSceneExtent Extent;
    double RotX = 0, RotY = 0, RotZ = 0;
    int32_t Scale = 10;
    TPrintableArea Area;
    TPrintPage Page;

    TPlaneRect Projected() const { return ProjectedExtent(Extent, RotX, RotY, RotZ); }
    TPageGrid Grid() const { return PageGrid(Projected(), Scale, Area); }
    // The layout window of page P, in the turned layout's millimetres.
    TPlaneRect PageWindow(int64_t page) const;
    TViewMatrices PageView(int64_t page) const;
};

}  // namespace tk3d

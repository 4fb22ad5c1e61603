// The pages of a printout: the one-page print fitted to the page, or the
// tiled print at 1:N with overlap, each page rendered off-screen at the
// printer's resolution. Putting the pages onto paper or into a file is the
// host's part. Every function that renders needs a current GL context.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "RgbaImage.h"
#include "printing/PageGrid.h"

namespace tk3d {

class TRailList;

struct TPrintRequest {
    int32_t Scale = -1;  // -1: one page, fitted; N >= 1: tiled at 1:N
    bool Cross = false;
    // Prints what the view shows, light and shade included.
    bool Shaded = false;
    bool Landscape = true;
    double RotX = 0, RotY = 0, RotZ = 0;
    TPageMargins Margins;
    int32_t OverlapX = 10;  // millimetres, 0 to 100
    int32_t OverlapY = 10;
    // Pages to print, 1-based; 0 as LastPage prints to the end.
    int64_t FirstPage = 1;
    int64_t LastPage = 0;
    int32_t Copies = 1;
    bool Collate = false;
    // GL errors of a page ("OpenGL-Fehler! [$0501]"); printing goes on.
    std::function<void(const std::string&)> OnGLError;
};

// What a request would print on a printer: the warning that stops it (null
// when it can print) and the number of pages.
struct TPrintPlan {
    const char* Problem = nullptr;
    int64_t Pages = 0;
};
TPrintPlan PlanPrint(const TRailList& document, const TPrintRequest& request, const TPrinterMetrics& printer);

// The fitted view of the whole layout in the size of a printed page's
// destination rectangle (the clipboard copy). Raises ETk3dError with
// "Seitenränder zu groß!" when the margins leave no page.
TRgbaImage RenderFittedPage(TRailList& document, const TPrintRequest& request,
                            const TPrinterMetrics& printer);

// Printed pages are rendered at no more than this resolution and scaled to
// the device's.
constexpr double kMaxPrintDpi = 600;

// Receives each rendered page and how many times in a row it is put out;
// the page fills the destination rectangle of the printer's page
// (PageDestRect). Its background keeps the alpha 0 the view clears with and
// is the paper's white once the alpha is dropped. May raise to stop.
using TPutPage = std::function<void(TRgbaImage page, int32_t times)>;

// Renders the request's pages with their copies in the order they are put
// out; the printer's own copy count is left to the caller. Returns the pages
// put out (0 when the plan has a problem: nothing is rendered then).
int64_t RenderPrintedPages(TRailList& document, const TPrintRequest& request, const TPrinterMetrics& printer,
                           const TPutPage& put);

}  // namespace tk3d

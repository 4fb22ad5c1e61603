/*
 * Plans and renders printouts. PlanPrint checks the printable area and counts the pages.
 * RenderFittedPage renders the single fitted page, and RenderPrintedPages renders each page of a
 * run with its copies. TPrintScene compiles the document once while the global ViewScale is set to
 * the print's scale, then renders each page view off-screen with ViewScale set to that view's.
 * TViewScaleGuard swaps ViewScale in and restores it on scope exit, including when compiling or
 * rendering throws.
 */
#include "PageRender.h"

#include <GL/gl.h>

#include <algorithm>

#include "OffscreenRender.h"
#include "SceneRenderer.h"
#include "layoutfile/Errors.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/RailList.h"
#include "obj3d/DocumentScene.h"
#include "printing/PrintRun.h"

namespace tk3d {

namespace {

// The window's ViewScale comes back whatever happens while a page renders.
class TViewScaleGuard {
public:
    explicit TViewScaleGuard(double scale) : fSaved(ViewScale) { ViewScale = scale; }
    ~TViewScaleGuard() { ViewScale = fSaved; }
    TViewScaleGuard(const TViewScaleGuard&) = delete;
    TViewScaleGuard& operator=(const TViewScaleGuard&) = delete;

private:
    double fSaved;
};

// A renderer holding the document compiled at the scale of the printout:
// line widths and text sizes follow the printer's pixels, not the window's.
class TPrintScene {
public:
    // The guard makes compilation see the print's scale, so line widths and text sizes are
    // recorded for it.
    TPrintScene(TRailList& document, const TPrintRequest& request, double viewScale) {
        const TViewScaleGuard guard(viewScale);
        GLint maxTexture = 2048;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
        fRenderer.OnGLError = request.OnGLError;
        // With no rails and Landscape off, no scene is set, and only the cross can be drawn.
        if (document.Count() > 0 || request.Landscape)
            fRenderer.SetScene(CompileDocument(document, request.Landscape, maxTexture), kNoCoarseLevels,
                               kNoCoarseLevels);
        fCross = request.Cross;
        fShaded = request.Shaded;
        fShowZ = ShowZLabels(request.RotX, request.RotY, request.RotZ);
    }

    TRgbaImage Render(const TViewMatrices& view, const TPrintPage& page) {
        // Each page's view carries its own scale; the previous value returns when rendering ends.
        const TViewScaleGuard guard(view.ViewScale);
        TFrameSetup frame;
        frame.View = view;
        frame.Cross = fCross;
        frame.Shaded = fShaded;
        frame.ShowZLabels = fShowZ;
        frame.Width = page.WidthPx;
        frame.Height = page.HeightPx;
        // Pages larger than the GPU allows are drawn tile by tile.
        return RenderToImage(fRenderer, frame);
    }

private:
    TSceneRenderer fRenderer;
    bool fCross = false;
    bool fShaded = false;
    bool fShowZ = false;
};

TPrintableArea AreaOf(const TPrintRequest& request, const TPrinterMetrics& printer) {
    return PrintableArea(printer, request.Margins, request.OverlapX, request.OverlapY);
}

TTiledPrint TiledPrintOf(const TRailList& document, const TPrintRequest& request,
                         const TPrinterMetrics& printer) {
    TTiledPrint t;
    t.Extent = DocumentExtent(document);
    t.RotX = request.RotX;
    t.RotY = request.RotY;
    t.RotZ = request.RotZ;
    // A tiled scale below 1 is treated as 1:1.
    t.Scale = std::max(request.Scale, 1);
    t.Area = AreaOf(request, printer);
    // The page's resolution is capped at kMaxPrintDpi before it sizes the tiled grid.
    t.Page = LimitResolution(PrintPageFor(printer, PageDestRect(printer, request.Margins)), kMaxPrintDpi);
    return t;
}

TViewMatrices FittedViewOf(const TRailList& document, const TPrintRequest& request, const TPrintPage& page) {
    return FittedPrintView(DocumentExtent(document), page, request.RotX, request.RotY, request.RotZ);
}

}  // namespace

TPrintPlan PlanPrint(const TRailList& document, const TPrintRequest& request,
                     const TPrinterMetrics& printer) {
    const TPrintableArea area = AreaOf(request, printer);
    // A fitted print (Scale below 1) checks only that the margins leave a page. area.Problem is
    // ignored here and decides only for tiled prints.
    if (request.Scale < 1) {
        // The one page needs only room inside the margins; its overlap is
        // of no concern.
        if (area.PageW <= 0 || area.PageH <= 0) return {kMarginsTooLarge, 0};
        return {nullptr, 1};
    }
    // For a tiled print, any area problem stops the plan; otherwise the page count is that of the
    // grid.
    if (area.Problem) return {area.Problem, 0};
    return {nullptr, TiledPrintOf(document, request, printer).Grid().Count()};
}

TRgbaImage RenderFittedPage(TRailList& document, const TPrintRequest& request,
                            const TPrinterMetrics& printer) {
    TPrintRequest fitted = request;
    // Forces the fitted plan whatever Scale the request holds, so only the margins are checked.
    fitted.Scale = -1;
    if (const TPrintPlan plan = PlanPrint(document, fitted, printer); plan.Problem)
        throw ETk3dError(plan.Problem);
    // This page is not passed through LimitResolution, so it renders at the printer's full
    // resolution for the destination rectangle.
    const TPrintPage page = PrintPageFor(printer, PageDestRect(printer, request.Margins));
    const TViewMatrices view = FittedViewOf(document, request, page);
    TPrintScene scene(document, request, view.ViewScale);
    return scene.Render(view, page);
}

int64_t RenderPrintedPages(TRailList& document, const TPrintRequest& request, const TPrinterMetrics& printer,
                           const TPutPage& put) {
    const TPrintPlan plan = PlanPrint(document, request, printer);
    // When the plan has a problem or no pages, nothing is compiled or rendered and 0 is returned.
    if (plan.Problem || plan.Pages < 1) return 0;
    const TPrintPage page =
        LimitResolution(PrintPageFor(printer, PageDestRect(printer, request.Margins)), kMaxPrintDpi);

    const bool tiled = request.Scale >= 1;
    const TTiledPrint tiles = TiledPrintOf(document, request, printer);
    const TViewMatrices fitted = FittedViewOf(document, request, page);
    // The scene is compiled once, at page 1's scale for tiled prints or the fitted view's scale
    // otherwise, and reused for every page.
    TPrintScene scene(document, request, tiled ? tiles.PageView(1).ViewScale : fitted.ViewScale);

    TPrintRun run;
    // Both ends are clamped to [1, Pages], and a LastPage below 1 means the last page. For
    // example, with 6 pages, FirstPage 0 becomes 1 and LastPage 9 becomes 6.
    run.FirstPage = std::clamp<int64_t>(request.FirstPage, 1, plan.Pages);
    run.LastPage = request.LastPage < 1 ? plan.Pages : std::clamp<int64_t>(request.LastPage, 1, plan.Pages);
    run.Copies = request.Copies;
    run.Collate = request.Collate;

    int64_t printed = 0;
    // The callback returns true to go on; put may throw to stop. Each call adds its repetition
    // count to the total returned.
    ForEachPrintedPage(run, [&](int64_t number, int32_t times) {
        put(scene.Render(tiled ? tiles.PageView(number) : fitted, page), times);
        printed += times;
        return true;
    });
    return printed;
}

}  // namespace tk3d

/*
 * Renders the whole layout, fitted as in the view, at printer resolution in a private offscreen
 * context and puts the picture on the clipboard. When rendering fails for lack of memory or
 * framebuffer, the picture on the screen is copied instead; any other error reaches the caller.
 */
#include "printing/ClipboardCopy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <new>

#include "PageRender.h"
#include "QtImage.h"
#include "layoutfile/Errors.h"
#include "objects/BusyCursor.h"
#include "printing/OffscreenGL.h"
#include "printing/PrintCommand.h"
#include "printing/PrinterSession.h"

namespace tk3d {

namespace {

// Failures that mean the graphics memory ran out, not that the layout or
// the request is wrong.
bool LackOfResources(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e)) return true;
    const std::string what = e.what();
    // Only these two exact messages count as lack of resources; any other text is raised again.
    return what == "Bild zu groß" || what == "OpenGL: kein Framebuffer für das Bild";
}

}  // namespace

QImage RenderClipboardImage(TRailList& document, const TGLView::TViewState& state) {
    const std::optional<TPrinterMetrics> metrics = TPrinterSession::Instance().Metrics();
    if (!metrics) return {};
    // Must be current before rendering, and restores the view's context when the function returns,
    // also on a throw.
    const TOffscreenGL context;
    return ToOpaqueQImage(RenderFittedPage(document, RequestFromView(state), *metrics));
}

void CopyViewToClipboard(TRailList& document, TGLView& view) {
    const TBusyScope busy;
    QImage image;
    try {
        image = RenderClipboardImage(document, view.State());
    } catch (const std::exception& e) {
        // Other errors propagate; the busy cursor still ends with its scope.
        if (!LackOfResources(e)) throw;
        image = view.grabFramebuffer();
    }
    // A null image, from a missing printer, leaves the clipboard as it was.
    if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
}

}  // namespace tk3d

/*
 * Turns a Qt paged device's page layout into the printer metrics the shared page arithmetic uses,
 * then paints each rendered page image into the destination rectangle the margins leave, one
 * device page per copy. DeviceMetrics feeds PrintDocument, which passes a callback to
 * RenderPrintedPages. The callback opens the painter on its first image and starts a new device
 * page before every later one.
 */
#include "PagedDevicePrint.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <utility>

#include "QtImage.h"
#include "layoutfile/Errors.h"

namespace tk3d {

TPrinterMetrics DeviceMetrics(const QPagedPaintDevice& device) {
    const int dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
    const QPageLayout layout = device.pageLayout();
    const QRect full = layout.fullRectPixels(dpiX);
    const QRect paint = layout.paintRectPixels(dpiX);
    TPrinterMetrics m;
    m.LogPixelsX = dpiX;
    m.LogPixelsY = dpiY;
    m.PhysicalWidth = full.width();
    m.PhysicalHeight = full.height();
    // The offsets are the printable area's distance from the paper edge: a paint rect starting at
    // 50 inside a full rect starting at 0 gives PhysicalOffsetX 50.
    m.PhysicalOffsetX = paint.left() - full.left();
    m.PhysicalOffsetY = paint.top() - full.top();
    m.HorzRes = paint.width();
    m.VertRes = paint.height();
    return m;
}

int64_t PrintDocument(TRailList& document, const TPrintRequest& request, QPagedPaintDevice& device) {
    const TPrinterMetrics printer = DeviceMetrics(device);
    const TPixelRect dest = PageDestRect(printer, request.Margins);
    // Width and height are held to at least 1, so an empty destination rectangle still gives a
    // usable QRect.
    const QRect target(dest.Left, dest.Top, std::max(dest.Width(), 1), std::max(dest.Height(), 1));
    // The painter is opened with the first page, so that a failure before it
    // leaves no empty document behind.
    std::unique_ptr<QPainter> painter;
    const int64_t printed =
        RenderPrintedPages(document, request, printer, [&](TRgbaImage page, int32_t times) {
            const QImage image = ToOpaqueQImage(std::move(page));
            // Each copy is its own device page: the image is converted once and drawn times times,
            // and a times of 0 draws nothing.
            for (int32_t i = 0; i < times; ++i) {
                if (!painter) {
                    painter = std::make_unique<QPainter>();
                    if (!painter->begin(&device)) throw ETk3dError("Der Drucker kann nicht beginnen.");
                    // Thin rails and small texts would blur in lossy JPEG.
                    painter->setRenderHint(QPainter::LosslessImageRendering);
                } else if (!device.newPage()) {
                    throw ETk3dError("Der Drucker kann keine neue Seite beginnen.");
                }
                painter->drawImage(target, image);
            }
        });
    // A painter exists only if at least one page was drawn; end() finishes the output, and with no
    // painter the device was never begun.
    if (painter) painter->end();
    return printed;
}

}  // namespace tk3d

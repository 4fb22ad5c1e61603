// Prints the layout onto a paged device (a printer or a PDF writer): the
// pages the renderer makes, each painted into the destination rectangle of
// a page. Needs a current GL context.
#pragma once
#include <cstdint>

#include "PageRender.h"

class QPagedPaintDevice;

namespace tk3d {

// The device's page as the page arithmetic sees it: paper, printable area
// and resolution in device pixels.
TPrinterMetrics DeviceMetrics(const QPagedPaintDevice& device);

// Prints the request's pages with their copies; the device's own copy count
// is left to the caller. Returns the pages put out (0 when the plan has a
// problem: nothing is printed then).
int64_t PrintDocument(TRailList& document, const TPrintRequest& request, QPagedPaintDevice& device);

}  // namespace tk3d

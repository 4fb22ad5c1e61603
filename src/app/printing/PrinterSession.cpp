/*
 * Keeps one printer for the session, chosen on the first Printer call: the system default, or a
 * PDF printer when there is none. fChosen makes that choice once, so a printer set by SetPrinter,
 * even null, stays. Metrics gives nothing for an invalid printer or one with a non-positive
 * resolution or size.
 */
#include "printing/PrinterSession.h"

#include <QPrinterInfo>

#include "PagedDevicePrint.h"

namespace tk3d {

namespace {

constexpr int kPdfDpi = 300;

}  // namespace

TPrinterSession& TPrinterSession::Instance() {
    // Made on first use.
    static TPrinterSession session;
    return session;
}

std::unique_ptr<QPrinter> MakePdfPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(kPdfDpi);
    PreparePrinter(*printer);
    return printer;
}

void PreparePrinter(QPrinter& printer) {
    printer.setFullPage(false);
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    // Margins at the printer's minimum make the paint area the printable area.
    layout.setMargins(layout.minimumMargins());
    printer.setPageLayout(layout);
}

QPrinter* TPrinterSession::Printer() {
    // Once chosen, the choice stays; a printer set to null is not replaced by the default.
    if (!fChosen) {
        fChosen = true;
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            fPrinter = MakePdfPrinter();
        } else {
            fPrinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            PreparePrinter(*fPrinter);
        }
    }
    return fPrinter.get();
}

void TPrinterSession::SetPrinter(std::unique_ptr<QPrinter> printer) {
    fChosen = true;
    fPrinter = std::move(printer);
}

std::optional<TPrinterMetrics> TPrinterSession::Metrics() {
    QPrinter* printer = Printer();
    if (!printer || !printer->isValid()) return std::nullopt;
    const TPrinterMetrics m = DeviceMetrics(*printer);
    // Non-positive sizes are refused, so later divisions by them cannot divide by zero.
    if (m.LogPixelsX <= 0 || m.LogPixelsY <= 0 || m.HorzRes <= 0 || m.VertRes <= 0) return std::nullopt;
    return m;
}

}  // namespace tk3d

/*
 * Prints what the main view shows. PrintView takes the session printer and its metrics, turns the
 * view state into a request, plans it and shows any warning from the plan. It then offers the
 * planned pages in the print dialog and prints through PrintOnPrinter under the busy cursor.
 * PrintOnPrinter takes the page range, copies and collation from the printer into the request and
 * renders with an offscreen GL context. GL errors are collected by a callback and shown after
 * printing.
 */
#include "printing/PrintCommand.h"

#include <QPrintDialog>
#include <QPrinter>
#include <climits>

#include "PagedDevicePrint.h"
#include "layoutfile/GlobalState.h"
#include "objects/BusyCursor.h"
#include "printing/OffscreenGL.h"
#include "printing/PrinterSession.h"
#include "shell/CoreMessages.h"
#include "shell/Language.h"
#include "shell/Messages.h"

namespace tk3d {

TPrintRequest RequestFromView(const TGLView::TViewState& state) {
    TPrintRequest r;
    // −1 marks the fitted one-page print; a zoom below 1 counts as 1.
    r.Scale = state.Overview ? -1 : std::max(state.Zoom, 1);
    r.Cross = state.ShowCross;
    r.Shaded = state.Shaded;
    r.Landscape = state.Landscape;
    r.RotX = state.RotX;
    r.RotY = state.RotY;
    r.RotZ = state.RotZ;
    r.Margins = TPrinterSession::Instance().Margins;
    r.OverlapX = ClampOverlap(GlobalSettings.OverlapX());
    r.OverlapY = ClampOverlap(GlobalSettings.OverlapY());
    return r;
}

void ConfigurePrintDialog(QPrintDialog& dialog, const TPrintRequest& request, const TPrintPlan& plan) {
    const bool tiled = request.Scale >= 1;
    // The dialog counts in int: beyond, the last pages are not selectable.
    const int pages = int(std::min<int64_t>(std::max<int64_t>(plan.Pages, 1), INT_MAX));
    dialog.setMinMax(1, tiled ? pages : 1);
    dialog.setFromTo(1, tiled ? pages : 1);
    // A page range is offered only for tiled prints.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, tiled);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
}

int64_t PrintOnPrinter(QPrinter& printer, TRailList& document, TPrintRequest request) {
    // QPrinter reports fromPage 0 when no range was chosen; the range is then left as the request
    // has it.
    if (request.Scale >= 1 && printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        request.FirstPage = printer.fromPage();
        request.LastPage = printer.toPage();
    }
    request.Copies = std::max(printer.copyCount(), 1);
    request.Collate = printer.collateCopies();
    // The copies are made here, each one a page of the job.
    printer.setCopyCount(1);
    // The GL context lives until PrintDocument returns.
    const TOffscreenGL context;
    return PrintDocument(document, request, printer);
}

void PrintView(QWidget* owner, TRailList& document, const TGLView::TViewState& state, const QString& title) {
    TPrinterSession& session = TPrinterSession::Instance();
    QPrinter* printer = session.Printer();
    const std::optional<TPrinterMetrics> metrics = session.Metrics();
    if (!printer || !metrics) return;
    TPrintRequest request = RequestFromView(state);
    const TPrintPlan plan = PlanPrint(document, request, *metrics);
    if (plan.Problem) {
        ShowMessageBox(owner, TMessageIcon::Warning, ApplicationTitle(), TranslateCoreMessage(plan.Problem));
        return;
    }
    // With nothing to print, no dialog is shown.
    if (plan.Pages < 1) return;
    QPrintDialog dialog(printer, owner);
    ConfigurePrintDialog(dialog, request, plan);
    if (dialog.exec() != QDialog::Accepted) return;
    // Another printer chosen in the dialog prints from its printable area too.
    PreparePrinter(*printer);
    printer->setDocName(title);
    QString glError;
    // The callback holds glError by reference, which is safe only because it runs inside
    // PrintOnPrinter below.
    request.OnGLError = [&](const std::string& m) { glError = TranslateCoreMessage(m.c_str()); };
    try {
        // The busy cursor ends before any error box appears.
        const TBusyScope busy;
        PrintOnPrinter(*printer, document, request);
    } catch (const std::exception& e) {
        ShowErrorBox(owner, e);
    }
    // A GL error is shown after printing, even after an exception's box.
    if (!glError.isEmpty()) ShowErrorBox(owner, glError);
}

}  // namespace tk3d

// The printer the viewer prints to and the page margins, kept while the
// program runs. Without any installed printer a PDF printer stands in, so
// printing works everywhere.
#pragma once
#include <QPrinter>
#include <memory>
#include <optional>

#include "printing/PageGrid.h"

namespace tk3d {

class TPrinterSession {
public:
    static TPrinterSession& Instance();

    // Null when no printer is known.
    QPrinter* Printer();
    // Replaces the printer (the page setup chose another); null forgets it.
    void SetPrinter(std::unique_ptr<QPrinter> printer);
    // The printer's page in device pixels, or nothing without a printer.
    std::optional<TPrinterMetrics> Metrics();

    TPageMargins Margins;

private:
    TPrinterSession() = default;
    std::unique_ptr<QPrinter> fPrinter;
    bool fChosen = false;
};

// A printer that writes PDF files at a resolution fine enough for print.
std::unique_ptr<QPrinter> MakePdfPrinter();
// Prepares a printer for the viewer: its paint area is its printable area,
// so that the page margins count from there as on paper.
void PreparePrinter(QPrinter& printer);

}  // namespace tk3d

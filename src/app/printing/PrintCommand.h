// The print command of the main window: the one-page fitted print in the
// overview, the tiled print at the zoom's 1:N otherwise, through the print
// dialog with copies, collation and page ranges.
#pragma once
#include <QString>

#include "PageRender.h"
#include "shell/GLView.h"

class QPrintDialog;
class QPrinter;
class QWidget;

namespace tk3d {

class TRailList;

// What the view shows, as a print request: angles, cross, landscape, scale,
// and the session's margins and the settings' overlap.
TPrintRequest RequestFromView(const TGLView::TViewState& state);

// Offers the pages of the plan: only page 1 in one-page mode, else the
// range 1 ... pages (as far as the dialog can count).
void ConfigurePrintDialog(QPrintDialog& dialog, const TPrintRequest& request, const TPrintPlan& plan);

// Prints on a printer the dialog has set up: its page range, copies and
// collation go into the request; the printer is left to put out one copy
// of what it is given. Returns the pages put out.
int64_t PrintOnPrinter(QPrinter& printer, TRailList& document, TPrintRequest request);

// The whole command: plan, warnings, dialog, printing under the busy cursor.
void PrintView(QWidget* owner, TRailList& document, const TGLView::TViewState& state, const QString& title);

}  // namespace tk3d

/*
 * Connects the main window's print, page setup, copy and PNG buttons to their commands. It also
 * lays the page border overlay over the view, parented to the view, so Qt deletes it along with
 * the view.
 */
#include "printing/PrintCommands.h"

#include <QToolButton>

#include "printing/ClipboardCopy.h"
#include "printing/PageBorderOverlay.h"
#include "printing/PageSetupDialog.h"
#include "printing/PrintCommand.h"
#include "printing/SaveViewImage.h"
#include "shell/GLView.h"
#include "shell/MainWindow.h"
#include "shell/Messages.h"

namespace tk3d {

void InstallPrintCommands(TTKL3DForm& form) {
    TTKL3DForm* f = &form;
    QObject::connect(form.sbPrint, &QToolButton::clicked, f, [f] {
        // Without a document, printing does nothing.
        if (TRailList* document = f->Document())
            PrintView(f, *document, f->View()->State(), f->windowTitle());
    });
    QObject::connect(form.sbPageSetup, &QToolButton::clicked, f, [f] {
        // The view repaints whether the dialog was confirmed or cancelled.
        PageSetup(f);
        // Margins and overlap shape the page borders.
        f->Repaint();
    });
    QObject::connect(form.sbCopy, &QToolButton::clicked, f, [f] {
        TRailList* document = f->Document();
        if (!document) return;
        try {
            CopyViewToClipboard(*document, *f->View());
        } catch (const std::exception& e) {
            ShowErrorBox(f, e);
        }
    });
    // The page border test below runs on each paint, so it reacts at once to the toggle, the
    // document and the walk.
    QObject::connect(form.sbSavePng, &QToolButton::clicked, f, [f] { SaveViewAsPng(*f); });
    // A walk or ride has no page borders: its perspective is no printed page.
    new TPageBorderOverlay(form.View(),
                           [f] { return f->sbPageNums->isChecked() && f->Document() && !f->View()->EyeActive(); });
}

}  // namespace tk3d

/*
 * Draws the page borders of a printout over the GL view from a transparent child widget that the
 * view's rectangle always sizes. The view's FramePainted signal asks for a repaint, and each paint
 * calls Borders. Borders takes the session printer's printable area under the session margins and
 * the settings' overlap, turns page size and step into widget pixels, projects the layout's box
 * and asks VisiblePageBorders for the pages that reach into the widget. ReportOnce shows any
 * warning from that arithmetic once, until a paint without it clears it.
 */
#include "printing/PageBorderOverlay.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "layoutfile/GlobalState.h"
#include "printing/PrinterSession.h"
#include "shell/CoreMessages.h"
#include "shell/GLView.h"
#include "shell/Language.h"
#include "shell/Messages.h"

namespace tk3d {

namespace {

// The layout's box (frame rectangle and height range) in widget pixels.
TWindowRect ProjectedBox(const TGLView& view, double width, double height) {
    // toWindow maps scene coordinates to normalised device coordinates, from -1 to 1 on each axis.
    const TViewMatrices m = SetupView(view.ViewParams(), view.Extent());
    const TMatrix4 toWindow = m.Projection.Matrix() * m.Scene;
    const TSceneExtent& e = view.Extent();
    const TRect frame = FrameRect(e);
    // The box starts inverted, so that the first corner sets all four sides.
    TWindowRect r{INFINITY, INFINITY, -INFINITY, -INFINITY};
    // The eight corners of the frame rectangle at the top and bottom heights; the box bounds all
    // their projections.
    for (int32_t x : {frame.Left, frame.Right})
        for (int32_t y : {frame.Top, frame.Bottom})
            for (double z : {e.Top, e.Bottom}) {
                const TDPoint ndc = toWindow.TransformPoint({double(x), double(y), z});
                // Device coordinates to pixels, with y flipped: ndc (-1, 1) gives (0, 0), the top
                // left, and ndc (0, 0) gives the widget's centre.
                const double px = (ndc.X + 1) / 2 * width, py = (1 - ndc.Y) / 2 * height;
                r.Left = std::min(r.Left, px);
                r.Right = std::max(r.Right, px);
                r.Top = std::min(r.Top, py);
                r.Bottom = std::max(r.Bottom, py);
            }
    return r;
}

}  // namespace

TPageBorderOverlay::TPageBorderOverlay(TGLView* view, std::function<bool()> shown)
    : QWidget(view), fView(view), fShown(std::move(shown)) {
    setObjectName("PageBorderOverlay");
    // Clicks and drags reach the view below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No background is filled, so the GL picture shows through wherever no border is drawn.
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(view->rect());
    view->installEventFilter(this);
    // Every frame drawn gets its borders again. Not after every frame
    // shown: painting the borders shows the window's picture anew, which
    // would ask for them again and keep an idle window busy.
    connect(view, &TGLView::FramePainted, this, qOverload<>(&QWidget::update));
}

bool TPageBorderOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fView && event->type() == QEvent::Resize) setGeometry(fView->rect());
    return QWidget::eventFilter(watched, event);
}

TPageBorderOverlay::TBorders TPageBorderOverlay::Borders() const {
    TBorders out;
    // An empty result with no problem draws nothing and lets ReportOnce forget the last warning.
    if (!fShown() || !fView->HasScene()) return out;
    const std::optional<TPrinterMetrics> printer = TPrinterSession::Instance().Metrics();
    if (!printer) return out;
    const TPrintableArea area = PrintableArea(*printer, TPrinterSession::Instance().Margins,
                                              GlobalSettings.OverlapX(), GlobalSettings.OverlapY());
    if (!area.Printable()) {
        out.Problem = area.Problem;
        return out;
    }
    // Widget pixels per millimetre of paper: a page at 1:z covers z times
    // its size of the layout.
    const TGLView::TViewState& state = fView->State();
    // The lower bound keeps the divisions below from dividing by zero.
    const double dpr = std::max(fView->devicePixelRatioF(), 1e-3);
    double perMmX, perMmY;
    if (state.Overview) {
        const double scale = ViewScaleFor(fView->ViewParams(), fView->Extent());
        // The zoom counts as at least 1. Outside the overview the screen's physical size gives the
        // rate: 1920 px over 480 mm at ratio 1 gives 4 px per mm.
        perMmX = perMmY = std::max(state.Zoom, 1) * scale / dpr;
    } else {
        const TScreenMetrics s = fView->ScreenMetrics();
        perMmX = s.WidthPx / s.WidthMm / dpr;
        perMmY = s.HeightPx / s.HeightMm / dpr;
    }
    // Pages are pageW wide but start stepW apart, so neighbours share PageW − W millimetres. For
    // example, PageW 210 and W 200 at 4 px/mm give pageW 840 and stepW 840 − 40 = 800.
    const double pageW = std::round(area.PageW * perMmX), pageH = std::round(area.PageH * perMmY);
    const double stepW = pageW - std::round((area.PageW - area.W) * perMmX);
    const double stepH = pageH - std::round((area.PageH - area.H) * perMmY);
    // The negated test also catches NaN. A step of zero or less means the overlap takes the whole
    // page.
    if (!(stepW > 0) || !(stepH > 0)) {
        out.Problem = kOverlapTooLarge;
        return out;
    }
    // The page grid is laid from the projected box, and the whole widget serves as the clip
    // rectangle.
    const TWindowRect box = ProjectedBox(*fView, width(), height());
    out.Pages =
        VisiblePageBorders(box, pageW, pageH, stepW, stepH, {0, 0, double(width()), double(height())});
    return out;
}

void TPageBorderOverlay::ReportOnce(const char* problem) {
    // Pointers are compared, not texts. A null problem resets fReported, so the same warning
    // appears again once it has gone away and come back.
    if (problem == fReported) return;
    fReported = problem;
    if (!problem) return;
    // Not from inside the paint: the box runs an event loop.
    QTimer::singleShot(0, this, [this, problem] {
        ShowMessageBox(window(), TMessageIcon::Information, ApplicationTitle(),
                       TranslateCoreMessage(problem));
    });
}

void TPageBorderOverlay::paintEvent(QPaintEvent*) {
    const TBorders borders = Borders();
    ReportOnce(borders.Problem);
    // No painter is made when there is nothing to draw.
    if (borders.Pages.empty()) return;
    QPainter painter(this);
    // Width 0 is a cosmetic pen, one pixel wide whatever the transform.
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    for (const TPageBorder& page : borders.Pages) {
        const QRectF r(QPointF(page.Rect.Left, page.Rect.Top), QPointF(page.Rect.Right, page.Rect.Bottom));
        painter.drawRect(r);
        // Each page's number sits inside its top left corner, 2 px in.
        painter.drawText(r.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(page.Number));
    }
}

}  // namespace tk3d

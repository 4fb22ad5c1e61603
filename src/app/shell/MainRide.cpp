// Riding along the track: the toolbar's ride toggle, choosing the track by
// a click or by its object number, and the way back to the view before.
#include <QInputDialog>
#include <QMenu>
#include <QToolButton>
#include <limits>

#include "layoutfile/RailList.h"
#include "ride/CabRide.h"
#include "ride/TrackPick.h"
#include "shell/GLView.h"
#include "shell/MainWindow.h"
#include "shell/Messages.h"
#include "shell/RideMode.h"
#include "shell/WalkMode.h"
#include "tracks/Schiene.h"

namespace tk3d {

namespace {

// A click picks a track whose centre line passes this close, in pixels.
constexpr double kPickPixels = 12;

// Layout millimetres to the view's device pixels (Y down).
TMatrix4 ToPixels(const TViewMatrices& view, int width, int height) {
    TMatrix4 viewport = TMatrix4::Scaling(width / 2.0, -height / 2.0, 1);
    viewport = TMatrix4::Translation(width / 2.0, height / 2.0, 0) * viewport;
    return viewport * view.ProjectionMatrix() * view.Scene;
}

}  // namespace

void TTKL3DForm::RideClick() {
    if (!sbRide->isChecked()) return LeaveRide();
    if (!fDocument || !fView->HasScene()) {
        sbRide->setChecked(false);
        return;
    }
    LeaveWalk();
    // The next click on a track starts the ride there.
    fPickingTrack = true;
    fView->setCursor(Qt::CrossCursor);
    fView->setFocus();
    UpdateStatus();
}

void TTKL3DForm::PickTrack(QPointF devicePixel) {
    if (!fPickingTrack || !fDocument) return;
    const TMatrix4 toPixels = ToPixels(fView->FrameView(), fView->ViewWidth(), fView->ViewHeight());
    const double within = kPickPixels * fView->devicePixelRatioF();
    if (const TSchiene* piece = TrackNearest(*fDocument, toPixels, {devicePixel.x(), devicePixel.y()}, within))
        StartRide(*piece);
}

void TTKL3DForm::RideTrackNumber() {
    if (!fDocument) return;
    bool ok = false;
    const int number = QInputDialog::getInt(this, tr("Mitfahren"), tr("Objektnummer des Gleises:"), 2, 1,
                                            std::numeric_limits<int>::max(), 1, &ok);
    if (!ok) return;
    const auto* piece = dynamic_cast<const TSchiene*>(fDocument->FindByNumber(number));
    if (!piece || !piece->fStates || piece->fStates->Count() == 0) {
        ShowErrorBox(this, tr("Kein Gleis mit der Objektnummer %1").arg(number));
        return;
    }
    LeaveWalk();
    sbRide->setChecked(true);
    StartRide(*piece);
}

void TTKL3DForm::StartRide(const TSchiene& piece) {
    fPickingTrack = false;
    fView->unsetCursor();
    fView->SetEyeMode(fRide);
    fRide->Enter(piece, WalkRatio());
    fView->setFocus();
    UpdateStatus();
}

void TTKL3DForm::LeaveRide() {
    const bool was = fPickingTrack || fRide->Active();
    fPickingTrack = false;
    fView->unsetCursor();
    sbRide->setChecked(false);
    if (!was) return;
    fRide->Leave();
    fView->SetEyeMode(fWalk);
    Repaint();
    UpdateStatus();
}

}  // namespace tk3d

/*
 * Runs a cab ride along the track. Enter builds the ride, and from then on a frame timer moves it
 * by the real time elapsed. Keys and the wheel pause it, change its speed or switch the next
 * turnout. Each change emits Moved so that the view can repaint with the new camera, and Escape
 * asks for the ride to end through LeaveRequested. Leave stops the timer and drops the ride; until
 * the next Enter, input is not taken.
 */
#include "shell/RideMode.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>

#include "ride/CabRide.h"

namespace tk3d {

namespace {

// About sixty frames a second while riding; a frame that took longer moves
// by the time it took, but never by more than a tenth of a second.
constexpr int kFrameMs = 16;
// A frame that took 250 ms therefore moves the ride by 0.1 s.
constexpr double kMaxStepSeconds = 0.1;

}  // namespace

TRideMode::TRideMode(QObject* parent) : TEyeMode(parent) {
    fTimer.setInterval(kFrameMs);
    connect(&fTimer, &QTimer::timeout, this, &TRideMode::Tick);
}

TRideMode::~TRideMode() = default;

void TRideMode::Enter(const TSchiene& piece, double ratio) {
    // A ride already running is replaced.
    fRide = std::make_unique<TCabRide>(piece, ratio);
    fRunning = true;
    // The timer starts only if the new ride can move at all.
    UpdateTimer();
    emit Moved();
}

void TRideMode::Leave() {
    fTimer.stop();
    fRide.reset();
    fRunning = false;
}

void TRideMode::SetRatio(double ratio) {
    // Before Enter the scale is ignored.
    if (!fRide) return;
    fRide->SetScale(ratio);
    emit Moved();
}

// With no ride, a default camera is returned.
TPerspectiveCamera TRideMode::Camera() const { return fRide ? fRide->Camera() : TPerspectiveCamera{}; }

void TRideMode::UpdateTimer() {
    // The timer runs only while a ride exists, is not paused, has a speed above zero and is not at
    // its end.
    const bool move = fRide && fRunning && fRide->Speed() > 0 && !fRide->AtEnd();
    if (move && !fTimer.isActive()) {
        // The clock restarts with the timer, so the first step leaves out the time spent standing.
        fClock.start();
        fTimer.start();
    } else if (!move) {
        fTimer.stop();
    }
}

void TRideMode::Tick() {
    if (!fRide) return fTimer.stop();
    // restart returns the milliseconds since the last restart, so 40 ms becomes a step of 0.04 s.
    fRide->Advance(std::min(double(fClock.restart()) / 1000, kMaxStepSeconds));
    // Reaching the end or a stop during the step halts the timer here.
    UpdateTimer();
    emit Moved();
}

void TRideMode::ChangeSpeed(double kmh) {
    // KeyPress and Wheel call this only after checking that a ride exists.
    fRide->SetSpeed(fRide->Speed() + kmh);
    UpdateTimer();
    emit Moved();
}

// Returns true when the key was used by the ride.
bool TRideMode::KeyPress(QKeyEvent* event) {
    if (!fRide) return false;
    switch (event->key()) {
    case Qt::Key_Escape: emit LeaveRequested(); return true;
    case Qt::Key_Space:
        // Space pauses or resumes the ride; the timer follows.
        fRunning = !fRunning;
        UpdateTimer();
        emit Moved();
        return true;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_Plus: ChangeSpeed(kSpeedStep); return true;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Minus: ChangeSpeed(-kSpeedStep); return true;
    case Qt::Key_T:
        fRide->SwitchNextTurnout();
        emit Moved();
        return true;
    default: return false;
    }
}

bool TRideMode::Wheel(QWheelEvent* event) {
    if (!fRide) return false;
    // Wheel deltas are summed in units of 120 per notch. Deltas of 60 and then 90 give one notch
    // and leave 30; a sum of -150 gives -1 and leaves -30.
    fWheelRest += event->angleDelta().y();
    const int notches = fWheelRest / 120;
    fWheelRest -= notches * 120;
    if (notches) ChangeSpeed(notches * kSpeedStep);
    // The event counts as used even when no whole notch has been reached.
    return true;
}

}  // namespace tk3d

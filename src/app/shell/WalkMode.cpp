/*
 * Drives a TWalker over a TGround built from the document. Enter makes both and Leave drops both;
 * while no walker exists, every handler reports its event unhandled. Held keys are kept in a set,
 * and each frame Input sums their moves. Tick passes that sum to the walker along with the time
 * since the last frame, and Moved is emitted after each change. The timer starts with the first
 * motion key pressed and stops when no motion key is left held, so Shift alone never runs it.
 */
#include "shell/WalkMode.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

namespace tk3d {

namespace {

// About sixty frames a second while walking; a frame that took longer
// moves by the time it took, but never by more than a tenth of a second.
constexpr int kFrameMs = 16;
constexpr double kMaxStepSeconds = 0.1;

// The keys of motion and what each asks for.
struct TKeyMove {
    int Key;
    double Forward, Right, Up;
};
// Opposite keys cancel: W and S held together sum to zero forward.
constexpr TKeyMove kMoves[] = {
    {Qt::Key_W, 1, 0, 0},      {Qt::Key_Up, 1, 0, 0},       {Qt::Key_S, -1, 0, 0},      {Qt::Key_Down, -1, 0, 0},
    {Qt::Key_A, 0, -1, 0},     {Qt::Key_Left, 0, -1, 0},    {Qt::Key_D, 0, 1, 0},       {Qt::Key_Right, 0, 1, 0},
    {Qt::Key_E, 0, 0, 1},      {Qt::Key_PageUp, 0, 0, 1},   {Qt::Key_Q, 0, 0, -1},      {Qt::Key_PageDown, 0, 0, -1},
};

const TKeyMove* MoveOf(int key) {
    for (const TKeyMove& m : kMoves)
        if (m.Key == key) return &m;
    return nullptr;
}

}  // namespace

TWalkMode::TWalkMode(QObject* parent) : TEyeMode(parent) {
    fTimer.setInterval(kFrameMs);
    connect(&fTimer, &QTimer::timeout, this, &TWalkMode::Tick);
}

TWalkMode::~TWalkMode() = default;

void TWalkMode::Enter(TRailList& document, const TWalkStart& start, double ratio) {
    // The walker is built on this ground, so the ground is made first here and dropped last in
    // Leave.
    fGround = std::make_unique<TGround>(TGround::Of(document));
    fWalker = std::make_unique<TWalker>(*fGround, ratio);
    fWalker->StandAt(start);
    emit Moved();
}

void TWalkMode::Leave() {
    ReleaseKeys();
    fDragging = false;
    fWalker.reset();
    fGround.reset();
}

void TWalkMode::SetRatio(double ratio) {
    if (!fWalker) return;
    fWalker->SetRatio(ratio);
    emit Moved();
}

TPerspectiveCamera TWalkMode::Camera() const { return fWalker ? fWalker->Camera() : TPerspectiveCamera{}; }

TWalkInput TWalkMode::Input() const {
    TWalkInput in;
    for (int key : fHeld)
        if (const TKeyMove* m = MoveOf(key)) {
            in.Forward += m->Forward;
            in.Right += m->Right;
            in.Up += m->Up;
        }
    // Clamped so that two keys of the same direction do not add up: W and Up together give 2, cut
    // to 1.
    in.Forward = std::clamp(in.Forward, -1.0, 1.0);
    in.Right = std::clamp(in.Right, -1.0, 1.0);
    in.Up = std::clamp(in.Up, -1.0, 1.0);
    // Shift held asks for running, on top of whatever direction the other keys give.
    in.Run = fHeld.count(Qt::Key_Shift) > 0;
    return in;
}

void TWalkMode::Tick() {
    // A tick arriving after Leave stops the timer instead of stepping.
    if (!fWalker) return fTimer.stop();
    // restart returns the milliseconds since the last frame and resets the clock: after a 250 ms
    // stall the step is 0.25 s, cut to 0.1.
    const double seconds = std::min(double(fClock.restart()) / 1000, kMaxStepSeconds);
    fWalker->Step(Input(), seconds);
    emit Moved();
}

bool TWalkMode::KeyPress(QKeyEvent* event) {
    if (!fWalker) return false;
    if (event->key() == Qt::Key_Escape) {
        emit LeaveRequested();
        return true;
    }
    const bool move = MoveOf(event->key()) != nullptr;
    if (!move && event->key() != Qt::Key_Shift) return false;
    // Auto-repeats are swallowed, so the set and the timer change only on the real press.
    if (event->isAutoRepeat()) return true;
    fHeld.insert(event->key());
    // Only a motion key starts the timer; Shift is remembered for running but moves nothing alone.
    if (move && !fTimer.isActive()) {
        fClock.start();
        fTimer.start();
        // The first step at once, so that a tap moves too.
        Tick();
    }
    return true;
}

bool TWalkMode::KeyRelease(QKeyEvent* event) {
    if (!fWalker || (!MoveOf(event->key()) && event->key() != Qt::Key_Shift)) return false;
    if (event->isAutoRepeat()) return true;
    fHeld.erase(event->key());
    // Shift may still be held, but without a motion key it keeps nothing moving.
    if (std::none_of(fHeld.begin(), fHeld.end(), [](int key) { return MoveOf(key) != nullptr; })) fTimer.stop();
    return true;
}

void TWalkMode::ReleaseKeys() {
    // Clears every held key along with the timer, so no key stays down when its release never
    // arrives here.
    fHeld.clear();
    fTimer.stop();
}

bool TWalkMode::MousePress(QMouseEvent* event) {
    if (!fWalker || event->button() != Qt::LeftButton) return false;
    // No pointer grab: the drag's own moves turn the sight.
    fDragging = true;
    fDragFrom = event->position();
    return true;
}

bool TWalkMode::MouseMove(QMouseEvent* event) {
    if (!fWalker || !fDragging) return false;
    // Each move turns the sight by the distance since the previous event, not since the press.
    const QPointF d = event->position() - fDragFrom;
    fDragFrom = event->position();
    fWalker->Look(d.x(), d.y());
    emit Moved();
    return true;
}

bool TWalkMode::MouseRelease(QMouseEvent* event) {
    if (!fWalker || event->button() != Qt::LeftButton) return false;
    fDragging = false;
    // Emitted so that listeners see Moving() turn false once the drag ends.
    emit Moved();
    return true;
}

bool TWalkMode::Wheel(QWheelEvent* event) {
    if (!fWalker) return false;
    // Deltas add up to whole notches of 120: two events of 60 make one notch, and -130 gives -1
    // notch with -10 kept for the next event.
    fWheelRest += event->angleDelta().y();
    const int notches = fWheelRest / 120;
    fWheelRest -= notches * 120;
    if (notches) {
        fWalker->ChangeSpeed(notches);
        emit Moved();
    }
    return true;
}

}  // namespace tk3d

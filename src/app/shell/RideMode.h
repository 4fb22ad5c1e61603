// Riding along the track in the 3D view, as from a driver's cab: the cab
// runs on a timer while it moves; Space stops and starts it, the arrow
// keys, Page Up/Down and the wheel change its speed, T switches the next
// facing turnout ahead, Escape leaves.
#pragma once
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

#include "shell/EyeMode.h"

namespace tk3d {

class TCabRide;
class TSchiene;

class TRideMode : public TEyeMode {
    Q_OBJECT
public:
    // Speed steps of the keys and of a wheel notch, km/h at scale.
    static constexpr double kSpeedStep = 10;

    explicit TRideMode(QObject* parent = nullptr);
    ~TRideMode() override;

    // Rides from the start of the piece's route at 1:ratio, under way.
    void Enter(const TSchiene& piece, double ratio);
    void Leave();
    void SetRatio(double ratio);
    const TCabRide* Ride() const { return fRide.get(); }
    bool Running() const { return fRunning; }

    bool Active() const override { return fRide != nullptr; }
    TPerspectiveCamera Camera() const override;
    bool Moving() const override { return fTimer.isActive(); }
    bool KeyPress(QKeyEvent* event) override;
    bool Wheel(QWheelEvent* event) override;

private:
    void Tick();
    // Runs the timer while the cab is under way and not at an end.
    void UpdateTimer();
    void ChangeSpeed(double kmh);

    std::unique_ptr<TCabRide> fRide;
    bool fRunning = false;
    QTimer fTimer;
    QElapsedTimer fClock;
    int fWheelRest = 0;
};

}  // namespace tk3d

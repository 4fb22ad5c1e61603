// A ride along the track as seen from a driver's cab: the cab moves along
// a route at a scale speed, the eye sits above the rail head at a cab's
// height and looks at a point further along the route, so that the view
// turns smoothly into curves. Measures are the prototype's, brought to the
// model by its scale.
#pragma once
#include "obj3d/PerspectiveCamera.h"
#include "ride/RideRoute.h"

namespace tk3d {

// Prototype measures: metres, seconds, km/h.
constexpr double kCabEyeHeight = 3.0;  // above the rail head
// The eye looks this far ahead, and further the faster it goes.
constexpr double kLookAheadDistance = 10;
constexpr double kLookAheadTime = 0.5;
constexpr double kMaxRideSpeed = 400;
constexpr double kDefaultRideSpeed = 40;

// Where the eye is and the point it looks at, layout millimetres.
struct TCabView {
    TDPoint Eye;
    TDPoint Look;
};

class TCabRide {
public:
    // At the start of the piece's route (see TRideRoute); scale is N of 1:N
    // (taken as 1 when it is no positive number).
    TCabRide(const TSchiene& start, double scale, bool reversed = false);

    // Clamped to 0 .. kMaxRideSpeed.
    void SetSpeed(double kmh);
    double Speed() const { return fSpeed; }
    double Scale() const { return fScale; }
    // Another scale: the cab stays where it is, at the same scale speed.
    void SetScale(double scale);
    // Moves the cab on by the time given at its speed; it stops at an open
    // end.
    void Advance(double seconds);
    // Distance of the cab along the route.
    double Position() const { return fPosition; }
    bool AtEnd() const { return fRoute.Ended() && fPosition >= fRoute.Length(); }
    // The route has no way to ride (the piece has no track state).
    bool Empty() const { return fRoute.Empty(); }

    TCabView View() const;
    // The same as a camera of the perspective views.
    TPerspectiveCamera Camera() const;
    // The look-ahead at the current speed, model millimetres.
    double LookAhead() const;
    // The next facing turnout ahead of the cab takes its other route.
    bool SwitchNextTurnout();

    const TRideRoute& Route() const { return fRoute; }

private:
    // Builds the route as far as the eye looks and forgets what lies well
    // behind.
    void Prepare();
    double EyeHeight() const { return kCabEyeHeight * 1000 / fScale; }

    TRideRoute fRoute;
    double fScale = 1;
    double fSpeed = kDefaultRideSpeed;
    double fPosition = 0;
};

}  // namespace tk3d

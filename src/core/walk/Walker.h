// A person walking about the layout: where they stand and look, how fast
// they go, and the camera they see through. The window feeds it the keys
// held and the mouse's drags; it knows nothing of either.
#pragma once
#include "obj3d/PerspectiveCamera.h"
#include "walk/Ground.h"

namespace tk3d {

// What the keys held ask for, each -1, 0 or 1 (or between, for analogue
// input): forward, to the right, upwards.
struct TWalkInput {
    double Forward = 0;
    double Right = 0;
    double Up = 0;
    bool Run = false;
};

// Where a walk starts in the plan and which way it faces (degrees
// anticlockwise from +X).
struct TWalkStart {
    double X = 0;
    double Y = 0;
    double Heading = 90;
};

// The plan point at the centre of an orthographic view (where the sight
// through the centre meets the board's plane, z = 0) and the plan direction
// that is "into the picture": the sight's and the screen's upward direction
// laid onto the plan.
TWalkStart WalkStartOf(const TViewMatrices& view);
// The middle of the layout's own rectangle, facing along its longer side.
TWalkStart LayoutCentreStart(const TSceneExtent& extent);

class TWalker {
public:
    // Walking speed at scale, km/h, and the range the wheel keeps it in.
    static constexpr double kDefaultKmh = 5, kMinKmh = 0.5, kMaxKmh = 500;
    static constexpr double kRunFactor = 3;
    // Degrees of turn per pixel dragged; the sight stops short of straight
    // up and down.
    static constexpr double kDegreesPerPixel = 0.25, kMaxPitch = 89;
    // The eye never comes closer to the ground than this, millimetres.
    static constexpr double kMinClearance = 0.5;

    // ground must outlive the walker; ratio is the scale's 1:ratio.
    TWalker(const TGround& ground, double ratio);

    void StandAt(const TWalkStart& start);
    // Moves for the given time: along the heading on the plan (the pitch
    // does not tilt the walk), and up or down.
    void Step(const TWalkInput& input, double seconds);
    // Another scale: the walker stays where it stands and looks, at the
    // eye height of the new scale.
    void SetRatio(double ratio);
    // A drag of dx, dy pixels: right turns right, down looks down.
    void Look(double dx, double dy);
    // Wheel notches: each up makes the walk a quarter faster.
    void ChangeSpeed(int notches);

    TPerspectiveCamera Camera() const;
    double X() const { return fX; }
    double Y() const { return fY; }
    double EyeZ() const;
    // Height of the eye above the ground under it, millimetres.
    double EyeAboveGround() const { return EyeZ() - fGround->HeightAt(fX, fY); }
    double Heading() const { return fHeading; }
    double Pitch() const { return fPitch; }
    double SpeedKmh() const { return fSpeedKmh; }
    double Ratio() const { return fRatio; }
    // The eye keeps its own height instead of following the ground.
    bool Raised() const { return fRaised; }

private:
    const TGround* fGround;
    double fRatio;
    double fX = 0, fY = 0;
    double fHeading = 90, fPitch = 0;
    double fSpeedKmh = kDefaultKmh;
    // Following the ground: the eye at eye height plus fOffset (at most 0).
    // Raised: the eye at fZ.
    bool fRaised = false;
    double fOffset = 0;
    double fZ = 0;
};

}  // namespace tk3d

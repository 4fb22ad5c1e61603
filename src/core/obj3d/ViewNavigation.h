// How the mouse and the keys move the view: the turntable drag, zoom steps,
// and the scroll position that keeps the point under the pointer in place
// while the scale changes. Pure functions of the view's parameters.
#pragma once
#include "obj3d/ViewSetup.h"

namespace tk3d {

// The X and Z slider positions after a turn.
struct TSliderTurn {
    int RotX = 0;
    int RotZ = 0;
    bool operator==(const TSliderTurn&) const = default;
};

// A turntable: moving down tilts towards the view from above, moving up
// towards the side view, always within the upright half of the X slider
// (270 to 360, 0 being the view from above as 360 is); moving right turns
// the layout counter-clockwise about its vertical axis. A vertical move
// that starts from the other half first takes the upright view at the same
// tilt; a purely horizontal one leaves X alone.
TSliderTurn TurntableTurn(int rotX, int rotZ, int degreesDown, int degreesRight);

// The zoom denominator after wheel or key steps (positive: closer), about a
// tenth per step and at least one, within 1 to 100.
int ZoomAfterSteps(int zoom, int steps);

// The 1:N at which a view shows the layout as large as it is shown now,
// within 1 to 100.
int ZoomShown(const TViewParams& view, const TSceneExtent& extent);

// The scroll position for `after` (whose own scroll is ignored) that puts
// the point of the layout shown at the device pixel (x, y) of `before` at
// the same pixel again. The turn must be the same in both.
struct TScrollPosition {
    double X = 0;
    double Y = 0;
};
TScrollPosition ScrollKeepingPixel(const TViewParams& before, const TViewParams& after,
                                   const TSceneExtent& extent, double x, double y);

// Device pixel of a layout point in a view (x right, y down).
TDPoint PixelOf(const TViewParams& view, const TSceneExtent& extent, const TDPoint& point);

}  // namespace tk3d

// A camera that stands in the layout and looks about it in perspective
// (walking, riding along a track, the command line's --eye): where it
// stands, what it looks at, and the frame's matrices made from them.
#pragma once
#include <cstdint>

#include "obj3d/CompiledScene.h"
#include "obj3d/ViewSetup.h"

namespace tk3d {

struct TPerspectiveCamera {
    // Layout millimetres.
    TDPoint Eye{0, 0, 0};
    TDPoint Look{0, 1, 0};  // a point looked at, anywhere along the sight
    TDPoint Up{0, 0, 1};    // kept as near as it can be while looking along it
    double FovY = 60;       // degrees, vertical

    // Layout to eye space (the eye at the origin looking down -Z, Up
    // towards +Y), as gluLookAt; looking straight along Up takes the layout's
    // Y as up instead, and a sight of no length looks along +Y.
    TMatrix4 ModelView() const;
};

// Sensible fields of view, degrees.
inline constexpr double kMinFov = 5, kMaxFov = 150;

// The matrices of a frame of width x height pixels: the perspective takes
// its near and far planes from the scene's box as the eye sees it; both
// the scene and the cross are drawn with the camera's model-view; the view
// scale is that of the looked-at point's distance (line widths and text
// sizes of a scene compiled for the frame).
TViewMatrices PerspectiveView(const TPerspectiveCamera& camera, int32_t width, int32_t height, const TBox3& sceneBox);

}  // namespace tk3d

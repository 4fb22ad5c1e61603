// How every frame tests depth, in one place for every view: orthographic
// views keep the depth range their projection sets, a perspective view
// takes near and far planes from the scene's box (BoxDepthRange). Faces
// are pushed back a little, so that the lines and points drawn on them
// (outlines, rails on their bands) stay in front.
//
// A perspective frame into a float depth buffer on a context with clip
// control maps depth reversed (near 1, far 0): float precision then
// follows the distance, and rails 20 mm below the eye stay apart from their
// ties however far the layout reaches. Elsewhere (WebGL 2 has no clip
// control, windows have fixed-point depth) it keeps GL's standard mapping
// and relies on the near plane that the scene's box gives.
#pragma once
#include <cstdint>

#include "obj3d/Projection.h"

namespace tk3d {

// Whether the context offers glClipControl (OpenGL 4.5 or the extension).
bool HasClipControl();
// Whether the depth buffer of the bound framebuffer holds floats.
bool BoundDepthIsFloat();
// The renderbuffer format of that depth buffer (GL_NONE without one).
uint32_t BoundDepthFormat();

// Enables the depth test for a frame, sets what the depth buffer is
// cleared to and, for reversed depth, the clip space; the caller clears.
void BeginDepth(TDepthMapping mapping = TDepthMapping::Standard);
// Restores GL's standard clip space after a reversed frame.
void EndDepth(TDepthMapping mapping);

}  // namespace tk3d

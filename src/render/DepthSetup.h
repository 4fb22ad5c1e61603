// How every frame tests depth, in one place for every view: orthographic
// views keep the depth range their projection sets, a perspective view
// takes near and far planes from the scene's box (BoxDepthRange). Faces
// are pushed back a little, so that the lines and points drawn on them
// (outlines, rails on their bands) stay in front.
#pragma once

namespace tk3d {

// Enables the depth test for a frame and sets what the depth buffer is
// cleared to; the caller clears.
void BeginDepth();

}  // namespace tk3d

#include "DepthSetup.h"

#include <GL/gl.h>

namespace tk3d {

void BeginDepth() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 1);
}

}  // namespace tk3d

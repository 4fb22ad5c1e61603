/*
 * Turns primitive restart on for the lifetime of the object and off in the destructor. OpenGL ES
 * uses its fixed index, and desktop GL is given kStripRestart as the index. Under Emscripten both
 * calls are skipped.
 */
#include "StripRestart.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "ShaderProgram.h"
#include "obj3d/FaceLines.h"

namespace tk3d {

// WebGL 2 knows neither switch: it always restarts.
#ifndef __EMSCRIPTEN__
namespace {

GLenum RestartSwitch() { return ContextIsES() ? GL_PRIMITIVE_RESTART_FIXED_INDEX : GL_PRIMITIVE_RESTART; }

}  // namespace
#endif

TStripRestart::TStripRestart() {
#ifndef __EMSCRIPTEN__
    const GLenum restart = RestartSwitch();
    glEnable(restart);
    if (restart == GL_PRIMITIVE_RESTART) glPrimitiveRestartIndex(kStripRestart);
#endif
}

TStripRestart::~TStripRestart() {
#ifndef __EMSCRIPTEN__
    glDisable(RestartSwitch());
#endif
}

}  // namespace tk3d

#include "Shading.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "ShaderProgram.h"

namespace tk3d {

namespace {

const char* const kVertexShader = R"(#version 120
varying vec3 vEye;
void main() {
    vEye = (gl_ModelViewMatrix * gl_Vertex).xyz;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
)";

}  // namespace

// The light comes from the viewer and a little from the left, so that the
// two flanks of a ridge differ. It has no part along the screen's vertical:
// the view's rotations turn the layout's top towards the screen's top or
// bottom alike, and neither should be the dark side. Both sides of a face
// are lit: the normal is turned to the viewer, whatever the winding.
const char* const kShadedFragmentShader = R"(#version 120
varying vec3 vEye;
uniform float uAmbient;
void main() {
    vec3 n = cross(dFdx(vEye), dFdy(vEye));
    float len = length(n);
    float light = 1.0;
    if (len > 1e-30) {
        n /= len;
        if (n.z < 0.0) n = -n;
        const vec3 toLight = normalize(vec3(-0.35, 0.0, 1.0));
        light = uAmbient + (1.0 - uAmbient) * max(dot(n, toLight), 0.0);
    }
    gl_FragColor = vec4(gl_Color.rgb * light, gl_Color.a);
}
)";

TShadingProgram::TShadingProgram()
    : fProgram(LinkProgram(kVertexShader, kShadedFragmentShader, {})) {
    glUseProgram(fProgram);
    glUniform1f(glGetUniformLocation(fProgram, "uAmbient"), kAmbient);
    glUseProgram(0);
}

TShadingProgram::~TShadingProgram() { glDeleteProgram(fProgram); }

void TShadingProgram::Use() const { glUseProgram(fProgram); }

void TShadingProgram::Release() { glUseProgram(0); }

}  // namespace tk3d

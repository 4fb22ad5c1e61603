#include "Shading.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

#include "layoutfile/Errors.h"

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

// The light comes from the viewer and a little from the left, so that the
// two flanks of a ridge differ. It has no part along the screen's vertical:
// the view's rotations turn the layout's top towards the screen's top or
// bottom alike, and neither should be the dark side. Both sides of a face
// are lit: the normal is turned to the viewer, whatever the winding.
const char* const kFragmentShader = R"(#version 120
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

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw ETk3dError(std::string("OpenGL: Shader für Schattierung nicht übersetzbar: ") + log);
}

}  // namespace

TShadingProgram::TShadingProgram() {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    fProgram = glCreateProgram();
    glAttachShader(fProgram, vertex);
    glAttachShader(fProgram, fragment);
    glLinkProgram(fProgram);
    // The program keeps what it needs; the shaders go with it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(fProgram, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(fProgram);
        throw ETk3dError("OpenGL: Shader für Schattierung nicht bindbar");
    }
    glUseProgram(fProgram);
    glUniform1f(glGetUniformLocation(fProgram, "uAmbient"), kAmbient);
    glUseProgram(0);
}

TShadingProgram::~TShadingProgram() { glDeleteProgram(fProgram); }

void TShadingProgram::Use() const { glUseProgram(fProgram); }

void TShadingProgram::Release() { glUseProgram(0); }

}  // namespace tk3d

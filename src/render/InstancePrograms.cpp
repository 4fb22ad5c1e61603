/*
 * Builds the two GLSL 1.20 programs that draw a shape's instances, and sets up and issues the
 * instanced draws. Each vertex is placed by dotting it with three per-instance rows from the bound
 * instance buffer, then projected by the fixed pipeline's matrices. The shaded program also passes
 * the eye-space position to the shaded fragment shader. Callers bind a program with Use, point the
 * rows at the first instance with PointInstanceRows, draw, then call DisableInstanceRows and
 * Release.
 */
#include "InstancePrograms.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>

#include "ShaderProgram.h"
#include "Shading.h"
#include "obj3d/CompiledScene.h"

namespace tk3d {

namespace {

// The shaded program also hands the eye-space position on; the flat one
// does without, as most frames are drawn flat.
const char* const kShadedVertexShader = R"(#version 120
attribute vec4 aRow0;
attribute vec4 aRow1;
attribute vec4 aRow2;
varying vec3 vEye;
void main() {
    vec4 p = vec4(dot(aRow0, gl_Vertex), dot(aRow1, gl_Vertex), dot(aRow2, gl_Vertex), 1.0);
    vEye = (gl_ModelViewMatrix * p).xyz;
    gl_FrontColor = gl_Color;
    gl_Position = gl_ModelViewProjectionMatrix * p;
}
)";

const char* const kFlatVertexShader = R"(#version 120
attribute vec4 aRow0;
attribute vec4 aRow1;
attribute vec4 aRow2;
void main() {
    gl_FrontColor = gl_Color;
    gl_Position = gl_ModelViewProjectionMatrix *
                  vec4(dot(aRow0, gl_Vertex), dot(aRow1, gl_Vertex), dot(aRow2, gl_Vertex), 1.0);
}
)";

const char* const kFlatFragmentShader = R"(#version 120
void main() { gl_FragColor = gl_Color; }
)";

// Turns a byte offset into the pointer form GL takes for offsets into a bound buffer.
void* Offset(int64_t bytes) { return reinterpret_cast<void*>(bytes); }

}  // namespace

// Reads "major.minor" from the version string and compares major*10+minor with 33: "3.3" gives 33
// and passes, "2.1" gives 21 and fails; a null string fails.
bool TInstancePrograms::Supported() {
    const GLubyte* version = glGetString(GL_VERSION);
    int major = 0, minor = 0;
    return version && std::sscanf(reinterpret_cast<const char*>(version), "%d.%d", &major, &minor) == 2 &&
           major * 10 + minor >= 33;
}

TInstancePrograms::TInstancePrograms() {
    const std::vector<std::pair<uint32_t, const char*>> rows = {
        {kRowAttribute, "aRow0"}, {kRowAttribute + 1, "aRow1"}, {kRowAttribute + 2, "aRow2"}};
    fFlat = LinkProgram(kFlatVertexShader, kFlatFragmentShader, rows);
    // If the shaded program fails to link, the flat one is deleted before the error goes on,
    // because a destructor does not run for a constructor that throws.
    try {
        fShaded = LinkProgram(kShadedVertexShader, kShadedFragmentShader, rows);
    } catch (...) {
        glDeleteProgram(fFlat);
        throw;
    }
    // glUniform acts on the bound program, so the ambient term is set with it bound, then the
    // fixed pipeline is restored.
    glUseProgram(fShaded);
    glUniform1f(glGetUniformLocation(fShaded, "uAmbient"), TShadingProgram::kAmbient);
    glUseProgram(0);
}

TInstancePrograms::~TInstancePrograms() {
    glDeleteProgram(fFlat);
    glDeleteProgram(fShaded);
}

void TInstancePrograms::Use(bool shaded) const { glUseProgram(shaded ? fShaded : fFlat); }

void TInstancePrograms::Release() { glUseProgram(0); }

// Row r of instance `first` starts at first*sizeof(TShapeInstance)+16r bytes, and the stride is
// one instance; divisor 1 advances the rows once per instance rather than per vertex.
void PointInstanceRows(int64_t first) {
    for (GLuint r = 0; r < 3; ++r) {
        const GLuint at = TInstancePrograms::kRowAttribute + r;
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, 4, GL_FLOAT, GL_FALSE, sizeof(TShapeInstance),
                              Offset(first * int64_t(sizeof(TShapeInstance)) + int64_t(r * 4 * sizeof(float))));
        glVertexAttribDivisor(at, 1);
    }
}

// Divisors go back to 0 so later draws that use these locations read them per vertex again.
void DisableInstanceRows() {
    for (GLuint r = 0; r < 3; ++r) {
        glVertexAttribDivisor(TInstancePrograms::kRowAttribute + r, 0);
        glDisableVertexAttribArray(TInstancePrograms::kRowAttribute + r);
    }
}

// firstIndex counts 32-bit indices, so the byte offset into the bound element buffer is
// 4*firstIndex.
void DrawElementsInstanced(uint32_t mode, int64_t count, int64_t firstIndex, int64_t instances) {
    glDrawElementsInstanced(mode, GLsizei(count), GL_UNSIGNED_INT, Offset(firstIndex * int64_t(sizeof(uint32_t))),
                            GLsizei(instances));
}

void DrawArraysInstanced(uint32_t mode, int64_t first, int64_t count, int64_t instances) {
    glDrawArraysInstanced(mode, GLint(first), GLsizei(count), GLsizei(instances));
}

}  // namespace tk3d

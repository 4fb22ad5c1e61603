#include "LineProgram.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "FacePrograms.h"
#include "ShaderProgram.h"
#include "VertexLayout.h"
#include "obj3d/GL.h"

namespace tk3d {

namespace {

// Corners 0 and 1 lie at the segment's start, 2 and 3 at its end; odd
// corners on the positive side. Instances of a strip of four take the
// corner from gl_VertexID, and so do quads spelled out with indices 4s + k.
const char* const kVertexShader = R"(
in vec3 aPosition;
in vec4 aColor;
in vec3 aEnd;
in vec4 aEndColor;
in vec3 aPreviousStart;
in vec3 aPreviousEnd;
in vec3 aNextStart;
in vec3 aNextEnd;
in vec3 aFaceCorner;
in vec3 aFaceCorner2;
in vec4 aRow0;
in vec4 aRow1;
in vec4 aRow2;
uniform mat4 uClip;
uniform vec2 uHalfViewport;
uniform float uPixels;
uniform int uSides;
uniform bool uPoints;
uniform float uDepthBias;
out vec4 vColor;

vec4 Clip(vec3 p) {
    vec4 q = vec4(p, 1.0);
    return uClip * vec4(dot(aRow0, q), dot(aRow1, q), dot(aRow2, q), 1.0);
}

vec2 Window(vec4 c) { return c.xy / c.w * uHalfViewport; }

bool XMajor(vec2 d) { return abs(d.x) >= abs(d.y); }

void main() {
    int corner = gl_VertexID % 4;
    bool atEnd = corner >= 2;
    float side = corner % 2 == 1 ? 1.0 : -1.0;
    float halfWidth = 0.5 * uPixels;
    vec4 start = Clip(aPosition);
    vec4 end = uPoints ? start : Clip(aEnd);
    vColor = atEnd && !uPoints ? aEndColor : aColor;
    if (uSides != 0) {
        // GL's facing: the sign of the face's area in window coordinates.
        vec2 w0 = Window(start);
        vec2 e1 = Window(uPoints ? Clip(aFaceCorner) : end) - w0;
        vec2 e2 = Window(Clip(uPoints ? aFaceCorner2 : aFaceCorner)) - w0;
        bool front = e1.x * e2.y - e1.y * e2.x > 0.0;
        if (front != (uSides == 1)) {
            gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
            return;
        }
    }
    vec2 offset;
    if (uPoints) {
        offset = vec2(atEnd ? halfWidth : -halfWidth, side * halfWidth);
    } else {
        vec2 d = Window(end) - Window(start);
        bool xMajor = XMajor(d);
        offset = xMajor ? vec2(0.0, side * halfWidth) : vec2(side * halfWidth, 0.0);
        vec3 joint = atEnd ? aEnd : aPosition;
        vec3 near = atEnd ? aNextStart : aPreviousEnd;
        vec3 far = atEnd ? aNextEnd : aPreviousStart;
        if (near == joint) {
            vec2 other = Window(Clip(far)) - Window(Clip(near));
            if (XMajor(other) != xMajor && other != vec2(0.0)) {
                float along = (atEnd ? 1.0 : -1.0) * halfWidth;
                offset += xMajor ? vec2(sign(d.x) * along, 0.0) : vec2(0.0, sign(d.y) * along);
            }
        }
    }
    vec4 c = atEnd ? end : start;
    c.xy += offset / uHalfViewport * c.w;
    c.z -= uDepthBias * c.w;
    gl_Position = c;
}
)";

const char* const kFragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The aliased rasteriser's largest width and size.
constexpr float kMaxPixels = 255;

}  // namespace

float LinePixels(float width) {
    // Halves round up for lines and down for points, as the rasteriser does.
    if (!(width >= 1.5f)) return 1;
    return std::min(std::floor(width + 0.5f), kMaxPixels);
}

float PointPixels(float size) {
    if (!(size > 1.5f)) return 1;
    return std::min(std::ceil(size - 0.5f), kMaxPixels);
}

TLineProgram::TLineProgram() {
    std::vector<std::pair<uint32_t, const char*>> names;
    for (const TAttributeName& a : kAttributeNames) names.emplace_back(a.Location, a.Name);
    fProgram = LinkProgram(kVertexShader, kFragmentShader, names);
    fClip = glGetUniformLocation(fProgram, "uClip");
    fHalfViewport = glGetUniformLocation(fProgram, "uHalfViewport");
    fPixels = glGetUniformLocation(fProgram, "uPixels");
    fSides = glGetUniformLocation(fProgram, "uSides");
    fPoints = glGetUniformLocation(fProgram, "uPoints");
    fDepthBias = glGetUniformLocation(fProgram, "uDepthBias");
}

TLineProgram::~TLineProgram() { glDeleteProgram(fProgram); }

void TLineProgram::Use(const TLook& look, const TMatrix4& clip, int32_t width, int32_t height) const {
    glUseProgram(fProgram);
    SetMatrixUniform(fClip, clip);
    glUniform2f(fHalfViewport, 0.5f * float(width), 0.5f * float(height));
    glUniform1f(fPixels, look.Pixels);
    glUniform1i(fSides, look.Sides == GL::FRONT ? 1 : look.Sides == GL::BACK ? 2 : 0);
    glUniform1i(fPoints, look.Points ? 1 : 0);
    glUniform1f(fDepthBias, kLineDepthBias);
}

}  // namespace tk3d

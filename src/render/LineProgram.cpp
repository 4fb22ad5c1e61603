#include "LineProgram.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "FacePrograms.h"
#include "ShaderProgram.h"
#include "VertexLayout.h"
#include "obj3d/CompiledScene.h"
#include "obj3d/GL.h"
#include "obj3d/LineTables.h"

namespace tk3d {

namespace {

// Corners 0 and 1 lie at the segment's start, 2 and 3 at its end; odd
// corners on the positive side. Instances of a strip of four take the
// corner from gl_VertexID, and so do quads spelled out with indices 4s + k.
// Thin segments are GL's own lines, two vertices a segment (instances of
// two, or pairs spelled out), the even one at the start. Lines drawn from
// strips through indices are vertices of their own (see TLook::Strips): GL
// takes a line's flat values from its last vertex, the one whose segment
// ends there, and drops the line's fragments where its face turns away.
// Their vertices come from a table (see TLineTables), a texel each: the
// bits of its position and its colour's bytes, the first in the low bits.
const std::string kVertexShader = std::string(kInstanceRowsGlsl) + R"(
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
in vec3 aStripEntry;
uniform highp usampler2D uTable;
uniform mat4 uClip;
uniform vec4 uEye;
uniform vec2 uHalfViewport;
uniform float uPixels;
uniform int uSides;
uniform bool uPoints;
uniform bool uThin;
uniform bool uStrips;
uniform vec2 uDepthBias;
out vec4 vColor;
// Whether a line's face turns the side drawn, from its last vertex.
flat out float vSeen;

vec3 Place(vec3 p) { return PlaceByRows(vec4(p, 1.0)); }

vec2 Window(vec4 c) { return c.xy / c.w * uHalfViewport; }

uvec4 TableVertex(float entry) {
    int i = int(entry);
    return texelFetch(uTable, ivec2(i % TABLE_WIDTH, i / TABLE_WIDTH), 0);
}

vec3 TablePosition(float entry) { return uintBitsToFloat(TableVertex(entry).xyz); }

bool XMajor(vec2 d) { return abs(d.x) >= abs(d.y); }

// GL's facing without projecting the face: the sign of its plane at the
// eye (the point, or direction, that the view's projection sees from).
bool FacesFront(vec3 a, vec3 b, vec3 c) {
    vec3 n = cross(b - a, c - a);
    return dot(n, uEye.xyz) - dot(n, a) * uEye.w > 0.0;
}

void main() {
    vSeen = 1.0;
    if (uStrips) {
        uvec4 own = TableVertex(aStripEntry.y);
        vec3 p = Place(uintBitsToFloat(own.xyz));
        // As GL normalizes a colour's bytes: times the reciprocal.
        vColor = vec4((uvec4(own.w) >> uvec4(0u, 8u, 16u, 24u)) & 0xffu) * (1.0 / 255.0);
        if (uSides != 0 &&
            FacesFront(Place(TablePosition(aStripEntry.x)), p, Place(TablePosition(aStripEntry.z))) != (uSides == 1))
            vSeen = 0.0;
        vec4 c = uClip * vec4(p, 1.0);
        c.z += uDepthBias.y * c.z - uDepthBias.x * c.w;
        gl_PointSize = 1.0;
        gl_Position = c;
        return;
    }
    int corner = uThin ? 2 * (gl_VertexID % 2) : gl_VertexID % 4;
    bool atEnd = corner >= 2;
    vec3 start = Place(aPosition);
    vec3 end = uPoints ? start : Place(aEnd);
    vColor = atEnd && !uPoints ? aEndColor : aColor;
    if (uSides != 0) {
        bool front = uPoints ? FacesFront(start, Place(aFaceCorner), Place(aFaceCorner2))
                             : FacesFront(start, end, Place(aFaceCorner));
        if (front != (uSides == 1)) {
            gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
            return;
        }
    }
    vec4 c = uClip * vec4(atEnd ? end : start, 1.0);
    c.z += uDepthBias.y * c.z - uDepthBias.x * c.w;
    if (uThin) {
        gl_PointSize = 1.0;
        gl_Position = c;
        return;
    }
    float side = corner % 2 == 1 ? 1.0 : -1.0;
    float halfWidth = 0.5 * uPixels;
    vec2 offset;
    if (uPoints) {
        offset = vec2(atEnd ? halfWidth : -halfWidth, side * halfWidth);
    } else {
        vec4 clipStart = uClip * vec4(start, 1.0), clipEnd = uClip * vec4(end, 1.0);
        vec2 d = Window(clipEnd) - Window(clipStart);
        bool xMajor = XMajor(d);
        offset = xMajor ? vec2(0.0, side * halfWidth) : vec2(side * halfWidth, 0.0);
        vec3 joint = atEnd ? aEnd : aPosition;
        vec3 near = atEnd ? aNextStart : aPreviousEnd;
        vec3 far = atEnd ? aNextEnd : aPreviousStart;
        if (near == joint) {
            vec2 other = Window(uClip * vec4(Place(far), 1.0)) - Window(uClip * vec4(Place(near), 1.0));
            if (XMajor(other) != xMajor && other != vec2(0.0)) {
                float along = (atEnd ? 1.0 : -1.0) * halfWidth;
                offset += xMajor ? vec2(sign(d.x) * along, 0.0) : vec2(0.0, sign(d.y) * along);
            }
        }
    }
    c.xy += offset / uHalfViewport * c.w;
    gl_Position = c;
}
)";

const char* const kFragmentShader = R"(
in vec4 vColor;
flat in float vSeen;
out vec4 fragColor;
void main() {
    if (vSeen == 0.0) discard;
    fragColor = vColor;
}
)";

// The aliased rasteriser's largest width and size.
constexpr float kMaxPixels = 255;

}  // namespace

std::array<double, 4> EyeOf(const TMatrix4& clip) {
    // The point that rows x, y and w of the matrix map to zero: every ray
    // of the view passes it (a direction, w = 0, for a parallel view). A
    // face's plane there has the sign of its area in window coordinates.
    auto det3 = [](double a, double b, double c, double d, double e, double f, double g, double h, double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    const int rows[3] = {0, 1, 3};
    std::array<double, 4> eye{};
    for (int k = 0; k < 4; ++k) {
        int col[3], n = 0;
        for (int c = 0; c < 4; ++c)
            if (c != k) col[n++] = c;
        double m[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) m[r][c] = clip(rows[r], col[c]);
        const double d = det3(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
        eye[size_t(k)] = k % 2 ? -d : d;
    }
    return eye;
}

float LinePixels(float width) {
    // Halves round up for lines and down for points, as the rasteriser does.
    if (IsThinLine(width)) return 1;
    return std::min(std::floor(width + 0.5f), kMaxPixels);
}

float PointPixels(float size) {
    if (!(size > 1.5f)) return 1;
    return std::min(std::ceil(size - 0.5f), kMaxPixels);
}

TLineProgram::TLineProgram() : fPull(LineDepthPull(TDepthMapping::Standard)) {
    std::vector<std::pair<uint32_t, const char*>> names;
    for (const TAttributeName& a : kAttributeNames) names.emplace_back(a.Location, a.Name);
    fProgram = LinkProgram(kVertexShader.c_str(), kFragmentShader, names,
                           "#define TABLE_WIDTH " + std::to_string(kLineTableWidth) + "\n");
    fClip = glGetUniformLocation(fProgram, "uClip");
    fHalfViewport = glGetUniformLocation(fProgram, "uHalfViewport");
    fPixels = glGetUniformLocation(fProgram, "uPixels");
    fSides = glGetUniformLocation(fProgram, "uSides");
    fPoints = glGetUniformLocation(fProgram, "uPoints");
    fThin = glGetUniformLocation(fProgram, "uThin");
    fEye = glGetUniformLocation(fProgram, "uEye");
    fStrips = glGetUniformLocation(fProgram, "uStrips");
    fDepthBias = glGetUniformLocation(fProgram, "uDepthBias");
    glUseProgram(fProgram);
    glUniform1i(glGetUniformLocation(fProgram, "uTable"), kLineTableUnit);
    glUseProgram(0);
}

TLineProgram::~TLineProgram() { glDeleteProgram(fProgram); }

void TLineProgram::SetDepthMapping(TDepthMapping mapping) { fPull = LineDepthPull(mapping); }

void TLineProgram::Use(const TLook& look, const TMatrix4& clip, int32_t width, int32_t height) const {
    glUseProgram(fProgram);
    SetMatrixUniform(fClip, clip);
    glUniform2f(fHalfViewport, 0.5f * float(width), 0.5f * float(height));
    glUniform1f(fPixels, look.Pixels);
    glUniform1i(fSides, look.Sides == GL::FRONT ? 1 : look.Sides == GL::BACK ? 2 : 0);
    glUniform1i(fPoints, look.Points ? 1 : 0);
    glUniform1i(fThin, look.Thin ? 1 : 0);
    glUniform1i(fStrips, look.Strips ? 1 : 0);
    const std::array<double, 4> eye = EyeOf(clip);
    glUniform4f(fEye, float(eye[0]), float(eye[1]), float(eye[2]), float(eye[3]));
    glUniform2f(fDepthBias, fPull.Absolute, fPull.Relative);
}

}  // namespace tk3d

#include "FacePrograms.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <vector>

#include "ShaderProgram.h"
#include "VertexLayout.h"
#include "obj3d/GL.h"

namespace tk3d {

namespace {

const std::string kVertexShader = std::string(kInstanceRowsGlsl) + R"(
in vec3 aPosition;
in vec4 aColor;
uniform mat4 uClip;
uniform vec2 uDepthBias;
out vec4 vColor;
#ifdef TEXTURED
in vec2 aTexCoord;
out vec2 vTexCoord;
#endif
#ifdef SHADED
uniform mat4 uModelView;
out vec3 vEye;
#endif
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec4 placed = vec4(PlaceByRows(p), 1.0);
    vColor = aColor;
#ifdef TEXTURED
    vTexCoord = aTexCoord;
#endif
#ifdef SHADED
    vEye = (uModelView * placed).xyz;
#endif
    // Thin points are one pixel; ES leaves the size undefined otherwise.
    gl_PointSize = 1.0;
    gl_Position = uClip * placed;
    gl_Position.z += uDepthBias.y * gl_Position.z - uDepthBias.x * gl_Position.w;
}
)";

// The light comes from the viewer and a little from the left, so that the
// two flanks of a ridge differ. It has no part along the screen's vertical:
// the view's rotations turn the layout's top towards the screen's top or
// bottom alike, and neither should be the dark side. Both sides of a face
// are lit: the normal is turned to the viewer, whatever the winding. The
// scene keeps no normals: each fragment takes its face's normal from the
// screen-space derivatives of its eye-space position.
const char* const kFragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;
#ifdef TEXTURED
in vec2 vTexCoord;
uniform sampler2D uTexture;
uniform int uTexEnv;
#endif
#ifdef SHADED
in vec3 vEye;
uniform float uAmbient;
#endif
void main() {
    vec4 c = vColor;
#ifdef TEXTURED
    // Textures are RGB: replace and decal take the texel's colour and keep
    // the fragment's alpha; modulate multiplies.
    vec3 texel = texture(uTexture, vTexCoord).rgb;
    c.rgb = uTexEnv == 1 ? texel : c.rgb * texel;
#endif
#ifdef SHADED
    vec3 n = cross(dFdx(vEye), dFdy(vEye));
    float len = length(n);
    float light = 1.0;
    if (len > 1e-30) {
        n /= len;
        if (n.z < 0.0) n = -n;
        const vec3 toLight = normalize(vec3(-0.35, 0.0, 1.0));
        light = uAmbient + (1.0 - uAmbient) * max(dot(n, toLight), 0.0);
    }
    c.rgb *= light;
#endif
    fragColor = c;
}
)";

const char* const kDefines[3] = {"", "#define SHADED\n", "#define TEXTURED\n"};

}  // namespace

void SetMatrixUniform(int32_t location, const TMatrix4& m) {
    float values[16];
    for (size_t i = 0; i < 16; ++i) values[i] = float(m.m[i]);
    glUniformMatrix4fv(location, 1, GL_FALSE, values);
}

TFacePrograms::TFacePrograms() : fLinePull(LineDepthPull(TDepthMapping::Standard)) {
    std::vector<std::pair<uint32_t, const char*>> names;
    for (const TAttributeName& a : kAttributeNames) names.emplace_back(a.Location, a.Name);
    try {
        for (int look = 0; look < 3; ++look) {
            TProgram& p = fPrograms[look];
            p.Name = LinkProgram(kVertexShader.c_str(), kFragmentShader, names, kDefines[look]);
            p.Clip = glGetUniformLocation(p.Name, "uClip");
            p.ModelView = glGetUniformLocation(p.Name, "uModelView");
            p.TexEnv = glGetUniformLocation(p.Name, "uTexEnv");
            p.DepthBias = glGetUniformLocation(p.Name, "uDepthBias");
            glUseProgram(p.Name);
            glUniform1f(glGetUniformLocation(p.Name, "uAmbient"), kAmbient);
            glUniform1i(glGetUniformLocation(p.Name, "uTexture"), 0);
        }
        glUseProgram(0);
    } catch (...) {
        Delete();
        throw;
    }
}

TFacePrograms::~TFacePrograms() { Delete(); }

void TFacePrograms::SetDepthMapping(TDepthMapping mapping) { fLinePull = LineDepthPull(mapping); }

void TFacePrograms::Delete() {
    for (TProgram& p : fPrograms) {
        if (p.Name) glDeleteProgram(p.Name);
        p.Name = 0;
    }
}

void TFacePrograms::Use(TFaceLook look, const TMatrix4& clip, const TMatrix4& modelView, uint32_t texEnv,
                        bool lines) const {
    const TProgram& p = fPrograms[int(look)];
    glUseProgram(p.Name);
    SetMatrixUniform(p.Clip, clip);
    const TDepthPull pull = lines ? fLinePull : TDepthPull{};
    glUniform2f(p.DepthBias, pull.Absolute, pull.Relative);
    if (p.ModelView >= 0) SetMatrixUniform(p.ModelView, modelView);
    if (p.TexEnv >= 0) glUniform1i(p.TexEnv, texEnv == GL::REPLACE || texEnv == GL::DECAL ? 1 : 0);
}

}  // namespace tk3d

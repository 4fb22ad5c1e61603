#include "obj3d/Tessellation.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <set>

#include "obj3d/GL.h"
#include "obj3d/GLTools.h"

namespace tk3d {

namespace {

// The tessellator refuses coordinates beyond this magnitude.
constexpr double kMaxCoordinate = 1e150;

std::mutex gErrorLock;
std::set<std::string> gErrors;

struct TTessContext {
    GL* Gl;
    TColorRef Color;
    // Combined vertices stay at fixed addresses until the polygon ends.
    std::deque<std::array<double, 3>> Combined;
};

void GLAPIENTRY OnBegin(GLenum type, void* data) { static_cast<TTessContext*>(data)->Gl->Begin(type); }
void GLAPIENTRY OnEnd(void* data) { static_cast<TTessContext*>(data)->Gl->End(); }
void GLAPIENTRY OnVertex(void* vertex, void* data) {
    TTessContext& ctx = *static_cast<TTessContext*>(data);
    const double* p = static_cast<const double*>(vertex);
    SetGLColor(*ctx.Gl, ctx.Color);
    ctx.Gl->Vertex(p[0], p[1], p[2]);
}
void GLAPIENTRY OnCombine(GLdouble coords[3], void* /*vertexData*/[4], GLfloat /*weights*/[4], void** out, void* data) {
    TTessContext& ctx = *static_cast<TTessContext*>(data);
    ctx.Combined.push_back({coords[0], coords[1], coords[2]});
    *out = ctx.Combined.back().data();
}
void GLAPIENTRY OnError(GLenum code, void*) {
    const GLubyte* text = gluErrorString(code);
    std::lock_guard lock(gErrorLock);
    gErrors.insert(text ? reinterpret_cast<const char*>(text) : "GLU " + std::to_string(code));
}

bool UsableContour(const TVertexArray& entries, int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i) {
        const T3DVertex& v = entries[size_t(i)];
        for (double c : {v.X, v.Y, v.Z})
            if (!(std::fabs(c) <= kMaxCoordinate)) return false;
    }
    return true;
}

class TTessellator {
public:
    TTessellator() : fTess(gluNewTess()) {}
    ~TTessellator() {
        if (fTess) gluDeleteTess(fTess);
    }
    TTessellator(const TTessellator&) = delete;
    TTessellator& operator=(const TTessellator&) = delete;
    GLUtesselator* Get() const { return fTess; }

private:
    GLUtesselator* fTess;
};

}  // namespace

void TessellateContours(GL& gl, const TVertexArray& entries, const std::vector<std::pair<int32_t, int32_t>>& contours,
                        TColorRef color) {
    TTessellator tess;
    if (!tess.Get()) return;
    using TCallback = void(GLAPIENTRY*)();
    gluTessCallback(tess.Get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<TCallback>(&OnBegin));
    gluTessCallback(tess.Get(), GLU_TESS_END_DATA, reinterpret_cast<TCallback>(&OnEnd));
    gluTessCallback(tess.Get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<TCallback>(&OnVertex));
    gluTessCallback(tess.Get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<TCallback>(&OnCombine));
    gluTessCallback(tess.Get(), GLU_TESS_ERROR_DATA, reinterpret_cast<TCallback>(&OnError));
    TTessContext ctx{&gl, color, {}};
    // Contours that repeat the same entries cannot make the work grow
    // beyond a few times the list.
    const size_t budget = 2 * entries.size() + 16;
    size_t fed = 0;
    gluTessBeginPolygon(tess.Get(), &ctx);
    for (const auto& [first, last] : contours) {
        const size_t length = size_t(last - first) + 1;
        if (fed + length > budget) break;
        if (!UsableContour(entries, first, last)) continue;
        fed += length;
        gluTessBeginContour(tess.Get());
        for (int32_t i = first; i <= last; ++i) {
            // The tessellator reads the coordinates and hands the same
            // address back as vertex data.
            T3DVertex& v = const_cast<T3DVertex&>(entries[size_t(i)]);
            gluTessVertex(tess.Get(), &v.X, &v.X);
        }
        gluTessEndContour(tess.Get());
    }
    gluTessEndPolygon(tess.Get());
}

std::vector<std::string> TakeTessellationErrors() {
    std::lock_guard lock(gErrorLock);
    std::vector<std::string> out(gErrors.begin(), gErrors.end());
    gErrors.clear();
    return out;
}

}  // namespace tk3d

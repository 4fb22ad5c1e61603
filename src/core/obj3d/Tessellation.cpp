/*
 * Fills contours with the GLU tessellator, whose callbacks forward its output to the GL wrapper
 * through a TTessContext holding the wrapper, the style and any combined vertices. Each call makes
 * and frees its own tessellator, and contours with unusable coordinates are skipped. Errors
 * reported by GLU collect in a set guarded by a mutex, and TakeTessellationErrors hands them out
 * and clears them.
 */
#include "obj3d/Tessellation.h"

#include <GL/glu.h>

#include <array>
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
// A set keeps each distinct message once, however often it occurs.
std::set<std::string> gErrors;

struct TTessContext {
    GL* Gl;
    const TTessStyle* Style;
    // Combined vertices stay at fixed addresses until the polygon ends.
    std::deque<std::array<double, 3>> Combined;
};

void GLAPIENTRY OnBegin(GLenum type, void* data) { static_cast<TTessContext*>(data)->Gl->Begin(type); }
void GLAPIENTRY OnEnd(void* data) { static_cast<TTessContext*>(data)->Gl->End(); }
void GLAPIENTRY OnVertex(void* vertex, void* data) {
    TTessContext& ctx = *static_cast<TTessContext*>(data);
    const double* p = static_cast<const double*>(vertex);
    // When the style has a colour, it is set before every vertex.
    if (ctx.Style->Color) SetGLColor(*ctx.Gl, *ctx.Style->Color);
    ctx.Gl->Vertex(p[0], p[1], p[2]);
}
void GLAPIENTRY OnCombine(GLdouble coords[3], void* /*vertexData*/[4], GLfloat /*weights*/[4], void** out,
                          void* data) {
    TTessContext& ctx = *static_cast<TTessContext*>(data);
    // push_back on a deque leaves earlier elements where they are, so addresses already handed to
    // the tessellator stay valid.
    ctx.Combined.push_back({coords[0], coords[1], coords[2]});
    *out = ctx.Combined.back().data();
}
void GLAPIENTRY OnError(GLenum code, void*) {
    const GLubyte* text = gluErrorString(code);
    std::lock_guard lock(gErrorLock);
    // gluErrorString can return null for an unknown code, in which case the message carries the
    // number instead.
    gErrors.insert(text ? reinterpret_cast<const char*>(text) : "GLU " + std::to_string(code));
}

bool Usable(const TDPointArray& contour) {
    for (const TDPoint& p : contour)
        for (double c : {p.X, p.Y, p.Z})
            if (!(std::fabs(c) <= kMaxCoordinate)) return false;
    return true;
}

class TTessellator {
public:
    TTessellator() : fTess(gluNewTess()) {}
    ~TTessellator() {
        if (fTess) gluDeleteTess(fTess);
    }
    // Not copyable, so each tessellator is deleted exactly once.
    TTessellator(const TTessellator&) = delete;
    TTessellator& operator=(const TTessellator&) = delete;
    GLUtesselator* Get() const { return fTess; }

private:
    GLUtesselator* fTess;
};

}  // namespace

void TessellateContours(GL& gl, const std::vector<TDPointArray>& contours, const TTessStyle& style) {
    TTessellator tess;
    // If GLU cannot create a tessellator, nothing is drawn.
    if (!tess.Get()) return;
    using TCallback = void(GLAPIENTRY*)();
    gluTessCallback(tess.Get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<TCallback>(&OnBegin));
    gluTessCallback(tess.Get(), GLU_TESS_END_DATA, reinterpret_cast<TCallback>(&OnEnd));
    gluTessCallback(tess.Get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<TCallback>(&OnVertex));
    gluTessCallback(tess.Get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<TCallback>(&OnCombine));
    gluTessCallback(tess.Get(), GLU_TESS_ERROR_DATA, reinterpret_cast<TCallback>(&OnError));
    gluTessProperty(tess.Get(), GLU_TESS_WINDING_RULE,
                    style.NonZero ? GLU_TESS_WINDING_NONZERO : GLU_TESS_WINDING_ODD);
    gluTessNormal(tess.Get(), style.Normal.X, style.Normal.Y, style.Normal.Z);
    // ctx lives on the stack until gluTessEndPolygon returns, so it outlives the callbacks that
    // use it.
    TTessContext ctx{&gl, &style, {}};
    gluTessBeginPolygon(tess.Get(), &ctx);
    for (const TDPointArray& contour : contours) {
        // Only the offending contour is dropped; the rest are still tessellated.
        if (!Usable(contour)) continue;
        gluTessBeginContour(tess.Get());
        for (const TDPoint& p : contour) {
            // The tessellator copies the coordinates and hands the same
            // address back as vertex data; it never writes through it.
            double* xyz = const_cast<double*>(&p.X);
            gluTessVertex(tess.Get(), xyz, xyz);
        }
        gluTessEndContour(tess.Get());
    }
    gluTessEndPolygon(tess.Get());
}

std::vector<std::string> TakeTessellationErrors() {
    std::lock_guard lock(gErrorLock);
    // Messages come back in the set's sorted order, and clearing the set means each one is
    // returned by only one call.
    std::vector<std::string> out(gErrors.begin(), gErrors.end());
    gErrors.clear();
    return out;
}

}  // namespace tk3d

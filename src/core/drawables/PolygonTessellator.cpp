/*
 * Drives the GLU tessellator over one contour and forwards each primitive it emits into a GL
 * recorder. A TTessState is passed as polygon data, so every callback reaches the same GL object,
 * the store of vertices GLU creates where edges cross, and the error flag. GLU calls the callbacks
 * only between gluTessBeginPolygon and gluTessEndPolygon, so the state can live on the stack of
 * TessellatePolygon.
 */
#include "drawables/PolygonTessellator.h"

#include <GL/glu.h>

#include <array>
#include <deque>

#include "obj3d/GL.h"

namespace tk3d {

namespace {

// A deque is used because push_back never moves existing elements, so pointers already handed to
// GLU stay valid; a vector could reallocate under them.
struct TTessState {
    GL& gl;
    // Vertices made where edges cross; valid until the polygon ends.
    std::deque<std::array<double, 3>> combined;
    bool failed = false;
};

void GLAPIENTRY OnBegin(GLenum mode, void* data) { static_cast<TTessState*>(data)->gl.Begin(mode); }

void GLAPIENTRY OnVertex(void* vertex, void* data) {
    const auto* v = static_cast<const double*>(vertex);
    static_cast<TTessState*>(data)->gl.Vertex(v[0], v[1], v[2]);
}

void GLAPIENTRY OnEnd(void* data) { static_cast<TTessState*>(data)->gl.End(); }

// Neighbour data and weights are ignored: the new vertex carries only its coordinates, and its
// data pointer is those coordinates, which is what OnVertex reads.
void GLAPIENTRY OnCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data) {
    auto* state = static_cast<TTessState*>(data);
    state->combined.push_back({coords[0], coords[1], coords[2]});
    *out = state->combined.back().data();
}

// Only sets the flag; whatever GLU emits afterwards is still forwarded.
void GLAPIENTRY OnError(GLenum, void* data) { static_cast<TTessState*>(data)->failed = true; }

using TCallback = void(GLAPIENTRY*)();

}  // namespace

// Vertex data and coordinate pointers are the same array, so OnVertex receives x, y, z. The coords
// vector is filled completely before any vertex is passed, so it never reallocates while GLU holds
// its pointers. If gluNewTess fails, nothing is drawn and false is returned.
bool TessellatePolygon(GL& gl, const std::vector<TDPoint>& contour) {
    GLUtesselator* tess = gluNewTess();
    if (!tess) return false;
    TTessState state{gl, {}, false};
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<TCallback>(&OnBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TCallback>(&OnVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<TCallback>(&OnEnd));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TCallback>(&OnCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<TCallback>(&OnError));
    gluTessNormal(tess, 0, 0, 1);
    // GLU keeps pointers to the coordinates until the polygon ends.
    std::vector<std::array<double, 3>> coords;
    coords.reserve(contour.size());
    for (const TDPoint& p : contour) coords.push_back({p.X, p.Y, p.Z});
    gluTessBeginPolygon(tess, &state);
    gluTessBeginContour(tess);
    for (auto& c : coords) gluTessVertex(tess, c.data(), c.data());
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    return !state.failed;
}

}  // namespace tk3d

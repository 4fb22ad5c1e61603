// Faces (triangles, strips, fans, quads, polygons) split into triangles
// as GL splits them, with the edges GL shows of each in outline modes.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "obj3d/CompiledScene.h"
#include "obj3d/compile/PointBounds.h"

namespace tk3d::compile {

// The vertices a primitive of mode and n vertices uses: whole lines, triangles and quads;
// the rest are left out as GL leaves them out.
inline size_t UsedVertices(uint32_t mode, size_t n) {
    switch (mode) {
        case GL::POINTS:
            return n;
        case GL::LINES:
            return n < 2 ? 0 : n - n % 2;
        case GL::LINE_STRIP:
        case GL::LINE_LOOP:
            return n < 2 ? 0 : n;
        case GL::TRIANGLES:
            return n < 3 ? 0 : n - n % 3;
        case GL::QUADS:
            return n < 4 ? 0 : n - n % 4;
        case GL::QUAD_STRIP:
            return n < 4 ? 0 : n - n % 2;
        default:  // strips, fans, polygons
            return n < 3 ? 0 : n;
    }
}

// How many triangles SplitFaces makes of n vertices.
inline size_t FaceTriangles(uint32_t mode, size_t n) {
    switch (mode) {
        case GL::TRIANGLES:
            return n / 3;
        case GL::QUADS:
            return 2 * (n / 4);
        case GL::QUAD_STRIP:
            return n < 4 ? 0 : 2 * ((n - 2) / 2);
        default:  // strips, fans, polygons
            return n < 3 ? 0 : n - 2;
    }
}

// A corner of a triangle and whether it starts an edge GL would show.
struct TCorner {
    uint32_t V;
    bool Edge;
};

// The triangles of a face primitive of n vertices, split as GL splits
// them, handed to emit(element, corners...) in their order: three
// corners a triangle, or six for a quad's two triangles (whose shared
// diagonal is hidden).
template <class TEmit>
void SplitFaces(uint32_t mode, uint32_t n, TEmit&& emit) {
    const auto triangle = [&emit](uint32_t a, uint32_t b, uint32_t c, bool ea, bool eb, bool ec,
                                  uint32_t element) {
        emit(element, TCorner{a, ea}, TCorner{b, eb}, TCorner{c, ec});
    };
    const auto quad = [&emit](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t element) {
        emit(element, TCorner{a, true}, TCorner{b, true}, TCorner{c, false}, TCorner{a, false},
             TCorner{c, true}, TCorner{d, true});
    };
    switch (mode) {
        case GL::TRIANGLES:
            for (uint32_t i = 0; i + 2 < n; i += 3) triangle(i, i + 1, i + 2, true, true, true, i);
            break;
        case GL::TRIANGLE_STRIP:
            for (uint32_t i = 0; i + 2 < n; ++i) {
                if (i % 2 == 0)
                    triangle(i, i + 1, i + 2, true, true, true, i);
                else
                    triangle(i + 1, i, i + 2, true, true, true, i);
            }
            break;
        case GL::TRIANGLE_FAN:
            for (uint32_t i = 2; i < n; ++i) triangle(0, i - 1, i, true, true, true, i);
            break;
        case GL::QUADS:
            for (uint32_t i = 0; i + 3 < n; i += 4) quad(i, i + 1, i + 2, i + 3, i);
            break;
        case GL::QUAD_STRIP:
            for (uint32_t i = 0; i + 3 < n; i += 2) quad(i, i + 1, i + 3, i + 2, i);
            break;
        case GL::POLYGON:
            for (uint32_t i = 2; i < n; ++i) triangle(0, i - 1, i, i == 2, true, i == n - 1, 0);
            break;
    }
}

// Calls visit(a, b, c) for every corner a that starts a boundary edge a-b
// of its triangle a, b, c (in the triangle's winding).
template <class FVisit>
void ForEachBoundary(uint32_t mode, uint32_t n, FVisit&& visit) {
    SplitFaces(mode, n, [&visit](uint32_t, auto... corners) {
        const TCorner c[] = {corners...};
        for (size_t t = 0; t < sizeof...(corners); t += 3)
            for (size_t k = 0; k < 3; ++k)
                if (c[t + k].Edge) visit(c[t + k].V, c[t + (k + 1) % 3].V, c[t + (k + 2) % 3].V);
    });
}

// Size classes of the triangles of a primitive, handed over in their
// order one element at a time (the quad or polygon a triangle splits, whose
// triangles follow one another): each triangle takes the class of the box
// of all corners of its element.
class TElementSizer {
public:
    TElementSizer(const TSceneVertex* vertices, TSizeClass* out) : fV(vertices), fOut(out) {}
    // Classes the last element.
    ~TElementSizer() { Close(); }

    // Corners of `triangles` triangles of the element; the first corner
    // handed over for an element starts its box.
    template <class... TCorner>
    void Add(uint32_t element, size_t triangles, uint32_t first, TCorner... more) {
        if (fPending == 0 || element != fElement) {
            Close();
            fElement = element;
            fBounds.Start(fV[first]);
        }
        fBounds.Add(fV[first]), (fBounds.Add(fV[more]), ...);
        fPending += triangles;
    }

private:
    void Close() {
        if (fPending == 0) return;
        fOut = std::fill_n(fOut, fPending, SizeClassOf(fBounds.Longest()));
        fPending = 0;
    }
    const TSceneVertex* fV;
    TSizeClass* fOut;
    uint32_t fElement = 0;
    size_t fPending = 0;
    TVertexBounds fBounds;
};

// The corners of a triangle, or of a quad's two triangles a, b, c and
// a, c, d, whose box is that of a, b, c, d.
template <class... TCorners>
void AddToSizes(TElementSizer& sizes, uint32_t element, const TCorners&... corners) {
    const TCorner c[] = {corners...};
    if constexpr (sizeof...(corners) == 6)
        sizes.Add(element, 2, c[0].V, c[1].V, c[2].V, c[5].V);
    else
        sizes.Add(element, 1, c[0].V, c[1].V, c[2].V);
}

}  // namespace tk3d::compile

// Reading recordings back in tests: the primitives between Begin and End
// with the normal current at each vertex, following called lists.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ReadBack.h"
#include "WriteArticles.h"
#include "obj3d/CompiledScene.h"
#include "obj3d/GL.h"
#include "obj3d/T3DLinie.h"

namespace tk3dtest {

// A primitive as the reader makes it from the writer's frame.
template <class T = tk3d::T3DLinie>
std::unique_ptr<T> ReadShape(const tk3dw::WShape& shape, const tk3dw::WFormat& f = {}) {
    tk3dw::TLayoutWriter w;
    shape(w);
    return ReadFramed<T>(w, f);
}

// The primitive's drawing, prepared first as a scene would.
inline tk3d::TGLList Drawn(tk3d::T3DLinie& shape) {
    shape.PrepareGL();
    tk3d::GL gl;
    shape.Draw3D(gl);
    return gl.TakeList();
}

struct TRecordedPrim {
    uint32_t Mode = 0;
    std::vector<tk3d::TDPoint> Vertices;
    std::vector<tk3d::TDPoint> Normals;  // current at each vertex
};

inline void CollectPrims(const tk3d::TGLList& list, std::vector<TRecordedPrim>& out, tk3d::TDPoint& normal) {
    using tk3d::TGLOp;
    for (const tk3d::TGLCall& c : list.Calls()) {
        switch (c.Op) {
            case TGLOp::Begin:
                out.push_back({c.A, {}, {}});
                break;
            case TGLOp::Normal:
                normal = {c.V[0], c.V[1], c.V[2]};
                break;
            case TGLOp::Vertex:
                out.back().Vertices.push_back({c.V[0], c.V[1], c.V[2]});
                out.back().Normals.push_back(normal);
                break;
            case TGLOp::CallList:
                CollectPrims(*list.Lists()[c.A], out, normal);
                break;
            default:
                break;
        }
    }
}

inline std::vector<TRecordedPrim> Prims(const tk3d::TGLList& list) {
    std::vector<TRecordedPrim> out;
    tk3d::TDPoint normal{0, 0, 1};
    CollectPrims(list, out, normal);
    return out;
}

inline size_t CountOps(const tk3d::TGLList& list, tk3d::TGLOp op) {
    size_t n = 0;
    for (const tk3d::TGLCall& c : list.Calls()) n += c.Op == op;
    return n;
}

// Triangles of the compiled scene drawn with back faces culled, as
// (a, b, c) world positions.
struct TTriangle {
    tk3d::TDPoint A, B, C;
    tk3d::TDPoint Normal() const {  // from the winding, counter-clockwise = towards the viewer
        const double ux = B.X - A.X, uy = B.Y - A.Y, uz = B.Z - A.Z;
        const double vx = C.X - A.X, vy = C.Y - A.Y, vz = C.Z - A.Z;
        return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    }
    tk3d::TDPoint Centre() const { return {(A.X + B.X + C.X) / 3, (A.Y + B.Y + C.Y) / 3, (A.Z + B.Z + C.Z) / 3}; }
    double Area() const {
        const tk3d::TDPoint n = Normal();
        return std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z) / 2;
    }
};

// Triangles of batches whose state matches: culling on or off, and the
// culled face.
inline std::vector<TTriangle> Triangles(const tk3d::TCompiledScene& s, bool culled, uint32_t face = tk3d::GL::BACK) {
    std::vector<TTriangle> out;
    for (const tk3d::TTriangleBatch& b : s.Triangles) {
        if (b.State.CullEnabled != culled || (culled && b.State.CullFace != face)) continue;
        for (size_t i = 0; i + 2 < b.CornerCount(); i += 3) {
            auto p = [&](size_t k) {
                const tk3d::TTriangleVertex v = b.Corner(k);
                return tk3d::TDPoint{v.Pos[0], v.Pos[1], v.Pos[2]};
            };
            out.push_back({p(i), p(i + 1), p(i + 2)});
        }
    }
    return out;
}

// A primitive and the height range it must report.
struct TRangeCase {
    const char* name;
    tk3dw::WShape shape;
    int32_t top, bottom;
};

inline void ExpectRanges(const std::vector<TRangeCase>& cases) {
    for (const TRangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = ReadShape(c.shape);
        int32_t top = 0, bottom = 0;
        s->GetZRange(top, bottom);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
    }
}

inline double Dot(const tk3d::TDPoint& a, const tk3d::TDPoint& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

}  // namespace tk3dtest

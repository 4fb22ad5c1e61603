#include "GpuShapes.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

#include "InstancePrograms.h"
#include "Shading.h"
#include "platform/AllocatorTuning.h"

namespace tk3d {

namespace {

void* Offset(int64_t bytes) { return reinterpret_cast<void*>(bytes); }

template <class T>
GLuint Buffer(GLenum target, const std::vector<T>& v) {
    if (v.empty()) return 0;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, GLsizeiptr(v.size() * sizeof(T)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(target, 0);
    return buffer;
}

TSizeClass PlacedSize(const TBox3& box, const TShapeInstance& at) {
    if (box.IsEmpty()) return 0;
    float lo[3], hi[3];
    for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {corner & 1 ? box.Max.X : box.Min.X, corner & 2 ? box.Max.Y : box.Min.Y,
                             corner & 4 ? box.Max.Z : box.Min.Z};
        for (int r = 0; r < 3; ++r) {
            const float v = float(at.Row[r][0] * p[0] + at.Row[r][1] * p[1] + at.Row[r][2] * p[2] + at.Row[r][3]);
            lo[r] = corner == 0 ? v : std::min(lo[r], v);
            hi[r] = corner == 0 ? v : std::max(hi[r], v);
        }
    }
    return SizeClassOf(std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}));
}

// Column-major, as glMultMatrix takes it.
void MultInstance(const TShapeInstance& at) {
    GLfloat m[16] = {};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) m[c * 4 + r] = at.Row[r][c];
    m[15] = 1;
    glMultMatrixf(m);
}

GLenum ModeOf(TBatchKind kind) {
    return kind == TBatchKind::Triangles ? GL_TRIANGLES : kind == TBatchKind::Lines ? GL_LINES : GL_POINTS;
}

}  // namespace

void SetTriangleState(const TTriangleState& s) {
    if (s.CullEnabled)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glCullFace(s.CullFace);
    glPolygonMode(GL_FRONT, s.FrontMode);
    glPolygonMode(GL_BACK, s.BackMode);
    if (s.LineWidth > 0) glLineWidth(s.LineWidth);
    if (s.PointSize > 0) glPointSize(s.PointSize);
}

void TGpuShapes::CountSizes(const std::vector<TSceneShape>& shapes, TSizeHistogram& faces) {
    for (const TSceneShape& s : shapes) {
        const int64_t corners = 3 * s.TriangleCount();
        if (corners == 0) continue;
        for (const TShapeInstance& at : s.Instances) faces[PlacedSize(s.Box, at)] += corners;
    }
}

TGpuShapes::TGpuShapes(const std::vector<TSceneShape>& shapes, std::vector<TSceneShape>* release,
                       const TFaceCuts& cuts, TCutCounters& counters, const TInstancePrograms* programs)
    : fPrograms(programs) {
    std::vector<TSceneVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<uint8_t> edges;
    std::vector<TShapeInstance> instances;
    auto addVertices = [&](const std::vector<TSceneVertex>& v) {
        const int64_t first = int64_t(vertices.size());
        vertices.insert(vertices.end(), v.begin(), v.end());
        return first;
    };
    bool oneByOne = !programs;
    for (uint32_t k = 0; k < shapes.size(); ++k) {
        const TSceneShape& s = shapes[k];
        for (const TTriangleBatch& b : s.Triangles) {
            if (b.Indices.empty()) continue;
            TShapeDraw d{TBatchKind::Triangles, b.State, 1, !b.Edges.empty(), {}, k};
            const int64_t base = addVertices(b.Vertices);
            if (d.Edges) {
                edges.resize(size_t(base), 1);
                edges.insert(edges.end(), b.Edges.begin(), b.Edges.end());
                d.Elements = {base, int64_t(b.Vertices.size())};
                oneByOne = true;
            } else {
                d.Elements = {int64_t(indices.size()), int64_t(b.Indices.size())};
                for (uint32_t i : b.Indices) indices.push_back(uint32_t(base) + i);
            }
            fDraws.push_back(d);
        }
        for (const TLineBatch& b : s.Lines)
            if (!b.Vertices.empty())
                fDraws.push_back({TBatchKind::Lines, {}, b.Width, false, {addVertices(b.Vertices), int64_t(b.Vertices.size())}, k});
        for (const TPointBatch& b : s.Points)
            if (!b.Vertices.empty())
                fDraws.push_back({TBatchKind::Points, {}, b.Size, false, {addVertices(b.Vertices), int64_t(b.Vertices.size())}, k});
        fFull.push_back({int64_t(instances.size()), int64_t(s.Instances.size())});
        instances.insert(instances.end(), s.Instances.begin(), s.Instances.end());
        for (int level = 0; level < kCoarseLevels; ++level) {
            const TFaceCut& cut = cuts[size_t(level)];
            if (cut.MinSize == 0) {
                fCoarse[level].push_back(fFull.back());
                continue;
            }
            TRange kept{int64_t(instances.size()), 0};
            for (const TShapeInstance& at : s.Instances)
                if (cut.Keeps(PlacedSize(s.Box, at), counters[size_t(level)])) instances.push_back(at);
            kept.Count = int64_t(instances.size()) - kept.First;
            fCoarse[level].push_back(kept);
        }
        if (release) {
            (*release)[k] = {};
            ReturnFreedMemory();
        }
    }
    if (!edges.empty()) edges.resize(vertices.size(), 1);
    fVertices = Buffer(GL_ARRAY_BUFFER, vertices);
    fIndices = Buffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    fEdges = Buffer(GL_ARRAY_BUFFER, edges);
    if (programs) fInstances = Buffer(GL_ARRAY_BUFFER, instances);
    if (oneByOne) fCpuInstances = std::move(instances);
}

TGpuShapes::~TGpuShapes() {
    for (GLuint b : {fVertices, fIndices, fEdges, fInstances})
        if (b) glDeleteBuffers(1, &b);
}

void TGpuShapes::Draw(TBatchKind kind, int coarseLevel, const TShadingProgram* shading) const {
    if (!fVertices) return;
    const std::vector<TRange>& ranges = coarseLevel >= 0 && coarseLevel < kCoarseLevels ? fCoarse[coarseLevel] : fFull;
    glBindBuffer(GL_ARRAY_BUFFER, fVertices);
    glVertexPointer(3, GL_FLOAT, sizeof(TSceneVertex), Offset(offsetof(TSceneVertex, Pos)));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TSceneVertex), Offset(offsetof(TSceneVertex, Color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fIndices);
    for (const TShapeDraw& d : fDraws) {
        if (d.Kind != kind) continue;
        const TRange& instances = ranges[d.Shape];
        if (instances.Count == 0) continue;
        if (kind == TBatchKind::Lines) glLineWidth(d.Size);
        if (kind == TBatchKind::Points) glPointSize(d.Size);
        if (kind == TBatchKind::Triangles) SetTriangleState(d.State);
        const bool shaded = shading && kind == TBatchKind::Triangles &&
                            (d.State.FrontMode == GL_FILL || d.State.BackMode == GL_FILL);
        DrawOne(d, instances, shaded ? shading : nullptr);
    }
    if (kind == TBatchKind::Triangles) {
        glDisable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
}

void TGpuShapes::DrawOne(const TShapeDraw& d, const TRange& instances, const TShadingProgram* shading) const {
    const GLenum mode = ModeOf(d.Kind);
    const bool elements = d.Kind == TBatchKind::Triangles && !d.Edges;
    if (fPrograms && !d.Edges) {
        fPrograms->Use(shading != nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, fInstances);
        PointInstanceRows(instances.First);
        if (elements)
            DrawElementsInstanced(mode, d.Elements.Count, d.Elements.First, instances.Count);
        else
            DrawArraysInstanced(mode, d.Elements.First, d.Elements.Count, instances.Count);
        DisableInstanceRows();
        glBindBuffer(GL_ARRAY_BUFFER, fVertices);
        TInstancePrograms::Release();
        return;
    }
    if (d.Edges) {
        glBindBuffer(GL_ARRAY_BUFFER, fEdges);
        glEnableClientState(GL_EDGE_FLAG_ARRAY);
        glEdgeFlagPointer(1, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, fVertices);
    }
    if (shading) shading->Use();
    glMatrixMode(GL_MODELVIEW);
    for (int64_t i = instances.First; i < instances.First + instances.Count; ++i) {
        glPushMatrix();
        MultInstance(fCpuInstances[size_t(i)]);
        if (elements)
            glDrawElements(mode, GLsizei(d.Elements.Count), GL_UNSIGNED_INT,
                           Offset(d.Elements.First * int64_t(sizeof(uint32_t))));
        else
            glDrawArrays(mode, GLint(d.Elements.First), GLsizei(d.Elements.Count));
        glPopMatrix();
    }
    if (shading) TShadingProgram::Release();
    if (d.Edges) glDisableClientState(GL_EDGE_FLAG_ARRAY);
}

}  // namespace tk3d

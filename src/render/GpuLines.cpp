#include "GpuLines.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <limits>
#include <vector>

#include "VertexLayout.h"
#include "obj3d/GL.h"

namespace tk3d {

namespace {

template <class T>
GLuint Buffer(const std::vector<T>& v) {
    if (v.empty()) return 0;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(T)), v.data(), GL_STATIC_DRAW);
    return buffer;
}

// The segments with a pair of vertices before and after them whose
// positions equal nothing (not even themselves), so that the first and the
// last segment join no neighbour.
GLuint PaddedSegments(const std::vector<TSceneVertex>& v) {
    if (v.empty()) return 0;
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const TSceneVertex pad[kSegmentPadding] = {{{kNaN, kNaN, kNaN}, {}}, {{kNaN, kNaN, kNaN}, {}}};
    const GLsizeiptr bytes = GLsizeiptr(v.size() * sizeof(TSceneVertex)), padBytes = sizeof pad;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, bytes + 2 * padBytes, nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, padBytes, pad);
    glBufferSubData(GL_ARRAY_BUFFER, padBytes, bytes, v.data());
    glBufferSubData(GL_ARRAY_BUFFER, padBytes + bytes, padBytes, pad);
    return buffer;
}

}  // namespace

TGpuSegments::TGpuSegments(const TLineBatch& batch, const TCoarseCopy* coarse) {
    fLook = {LinePixels(batch.Width), batch.Sides == GL::FRONT_AND_BACK ? 0 : batch.Sides, false};
    fLook.Thin = fLook.Pixels == 1;
    fPlain = fLook.Thin && fLook.Sides == 0;
    fFull = {PaddedSegments(batch.Vertices), fLook.Sides ? Buffer(batch.Faces) : 0};
    fFullRange = {0, int64_t(batch.Vertices.size() / 2)};
    if (coarse) {
        fHasCoarse = true;
        fCoarse = {PaddedSegments(coarse->Vertices), fLook.Sides ? Buffer(coarse->Faces) : 0};
        for (int level = 0; level < kCoarseLevels; ++level)
            fLevels[size_t(level)] = {coarse->Levels[size_t(level)].First / 2, coarse->Levels[size_t(level)].Count / 2};
    }
}

TGpuSegments::TGpuSegments(const TPointBatch& batch) {
    fLook = {PointPixels(batch.Size), batch.Sides == GL::FRONT_AND_BACK ? 0 : batch.Sides, true};
    fLook.Thin = fLook.Pixels == 1;
    fPlain = fLook.Thin && fLook.Sides == 0;
    fFull = {Buffer(batch.Vertices), fLook.Sides ? Buffer(batch.Faces) : 0};
    fFullRange = {0, int64_t(batch.Vertices.size())};
}

TGpuSegments::~TGpuSegments() {
    for (GLuint b : {fFull.Vertices, fFull.Faces, fCoarse.Vertices, fCoarse.Faces})
        if (b) glDeleteBuffers(1, &b);
}

void TGpuSegments::Draw(const TSceneFrame& frame, int level) const {
    if (level >= 0 && fHasCoarse)
        DrawRange(frame, fCoarse, fLevels[size_t(level)]);
    else
        DrawRange(frame, fFull, fFullRange);
}

void TGpuSegments::DrawRange(const TSceneFrame& frame, const TBuffers& buffers, const TRange& range) const {
    if (range.Count <= 0 || !buffers.Vertices) return;
    const TTextViewport& view = frame.View;
    glBindBuffer(GL_ARRAY_BUFFER, buffers.Vertices);
    if (fPlain) {
        frame.Faces->Use(TFaceLook::Flat, view.TileMVP, frame.ModelView, 0, true);
        IdentityRows();
        if (fLook.Points) {
            PointSceneVertices(range.First);
            glDrawArrays(GL_POINTS, 0, GLsizei(range.Count));
        } else {
            PointSceneVertices(kSegmentPadding + 2 * range.First);
            glDrawArrays(GL_LINES, 0, GLsizei(2 * range.Count));
        }
        return;
    }
    frame.Lines->Use(fLook, view.TileMVP, view.Width, view.Height);
    IdentityRows();
    if (fLook.Points)
        PointSceneVertices(range.First, 1);
    else
        PointSegments(range.First);
    if (fLook.Sides) {
        glBindBuffer(GL_ARRAY_BUFFER, buffers.Faces);
        if (fLook.Points)
            PointPointFaces(range.First);
        else
            PointSegmentFaces(range.First);
    }
    if (fLook.Thin)
        glDrawArraysInstanced(fLook.Points ? GL_POINTS : GL_LINES, 0, fLook.Points ? 1 : 2, GLsizei(range.Count));
    else
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(range.Count));
    TVertexArrayObject::DisableArrays();
}

}  // namespace tk3d

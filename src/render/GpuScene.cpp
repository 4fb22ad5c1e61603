#include "GpuScene.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <utility>

#include "CoarseCopy.h"
#include "obj3d/Frustum.h"
#include "platform/AllocatorTuning.h"

namespace tk3d {

namespace {

// The size classes the coarse draw keeps of a kind: MinSize 0 when all of
// it is within its budget and the coarse draw draws it in full.
TFaceCut CoarseCut(const TSizeHistogram& vertices, int64_t budget) {
    int64_t total = 0;
    for (int64_t n : vertices) total += n;
    if (total <= budget) return {};
    int threshold = 256;
    int64_t kept = 0;
    // The largest elements stay even when they alone exceed the budget.
    while (threshold > 1 && (kept == 0 || kept + vertices[threshold - 1] <= budget))
        kept += vertices[--threshold];
    TFaceCut cut{threshold, 0};
    // What is left of the budget takes every n-th element of the next class.
    const int64_t below = threshold > 1 ? vertices[threshold - 1] : 0;
    if (below > 0 && kept < budget)
        cut.Stride = uint32_t(std::min<int64_t>((below + (budget - kept) - 1) / (budget - kept), UINT32_MAX));
    return cut;
}

// Frees an uploaded batch's arrays, back to the system at once.
template <class TBatch>
void Release(TBatch& batch) {
    batch = {};
    ReturnFreedMemory();
}

// Core contexts and ES know no GL_CLAMP; its border is the edge's colour
// here anyway.
GLint Wrap(uint32_t wrap) { return wrap == GL::CLAMP ? GL_CLAMP_TO_EDGE : GLint(wrap); }

}  // namespace

TGpuScene::TGpuScene(const TCompiledScene& scene, TTextRasterizer& rasterizer, bool instancing,
                     int64_t coarseVertices, int64_t coarseLineVertices) {
    Upload(scene, nullptr, instancing, coarseVertices, coarseLineVertices);
    fTexts = std::make_unique<TTextLayer>(scene.Texts, rasterizer);
}

TGpuScene::TGpuScene(TCompiledScene&& scene, TTextRasterizer& rasterizer, bool instancing, int64_t coarseVertices,
                     int64_t coarseLineVertices) {
    Upload(scene, &scene, instancing, coarseVertices, coarseLineVertices);
    fTexts = std::make_unique<TTextLayer>(scene.Texts, rasterizer);
    // Texts and pictures live on in the atlas and the textures: the scene
    // keeps nothing that was uploaded, however long its owner holds it.
    // (Assigning {} would keep their capacity.)
    std::vector<TSceneText>().swap(scene.Texts);
    std::vector<TSceneTexture>().swap(scene.Textures);
}

void TGpuScene::Upload(const TCompiledScene& scene, TCompiledScene* release, bool instancing,
                       int64_t coarseVertices, int64_t coarseLineVertices) {
    // Faces and lines have budgets of their own: the rails are lines made
    // of short segments that by size would rank below every baseboard and
    // tie. Lines beyond their budget keep every element, their curves drawn
    // with fewer, longer chords.
    TSizeHistogram faceSizes{};
    for (const TTriangleBatch& b : scene.Triangles)
        for (TSizeClass s : b.Sizes) faceSizes[s] += 3;
    TGpuShapes::CountSizes(scene.Shapes, faceSizes);
    int64_t lineVertices = 0;
    for (const TLineBatch& b : scene.Lines) lineVertices += int64_t(b.Vertices.size());
    // Each level keeps about half the vertices of the one before.
    TFaceCuts faceCuts{};
    std::array<uint32_t, kCoarseLevels> chordStep{};
    for (int level = 0; level < kCoarseLevels; ++level) {
        const int64_t faces = coarseVertices >> level, lines = std::max<int64_t>(coarseLineVertices >> level, 1);
        faceCuts[size_t(level)] = CoarseCut(faceSizes, faces);
        // Powers of two, so that coarser chords end where finer ones do.
        chordStep[level] =
            lineVertices > lines ? std::bit_ceil(uint32_t(std::min<int64_t>((lineVertices - 1) / lines + 1, 1 << 30))) : 1;
        fCoarse[int(TKind::Triangles)][level] = faceCuts[size_t(level)].MinSize > 0;
        fCoarse[int(TKind::Lines)][level] = chordStep[level] > 1;
    }
    // Copies are made only of the kinds some level leaves something of out.
    const auto leavesOut = [this](TKind kind) {
        return std::any_of(std::begin(fCoarse[int(kind)]), std::end(fCoarse[int(kind)]), [](bool b) { return b; });
    };
    const bool coarseFaces = leavesOut(TKind::Triangles), coarseLines = leavesOut(TKind::Lines);
    TCutCounters counters{};
    // Where even the chords are over the budget of lines, the longest stay.
    std::array<TSizeHistogram, kCoarseLevels> chordSizes{};
    if (coarseLines)
        for (const TLineBatch& b : scene.Lines) CountChordSizes(b, chordStep, chordSizes);
    std::array<TLineLevel, kCoarseLevels> lineLevels{};
    for (int level = 0; level < kCoarseLevels; ++level) {
        const int64_t lines = std::max<int64_t>(coarseLineVertices >> level, 1);
        lineLevels[size_t(level)] = {chordStep[size_t(level)],
                                     TSizeClass(CoarseCut(chordSizes[size_t(level)], lines).MinSize)};
    }
    // Every batch has buffers of its own, made as it is uploaded: storage
    // made for the whole scene at once would be taken (and on software GL
    // filled) before the first batch could be freed. The coarse copies take
    // a few megabytes at most (the levels' budgets).
    fArray.Bind();
    for (size_t i = 0; i < scene.Triangles.size(); ++i) {
        const TTriangleBatch& b = scene.Triangles[i];
        if (b.Indices.empty()) continue;
        TFaceDraw d;
        d.State = b.State;
        d.Box = b.Box;
        d.Vertices = MakeBuffer(GL_ARRAY_BUFFER, b.Vertices);
        if (b.Vertices.size() <= kFaceBatchVertices) {
            const std::vector<uint16_t> narrow(b.Indices.begin(), b.Indices.end());
            d.Indices = MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, narrow);
            d.IndexType = GL_UNSIGNED_SHORT;
        } else {
            d.Indices = MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, b.Indices);
            d.IndexType = GL_UNSIGNED_INT;
        }
        d.Tex = MakeBuffer(GL_ARRAY_BUFFER, b.Tex);
        d.Full = {0, int64_t(b.Indices.size())};
        if (coarseFaces) {
            const TCoarseCopy copy = CoarseTriangles(b, faceCuts, counters);
            d.CoarseVertices = MakeBuffer(GL_ARRAY_BUFFER, copy.Vertices);
            d.CoarseIndices = MakeBuffer(GL_ELEMENT_ARRAY_BUFFER, copy.Indices);
            d.CoarseTex = MakeBuffer(GL_ARRAY_BUFFER, copy.Tex);
            for (int level = 0; level < kCoarseLevels; ++level)
                d.Coarse[level] = {copy.Levels[size_t(level)].First, copy.Levels[size_t(level)].Count};
        }
        fFaces.push_back(d);
        if (release) Release(release->Triangles[i]);
    }
    for (size_t i = 0; i < scene.Lines.size(); ++i) {
        const TLineBatch& b = scene.Lines[i];
        if (b.Vertices.size() < 2) continue;
        if (coarseLines) {
            const TCoarseCopy copy = CoarseLines(b, lineLevels);
            fLines.push_back(std::make_unique<TGpuSegments>(b, &copy));
        } else {
            fLines.push_back(std::make_unique<TGpuSegments>(b, nullptr));
        }
        if (release) Release(release->Lines[i]);
    }
    for (size_t i = 0; i < scene.Points.size(); ++i) {
        const TPointBatch& b = scene.Points[i];
        if (b.Vertices.empty()) continue;
        fPoints.push_back(std::make_unique<TGpuSegments>(b));
        if (release) Release(release->Points[i]);
    }
    if (!scene.Shapes.empty())
        fShapes = std::make_unique<TGpuShapes>(scene.Shapes, release ? &release->Shapes : nullptr, faceCuts, counters,
                                               instancing);
    TVertexArrayObject::Unbind();
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    GLint oldAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    fTextures.resize(scene.Textures.size());
    if (!fTextures.empty()) glGenTextures(GLsizei(fTextures.size()), fTextures.data());
    for (size_t i = 0; i < fTextures.size(); ++i) {
        const TSceneTexture& t = scene.Textures[i];
        glBindTexture(GL_TEXTURE_2D, fTextures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(t.MinFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(t.MagFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Wrap(t.WrapS));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Wrap(t.WrapT));
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, t.Image->Width, t.Image->Height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     t.Image->Rgb.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
}

TGpuScene::~TGpuScene() {
    for (const TFaceDraw& d : fFaces)
        for (GLuint b : {d.Vertices, d.Indices, d.Tex, d.CoarseVertices, d.CoarseIndices, d.CoarseTex})
            if (b) glDeleteBuffers(1, &b);
    if (!fTextures.empty()) glDeleteTextures(GLsizei(fTextures.size()), fTextures.data());
}

void TGpuScene::DrawFaces(const TSceneFrame& frame, int level) const {
    // A kind within its budget draws in full in a coarse frame too.
    const bool coarse = level >= 0 && fCoarse[int(TKind::Triangles)][level];
    for (const TFaceDraw& d : fFaces) {
        const TRange& r = coarse ? d.Coarse[level] : d.Full;
        if (r.Count == 0 || !BoxMayShow(d.Box, frame.View.TileMVP)) continue;
        const TTriangleState& s = d.State;
        if (s.CullEnabled) {
            glEnable(GL_CULL_FACE);
            glCullFace(s.CullFace);
        } else {
            glDisable(GL_CULL_FACE);
        }
        const uint32_t tex = coarse ? d.CoarseTex : d.Tex;
        const bool textured = s.Texture >= 0 && size_t(s.Texture) < fTextures.size() && tex != 0;
        frame.Faces->Use(textured ? TFaceLook::Textured : frame.Shaded ? TFaceLook::Shaded : TFaceLook::Flat,
                         frame.View.TileMVP, frame.ModelView, s.TexEnv);
        IdentityRows();
        glBindBuffer(GL_ARRAY_BUFFER, coarse ? d.CoarseVertices : d.Vertices);
        PointSceneVertices(0);
        if (textured) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, fTextures[size_t(s.Texture)]);
            glBindBuffer(GL_ARRAY_BUFFER, tex);
            PointAttribute(kTexCoord, 2, GL_FLOAT, false, sizeof(TTexCoord), 0);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, coarse ? d.CoarseIndices : d.Indices);
        const GLenum type = coarse ? GL_UNSIGNED_INT : d.IndexType;
        const int64_t bytes = type == GL_UNSIGNED_SHORT ? sizeof(uint16_t) : sizeof(uint32_t);
        glDrawElements(GL_TRIANGLES, GLsizei(r.Count), type, reinterpret_cast<const void*>(r.First * bytes));
        if (textured) {
            glBindTexture(GL_TEXTURE_2D, 0);
            ConstantAttribute(kTexCoord, 0, 0);
        }
    }
    glDisable(GL_CULL_FACE);
}

void TGpuScene::Draw(const TSceneFrame& frame, TSceneDetail detail) const {
    const int level = int(detail) - 1;
    // Instances come after the batches of their kind; a coarse frame keeps
    // the large ones when the faces are over their budget.
    const int shapeLevel = level >= 0 && fCoarse[int(TKind::Triangles)][level] ? level : -1;
    const int lineLevel = level >= 0 && fCoarse[int(TKind::Lines)][level] ? level : -1;
    fArray.Bind();
    DrawFaces(frame, level);
    if (fShapes) fShapes->Draw(TKind::Triangles, shapeLevel, frame);
    // Quads of wide lines are neither culled nor pushed back as faces are,
    // so that outlines lie on their fills.
    glDisable(GL_POLYGON_OFFSET_FILL);
    for (const auto& lines : fLines) lines->Draw(frame, lineLevel);
    if (fShapes) fShapes->Draw(TKind::Lines, shapeLevel, frame);
    for (const auto& points : fPoints) points->Draw(frame, -1);
    if (fShapes) fShapes->Draw(TKind::Points, shapeLevel, frame);
    glEnable(GL_POLYGON_OFFSET_FILL);
    TVertexArrayObject::Unbind();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    fTexts->Draw(frame.View);
}

}  // namespace tk3d

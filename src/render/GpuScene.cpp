#include "GpuScene.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <bit>
#include <utility>

#include "CoarseCopy.h"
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

void* Offset(int64_t bytes) { return reinterpret_cast<void*>(bytes); }

// A buffer holding the array, 0 for an empty one.
template <class T>
GLuint Buffer(const std::vector<T>& v) {
    if (v.empty()) return 0;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(T)), v.data(), GL_STATIC_DRAW);
    return buffer;
}

}  // namespace

TGpuScene::TGpuScene(const TCompiledScene& scene, TTextRasterizer& rasterizer, const TInstancePrograms* instancing,
                     int64_t coarseVertices, int64_t coarseLineVertices) {
    Upload(scene, nullptr, instancing, coarseVertices, coarseLineVertices);
    fTexts = std::make_unique<TTextLayer>(scene.Texts, rasterizer);
}

TGpuScene::TGpuScene(TCompiledScene&& scene, TTextRasterizer& rasterizer, const TInstancePrograms* instancing,
                     int64_t coarseVertices, int64_t coarseLineVertices) {
    Upload(scene, &scene, instancing, coarseVertices, coarseLineVertices);
    fTexts = std::make_unique<TTextLayer>(scene.Texts, rasterizer);
}

void TGpuScene::Upload(const TCompiledScene& scene, TCompiledScene* release, const TInstancePrograms* instancing,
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
    // Every batch has buffers of its own, made as it is uploaded: storage
    // made for the whole scene at once would be taken (and on software GL
    // filled) before the first batch could be freed.
    // The coarse copies take a few megabytes at most (the levels' budgets).
    auto uploadCoarse = [](TDraw& d, const TCoarseCopy& copy) {
        d.CoarseVertices = Buffer(copy.Vertices);
        d.CoarseIndices = Buffer(copy.Indices);
        d.CoarseTex = Buffer(copy.Tex);
        d.CoarseEdges = Buffer(copy.Edges);
        for (int level = 0; level < kCoarseLevels; ++level)
            d.Coarse[level] = {copy.Levels[size_t(level)].First, copy.Levels[size_t(level)].Count};
    };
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
    for (size_t i = 0; i < scene.Triangles.size(); ++i) {
        const TTriangleBatch& b = scene.Triangles[i];
        if (b.Indices.empty()) continue;
        TDraw d;
        d.State = b.State;
        d.Vertices = Buffer(b.Vertices);
        d.Indices = Buffer(b.Indices);
        d.Tex = Buffer(b.Tex);
        d.Edges = Buffer(b.Edges);
        d.Full = {0, int64_t(b.Indices.size())};
        if (SidesDiffer(b.State)) {
            d.Planes = int32_t(fFacePlanes.size());
            fFacePlanes.emplace_back(b);
        }
        if (coarseFaces) uploadCoarse(d, CoarseTriangles(b, faceCuts, counters));
        fDraws[0].push_back(d);
        if (release) Release(release->Triangles[i]);
    }
    for (size_t i = 0; i < scene.Lines.size(); ++i) {
        const TLineBatch& b = scene.Lines[i];
        if (b.Vertices.empty()) continue;
        TDraw d;
        d.Size = b.Width;
        d.Vertices = Buffer(b.Vertices);
        d.Full = {0, int64_t(b.Vertices.size())};
        if (coarseLines) uploadCoarse(d, CoarseLines(b, lineLevels));
        fDraws[1].push_back(d);
        if (release) Release(release->Lines[i]);
    }
    for (size_t i = 0; i < scene.Points.size(); ++i) {
        const TPointBatch& b = scene.Points[i];
        if (b.Vertices.empty()) continue;
        TDraw d;
        d.Size = b.Size;
        d.Vertices = Buffer(b.Vertices);
        d.Full = {0, int64_t(b.Vertices.size())};
        fDraws[2].push_back(d);
        if (release) Release(release->Points[i]);
    }
    if (!scene.Shapes.empty()) {
        fShapes = std::make_unique<TGpuShapes>(scene.Shapes, release ? &release->Shapes : nullptr, faceCuts, counters,
                                               instancing);
    }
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
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(t.WrapS));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(t.WrapT));
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, t.Image->Width, t.Image->Height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     t.Image->Rgb.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
}

TGpuScene::~TGpuScene() {
    for (const std::vector<TDraw>& draws : fDraws)
        for (const TDraw& d : draws)
            for (GLuint b : {d.Vertices, d.Indices, d.Tex, d.Edges, d.CoarseVertices, d.CoarseIndices, d.CoarseTex,
                             d.CoarseEdges})
                if (b) glDeleteBuffers(1, &b);
    if (!fTextures.empty()) glDeleteTextures(GLsizei(fTextures.size()), fTextures.data());
}

void TGpuScene::DrawBatches(TKind kind, TSceneDetail detail, const TShadingProgram* shading,
                            const TMatrix4& clip) const {
    const std::vector<TDraw>& draws = fDraws[int(kind)];
    // A kind within its budget draws in full in a coarse frame too.
    const int level = int(detail) - 1;
    const bool coarse = level >= 0 && fCoarse[int(kind)][level];
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    const GLenum mode = kind == TKind::Triangles ? GL_TRIANGLES : kind == TKind::Lines ? GL_LINES : GL_POINTS;
    for (const TDraw& d : draws) {
        const TRange& r = coarse ? d.Coarse[level] : d.Full;
        if (r.Count == 0) continue;
        bool textured = false, shaded = false, edgeFlags = false;
        // A coarse level draws from the batch's coarse copy.
        const uint32_t vertices = coarse ? d.CoarseVertices : d.Vertices, tex = coarse ? d.CoarseTex : d.Tex,
                       edges = coarse ? d.CoarseEdges : d.Edges;
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glVertexPointer(3, GL_FLOAT, sizeof(TSceneVertex), Offset(offsetof(TSceneVertex, Pos)));
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TSceneVertex), Offset(offsetof(TSceneVertex, Color)));
        if (kind == TKind::Lines) glLineWidth(d.Size);
        if (kind == TKind::Points) glPointSize(d.Size);
        if (kind == TKind::Triangles) {
            const TTriangleState& s = d.State;
            SetTriangleState(s);
            // Seen from one side only, the batch takes the GL's fast path;
            // edge flags matter only to an outlined side, which is not seen.
            const uint32_t unseen = d.Planes >= 0 ? fFacePlanes[size_t(d.Planes)].UnseenSide(clip) : 0;
            if (unseen) {
                glEnable(GL_CULL_FACE);
                glCullFace(unseen);
            }
            edgeFlags = edges != 0 && unseen == 0;
            textured = s.Texture >= 0 && size_t(s.Texture) < fTextures.size() && tex != 0;
            shaded = shading && !textured && (s.FrontMode == GL::FILL || s.BackMode == GL::FILL);
            if (shaded) shading->Use();
            if (textured) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, fTextures[size_t(s.Texture)]);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(s.TexEnv));
                glBindBuffer(GL_ARRAY_BUFFER, tex);
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(2, GL_FLOAT, sizeof(TTexCoord), nullptr);
            }
            if (edgeFlags) {
                glBindBuffer(GL_ARRAY_BUFFER, edges);
                glEnableClientState(GL_EDGE_FLAG_ARRAY);
                glEdgeFlagPointer(1, nullptr);
            }
        }
        // Outlined faces have vertices of their own, in order, and draw as
        // arrays like lines and points.
        if (coarse || (kind == TKind::Triangles && !d.Edges)) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, coarse ? d.CoarseIndices : d.Indices);
            glDrawElements(mode, GLsizei(r.Count), GL_UNSIGNED_INT, Offset(r.First * int64_t(sizeof(uint32_t))));
        } else {
            glDrawArrays(mode, 0, GLsizei(r.Count));
        }
        if (textured) {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glBindTexture(GL_TEXTURE_2D, 0);
            glDisable(GL_TEXTURE_2D);
        }
        if (edgeFlags) glDisableClientState(GL_EDGE_FLAG_ARRAY);
        if (shaded) TShadingProgram::Release();
    }
    if (kind == TKind::Triangles) {
        glDisable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    // Instances come after the batches of their kind; a coarse frame keeps
    // the large ones when the faces are over their budget.
    if (fShapes) fShapes->Draw(kind, level >= 0 && fCoarse[int(TKind::Triangles)][level] ? level : -1, shading);
}

void TGpuScene::Draw(const TTextViewport& textViewport, TSceneDetail detail,
                     const TShadingProgram* shading) const {
    glPushAttrib(GL_POLYGON_BIT | GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_TEXTURE_BIT |
                 GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    DrawBatches(TKind::Triangles, detail, shading, textViewport.TileMVP);
    DrawBatches(TKind::Lines, detail, nullptr, textViewport.TileMVP);
    DrawBatches(TKind::Points, detail, nullptr, textViewport.TileMVP);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glPopClientAttrib();
    glPopAttrib();
    fTexts->Draw(textViewport);
}

}  // namespace tk3d

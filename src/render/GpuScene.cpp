#include "GpuScene.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstddef>
#include <utility>

namespace tk3d {

namespace {

// The smallest size class the coarse draw keeps, or 0 when the whole scene
// is within its budget and the coarse draw would be the full one.
int CoarseThreshold(const TCompiledScene& scene, int64_t budget) {
    std::array<int64_t, 257> vertices{};
    int64_t total = 0;
    for (const TTriangleBatch& b : scene.Triangles)
        for (TSizeClass s : b.Sizes) vertices[s] += 3;
    for (const TLineBatch& b : scene.Lines)
        for (TSizeClass s : b.Sizes) vertices[s] += 2;
    for (int64_t n : vertices) total += n;
    if (total <= budget) return 0;
    int threshold = 256;
    int64_t kept = 0;
    // The largest elements stay even when they alone exceed the budget.
    while (threshold > 1 && (kept == 0 || kept + vertices[threshold - 1] <= budget))
        kept += vertices[--threshold];
    return threshold;
}

bool HasOwnArrays(const TTriangleBatch& b) { return !b.Tex.empty() || !b.Edges.empty(); }

void* Offset(int64_t bytes) { return reinterpret_cast<void*>(bytes); }

GLuint NewBuffer(GLenum target, size_t bytes) {
    if (bytes == 0) return 0;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, GLsizeiptr(bytes), nullptr, GL_STATIC_DRAW);
    return buffer;
}

// Appends the array at `first` elements into the buffer bound to target and
// returns where it went (-1 for an empty array).
template <class T>
int64_t Append(GLenum target, const std::vector<T>& v, int64_t& first) {
    if (v.empty()) return -1;
    glBufferSubData(target, GLintptr(first * int64_t(sizeof(T))), GLsizeiptr(v.size() * sizeof(T)), v.data());
    const int64_t at = first;
    first += int64_t(v.size());
    return at;
}

// A batch's indices as indices into the whole buffer, whose vertices start
// at `base`.
std::vector<uint32_t> Rebased(const std::vector<uint32_t>& indices, int64_t base) {
    std::vector<uint32_t> out(indices);
    for (uint32_t& i : out) i += uint32_t(base);
    return out;
}

}  // namespace

TGpuScene::TGpuScene(const TCompiledScene& scene, TTextRasterizer& rasterizer, int64_t coarseVertices) {
    Upload(scene, nullptr, coarseVertices);
    fTexts = std::make_unique<TTextLayer>(scene.Texts, rasterizer);
}

TGpuScene::TGpuScene(TCompiledScene&& scene, TTextRasterizer& rasterizer, int64_t coarseVertices) {
    Upload(scene, &scene, coarseVertices);
    fTexts = std::make_unique<TTextLayer>(scene.Texts, rasterizer);
}

void TGpuScene::Upload(const TCompiledScene& scene, TCompiledScene* release, int64_t coarseVertices) {
    const int threshold = CoarseThreshold(scene, coarseVertices);
    // Batches with texture coordinates or edge flags take the first
    // vertices of the buffer, and those arrays run beside them from the
    // start: every batch then draws from one set of pointers.
    size_t vertices[3] = {0, 0, 0}, indices = 0, own = 0;
    bool tex = false, edges = false;
    for (const TTriangleBatch& b : scene.Triangles) {
        vertices[0] += b.Vertices.size();
        indices += b.Indices.size();
        if (HasOwnArrays(b)) own += b.Vertices.size();
        tex = tex || !b.Tex.empty();
        edges = edges || !b.Edges.empty();
    }
    for (const TLineBatch& b : scene.Lines) vertices[1] += b.Vertices.size();
    for (const TPointBatch& b : scene.Points) vertices[2] += b.Vertices.size();
    for (int k = 0; k < 3; ++k) fVertexBuffer[k] = NewBuffer(GL_ARRAY_BUFFER, vertices[k] * sizeof(TSceneVertex));
    fIndexBuffer = NewBuffer(GL_ARRAY_BUFFER, indices * sizeof(uint32_t));
    if (tex) fTexBuffer = NewBuffer(GL_ARRAY_BUFFER, own * sizeof(TTexCoord));
    if (edges) fEdgeBuffer = NewBuffer(GL_ARRAY_BUFFER, own);

    // Indices of the coarse draw; a few megabytes at most.
    std::vector<uint32_t> coarse;
    std::vector<TDraw> draws(scene.Triangles.size());
    int64_t ownFirst = 0, plainFirst = int64_t(own), indexFirst = 0;
    for (const bool ownArrays : {true, false})
        for (size_t i = 0; i < scene.Triangles.size(); ++i) {
            const TTriangleBatch& b = scene.Triangles[i];
            if (b.Indices.empty() || HasOwnArrays(b) != ownArrays) continue;
            TDraw& d = draws[i];
            d.State = b.State;
            glBindBuffer(GL_ARRAY_BUFFER, fVertexBuffer[0]);
            d.Vertex = Append(GL_ARRAY_BUFFER, b.Vertices, ownArrays ? ownFirst : plainFirst);
            d.Tex = !b.Tex.empty();
            d.Edge = !b.Edges.empty();
            if (d.Tex) {
                glBindBuffer(GL_ARRAY_BUFFER, fTexBuffer);
                int64_t at = d.Vertex;
                Append(GL_ARRAY_BUFFER, b.Tex, at);
            }
            if (d.Edge) {
                glBindBuffer(GL_ARRAY_BUFFER, fEdgeBuffer);
                int64_t at = d.Vertex;
                Append(GL_ARRAY_BUFFER, b.Edges, at);
            }
            glBindBuffer(GL_ARRAY_BUFFER, fIndexBuffer);
            d.Full = {indexFirst, int64_t(b.Indices.size())};
            Append(GL_ARRAY_BUFFER, Rebased(b.Indices, d.Vertex), indexFirst);
            d.Coarse.First = int64_t(coarse.size());
            if (threshold > 0)
                for (size_t t = 0; t < b.Sizes.size() && 3 * t + 2 < b.Indices.size(); ++t)
                    if (b.Sizes[t] >= threshold)
                        for (int k = 0; k < 3; ++k) coarse.push_back(uint32_t(d.Vertex) + b.Indices[3 * t + k]);
            d.Coarse.Count = int64_t(coarse.size()) - d.Coarse.First;
            if (release) release->Triangles[i] = {};
        }
    for (const TDraw& d : draws)
        if (d.Full.Count > 0) fDraws[0].push_back(d);
    int64_t vertexFirst = 0;
    glBindBuffer(GL_ARRAY_BUFFER, fVertexBuffer[1]);
    for (size_t i = 0; i < scene.Lines.size(); ++i) {
        const TLineBatch& b = scene.Lines[i];
        if (b.Vertices.empty()) continue;
        TDraw d;
        d.Size = b.Width;
        d.Vertex = Append(GL_ARRAY_BUFFER, b.Vertices, vertexFirst);
        d.Full = {d.Vertex, int64_t(b.Vertices.size())};
        d.Coarse.First = int64_t(coarse.size());
        const uint32_t base = uint32_t(d.Vertex);
        if (threshold > 0)
            for (uint32_t s = 0; s < b.Sizes.size() && 2 * size_t(s) + 1 < b.Vertices.size(); ++s)
                if (b.Sizes[s] >= threshold) coarse.insert(coarse.end(), {base + 2 * s, base + 2 * s + 1});
        d.Coarse.Count = int64_t(coarse.size()) - d.Coarse.First;
        fDraws[1].push_back(d);
        if (release) release->Lines[i] = {};
    }
    vertexFirst = 0;
    glBindBuffer(GL_ARRAY_BUFFER, fVertexBuffer[2]);
    for (size_t i = 0; i < scene.Points.size(); ++i) {
        const TPointBatch& b = scene.Points[i];
        if (b.Vertices.empty()) continue;
        TDraw d;
        d.Size = b.Size;
        d.Vertex = Append(GL_ARRAY_BUFFER, b.Vertices, vertexFirst);
        d.Full = d.Coarse = {d.Vertex, int64_t(b.Vertices.size())};
        fDraws[2].push_back(d);
        if (release) release->Points[i] = {};
    }
    if (threshold > 0) {
        int64_t first = 0;
        fCoarseBuffer = NewBuffer(GL_ARRAY_BUFFER, std::max<size_t>(coarse.size(), 1) * sizeof(uint32_t));
        Append(GL_ARRAY_BUFFER, coarse, first);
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
    for (GLuint b : {fVertexBuffer[0], fVertexBuffer[1], fVertexBuffer[2], fIndexBuffer, fTexBuffer, fEdgeBuffer,
                     fCoarseBuffer})
        if (b) glDeleteBuffers(1, &b);
    if (!fTextures.empty()) glDeleteTextures(GLsizei(fTextures.size()), fTextures.data());
}

void TGpuScene::DrawBatches(TKind kind, TSceneDetail detail) const {
    const std::vector<TDraw>& draws = fDraws[int(kind)];
    if (draws.empty()) return;
    const bool coarse = detail == TSceneDetail::Coarse && fCoarseBuffer != 0 && kind != TKind::Points;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, coarse ? fCoarseBuffer : fIndexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, fVertexBuffer[int(kind)]);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // One set of pointers for all batches, which draw from their first
    // vertex: with pointers moved per batch, Mesa drew some face outlines a
    // few pixels other than the picture has always been.
    glVertexPointer(3, GL_FLOAT, sizeof(TSceneVertex), Offset(offsetof(TSceneVertex, Pos)));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TSceneVertex), Offset(offsetof(TSceneVertex, Color)));
    const GLenum mode = kind == TKind::Triangles ? GL_TRIANGLES : kind == TKind::Lines ? GL_LINES : GL_POINTS;
    for (const TDraw& d : draws) {
        const TRange& r = coarse ? d.Coarse : d.Full;
        if (r.Count == 0) continue;
        bool textured = false;
        if (kind == TKind::Lines) glLineWidth(d.Size);
        if (kind == TKind::Points) glPointSize(d.Size);
        if (kind == TKind::Triangles) {
            const TTriangleState& s = d.State;
            if (s.CullEnabled)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
            glCullFace(s.CullFace);
            glPolygonMode(GL_FRONT, s.FrontMode);
            glPolygonMode(GL_BACK, s.BackMode);
            if (s.LineWidth > 0) glLineWidth(s.LineWidth);
            if (s.PointSize > 0) glPointSize(s.PointSize);
            textured = s.Texture >= 0 && size_t(s.Texture) < fTextures.size() && d.Tex;
            if (textured) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, fTextures[size_t(s.Texture)]);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(s.TexEnv));
                glBindBuffer(GL_ARRAY_BUFFER, fTexBuffer);
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(2, GL_FLOAT, sizeof(TTexCoord), nullptr);
            }
            if (d.Edge) {
                glBindBuffer(GL_ARRAY_BUFFER, fEdgeBuffer);
                glEnableClientState(GL_EDGE_FLAG_ARRAY);
                glEdgeFlagPointer(1, nullptr);
            }
        }
        // Outlined faces have vertices of their own, in order, and draw as
        // arrays like lines and points: GL splits their outlines as it
        // always did.
        if (coarse || (kind == TKind::Triangles && !d.Edge))
            glDrawElements(mode, GLsizei(r.Count), GL_UNSIGNED_INT, Offset(r.First * int64_t(sizeof(uint32_t))));
        else
            glDrawArrays(mode, GLint(d.Vertex), GLsizei(r.Count));
        if (textured) {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glBindTexture(GL_TEXTURE_2D, 0);
            glDisable(GL_TEXTURE_2D);
        }
        if (d.Edge) glDisableClientState(GL_EDGE_FLAG_ARRAY);
    }
    if (kind == TKind::Triangles) {
        glDisable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
}

void TGpuScene::Draw(const TTextViewport& textViewport, TSceneDetail detail) const {
    glPushAttrib(GL_POLYGON_BIT | GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_TEXTURE_BIT |
                 GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    DrawBatches(TKind::Triangles, detail);
    DrawBatches(TKind::Lines, detail);
    DrawBatches(TKind::Points, detail);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glPopClientAttrib();
    glPopAttrib();
    fTexts->Draw(textViewport);
}

}  // namespace tk3d

#include "obj3d/CompiledScene.h"

#include <algorithm>
#include <cstring>
#include <cmath>

#include "obj3d/FaceLines.h"
#include "obj3d/LineTables.h"
#include "obj3d/TriangleStrips.h"

namespace tk3d {

void TBox3::Add(double x, double y, double z) {
    if (IsEmpty()) {
        Min = Max = {x, y, z};
        return;
    }
    Min = {std::min(Min.X, x), std::min(Min.Y, y), std::min(Min.Z, z)};
    Max = {std::max(Max.X, x), std::max(Max.Y, y), std::max(Max.Z, z)};
}

TSizeClass SizeClassOf(float extent) {
    if (!(extent > 0)) return 0;
    // An element reaching to infinity is as large as any.
    if (!std::isfinite(extent)) return 255;
    // The binary exponent plus 128, clamped to 1..255, read from the bits
    // (every face is classed): a biased exponent e > 0 is 2^(e - 127), and
    // subnormals (e = 0) lie below 2^-126, all in class 1.
    uint32_t bits = 0;
    std::memcpy(&bits, &extent, sizeof bits);  // std::bit_cast is missing from older libc++
    const uint32_t e = (bits >> 23) & 0xFF;
    return TSizeClass(e == 0 ? 1 : e + 1);
}

TTriangleVertex TTriangleBatch::Corner(size_t i) const {
    const uint32_t k = Indices[i];
    const TSceneVertex& v = Vertices[k];
    TTriangleVertex c{{v.Pos[0], v.Pos[1], v.Pos[2]}, {0, 0}, {}};
    std::copy(v.Color, v.Color + 4, c.Color);
    if (!Tex.empty()) c.Tex[0] = Tex[k].S, c.Tex[1] = Tex[k].T;
    return c;
}

int64_t TLineBatch::SegmentCount() const {
    int64_t n = 0;
    for (size_t i = 0; i + 1 < Vertices.size(); ++i) n += Drawn(i) ? 1 : 0;
    return n;
}

namespace {

// Whether the vertices but those `skip` leaves out have one colour.
template <class TSkip>
bool OneColourOf(const std::vector<TSceneVertex>& vertices, uint8_t color[4], TSkip skip) {
    const TSceneVertex* first = nullptr;
    for (const TSceneVertex& v : vertices) {
        if (skip(v)) continue;
        if (!first) first = &v;
        if (std::memcmp(v.Color, first->Color, sizeof v.Color) != 0) return false;
    }
    if (first) std::memcpy(color, first->Color, sizeof first->Color);
    return first != nullptr;
}

}  // namespace

bool TTriangleBatch::OneColour(uint8_t color[4]) const {
    return OneColourOf(Vertices, color, [](const TSceneVertex&) { return false; });
}

int64_t TTriangleBatch::UploadedBytes() const {
    uint8_t color[4];
    const size_t vertex = OneColour(color) ? sizeof(TSceneVertex::Pos) : sizeof(TSceneVertex);
    return int64_t(Vertices.size() * vertex + Tex.size() * sizeof(TTexCoord)) + IndexBytes();
}

int64_t TTriangleBatch::IndexBytes() const {
    const size_t index = Vertices.size() <= kFaceBatchVertices ? sizeof(uint16_t) : sizeof(uint32_t);
    const size_t strip = TriangleStripLength(Indices);
    return int64_t((StripPays(strip, Indices.size()) ? strip : Indices.size()) * index);
}

bool TLineBatch::OneColour(uint8_t color[4]) const { return OneColourOf(Vertices, color, IsLineBreak); }

int64_t TLineBatch::UploadedBytes(const std::vector<bool>& skip) const {
    // Wide lines as two vertices a segment, and a face corner each where
    // one-sided. Thin ones as tables of their distinct vertices and two
    // 16-bit indices a segment: of both sides positions alone where they
    // have one colour; of one side a texture of each window's table, and
    // the entries of their strips.
    if (!IsThinLine(Width))
        return SegmentCount() * int64_t(2 * sizeof(TSceneVertex) + (OneSided() ? sizeof(TFaceCorner) : 0));
    const TLineTableSize tables = LineTableSize(*this, skip);
    const int64_t indices = tables.Indices * int64_t(sizeof(uint16_t));
    if (!OneSided()) {
        uint8_t color[4];
        const size_t vertex = OneColour(color) ? sizeof(TSceneVertex::Pos) : sizeof(TSceneVertex);
        return tables.Vertices * int64_t(vertex) + indices;
    }
    return tables.Texels * int64_t(sizeof(TSceneVertex)) + tables.Entries * int64_t(sizeof(uint16_t)) + indices;
}

namespace {

int64_t TrianglesIn(const std::vector<TTriangleBatch>& batches) {
    int64_t n = 0;
    for (const auto& b : batches) n += int64_t(b.Indices.size() / 3);
    return n;
}

template <class TBatch>
int64_t VerticesIn(const std::vector<TBatch>& batches) {
    int64_t n = 0;
    for (const auto& b : batches) n += int64_t(b.Vertices.size());
    return n;
}

int64_t SegmentsIn(const std::vector<TLineBatch>& batches) {
    int64_t n = 0;
    for (const auto& b : batches) n += b.SegmentCount();
    return n;
}

// A shape's lines go up in tables alone; a scene's partly drawn through
// its face batches.
int64_t BytesOf(const std::vector<TTriangleBatch>& triangles, const std::vector<TLineBatch>& lines,
                const std::vector<TPointBatch>& points, bool linesOnFaces) {
    int64_t n = 0;
    for (const auto& b : triangles) n += b.UploadedBytes();
    if (linesOnFaces) {
        const TFaceLineBytes bytes = FaceLineBytes(triangles, lines);
        n += bytes.OnFaces;
        for (int64_t b : bytes.Lines) n += b;
    } else {
        for (const auto& b : lines) n += b.UploadedBytes();
    }
    for (const auto& b : points)
        n += int64_t(b.Vertices.size() * sizeof(TSceneVertex) + b.Faces.size() * sizeof(TFaceCorner));
    return n;
}

// Sum of a count over the shapes, every instance counted.
template <class F>
int64_t OverInstances(const std::vector<TSceneShape>& shapes, F count) {
    int64_t n = 0;
    for (const TSceneShape& s : shapes) n += count(s) * int64_t(s.Instances.size());
    return n;
}

}  // namespace

bool TShapeInstance::IsLevel() const {
    // Bit for bit: a row with a minus zero stays in full.
    const auto zero = [](float v) { return v == 0 && !std::signbit(v); };
    return zero(Row[2][0]) && zero(Row[2][1]) && zero(Row[2][2]);
}

int64_t TSceneShape::InstanceBytes() const {
    int64_t n = 0;
    for (const TShapeInstance& at : Instances) n += at.IsLevel() ? kLevelInstanceBytes : sizeof(TShapeInstance);
    return n;
}

int64_t TSceneShape::TriangleCount() const { return TrianglesIn(Triangles); }
int64_t TSceneShape::LineCount() const { return SegmentsIn(Lines); }
int64_t TSceneShape::PointCount() const { return VerticesIn(Points); }

int64_t TCompiledScene::TriangleCount() const {
    return TrianglesIn(Triangles) + OverInstances(Shapes, [](const TSceneShape& s) { return s.TriangleCount(); });
}

int64_t TCompiledScene::LineCount() const {
    return SegmentsIn(Lines) + OverInstances(Shapes, [](const TSceneShape& s) { return s.LineCount(); });
}

int64_t TCompiledScene::PointCount() const {
    return VerticesIn(Points) + OverInstances(Shapes, [](const TSceneShape& s) { return s.PointCount(); });
}

int64_t TCompiledScene::InstanceCount() const {
    return OverInstances(Shapes, [](const TSceneShape&) { return int64_t(1); });
}

int64_t TCompiledScene::VertexBytes() const {
    int64_t n = BytesOf(Triangles, Lines, Points, true);
    for (const TSceneShape& s : Shapes)
        n += BytesOf(s.Triangles, s.Lines, s.Points, false) + s.InstanceBytes();
    return n;
}

}  // namespace tk3d

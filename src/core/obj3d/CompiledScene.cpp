#include "obj3d/CompiledScene.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "obj3d/ListFacts.h"
#include "obj3d/PageSupply.h"
#include "platform/AllocatorTuning.h"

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
    const uint32_t e = (std::bit_cast<uint32_t>(extent) >> 23) & 0xFF;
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

template <class TBatch>
int64_t FaceCornersIn(const std::vector<TBatch>& batches) {
    int64_t n = 0;
    for (const auto& b : batches) n += int64_t(b.Faces.size());
    return n;
}

int64_t BytesOf(const std::vector<TTriangleBatch>& triangles, const std::vector<TLineBatch>& lines,
                const std::vector<TPointBatch>& points) {
    int64_t n = 0;
    for (const auto& b : triangles)
        n += int64_t(b.Vertices.size() * sizeof(TSceneVertex) + b.Indices.size() * sizeof(uint32_t) +
                     b.Tex.size() * sizeof(TTexCoord));
    return n + (VerticesIn(lines) + VerticesIn(points)) * int64_t(sizeof(TSceneVertex)) +
           (FaceCornersIn(lines) + FaceCornersIn(points)) * int64_t(sizeof(TFaceCorner));
}

// Sum of a count over the shapes, every instance counted.
template <class F>
int64_t OverInstances(const std::vector<TSceneShape>& shapes, F count) {
    int64_t n = 0;
    for (const TSceneShape& s : shapes) n += count(s) * int64_t(s.Instances.size());
    return n;
}

}  // namespace

int64_t TSceneShape::TriangleCount() const { return TrianglesIn(Triangles); }
int64_t TSceneShape::LineCount() const { return VerticesIn(Lines) / 2; }
int64_t TSceneShape::PointCount() const { return VerticesIn(Points); }

int64_t TCompiledScene::TriangleCount() const {
    return TrianglesIn(Triangles) + OverInstances(Shapes, [](const TSceneShape& s) { return s.TriangleCount(); });
}

int64_t TCompiledScene::LineCount() const {
    return VerticesIn(Lines) / 2 + OverInstances(Shapes, [](const TSceneShape& s) { return s.LineCount(); });
}

int64_t TCompiledScene::PointCount() const {
    return VerticesIn(Points) + OverInstances(Shapes, [](const TSceneShape& s) { return s.PointCount(); });
}

int64_t TCompiledScene::InstanceCount() const {
    return OverInstances(Shapes, [](const TSceneShape&) { return int64_t(1); });
}

int64_t TCompiledScene::VertexBytes() const {
    int64_t n = BytesOf(Triangles, Lines, Points);
    for (const TSceneShape& s : Shapes)
        n += BytesOf(s.Triangles, s.Lines, s.Points) + int64_t(s.Instances.size() * sizeof(TShapeInstance));
    return n;
}

namespace {

// OpenGL's guaranteed minimum depths; deeper pushes are errors there.
constexpr size_t kMaxMatrixDepth = 32;
constexpr size_t kMaxAttribDepth = 16;
constexpr int kMaxListNesting = 64;

uint8_t ToByte(double c) {
    if (!(c > 0)) return 0;
    if (c >= 1) return 255;
    return uint8_t(std::lround(c * 255.0));
}

// The part of the GL state that PushAttrib saves.
struct TAttribState {
    double Color[4] = {1, 1, 1, 1};
    double Tex[2] = {0, 0};
    float LineWidth = 1;
    float PointSize = 1;
    bool Cull = false;
    bool Texture2D = false;
    bool Normalize = false;
    uint32_t CullFace = GL::BACK;
    uint32_t FrontMode = GL::FILL;
    uint32_t BackMode = GL::FILL;
    uint32_t TexEnv = GL::MODULATE;
    uint32_t BoundTexture = 0;
};

void RestoreMasked(TAttribState& s, const TAttribState& saved, uint32_t mask) {
    if (mask & GL::CURRENT_BIT) {
        std::copy(std::begin(saved.Color), std::end(saved.Color), s.Color);
        s.Tex[0] = saved.Tex[0];
        s.Tex[1] = saved.Tex[1];
    }
    if (mask & GL::POINT_BIT) s.PointSize = saved.PointSize;
    if (mask & GL::LINE_BIT) s.LineWidth = saved.LineWidth;
    if (mask & GL::POLYGON_BIT) {
        s.Cull = saved.Cull;
        s.CullFace = saved.CullFace;
        s.FrontMode = saved.FrontMode;
        s.BackMode = saved.BackMode;
    }
    if (mask & GL::ENABLE_BIT) {
        s.Cull = saved.Cull;
        s.Texture2D = saved.Texture2D;
        s.Normalize = saved.Normalize;
    }
    if (mask & GL::TEXTURE_BIT) {
        s.Texture2D = saved.Texture2D;
        s.TexEnv = saved.TexEnv;
        s.BoundTexture = saved.BoundTexture;
    }
}

// Vertex arrays of large scenes run to hundreds of megabytes. Growing one
// array copies every vertex already written into memory the system must
// first supply, so a batch that reaches this many vertices goes on in a new
// batch of the same state placed right after it (drawn next, so the order
// of the triangles is unchanged), allocated at its full size at once.
constexpr size_t kSegmentVertices = size_t(1) << 20;
constexpr size_t kSegmentIndices = 3 * kSegmentVertices;

// Room for `count` more elements in an array of a segment of `limit`. An
// array large already takes its whole segment instead of growing further
// by copying; small ones (small scenes) grow as vectors do. (Huge pages
// for the segments made opening slower: zeroing 2 MB at each fault cost
// more than the faults they saved.)
template <class T>
void MakeRoom(std::vector<T>& v, size_t count, size_t limit) {
    const size_t need = v.size() + count;
    if (need > v.capacity() && need >= limit / 16 && need <= limit) v.reserve(limit);
    // The new memory of a large array is supplied a block at a time as the
    // array reaches it: when the appended elements cross into a block, the
    // rest of it is populated (a page walk where another thread has done so
    // already), and the thread's supply is asked for the blocks up to
    // kAhead after it that were not asked for at the last crossing.
    constexpr uintptr_t kBlock = uintptr_t(256) << 10, kAhead = 8 * kBlock;
    if (v.capacity() < limit / 16 || need > v.capacity()) return;
    const uintptr_t end = uintptr_t(v.data() + v.size());
    const uintptr_t last = end + count * sizeof(T);
    if (end / kBlock == last / kBlock && !v.empty()) return;
    const uintptr_t capacityEnd = uintptr_t(v.data() + v.capacity());
    const auto blockEnd = [](uintptr_t p) { return (p / kBlock + 1) * kBlock; };
    const uintptr_t stop = std::min(blockEnd(last), capacityEnd);
    const auto at = [](uintptr_t p) { return reinterpret_cast<const void*>(p); };
    PopulatePages(at(end), at(stop));
    if (TPageSupply* supply = ThreadPageSupply()) {
        const uintptr_t asked = v.empty() ? stop : std::max(stop, blockEnd(end) + kAhead);
        supply->Request(at(asked), at(std::min(blockEnd(last) + kAhead, capacityEnd)));
    }
}

// The vertices of the primitive being built: their world positions for the
// bounding box, and the vertices and texture coordinates as they are
// emitted, kept apart so that a primitive's vertices go to a batch as one
// range. The arrays keep their length from one primitive to the next (the
// first Size() entries are the primitive's), so that adding a vertex
// writes into room there is.
struct TPrimVertices {
    std::vector<TDPoint> Pos;
    std::vector<TSceneVertex> Out;
    std::vector<TTexCoord> Tex;

    // Index of a new vertex.
    size_t Add() {
        if (fCount == Out.size()) Grow();
        return fCount++;
    }
    size_t Size() const { return fCount; }
    void Clear() { fCount = 0; }

private:
    void Grow() {
        const size_t n = std::max<size_t>(256, 2 * Out.size());
        Pos.resize(n);
        Out.resize(n);
        Tex.resize(n);
    }
    size_t fCount = 0;
};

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
            const float* p = fV[first].Pos;
            fLo[0] = fHi[0] = p[0], fLo[1] = fHi[1] = p[1], fLo[2] = fHi[2] = p[2];
        }
        Extend(first), (Extend(more), ...);
        fPending += triangles;
    }

private:
    void Extend(uint32_t k) {
        const float* p = fV[k].Pos;
        for (int i = 0; i < 3; ++i) fLo[i] = std::min(fLo[i], p[i]), fHi[i] = std::max(fHi[i], p[i]);
    }
    void Close() {
        if (fPending == 0) return;
        const TSizeClass size = SizeClassOf(std::max({fHi[0] - fLo[0], fHi[1] - fLo[1], fHi[2] - fLo[2]}));
        fOut = std::fill_n(fOut, fPending, size);
        fPending = 0;
    }
    const TSceneVertex* fV;
    TSizeClass* fOut;
    uint32_t fElement = 0;
    size_t fPending = 0;
    float fLo[3] = {}, fHi[3] = {};
};

// A texture object of the recording. Names are local to their list; the
// parts of a streamed recording share one name space.
struct TTextureObject {
    std::shared_ptr<const TGLImage> Image;
    TSceneTexture Params;
    int32_t SceneIndex = -1;  // entry made for the current image and params
};

// A shared list called with one state: how often, the shape it compiled
// to (once it recurred), and the state it leaves behind.
struct TShapeUse {
    uint32_t Calls = 0;
    bool Compiled = false;
    int32_t Shape = -1;  // index into TCompiledScene::Shapes, -1 when it draws nothing
    TAttribState Exit;
    TMatrix4 ExitMatrix;
};

// The state a list is called with, as a key: the list's drawing and the
// state it leaves depend on nothing else.
std::string ShapeKey(const TGLList& list, const TAttribState& s) {
    std::string key;
    key.reserve(112);
    auto add = [&key](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    add(&list);
    for (double c : s.Color) add(c);
    add(s.Tex[0]), add(s.Tex[1]), add(s.LineWidth), add(s.PointSize);
    add(s.CullFace), add(s.FrontMode), add(s.BackMode), add(s.TexEnv), add(s.BoundTexture);
    add(uint8_t(s.Cull | s.Texture2D << 1 | s.Normalize << 2));
    return key;
}

bool IsFiniteAffine(const TMatrix4& m) {
    for (double v : m.m)
        if (!std::isfinite(v)) return false;
    return m(3, 0) == 0 && m(3, 1) == 0 && m(3, 2) == 0 && m(3, 3) == 1;
}

TShapeInstance InstanceOf(const TMatrix4& m) {
    TShapeInstance i;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) i.Row[r][c] = float(m(r, c));
    return i;
}

// How far ahead of the call being compiled its successors are asked for.
constexpr size_t kPrefetchCalls = 48;

class TCompiler {
public:
    TCompiledScene Scene;

    explicit TCompiler(size_t maxBytes = kMaxSceneBytes, TInstancing instancing = TInstancing::Off)
        : fBytesLeft(maxBytes), fInstancing(instancing) {}

    bool Full() const { return fBytesLeft == 0; }

    // `space` is the name space of the list's texture names.
    void Run(const TGLList& list, int depth, const void* space) {
        if (depth > kMaxListNesting) return;
        // Past the limit the rest of the recording is left out whole, texts
        // included, so what is drawn is the recording's beginning (the
        // primitive that reached it may overshoot).
        const TGLCall* const calls = list.Calls().data();
        const size_t count = list.Calls().size();
        for (size_t i = 0; i < count; ++i) {
            // The calls were written moments ago by the recording thread:
            // asked for well ahead, they are not waited for one line at a time.
            if (i + kPrefetchCalls < count) __builtin_prefetch(calls + i + kPrefetchCalls);
            const TGLCall& c = calls[i];
            if (Full()) return;
            // Vertices and normals are most of a recording; they need no
            // dispatch (outside Begin/End GL ignores a vertex, and the
            // views draw without lighting).
            if (c.Op == TGLOp::Vertex) {
                if (fInBegin) AddVertex(c.V[0], c.V[1], c.V[2]);
            } else if (c.Op != TGLOp::Normal && c.Op != TGLOp::Material) {
                Execute(list, c, depth, space);
            }
        }
    }

private:
    TAttribState fState;
    std::vector<std::pair<uint32_t, TAttribState>> fAttribStack;
    std::vector<TMatrix4> fMatrices{TMatrix4::Identity()};
    bool fInBegin = false;
    uint32_t fMode = 0;
    TPrimVertices fPrim;
    // Whether the primitive may come out textured: only then are the
    // texture coordinates of its vertices kept.
    bool fPrimMayBeTextured = false;
    std::map<std::pair<const void*, uint32_t>, TTextureObject> fTextures;
    const void* fBoundSpace = nullptr;  // name space BoundTexture is in
    // Line (point) batches by width (size) and sides.
    std::map<std::pair<float, uint32_t>, size_t> fLineBatch, fPointBatch;
    std::vector<TTriangleState> fTriangleStates;
    // What every vertex takes from the current state (texture coordinate,
    // colour), worked out again only after the state changed.
    TSceneVertex fVertexOut{};
    TTexCoord fVertexTex{};
    bool fVertexStateStale = true;
    // Vertex memory the scene may still take (see kMaxSceneBytes).
    size_t fBytesLeft;
    TInstancing fInstancing;
    TListFactsCache fListFacts;
    std::unordered_map<std::string, TShapeUse> fShapeUses;

    const TMatrix4& Top() const { return fMatrices.back(); }

    void Execute(const TGLList& list, const TGLCall& c, int depth, const void* space) {
        // Inside Begin/End GL accepts only per-vertex calls (and lists).
        if (fInBegin) {
            switch (c.Op) {
                case TGLOp::Vertex:
                case TGLOp::Normal:
                case TGLOp::Color:
                case TGLOp::TexCoord:
                case TGLOp::Material:
                case TGLOp::End:
                case TGLOp::CallList:
                    break;
                default:
                    return;
            }
        }
        switch (c.Op) {
            case TGLOp::Begin:
                if (c.A <= GL::POLYGON) {
                    fInBegin = true;
                    fMode = c.A;
                    fPrim.Clear();
                    // Texturing cannot change before End (GL rejects it).
                    fPrimMayBeTextured = fState.Texture2D && fState.BoundTexture != 0;
                }
                break;
            case TGLOp::End:
                if (fInBegin) FlushPrimitive();
                fInBegin = false;
                break;
            case TGLOp::Vertex:
                if (fInBegin) AddVertex(c.V[0], c.V[1], c.V[2]);
                break;
            case TGLOp::Color:
                std::copy(c.V, c.V + 4, fState.Color);
                fVertexStateStale = true;
                break;
            case TGLOp::TexCoord:
                fState.Tex[0] = c.V[0];
                fState.Tex[1] = c.V[1];
                fVertexStateStale = true;
                break;
            case TGLOp::Normal:  // the views draw without lighting
            case TGLOp::Material:
                break;
            case TGLOp::LineWidth:
                if (c.V[0] > 0) fState.LineWidth = float(c.V[0]);
                break;
            case TGLOp::PointSize:
                if (c.V[0] > 0) fState.PointSize = float(c.V[0]);
                break;
            case TGLOp::PushMatrix:
                if (fMatrices.size() < kMaxMatrixDepth) fMatrices.push_back(Top());
                break;
            case TGLOp::PopMatrix:
                if (fMatrices.size() > 1) fMatrices.pop_back();
                break;
            case TGLOp::Translate:
                fMatrices.back() = Top() * TMatrix4::Translation(c.V[0], c.V[1], c.V[2]);
                break;
            case TGLOp::Rotate:
                fMatrices.back() = Top() * TMatrix4::Rotation(c.V[0], c.V[1], c.V[2], c.V[3]);
                break;
            case TGLOp::Scale:
                fMatrices.back() = Top() * TMatrix4::Scaling(c.V[0], c.V[1], c.V[2]);
                break;
            case TGLOp::MultMatrix:
                if (c.A < list.Matrices().size()) fMatrices.back() = Top() * list.Matrices()[c.A];
                break;
            case TGLOp::PushAttrib:
                if (fAttribStack.size() < kMaxAttribDepth) fAttribStack.emplace_back(c.A, fState);
                break;
            case TGLOp::PopAttrib:
                if (!fAttribStack.empty()) {
                    RestoreMasked(fState, fAttribStack.back().second, fAttribStack.back().first);
                    fAttribStack.pop_back();
                    fVertexStateStale = true;
                }
                break;
            case TGLOp::Enable:
            case TGLOp::Disable:
                SetCapability(c.A, c.Op == TGLOp::Enable);
                break;
            case TGLOp::CullFace:
                if (c.A == GL::FRONT || c.A == GL::BACK || c.A == GL::FRONT_AND_BACK) fState.CullFace = c.A;
                break;
            case TGLOp::PolygonMode:
                SetPolygonMode(c.A, c.B);
                break;
            case TGLOp::RasterText:
                if (c.A < list.Texts().size()) AddText(list.Texts()[c.A]);
                break;
            case TGLOp::BindTexture:
                fState.BoundTexture = c.A;
                fBoundSpace = space;
                break;
            case TGLOp::TexImage:
                if (c.A < list.Images().size() && fState.BoundTexture != 0) {
                    TTextureObject& t = BoundTextureObject();
                    t.Image = list.Images()[c.A];
                    t.SceneIndex = -1;
                }
                break;
            case TGLOp::TexParameter:
                if (fState.BoundTexture != 0) SetTexParameter(BoundTextureObject(), c.B, c.A);
                break;
            case TGLOp::TexEnv:
                fState.TexEnv = c.A;
                break;
            case TGLOp::DeleteTexture:
                fTextures.erase({space, c.A});
                if (fBoundSpace == space && fState.BoundTexture == c.A) fState.BoundTexture = 0;
                break;
            case TGLOp::ObjectBegin:  // only exporters tell objects apart
            case TGLOp::ObjectEnd:
                break;
            case TGLOp::CallList:
                if (c.A < list.Lists().size()) {
                    const TGLList& called = *list.Lists()[c.A];
                    if (!CallAsInstance(called, depth)) Run(called, depth + 1, &called);
                }
                break;
        }
    }

    // Draws a called list as an instance of the shape it compiles to, from
    // its second call with the same state on (a list called once costs no
    // shape). False when the list must be flattened: it is called once so
    // far, inside Begin/End, under a projective or non-finite matrix, with
    // a texture bound, or it could overflow a stack that flattening would
    // leave as it is.
    bool CallAsInstance(const TGLList& list, int depth) {
        if (fInstancing == TInstancing::Off || fInBegin || depth >= kMaxListNesting || fState.BoundTexture != 0)
            return false;
        const TListFacts& facts = fListFacts.Of(list);
        if (!facts.Instanceable || fMatrices.size() + facts.MatrixDepth > kMaxMatrixDepth ||
            fAttribStack.size() + facts.AttribDepth > kMaxAttribDepth || !IsFiniteAffine(Top()))
            return false;
        TShapeUse& use = fShapeUses[ShapeKey(list, fState)];
        if (++use.Calls < 2) return false;
        if (!use.Compiled) CompileShape(list, depth, use);
        if (Full()) return true;
        if (use.Shape >= 0) {
            TSceneShape& shape = Scene.Shapes[size_t(use.Shape)];
            shape.Instances.push_back(InstanceOf(Top()));
            Spend(sizeof(TShapeInstance));
            for (int corner = 0; corner < 8; ++corner) {
                const TDPoint p = Top().TransformPoint({corner & 1 ? shape.Box.Max.X : shape.Box.Min.X,
                                                        corner & 2 ? shape.Box.Max.Y : shape.Box.Min.Y,
                                                        corner & 4 ? shape.Box.Max.Z : shape.Box.Min.Z});
                Scene.Box.Add(p.X, p.Y, p.Z);
            }
        }
        fState = use.Exit;
        fVertexStateStale = true;
        if (!(use.ExitMatrix == TMatrix4::Identity())) fMatrices.back() = Top() * use.ExitMatrix;
        return true;
    }

    // Compiles the list from the current state in its own coordinates.
    void CompileShape(const TGLList& list, int depth, TShapeUse& use) {
        TCompiler shape(fBytesLeft);
        shape.fState = fState;
        shape.Run(list, depth + 1, &list);
        Spend(fBytesLeft - shape.fBytesLeft);
        if (shape.Full()) fBytesLeft = 0, Scene.Truncated = true;
        use.Compiled = true;
        use.Exit = shape.fState;
        use.ExitMatrix = shape.Top();
        TCompiledScene& s = shape.Scene;
        if (s.Triangles.empty() && s.Lines.empty() && s.Points.empty()) return;
        use.Shape = int32_t(Scene.Shapes.size());
        Scene.Shapes.push_back({std::move(s.Triangles), std::move(s.Lines), std::move(s.Points), s.Box, {}});
    }

    TTextureObject& BoundTextureObject() { return fTextures[{fBoundSpace, fState.BoundTexture}]; }

    void SetCapability(uint32_t cap, bool on) {
        if (cap == GL::CULL_FACE) fState.Cull = on;
        if (cap == GL::TEXTURE_2D) fState.Texture2D = on;
        if (cap == GL::NORMALIZE) fState.Normalize = on;
    }

    void SetPolygonMode(uint32_t face, uint32_t mode) {
        if (mode != GL::POINT && mode != GL::LINE && mode != GL::FILL) return;
        if (face == GL::FRONT || face == GL::FRONT_AND_BACK) fState.FrontMode = mode;
        if (face == GL::BACK || face == GL::FRONT_AND_BACK) fState.BackMode = mode;
    }

    static void SetTexParameter(TTextureObject& t, uint32_t pname, uint32_t value) {
        if (pname == GL::TEXTURE_MIN_FILTER) t.Params.MinFilter = value;
        if (pname == GL::TEXTURE_MAG_FILTER) t.Params.MagFilter = value;
        if (pname == GL::TEXTURE_WRAP_S) t.Params.WrapS = value;
        if (pname == GL::TEXTURE_WRAP_T) t.Params.WrapT = value;
        t.SceneIndex = -1;
    }

    // Index of the texture a textured primitive uses now, or -1 when
    // texturing is off or the texture is incomplete (no image, or a
    // mipmapping filter without mipmaps).
    int32_t ActiveTexture() {
        if (!fState.Texture2D || fState.BoundTexture == 0 || !fBoundSpace) return -1;
        auto it = fTextures.find({fBoundSpace, fState.BoundTexture});
        if (it == fTextures.end()) return -1;
        TTextureObject& t = it->second;
        const TGLImage* img = t.Image.get();
        if (!img || img->Width <= 0 || img->Height <= 0 ||
            img->Rgb.size() != size_t(img->Width) * size_t(img->Height) * 3)
            return -1;
        if (t.Params.MinFilter != GL::NEAREST && t.Params.MinFilter != GL::LINEAR) return -1;
        if (t.SceneIndex < 0) {
            TSceneTexture st = t.Params;
            st.Image = t.Image;
            Scene.Textures.push_back(std::move(st));
            t.SceneIndex = int32_t(Scene.Textures.size() - 1);
        }
        return t.SceneIndex;
    }

    void UpdateVertexState() {
        fVertexTex = {float(fState.Tex[0]), float(fState.Tex[1])};
        for (int i = 0; i < 4; ++i) fVertexOut.Color[i] = ToByte(fState.Color[i]);
        fVertexStateStale = false;
    }

    [[gnu::always_inline]] void AddVertex(double x, double y, double z) {
        if (fVertexStateStale) UpdateVertexState();
        const TDPoint p = Top().TransformPoint({x, y, z});
        const size_t k = fPrim.Add();
        fPrim.Pos[k] = p;
        TSceneVertex& v = fPrim.Out[k];
        v = fVertexOut;
        v.Pos[0] = float(p.X);
        v.Pos[1] = float(p.Y);
        v.Pos[2] = float(p.Z);
        if (fPrimMayBeTextured) fPrim.Tex[k] = fVertexTex;
    }

    void AddText(const TGLText& t) {
        TSceneText st;
        st.Anchor = Top().TransformPoint({t.Pos.X, t.Pos.Y, t.Pos.Z});
        st.Up = Top().TransformVector({0, 0, t.ZPerPixel});
        for (int i = 0; i < 4; ++i) st.Color[i] = ToByte(fState.Color[i]);
        st.Font = t.Font;
        st.Text = t.Text;
        Scene.Box.Add(st.Anchor.X, st.Anchor.Y, st.Anchor.Z);
        Scene.Texts.push_back(std::move(st));
    }

    // The batch of a line width (point size) and sides with room for
    // `count` more vertices; the index maps each key to its last batch.
    template <class TBatch>
    TBatch& LineBatch(std::vector<TBatch>& batches, std::map<std::pair<float, uint32_t>, size_t>& index,
                      float size, uint32_t sides, size_t count) {
        auto it = index.find({size, sides});
        if (it == index.end()) {
            index[{size, sides}] = batches.size();
            batches.push_back({size, sides, {}, {}});
            return batches.back();
        }
        const size_t at = it->second;
        if (HasRoom(batches[at].Vertices, count)) return batches[at];
        batches.insert(batches.begin() + std::ptrdiff_t(at + 1), TBatch{size, sides, {}, {}});
        for (auto& [other, i] : index) i += i > at ? 1 : 0;
        it->second = at + 1;
        batches[at + 1].Vertices.reserve(kSegmentVertices);
        return batches[at + 1];
    }

    template <class T>
    static bool HasRoom(const std::vector<T>& v, size_t count, size_t limit = kSegmentVertices) {
        return v.empty() || v.size() + count <= limit;
    }

    static bool HasRoom(const TTriangleBatch& b, size_t vertices, size_t indices) {
        return b.Indices.empty() ||
               (HasRoom(b.Vertices, vertices) && HasRoom(b.Indices, indices, kSegmentIndices));
    }

    // The batch of a state with room for `vertices` more vertices and
    // `indices` more indices.
    TTriangleBatch& TriangleBatch(const TTriangleState& s, size_t vertices, size_t indices) {
        auto it = std::find(fTriangleStates.begin(), fTriangleStates.end(), s);
        if (it == fTriangleStates.end()) {
            fTriangleStates.push_back(s);
            Scene.Triangles.push_back({s, {}});
            return Scene.Triangles.back();
        }
        // The last batch of this state, or a new one after it.
        size_t at = size_t(it - fTriangleStates.begin());
        while (at + 1 < fTriangleStates.size() && fTriangleStates[at + 1] == s) ++at;
        if (HasRoom(Scene.Triangles[at], vertices, indices)) return Scene.Triangles[at];
        fTriangleStates.insert(fTriangleStates.begin() + std::ptrdiff_t(at + 1), s);
        Scene.Triangles.insert(Scene.Triangles.begin() + std::ptrdiff_t(at + 1), TTriangleBatch{s, {}});
        TTriangleBatch& b = Scene.Triangles[at + 1];
        b.Vertices.reserve(kSegmentVertices);
        b.Indices.reserve(kSegmentIndices);
        b.Sizes.reserve(kSegmentIndices / 3);
        return b;
    }

    // What each side of a face shows in the current state: GL::FILL,
    // GL::LINE, GL::POINT, or 0 where culling removes it.
    struct TShownSides {
        uint32_t Front, Back;
    };
    TShownSides ShownSides() const {
        const bool cullFront = fState.Cull && fState.CullFace != GL::BACK;
        const bool cullBack = fState.Cull && fState.CullFace != GL::FRONT;
        return {cullFront ? 0 : fState.FrontMode, cullBack ? 0 : fState.BackMode};
    }

    // The state of the filled sides: a side not filled is culled.
    TTriangleState FilledState(const TShownSides& shown) {
        TTriangleState s;
        if (shown.Front == GL::FILL && shown.Back == GL::FILL) {
            s.CullEnabled = fState.Cull;
            s.CullFace = fState.CullFace;
        } else {
            s.CullEnabled = true;
            s.CullFace = shown.Front == GL::FILL ? GL::BACK : GL::FRONT;
        }
        s.Texture = ActiveTexture();
        s.TexEnv = s.Texture >= 0 ? fState.TexEnv : GL::MODULATE;
        return s;
    }

    // The face primitive as GL draws it: its filled sides as triangles,
    // its sides drawn as outlines or points as segments and points. Both
    // sides drawn alike are drawn whichever side is seen.
    void EmitFaces(size_t usedVertices) {
        const size_t triangles = FaceTriangles(usedVertices);
        if (triangles == 0) return;
        const TShownSides shown = ShownSides();
        if (shown.Front == GL::FILL || shown.Back == GL::FILL)
            EmitTriangles(FilledState(shown), usedVertices, triangles);
        const auto outline = [](uint32_t mode) { return mode == GL::LINE || mode == GL::POINT; };
        if (shown.Front == shown.Back) {
            if (outline(shown.Front)) EmitOutline(shown.Front, GL::FRONT_AND_BACK, usedVertices, triangles);
            return;
        }
        if (outline(shown.Front)) EmitOutline(shown.Front, GL::FRONT, usedVertices, triangles);
        if (outline(shown.Back)) EmitOutline(shown.Back, GL::BACK, usedVertices, triangles);
    }

    // The triangles of the face primitive into the batch of the state,
    // sharing the primitive's vertices.
    void EmitTriangles(const TTriangleState& state, size_t usedVertices, size_t triangles) {
        const size_t indices = 3 * triangles;
        TTriangleBatch& out = TriangleBatch(state, usedVertices, indices);
        const bool textured = out.State.Texture >= 0;
        MakeRoom(out.Vertices, usedVertices, kSegmentVertices);
        MakeRoom(out.Indices, indices, kSegmentIndices);
        MakeRoom(out.Sizes, triangles, kSegmentIndices / 3);
        if (textured) MakeRoom(out.Tex, usedVertices, kSegmentVertices);
        out.Sizes.resize(out.Sizes.size() + triangles);
        TElementSizer sizes(fPrim.Out.data(), out.Sizes.data() + out.Sizes.size() - triangles);
        const uint32_t base = uint32_t(out.Vertices.size());
        const auto used = std::ptrdiff_t(usedVertices);
        out.Vertices.insert(out.Vertices.end(), fPrim.Out.begin(), fPrim.Out.begin() + used);
        if (textured) out.Tex.insert(out.Tex.end(), fPrim.Tex.begin(), fPrim.Tex.begin() + used);
        out.Indices.resize(out.Indices.size() + indices);
        uint32_t* w = out.Indices.data() + out.Indices.size() - indices;
        SplitFaces(uint32_t(usedVertices), [&](uint32_t element, auto... corners) {
            AddToSizes(sizes, element, corners...);
            ((*w++ = base + corners.V), ...);
        });
        Spend(usedVertices * (sizeof(TSceneVertex) + (textured ? sizeof(TTexCoord) : 0)) +
              indices * sizeof(uint32_t) + triangles);
    }

    // One side (or both) of the face primitive drawn as outlines (GL::LINE)
    // or points (GL::POINT): as GL draws them, every triangle its own edges
    // that start at a corner flagged as a boundary (points: those corners),
    // so an edge two triangles of a strip share is drawn by each. Outlines
    // of textured faces keep the vertex colours without the texture.
    void EmitOutline(uint32_t mode, uint32_t sides, size_t usedVertices, size_t triangles) {
        const bool sided = sides != GL::FRONT_AND_BACK;
        const TSceneVertex* v = fPrim.Out.data();
        const auto corner = [v](uint32_t k) { return TFaceCorner{{v[k].Pos[0], v[k].Pos[1], v[k].Pos[2]}}; };
        const size_t most = 3 * triangles;  // every corner starts a boundary
        size_t drawn = 0;
        if (mode == GL::LINE) {
            TLineBatch& out = LineBatch(Scene.Lines, fLineBatch, fState.LineWidth, sides, 2 * most);
            MakeRoom(out.Vertices, 2 * most, kSegmentVertices);
            if (sided) MakeRoom(out.Faces, most, kSegmentVertices / 2);
            ForEachBoundary(uint32_t(usedVertices), [&](uint32_t a, uint32_t b, uint32_t c) {
                out.Vertices.push_back(v[a]);
                out.Vertices.push_back(v[b]);
                if (sided) out.Faces.push_back(corner(c));
                ++drawn;
            });
            Spend(drawn * (2 * sizeof(TSceneVertex) + (sided ? sizeof(TFaceCorner) : 0)));
        } else {
            TPointBatch& out = LineBatch(Scene.Points, fPointBatch, fState.PointSize, sides, most);
            MakeRoom(out.Vertices, most, kSegmentVertices);
            if (sided) MakeRoom(out.Faces, 2 * most, 2 * kSegmentVertices);
            ForEachBoundary(uint32_t(usedVertices), [&](uint32_t a, uint32_t b, uint32_t c) {
                out.Vertices.push_back(v[a]);
                if (sided) out.Faces.push_back(corner(b)), out.Faces.push_back(corner(c));
                ++drawn;
            });
            Spend(drawn * (sizeof(TSceneVertex) + (sided ? 2 * sizeof(TFaceCorner) : 0)));
        }
    }

    // Calls visit(a, b, c) for every corner a that starts a boundary edge
    // a-b of its triangle a, b, c (in the triangle's winding).
    template <class FVisit>
    void ForEachBoundary(uint32_t n, FVisit&& visit) const {
        SplitFaces(n, [&visit](uint32_t, auto... corners) {
            const TCorner c[] = {corners...};
            for (size_t t = 0; t < sizeof...(corners); t += 3)
                for (size_t k = 0; k < 3; ++k)
                    if (c[t + k].Edge) visit(c[t + k].V, c[t + (k + 1) % 3].V, c[t + (k + 2) % 3].V);
        });
    }

    void Spend(size_t bytes) {
        fBytesLeft -= std::min(bytes, fBytesLeft);
        if (Full()) Scene.Truncated = true;
    }

    // The vertices a primitive of n uses: whole lines, triangles and quads;
    // the rest are left out as GL leaves them out.
    size_t UsedVertices(size_t n) const {
        switch (fMode) {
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
    size_t FaceTriangles(size_t n) const {
        switch (fMode) {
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

    // The corners of a triangle, or of a quad's two triangles a, b, c and
    // a, c, d, whose box is that of a, b, c, d.
    template <class... TCorners>
    static void AddToSizes(TElementSizer& sizes, uint32_t element, const TCorners&... corners) {
        const TCorner c[] = {corners...};
        if constexpr (sizeof...(corners) == 6)
            sizes.Add(element, 2, c[0].V, c[1].V, c[2].V, c[5].V);
        else
            sizes.Add(element, 1, c[0].V, c[1].V, c[2].V);
    }

    // The triangles of a face primitive of n vertices, split as GL splits
    // them, handed to emit(element, corners...) in their order: three
    // corners a triangle, or six for a quad's two triangles (whose shared
    // diagonal is hidden).
    template <class TEmit>
    void SplitFaces(uint32_t n, TEmit&& emit) const {
        const auto triangle = [&emit](uint32_t a, uint32_t b, uint32_t c, bool ea, bool eb, bool ec,
                                      uint32_t element) {
            emit(element, TCorner{a, ea}, TCorner{b, eb}, TCorner{c, ec});
        };
        const auto quad = [&emit](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t element) {
            emit(element, TCorner{a, true}, TCorner{b, true}, TCorner{c, false}, TCorner{a, false},
                 TCorner{c, true}, TCorner{d, true});
        };
        switch (fMode) {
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

    // The scene's box grown by the points in their order, as TBox3::Add
    // grows it by one point after the other.
    void AddToBox(const TDPoint* p, size_t n) {
        TBox3& box = Scene.Box;
        if (n == 0) return;
        if (box.IsEmpty()) {
            box.Add(p->X, p->Y, p->Z);
            ++p, --n;
        }
        // A box holding a point never becomes empty again.
        double lx = box.Min.X, ly = box.Min.Y, lz = box.Min.Z;
        double hx = box.Max.X, hy = box.Max.Y, hz = box.Max.Z;
        for (const TDPoint* end = p + n; p != end; ++p) {
            lx = std::min(lx, p->X), ly = std::min(ly, p->Y), lz = std::min(lz, p->Z);
            hx = std::max(hx, p->X), hy = std::max(hy, p->Y), hz = std::max(hz, p->Z);
        }
        box.Min = {lx, ly, lz};
        box.Max = {hx, hy, hz};
    }

    void FlushPrimitive() {
        const size_t n = fPrim.Size();
        AddToBox(fPrim.Pos.data(), UsedVertices(n));
        const TSceneVertex* v = fPrim.Out.data();
        switch (fMode) {
            case GL::POINTS: {
                if (n == 0) break;
                auto& out = LineBatch(Scene.Points, fPointBatch, fState.PointSize, GL::FRONT_AND_BACK, n).Vertices;
                MakeRoom(out, n, kSegmentVertices);
                out.insert(out.end(), v, v + n);
                Spend(n * sizeof(TSceneVertex));
                break;
            }
            case GL::LINES:
            case GL::LINE_STRIP:
            case GL::LINE_LOOP: {
                if (n < 2) break;
                const size_t count = fMode == GL::LINES        ? n - n % 2
                                     : fMode == GL::LINE_STRIP ? 2 * (n - 1)
                                                               : 2 * n;
                auto& out =
                    LineBatch(Scene.Lines, fLineBatch, fState.LineWidth, GL::FRONT_AND_BACK, count).Vertices;
                MakeRoom(out, count, kSegmentVertices);
                Spend(count * sizeof(TSceneVertex));
                if (fMode == GL::LINES) {
                    out.insert(out.end(), v, v + count);
                    break;
                }
                for (size_t i = 1; i < n; ++i) {
                    out.push_back(v[i - 1]);
                    out.push_back(v[i]);
                }
                if (fMode == GL::LINE_LOOP) {
                    out.push_back(v[n - 1]);
                    out.push_back(v[0]);
                }
                break;
            }
            default:
                EmitFaces(UsedVertices(n));
                break;
        }
        fPrim.Clear();
    }
};

}  // namespace

TCompiledScene CompileScene(const TGLList& list) {
    TCompiler compiler;
    compiler.Run(list, 0, &list);
    return std::move(compiler.Scene);
}

struct TSceneCompiler::TState {
    TState(size_t maxBytes, TInstancing instancing) : Compiler(maxBytes, instancing) {}
    TCompiler Compiler;
    // Called lists stay alive while the compilation runs: texture names
    // are keyed by their list's address, which must not be reused.
    std::vector<std::shared_ptr<const TGLList>> CalledLists;
};

TSceneCompiler::TSceneCompiler(size_t maxBytes, TInstancing instancing)
    : fState(std::make_unique<TState>(maxBytes, instancing)) {}

TSceneCompiler::~TSceneCompiler() = default;

void TSceneCompiler::Add(const TGLList& part) {
    fState->Compiler.Run(part, 0, fState.get());
    fState->CalledLists.insert(fState->CalledLists.end(), part.Lists().begin(), part.Lists().end());
}

bool TSceneCompiler::Full() const { return fState->Compiler.Full(); }

TCompiledScene TSceneCompiler::Finish() { return std::move(fState->Compiler.Scene); }

}  // namespace tk3d

// The walk through a recording that compiles it: the GL state its calls
// set, save and restore, the primitives between Begin and End handed to
// the scene's batches, texture objects, and lists that recur drawn as
// instances of shapes compiled once.
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "obj3d/CompiledScene.h"
#include "obj3d/ListFacts.h"
#include "obj3d/Matrices.h"
#include "obj3d/compile/AttribState.h"
#include "obj3d/compile/FaceSplit.h"
#include "obj3d/compile/GrowingArrays.h"
#include "obj3d/compile/PrimVertices.h"
#include "obj3d/compile/PrimitiveOutput.h"
#include "obj3d/compile/SceneBatches.h"
#include "obj3d/compile/ShapeUses.h"
#include "obj3d/compile/TextureObjects.h"

namespace tk3d {

namespace {

using namespace compile;

// OpenGL's guaranteed minimum depths; deeper pushes are errors there.
constexpr size_t kMaxMatrixDepth = 32;
constexpr size_t kMaxAttribDepth = 16;
constexpr int kMaxListNesting = 64;

// How far ahead of the call being compiled its successors are asked for.
constexpr size_t kPrefetchCalls = 48;

class TSceneWalk {
public:
    TCompiledScene Scene;

    explicit TSceneWalk(size_t maxBytes = kMaxSceneBytes, TInstancing instancing = TInstancing::Off)
        : fBatches(Scene, maxBytes), fInstancing(instancing) {}

    bool Full() const { return fBatches.Full(); }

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
                i = AddVertexRun(calls, i, count) - 1;
            } else if (c.Op == TGLOp::PushMatrix && i + 3 < count && PlaceList(list, calls + i, depth)) {
                i += 3;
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
    TTextureObjects fTextures;
    const void* fBoundSpace = nullptr;  // name space BoundTexture is in
    // What every vertex takes from the current state (texture coordinate,
    // colour), worked out again only after the state changed.
    TSceneVertex fVertexOut{};
    TTexCoord fVertexTex{};
    bool fVertexStateStale = true;
    TSceneBatches fBatches;
    TInstancing fInstancing;
    TListFactsCache fListFacts;
    std::unordered_map<std::string, TShapeUse> fShapeUses;  // its elements never move
    TShapeUse* fLastUse = nullptr;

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
            case TGLOp::Color:
                std::copy(c.V, c.V + 4, fState.Color);
                fVertexStateStale = true;
                break;
            case TGLOp::TexCoord:
                fState.Tex[0] = c.V[0];
                fState.Tex[1] = c.V[1];
                fVertexStateStale = true;
                break;
            case TGLOp::Vertex:  // taken by Run, a run at a time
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
                if (fState.BoundTexture != 0) TTextureObjects::SetParameter(BoundTextureObject(), c.B, c.A);
                break;
            case TGLOp::TexEnv:
                fState.TexEnv = c.A;
                break;
            case TGLOp::DeleteTexture:
                fTextures.Delete(space, c.A);
                if (fBoundSpace == space && fState.BoundTexture == c.A) fState.BoundTexture = 0;
                break;
            case TGLOp::ObjectBegin:  // only exporters tell objects apart
            case TGLOp::ObjectEnd:
                break;
            case TGLOp::CallList:
                if (c.A < list.Lists().size()) {
                    const TGLList& called = *list.Lists()[c.A];
                    if (const TShapeUse* use = CallAsInstance(called, depth, Top(), fMatrices.size())) {
                        if (use->ExitMoves) fMatrices.back() = Top() * use->ExitMatrix;
                    } else {
                        Run(called, depth + 1, &called);
                    }
                }
                break;
        }
    }

    // A list drawn under a matrix of its own, as a track draws each of its
    // hundreds of thousands of ties: push, multiply, call, pop. Done as
    // those four calls would be, without the stack's copies when the list
    // is drawn as an instance. False (nothing done) for any other calls,
    // and where a call of the four would be ignored or refused.
    bool PlaceList(const TGLList& list, const TGLCall* c, int depth) {
        if (c[1].Op != TGLOp::MultMatrix || c[2].Op != TGLOp::CallList || c[3].Op != TGLOp::PopMatrix ||
            fInBegin || fMatrices.size() >= kMaxMatrixDepth || c[1].A >= list.Matrices().size() ||
            c[2].A >= list.Lists().size())
            return false;
        const TMatrix4 placed = Top() * list.Matrices()[c[1].A];
        const TGLList& called = *list.Lists()[c[2].A];
        // Popped at once: where the list leaves the matrix does not matter.
        if (CallAsInstance(called, depth, placed, fMatrices.size() + 1)) return true;
        fMatrices.push_back(placed);
        Run(called, depth + 1, &called);
        if (fMatrices.size() > 1) fMatrices.pop_back();
        return true;
    }

    // Draws a called list as an instance of the shape it compiles to, placed
    // by `at` on a matrix stack `matrixDepth` deep, from its second call with
    // the same state on (a list called once costs no shape). Its use, whose
    // exit matrix is left to the caller; null when the list must be
    // flattened: it is called once so far, inside Begin/End, under a
    // projective or non-finite matrix, with a texture bound, or it could
    // overflow a stack that flattening would leave as it is.
    const TShapeUse* CallAsInstance(const TGLList& list, int depth, const TMatrix4& at, size_t matrixDepth) {
        if (fInstancing == TInstancing::Off || fInBegin || depth >= kMaxListNesting || fState.BoundTexture != 0)
            return nullptr;
        // A shape recurs mostly in runs (a track's ties): the use of the
        // last call is checked before the key is built and looked up.
        const bool again = fLastUse && fLastUse->List == &list && SameState(fLastUse->State, fState);
        const TListFacts& facts = again ? *fLastUse->Facts : fListFacts.Of(list);
        if (!facts.Instanceable || matrixDepth + facts.MatrixDepth > kMaxMatrixDepth ||
            fAttribStack.size() + facts.AttribDepth > kMaxAttribDepth || !IsFiniteAffine(at))
            return nullptr;
        if (!again) {
            TShapeUse& found = fShapeUses[ShapeKey(list, fState)];
            found.List = &list;
            found.State = fState;
            found.Facts = &facts;
            fLastUse = &found;
        }
        TShapeUse& use = *fLastUse;
        if (++use.Calls < 2) return nullptr;
        if (!use.Compiled) CompileShape(list, depth, use);
        if (Full()) return &use;
        if (use.Shape >= 0) {
            TSceneShape& shape = Scene.Shapes[size_t(use.Shape)];
            // A tie's shape has hundreds of thousands of instances.
            MakeRoom(shape.Instances, 1, kSegmentVertices);
            shape.Instances.push_back(InstanceOf(at));
            fBatches.Spend(sizeof(TShapeInstance));
            // Placed first, then boxed together, in their order.
            TDPoint placed[8];
            for (size_t first = 0; first < shape.Extremes.size(); first += std::size(placed)) {
                const size_t n = std::min(std::size(placed), shape.Extremes.size() - first);
                for (size_t k = 0; k < n; ++k) placed[k] = PlacedPoint(at, shape.Extremes[first + k]);
                fBatches.AddToBox(placed, n);
            }
        }
        fState = use.Exit;
        fVertexStateStale = true;
        return &use;
    }

    // Compiles the list from the current state in its own coordinates.
    void CompileShape(const TGLList& list, int depth, TShapeUse& use) {
        TSceneWalk shape(fBatches.BytesLeft());
        shape.fState = fState;
        shape.Run(list, depth + 1, &list);
        fBatches.Spend(fBatches.BytesLeft() - shape.fBatches.BytesLeft());
        if (shape.Full()) fBatches.Spend(fBatches.BytesLeft());
        use.Compiled = true;
        use.Exit = shape.fState;
        use.ExitMatrix = shape.Top();
        use.ExitMoves = !(use.ExitMatrix == TMatrix4::Identity());
        TCompiledScene& s = shape.Scene;
        if (s.Triangles.empty() && s.Lines.empty() && s.Points.empty()) return;
        use.Shape = int32_t(Scene.Shapes.size());
        Scene.Shapes.push_back({std::move(s.Triangles), std::move(s.Lines), std::move(s.Points), s.Box, {}, {}});
        Scene.Shapes.back().Extremes = ExtremesOf(Scene.Shapes.back());
    }

    TTextureObject& BoundTextureObject() { return fTextures.Object(fBoundSpace, fState.BoundTexture); }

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

    // Index of the texture a textured primitive uses now, or -1 when
    // texturing is off or the texture is incomplete (no image, or a
    // mipmapping filter without mipmaps).
    int32_t ActiveTexture() {
        if (!fState.Texture2D || fState.BoundTexture == 0 || !fBoundSpace) return -1;
        return fTextures.SceneTexture(fBoundSpace, fState.BoundTexture, Scene.Textures);
    }

    void UpdateVertexState() {
        fVertexTex = {float(fState.Tex[0]), float(fState.Tex[1])};
        for (int i = 0; i < 4; ++i) fVertexOut.Color[i] = ToByte(fState.Color[i]);
        fVertexStateStale = false;
    }

    // Adds the vertices of the calls from `first` on up to the first call
    // that is not a vertex, and gives that call's index. Nothing but a
    // vertex is met on the way, so the matrix and the state they take are
    // the same for all of them: looked at once, and held where the
    // vertices written cannot change them.
    size_t AddVertexRun(const TGLCall* calls, size_t first, size_t count) {
        size_t i = first;
        if (!fInBegin) {
            while (i < count && calls[i].Op == TGLOp::Vertex) ++i;
            return i;
        }
        if (fVertexStateStale) UpdateVertexState();
        // Counted first, the run's room is made once and written through
        // plain pointers.
        size_t end = first;
        while (end < count && calls[end].Op == TGLOp::Vertex) ++end;
        const size_t at = fPrim.Extend(end - first);
        TDPoint* pos = fPrim.Pos.data() + at;
        TSceneVertex* v = fPrim.Out.data() + at;
        TTexCoord* texs = fPrim.Tex.data() + at;
        const TMatrix4 m = Top();
        const TSceneVertex out = fVertexOut;
        const TTexCoord tex = fVertexTex;
        const bool textured = fPrimMayBeTextured;
        for (; i < end; ++i, ++pos, ++v, ++texs) {
            if (i + kPrefetchCalls < count) __builtin_prefetch(calls + i + kPrefetchCalls);
            const double* c = calls[i].V;
            const TDPoint p = m.TransformPoint({c[0], c[1], c[2]});
            *pos = p;
            *v = out;
            v->Pos[0] = float(p.X);
            v->Pos[1] = float(p.Y);
            v->Pos[2] = float(p.Z);
            if (textured) *texs = tex;
        }
        return end;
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
    void AddFaces(size_t used) {
        if (FaceTriangles(fMode, used) == 0) return;
        const TShownSides shown = ShownSides(fState.Cull, fState.CullFace, fState.FrontMode, fState.BackMode);
        if (shown.Front == GL::FILL || shown.Back == GL::FILL)
            AddFilledFaces(fBatches, FilledState(shown), fMode, fPrim, used);
        const auto outline = [this, used](uint32_t mode, uint32_t sides) {
            if (mode == GL::LINE) AddFaceOutline(fBatches, mode, sides, fState.LineWidth, fMode, fPrim, used);
            if (mode == GL::POINT) AddFaceOutline(fBatches, mode, sides, fState.PointSize, fMode, fPrim, used);
        };
        if (shown.Front == shown.Back) {
            outline(shown.Front, GL::FRONT_AND_BACK);
            return;
        }
        outline(shown.Front, GL::FRONT);
        outline(shown.Back, GL::BACK);
    }

    void FlushPrimitive() {
        const size_t used = UsedVertices(fMode, fPrim.Size());
        fBatches.AddToBox(fPrim.Pos.data(), used);
        switch (fMode) {
            case GL::POINTS:
                AddPoints(fBatches, fState.PointSize, fPrim);
                break;
            case GL::LINES:
            case GL::LINE_STRIP:
            case GL::LINE_LOOP:
                AddLines(fBatches, fState.LineWidth, fMode, fPrim);
                break;
            default:
                AddFaces(used);
                break;
        }
        fPrim.Clear();
    }
};

}  // namespace

TCompiledScene CompileScene(const TGLList& list) {
    TSceneWalk compiler;
    compiler.Run(list, 0, &list);
    ReturnRoom(compiler.Scene);
    return std::move(compiler.Scene);
}

struct TSceneCompiler::TState {
    TState(size_t maxBytes, TInstancing instancing) : Compiler(maxBytes, instancing) {}
    TSceneWalk Compiler;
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

TCompiledScene TSceneCompiler::Finish() {
    ReturnRoom(fState->Compiler.Scene);
    return std::move(fState->Compiler.Scene);
}

}  // namespace tk3d

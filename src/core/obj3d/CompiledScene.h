// A recorded display list flattened into world-space batches grouped by GL
// state, ready for vertex buffers: a renderer uploads it once and a frame
// only sets the view matrices and draws the batches.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "obj3d/GL.h"

namespace tk3d {

// Vertex of a triangle, a line or a point: world position and colour. The
// views draw without lighting, so normals would not change a pixel: they
// are not kept.
struct TSceneVertex {
    float Pos[3];
    uint8_t Color[4];
};
static_assert(sizeof(TSceneVertex) == 16);

struct TTexCoord {
    float S, T;
};

// A corner of a triangle with everything GL draws it with.
struct TTriangleVertex {
    float Pos[3];
    float Tex[2];
    uint8_t Color[4];
};

struct TBox3 {
    TDPoint Min{1, 1, 1};
    TDPoint Max{0, 0, 0};
    bool IsEmpty() const { return Min.X > Max.X; }
    void Add(double x, double y, double z);
};

// How large a face (triangle, quad, polygon, strip) is: the binary
// exponent of the longest side of its bounding box. The coarse draw of a
// moving view leaves out the smallest classes.
using TSizeClass = uint8_t;
TSizeClass SizeClassOf(float extent);

// The corner of a face that a segment or point of its outline carries, so
// that the renderer can tell which side of the face is seen.
struct TFaceCorner {
    float Pos[3];
};

// The state a triangle batch is drawn with. Only filled faces are drawn as
// triangles: faces drawn as outlines or points become line and point
// batches, and a face filled on one side only culls its other side.
struct TTriangleState {
    bool CullEnabled = false;
    uint32_t CullFace = GL::BACK;  // BACK, FRONT or FRONT_AND_BACK
    int32_t Texture = -1;          // index into TCompiledScene::Textures, -1 = none
    uint32_t TexEnv = GL::MODULATE;
    bool operator==(const TTriangleState&) const = default;
};

// Vertices [First, End) of the line batch Lines[Line] of a scene (as far
// as it has them).
struct TLineSpan {
    uint32_t Line = 0;
    uint32_t First = 0, End = 0;
};

// Triangles as indices into vertices that the triangles of one primitive
// share (a quad keeps four vertices, a strip one per corner). Texture
// coordinates exist only in textured batches.
struct TTriangleBatch {
    TTriangleState State;
    std::vector<TSceneVertex> Vertices;
    std::vector<uint32_t> Indices;  // three per triangle
    std::vector<TTexCoord> Tex;     // per vertex, or empty
    std::vector<TSizeClass> Sizes;  // per triangle
    TBox3 Box;                      // of its vertices
    // The thin lines of both sides written while its faces were: the
    // vertices of their batches from a little before its first face to a
    // little after its last (see kLineSpanSlack). An object's edges lie on
    // its faces, drawn just before or after them, so that a renderer finds
    // the segments that run between its vertices there and nowhere else.
    std::vector<TLineSpan> LineSpans;

    size_t CornerCount() const { return Indices.size(); }
    // Corner i (triangle i / 3) as GL draws it.
    TTriangleVertex Corner(size_t i) const;
    // Whether every vertex has one colour (and which): a renderer keeps
    // the colour once then.
    bool OneColour(uint8_t color[4]) const;
    // The memory a renderer takes for it: positions alone where it has
    // one colour, and its indices.
    int64_t UploadedBytes() const;
    // The memory of its indices as uploaded: as a strip where that pays
    // (see StripPays), in 16 bits where its vertices fit.
    int64_t IndexBytes() const;
};

// How far (in line vertices) around the faces of a triangle batch its
// line spans reach.
inline constexpr uint32_t kLineSpanSlack = 4096;

// Lines as strips: polylines one after the other, each ended by a break
// vertex (IsLineBreak), so that a polyline stores each of its vertices once.
// Segment i runs from Vertices[i] to Vertices[i + 1] where neither is a
// break. Outlines of one side end each strip with one more vertex, the
// corner of its last segment's face: there segment i is drawn only where
// Vertices[i + 2] is no break either, and (start, end, Vertices[i + 2])
// winds as the segment's face.
struct TLineBatch {
    float Width = 1;
    // Outlines of faces shown only while their face turns this side to the
    // viewer: GL::FRONT or GL::BACK; GL::FRONT_AND_BACK for every other line.
    uint32_t Sides = GL::FRONT_AND_BACK;
    std::vector<TSceneVertex> Vertices;
    TBox3 Box;  // of its vertices

    bool OneSided() const { return Sides != GL::FRONT_AND_BACK; }
    // Whether segment i is drawn (i + 1 < Vertices.size()).
    bool Drawn(size_t i) const;
    int64_t SegmentCount() const;
    // Whether every vertex but the breaks has one colour (and which): a
    // renderer keeps the colour once then.
    bool OneColour(uint8_t color[4]) const;
    // The memory a renderer takes for it, but for the segments `skip`
    // marks (see TLineTables::Add).
    int64_t UploadedBytes(const std::vector<bool>& skip = {}) const;
};

// What ends a strip: no vertex of a drawn segment has this x. The compiler
// turns vertices that cannot be drawn (a coordinate not finite) into breaks.
inline constexpr float kLineBreakX = std::numeric_limits<float>::max();
inline constexpr TSceneVertex kLineBreak = {{kLineBreakX, 0, 0}, {0, 0, 0, 0}};
inline bool IsLineBreak(const TSceneVertex& v) { return v.Pos[0] == kLineBreakX; }

inline bool TLineBatch::Drawn(size_t i) const {
    return !IsLineBreak(Vertices[i]) && !IsLineBreak(Vertices[i + 1]) &&
           (!OneSided() || (i + 2 < Vertices.size() && !IsLineBreak(Vertices[i + 2])));
}

// Lines whose width draws them one pixel wide.
inline bool IsThinLine(float width) { return !(width >= 1.5f); }

struct TPointBatch {
    float Size = 1;
    uint32_t Sides = GL::FRONT_AND_BACK;  // as for lines
    std::vector<TSceneVertex> Vertices;
    // Two per point where Sides is one side: (point, Faces[2i], Faces[2i+1])
    // winds as the point's face.
    std::vector<TFaceCorner> Faces;
    TBox3 Box;  // of its vertices
};

// A bitmap text in world space: its raster position is Anchor raised by
// Up * (bitmap height + 1).
struct TSceneText {
    TDPoint Anchor;
    TDPoint Up;
    uint8_t Color[4];
    TLogFontW Font;  // lfHeight in pixels
    std::string Text;
};

struct TSceneTexture {
    std::shared_ptr<const TGLImage> Image;
    uint32_t MinFilter = GL::NEAREST_MIPMAP_LINEAR;
    uint32_t MagFilter = GL::LINEAR;
    uint32_t WrapS = GL::REPEAT;
    uint32_t WrapT = GL::REPEAT;
    bool operator==(const TSceneTexture&) const = default;
};

// Where a shape is drawn: the affine transform from the shape's own
// coordinates to the world, three rows of (x, y, z, 1) coefficients.
struct TShapeInstance {
    float Row[3][4];
    // Whether the third row is (0, 0, 0, h) bit for bit: the shape lies
    // level at height h (a tie on a level track), and a renderer keeps
    // the first two rows and h alone.
    bool IsLevel() const;
};
inline constexpr size_t kLevelInstanceBytes = 9 * sizeof(float);

// A recorded shape that recurs (a library article's cylinder, sphere or
// mesh): its batches in its own coordinates, compiled once, and every place
// it is drawn. Drawing each instance gives the triangles that flattening it
// there would give, so the picture is the same for a fraction of the memory.
struct TSceneShape {
    std::vector<TTriangleBatch> Triangles;
    std::vector<TLineBatch> Lines;
    std::vector<TPointBatch> Points;
    TBox3 Box;  // in the shape's coordinates
    // The points whose places bound an instance: the shape's vertices when
    // it has few (a tie's four), else the corners of its box.
    std::vector<TDPoint> Extremes;
    std::vector<TShapeInstance> Instances;

    // The memory a renderer takes for the instances.
    int64_t InstanceBytes() const;
    int64_t TriangleCount() const;
    int64_t LineCount() const;
    int64_t PointCount() const;
};

// One batch per state (lines and points: per width or size and sides),
// drawn in order, triangles before lines and points; a state with more than
// about a million vertices (or three million indices) continues in further
// batches of the same state right after its first, so that no array has to
// grow by copying. Triangle batches hold at most kFaceBatchVertices
// vertices (unless one strip, fan or polygon has more), so that a renderer
// can upload their indices in 16 bits; their boxes let a view leave out the
// batches it does not see. Shapes drawn as instances (when the compiler was asked
// for them) come after the batches of their kind.
struct TCompiledScene {
    std::vector<TTriangleBatch> Triangles;
    std::vector<TLineBatch> Lines;
    std::vector<TPointBatch> Points;
    std::vector<TSceneText> Texts;
    std::vector<TSceneTexture> Textures;
    std::vector<TSceneShape> Shapes;
    // Bounds of everything drawn; an instance adds its shape's extremes as
    // placed, which may reach a little beyond its triangles.
    TBox3 Box;
    // The scene reached its size limit: what came after was left out.
    bool Truncated = false;

    // Counts with every instance of a shape counted in full.
    int64_t TriangleCount() const;
    int64_t LineCount() const;
    int64_t PointCount() const;
    int64_t TextCount() const { return int64_t(Texts.size()); }
    int64_t InstanceCount() const;
    // Memory of the vertex (and index) arrays and instances, as uploaded:
    // indices of a batch within kFaceBatchVertices take 16 bits, and lines
    // drawn through a face batch's vertices (see TFaceLineFinder) their
    // index pairs alone.
    int64_t VertexBytes() const;
};

// The most vertices of a triangle batch: its indices fit 16 bits, the
// all-ones index left out, as WebGL 2 always takes it to restart a
// primitive.
inline constexpr size_t kFaceBatchVertices = 0xFFFF;

// The most vertex memory a scene takes. A file can make every one of its
// objects draw its most (thousands of ties per rail line, thousands of
// points per arc), so a small file could ask for gigabytes: once a scene
// holds this much, later primitives are left out and Truncated is set.
// A layout of 50,000 track pieces with ties takes about 230 MB so counted
// (as compiled; about half of that once uploaded).
inline constexpr size_t kMaxSceneBytes = size_t(2) << 30;

// The most vertex memory the scene of a file of this size may take: a
// small file cannot ask for gigabytes, while real layouts (about 8 bytes
// of scene per byte of file) stay far inside. Unknown sizes (negative) get
// kMaxSceneBytes.
inline size_t SceneBudgetForFile(int64_t fileBytes) {
    constexpr int64_t kBase = int64_t(256) << 20, kPerFileByte = 1024;
    if (fileBytes < 0 || fileBytes > (int64_t(kMaxSceneBytes) - kBase) / kPerFileByte) return kMaxSceneBytes;
    return size_t(kBase + kPerFileByte * fileBytes);
}

// Flattens a recording as OpenGL would execute it from an identity
// model-view matrix and the initial GL state. Calls that GL rejects
// (state changes between Begin and End, stack overflow and underflow,
// nesting beyond 64 lists) are ignored as GL ignores them.
TCompiledScene CompileScene(const TGLList& list);

// The same for a recording handed over in parts (GL::StreamTo): the GL
// state and the texture names carry on from one part to the next, so the
// result is the scene CompileScene makes of the whole recording.
// Lists called more than once (shared shapes) may become instances of one
// compiled shape instead of being flattened at every call.
enum class TInstancing { Off, Shapes };

class TSceneCompiler {
public:
    explicit TSceneCompiler(size_t maxBytes = kMaxSceneBytes, TInstancing instancing = TInstancing::Off);
    ~TSceneCompiler();
    TSceneCompiler(const TSceneCompiler&) = delete;
    TSceneCompiler& operator=(const TSceneCompiler&) = delete;

    void Add(const TGLList& part);
    // The scene holds its limit: further parts would be left out.
    bool Full() const;
    TCompiledScene Finish();

private:
    struct TState;
    std::unique_ptr<TState> fState;
};

}  // namespace tk3d

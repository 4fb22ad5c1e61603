// Where the programs find their inputs: one set of attribute locations for
// every program, and the calls that point them into buffers. Every draw
// happens with a vertex array object bound (core contexts and WebGL 2 have
// no default one).
#pragma once
#include <cstdint>
#include <vector>

namespace tk3d {

struct TSceneVertex;
struct TShapeInstance;

enum TAttribute : uint32_t {
    // A vertex of a face, a thin line or a thin point.
    kPosition = 0,
    kColor = 1,
    kTexCoord = 2,
    // Three rows of an instance's transform; identity where none is set.
    kRow0 = 3,
    // A segment drawn as a quad: its ends (kPosition, kColor and these),
    // the ends of its neighbours in the buffer, and the corners of the face
    // it outlines.
    kEnd = 6,
    kEndColor = 7,
    kPreviousStart = 8,
    kPreviousEnd = 9,
    kNextStart = 10,
    kNextEnd = 11,
    kFaceCorner = 12,
    kFaceCorner2 = 13,
    // Outlines of one side drawn from tables: the table indices of a strip
    // vertex, the one before it and the one after it.
    kStripEntry = 14,
    // 1 where the instance rows are of level form (see TInstanceForm).
    kLevelRow = 15,
    kAttributeCount = 16,
};

// How an instance's rows lie in a buffer: all three rows (TShapeInstance),
// or for a level instance (TShapeInstance::IsLevel) the first two and the
// third's last coefficient, kLevelInstanceBytes.
enum class TInstanceForm { Full, Level };

// The vertex shaders' source that places a point by the instance rows:
// PlaceByRows(vec4 p) gives the placed x, y and z, as the full rows would
// give them bit for bit.
extern const char* const kInstanceRowsGlsl;

// Binds the attribute names of the programs to their locations.
struct TAttributeName {
    uint32_t Location;
    const char* Name;
};
extern const TAttributeName kAttributeNames[kAttributeCount];

// Points `attribute` into the bound array buffer; divisor 1 advances it per
// instance. Enables the array.
void PointAttribute(uint32_t attribute, int32_t components, uint32_t type, bool normalized, int32_t stride,
                    int64_t offset, uint32_t divisor = 0);
// Disables the array; the attribute then reads `value` (x, y, z, w).
void ConstantAttribute(uint32_t attribute, float x, float y = 0, float z = 0, float w = 1);

// A buffer object holding the array, bound to target and left bound; 0
// (and nothing bound) for an empty array.
uint32_t MakeBuffer(uint32_t target, const void* data, int64_t bytes);
template <class T>
uint32_t MakeBuffer(uint32_t target, const std::vector<T>& v) {
    return MakeBuffer(target, v.data(), int64_t(v.size() * sizeof(T)));
}

// A buffer of the vertices' positions alone (three floats each), bound to
// GL_ARRAY_BUFFER; for vertices of one colour, which is then given once.
uint32_t MakePositionBuffer(const std::vector<TSceneVertex>& vertices);

// Positions and colours of TSceneVertex arrays in the bound buffer,
// starting at vertex `first`.
void PointSceneVertices(int64_t first, uint32_t divisor = 0);
// The rows of instances of a form in the bound buffer (per instance from
// `first`), the rows of one instance, or the identity.
void PointInstanceRows(int64_t first, TInstanceForm form);
void ConstantRows(const TShapeInstance& at);
void IdentityRows();
// A buffer of the instances in level form, bound to GL_ARRAY_BUFFER.
uint32_t MakeLevelInstanceBuffer(const std::vector<TShapeInstance>& instances);

// A vertex array object for the lifetime of a scene: made, bound for its
// draws and deleted with it. Its arrays are pointed anew by every batch.
class TVertexArrayObject {
public:
    TVertexArrayObject();
    ~TVertexArrayObject();
    TVertexArrayObject(const TVertexArrayObject&) = delete;
    TVertexArrayObject& operator=(const TVertexArrayObject&) = delete;
    void Bind() const;
    // Disables every array of the bound object, per vertex again.
    static void DisableArrays();
    // The same, then unbinds the object.
    static void Unbind();

private:
    uint32_t fName = 0;
};

}  // namespace tk3d

namespace tk3d {

// Segments as instances, from segment `first` of a buffer of TSceneVertex
// pairs that one pair of padding (see kSegmentPadding) leads and ends, so
// that every segment has neighbours to read (only wide lines read them).
void PointSegments(int64_t first, bool neighbours);
// Positions (three floats first in each vertex of `stride` bytes, by
// default the positions alone) from vertex `first`, all of one colour.
void PointPositions(int64_t first, const uint8_t color[4], int32_t stride = 3 * sizeof(float));
// The entries of strips (16-bit table indices, see TLineTables) from entry
// `first` on, three from each: the vertex before, itself and the one after.
void PointStripEntries(int64_t first);
// The face corners of outline segments (one TFaceCorner each) or of
// outline points (two each), per instance from `first`.
void PointSegmentFaces(int64_t first);
void PointPointFaces(int64_t first);

// Vertices before and after the segments of a buffer: positions that no
// segment shares, so that the ends of a batch join nothing.
inline constexpr int64_t kSegmentPadding = 2;

}  // namespace tk3d

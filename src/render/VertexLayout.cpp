/*
 * Gives each input one attribute location shared by every program, and the calls that point those
 * locations into buffers or fix them to constant values. Scene vertices, instance rows in full or
 * level form, segment pairs with their neighbours, strip entries and face corners each have a
 * Point call that turns a starting element into byte offsets. These calls set state of the bound
 * vertex array object and read from the buffer bound to GL_ARRAY_BUFFER. MakeBuffer and its
 * helpers copy data into a new static buffer and leave it bound.
 */
#include "VertexLayout.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>

#include "obj3d/CompiledScene.h"

namespace tk3d {

// Maps each location to its shader name; kRow0 + 1 and kRow0 + 2 are the second and third rows.
const TAttributeName kAttributeNames[kAttributeCount] = {
    {kPosition, "aPosition"},       {kColor, "aColor"},       {kTexCoord, "aTexCoord"},
    {kRow0, "aRow0"},               {kRow0 + 1, "aRow1"},     {kRow0 + 2, "aRow2"},
    {kEnd, "aEnd"},                 {kEndColor, "aEndColor"}, {kPreviousStart, "aPreviousStart"},
    {kPreviousEnd, "aPreviousEnd"}, {kNextStart, "aNextStart"}, {kNextEnd, "aNextEnd"},
    {kFaceCorner, "aFaceCorner"},   {kFaceCorner2, "aFaceCorner2"}, {kStripEntry, "aStripEntry"},
    {kLevelRow, "aLevelRow"},
};

// A level instance's third row is (0, 0, 0, h) with h in aRow2.x: the dot
// product with it is what the full row's gives.
const char* const kInstanceRowsGlsl = R"(
in vec4 aRow0;
in vec4 aRow1;
in vec4 aRow2;
in float aLevelRow;
vec3 PlaceByRows(vec4 p) {
    vec4 row2 = aLevelRow > 0.5 ? vec4(0.0, 0.0, 0.0, aRow2.x) : aRow2;
    return vec3(dot(aRow0, p), dot(aRow1, p), dot(row2, p));
}
)";

uint32_t MakeBuffer(uint32_t target, const void* data, int64_t bytes) {
    // Zero or negative sizes make no buffer and bind nothing, so an empty vertex list also gives
    // 0.
    if (bytes <= 0) return 0;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, GLsizeiptr(bytes), data, GL_STATIC_DRAW);
    return buffer;
}

uint32_t MakePositionBuffer(const std::vector<TSceneVertex>& vertices) {
    std::vector<float> positions;
    positions.reserve(3 * vertices.size());
    // 12 bytes per vertex, matching the default stride of PointPositions.
    for (const TSceneVertex& v : vertices) positions.insert(positions.end(), v.Pos, v.Pos + 3);
    return MakeBuffer(GL_ARRAY_BUFFER, positions);
}

void PointAttribute(uint32_t attribute, int32_t components, uint32_t type, bool normalized, int32_t stride,
                    int64_t offset, uint32_t divisor) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, components, type, normalized ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
    // The divisor is set even when it is 0, so a per-instance setting left on this location by an
    // earlier batch does not remain.
    glVertexAttribDivisor(attribute, divisor);
}

void ConstantAttribute(uint32_t attribute, float x, float y, float z, float w) {
    // The array is disabled so that GL reads the constant value instead.
    glDisableVertexAttribArray(attribute);
    glVertexAttrib4f(attribute, x, y, z, w);
}

void PointSceneVertices(int64_t first, uint32_t divisor) {
    // Byte offset of vertex first: first 10 gives 10 * sizeof(TSceneVertex).
    const int64_t base = first * int64_t(sizeof(TSceneVertex));
    PointAttribute(kPosition, 3, GL_FLOAT, false, sizeof(TSceneVertex), base + offsetof(TSceneVertex, Pos), divisor);
    PointAttribute(kColor, 4, GL_UNSIGNED_BYTE, true, sizeof(TSceneVertex), base + offsetof(TSceneVertex, Color),
                   divisor);
}

void PointInstanceRows(int64_t first, TInstanceForm form) {
    const bool level = form == TInstanceForm::Level;
    // Level instances are 9 floats (36 bytes) apart; full ones are a whole TShapeInstance apart.
    const int32_t stride = level ? int32_t(kLevelInstanceBytes) : int32_t(sizeof(TShapeInstance));
    const int64_t base = first * stride, row = 4 * sizeof(float);
    PointAttribute(kRow0, 4, GL_FLOAT, false, stride, base, 1);
    PointAttribute(kRow0 + 1, 4, GL_FLOAT, false, stride, base + row, 1);
    // In level form the third row is one float, the h that PlaceByRows reads from aRow2.x when
    // aLevelRow is 1.
    PointAttribute(kRow0 + 2, level ? 1 : 4, GL_FLOAT, false, stride, base + 2 * row, 1);
    ConstantAttribute(kLevelRow, level ? 1 : 0);
}

void ConstantRows(const TShapeInstance& at) {
    for (uint32_t r = 0; r < 3; ++r)
        ConstantAttribute(kRow0 + r, at.Row[r][0], at.Row[r][1], at.Row[r][2], at.Row[r][3]);
    // Constant rows are always given in full form.
    ConstantAttribute(kLevelRow, 0);
}

void IdentityRows() { ConstantRows({{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}}); }

uint32_t MakeLevelInstanceBuffer(const std::vector<TShapeInstance>& instances) {
    static_assert(kLevelInstanceBytes == 9 * sizeof(float));
    std::vector<float> rows;
    rows.reserve(9 * instances.size());
    for (const TShapeInstance& at : instances) {
        rows.insert(rows.end(), at.Row[0], at.Row[0] + 4);
        rows.insert(rows.end(), at.Row[1], at.Row[1] + 4);
        // Only the last coefficient of the third row is kept; the shader's level row supplies the
        // three zeros.
        rows.push_back(at.Row[2][3]);
    }
    return MakeBuffer(GL_ARRAY_BUFFER, rows);
}

TVertexArrayObject::TVertexArrayObject() { glGenVertexArrays(1, &fName); }

TVertexArrayObject::~TVertexArrayObject() { glDeleteVertexArrays(1, &fName); }

void TVertexArrayObject::Bind() const { glBindVertexArray(fName); }

void TVertexArrayObject::DisableArrays() {
    // Divisors go back to 0 as well, so the next batch starts per vertex.
    for (uint32_t a = 0; a < kAttributeCount; ++a) {
        glVertexAttribDivisor(a, 0);
        glDisableVertexAttribArray(a);
    }
}

void TVertexArrayObject::Unbind() {
    DisableArrays();
    glBindVertexArray(0);
}

}  // namespace tk3d

namespace tk3d {

void PointSegments(int64_t first, bool neighbours) {
    constexpr int32_t kVertex = sizeof(TSceneVertex), kSegment = 2 * kVertex;
    // The leading padding pair is skipped (kSegmentPadding / 2 = 1 pair): segment 0 of the batch
    // is the buffer's second pair, at 2 * sizeof(TSceneVertex) bytes.
    const int64_t base = (first + kSegmentPadding / 2) * kSegment;
    const int64_t pos = offsetof(TSceneVertex, Pos), color = offsetof(TSceneVertex, Color);
    PointAttribute(kPosition, 3, GL_FLOAT, false, kSegment, base + pos, 1);
    PointAttribute(kColor, 4, GL_UNSIGNED_BYTE, true, kSegment, base + color, 1);
    PointAttribute(kEnd, 3, GL_FLOAT, false, kSegment, base + kVertex + pos, 1);
    PointAttribute(kEndColor, 4, GL_UNSIGNED_BYTE, true, kSegment, base + kVertex + color, 1);
    if (!neighbours) return;
    // The previous segment's ends lie one pair and one vertex back; for the first segment these
    // read the padding pair.
    PointAttribute(kPreviousStart, 3, GL_FLOAT, false, kSegment, base - kSegment + pos, 1);
    PointAttribute(kPreviousEnd, 3, GL_FLOAT, false, kSegment, base - kVertex + pos, 1);
    PointAttribute(kNextStart, 3, GL_FLOAT, false, kSegment, base + kSegment + pos, 1);
    PointAttribute(kNextEnd, 3, GL_FLOAT, false, kSegment, base + kSegment + kVertex + pos, 1);
}

void PointPositions(int64_t first, const uint8_t color[4], int32_t stride) {
    PointAttribute(kPosition, 3, GL_FLOAT, false, stride, first * stride);
    // As GL normalizes the bytes.
    ConstantAttribute(kColor, color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, color[3] / 255.0f);
}

void PointStripEntries(int64_t first) {
    constexpr int32_t kEntry = sizeof(uint16_t);
    // The stride is one entry but three are read, so vertex k reads entries first + k to first + k
    // + 2, overlapping its neighbours.
    PointAttribute(kStripEntry, 3, GL_UNSIGNED_SHORT, false, kEntry, first * kEntry);
}

void PointSegmentFaces(int64_t first) {
    PointAttribute(kFaceCorner, 3, GL_FLOAT, false, sizeof(TFaceCorner), first * int64_t(sizeof(TFaceCorner)), 1);
}

void PointPointFaces(int64_t first) {
    constexpr int32_t kStride = 2 * sizeof(TFaceCorner);
    // Two corners per instance: the first at the instance's offset, the second one TFaceCorner
    // after it.
    PointAttribute(kFaceCorner, 3, GL_FLOAT, false, kStride, first * kStride, 1);
    PointAttribute(kFaceCorner2, 3, GL_FLOAT, false, kStride, first * kStride + int64_t(sizeof(TFaceCorner)), 1);
}

}  // namespace tk3d
